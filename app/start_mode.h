// SPDX-License-Identifier: GPL-3.0-or-later
// What the program does before it builds a window: answer "--help" or
// "--version" on stdout, or find that there is no display to open one on.
// Plain C++: this runs before QApplication, which would abort without a display.
#pragma once

#include <string>

#include "text/language.h"

namespace tovrin {

enum class StartMode { Window, Help, Version, NoDisplay };

// The one line on stderr when there is no display.
inline constexpr char kNoDisplayMessage[] =
    "tovrin: Kein Bildschirm gefunden, weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt; "
    "ohne Fenster geht es mit tovrin-cli.\n";

// The exact arguments "--help", "--hilfe" and "-h", and "--version" and
// "-V", as tovrin-cli knows them, win (the first of them);
// every other argument is the window's. Without either, the window needs a
// display: DISPLAY or WAYLAND_DISPLAY, a platform in QT_QPA_PLATFORM that
// needs none (offscreen, minimal ...), or Qt's own -platform or -display.
StartMode ChooseStartMode(int argc, char** argv);

// The language of the program: "--sprache de|en" or "--language de|en"
// (also as "--sprache=en"), the last one given, else the environment's
// (LanguageFromEnvironment). The option and its value are taken out of argv,
// so they are never read as a path. A wrong or missing value leaves error
// set to the line for stderr.
struct LanguageChoice {
  Language language = Language::German;
  std::string error;
};
LanguageChoice TakeLanguageArgument(int& argc, char** argv);

// The text of "tovrin --help".
std::string WindowHelpText();

}  // namespace tovrin
