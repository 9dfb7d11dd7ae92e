// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: "--help" and "--version" without a window, the line for a
// missing display, else the application, its title and help file, the main window.
#include <QApplication>

#include <cstdio>

#include "app/main_window.h"
#include "app/qt_prompts.h"
#include "app/start_mode.h"
#include "engine/build_settings.h"

int main(int argc, char** argv) {
  // The language first: every text after it speaks it.
  const tovrin::LanguageChoice language = tovrin::TakeLanguageArgument(argc, argv);
  // A wrong value is named in the language chosen without it.
  tovrin::SetLanguage(language.language);
  if (language.wrong) {
    std::fputs(tovrin::WrongLanguageMessage(language.wrongValue).c_str(), stderr);
    return 2;
  }
  // Decided before QApplication, which aborts when it finds no display.
  switch (tovrin::ChooseStartMode(argc, argv)) {
    case tovrin::StartMode::Help:
      std::fputs(tovrin::WindowHelpText().c_str(), stdout);
      return 0;
    case tovrin::StartMode::Version:
      std::fputs(tovrin::VersionText("tovrin").c_str(), stdout);
      return 0;
    case tovrin::StartMode::NoDisplay:
      std::fputs(tovrin::NoDisplayMessage().c_str(), stderr);
      return 1;
    case tovrin::StartMode::Window:
      break;
  }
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
