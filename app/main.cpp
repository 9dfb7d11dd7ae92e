// Program entry: the application, its title and help file, the main window.
#include <QApplication>

#include "app/main_window.h"
#include "app/qt_prompts.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  tovrin::SetUpApplication();
  // The arguments as bytes: QApplication::arguments() would turn the bytes
  // of a name that is no UTF-8 into U+FFFD.
  std::vector<tovrin::Text> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(tovrin::FromFsName(argv[i]));
  tovrin::QtPrompts prompts;
  tovrin::MainWindow window(prompts, arguments);
  prompts.SetOwner(&window);
  return application.exec();
}
