// Program entry: the application, its title and help file, the main window.
#include <QApplication>

#include "app/main_window.h"
#include "app/qt_prompts.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  tovrin::SetUpApplication();
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  tovrin::QtPrompts prompts;
  tovrin::MainWindow window(prompts, arguments);
  prompts.SetOwner(&window);
  return application.exec();
}
