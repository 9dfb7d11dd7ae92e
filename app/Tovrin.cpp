// Program entry: the application, its title and help file, the main window.
#include <QApplication>

#include "app/Tovrin1.h"
#include "app/qt_prompts.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  tovrin::SetUpApplication();
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  tovrin::QtPrompts prompts;
  tovrin::TForm1 form(prompts, arguments);
  prompts.SetOwner(&form);
  return application.exec();
}
