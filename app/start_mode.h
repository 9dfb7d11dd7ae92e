// SPDX-License-Identifier: GPL-3.0-or-later
// What the program does before it builds a window: answer "--help" or
// "--version" on stdout, or find that there is no display to open one on.
// Plain C++: this runs before QApplication, which would abort without a display.
#pragma once

#include <string>

#include "text/language.h"

namespace tovrin {

enum class StartMode { Window, Help, Version, NoDisplay };

// The one line on stderr when there is no display, in the program's language.
std::string NoDisplayMessage();

// The exact arguments "--help", "--hilfe" and "-h", and "--version" and
// "-V", as tovrin-cli knows them, win (the first of them);
// every other argument is the window's. Without either, the window needs a
// display: DISPLAY or WAYLAND_DISPLAY, a platform in QT_QPA_PLATFORM that
// needs none (offscreen, minimal ...), or Qt's own -platform or -display.
StartMode ChooseStartMode(int argc, char** argv);

// The language of the program: "--sprache de|en" or "--language de|en"
// (also as "--sprache=en"), the last one given, else the environment's
// (LanguageFromEnvironment). The option and its value are taken out of argv,
// so they are never read as a path. A wrong or missing value is kept in
// wrongValue, for WrongLanguageMessage once the language is set.
struct LanguageChoice {
  Language language = Language::German;
  bool wrong = false;
  std::string wrongValue;
};
LanguageChoice TakeLanguageArgument(int& argc, char** argv);

// The line for stderr about a wrong --sprache value, in the program's language.
std::string WrongLanguageMessage(std::string_view value);

// The text of "tovrin --help".
std::string WindowHelpText();

}  // namespace tovrin
