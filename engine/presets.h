// SPDX-License-Identifier: GPL-3.0-or-later
// Presets ("Vorlagen"): a chain of steps saved under a name, one file per
// preset, NAME.ini in the preset folder. The window and the command-line
// tool read and write the same files.
//
// The file is text in UTF-8, versioned:
//
//   [Vorlage]
//   version=1
//
//   [Schritt 1]
//   seite=nummer
//   stamm="Urlaub"
//   stellen=3
//   reihenfolge=aufnahme
//
// "seite" is the command's name (nummer, diverse, position, text, mp3) and
// stands first in its step; the step's options stand under the
// command-line tool's long option names (without "--") with its value
// words, German only. A flag of the command line is "ja" or "nein"
// (ohne-prozent=ja is --ohne-prozent); a number is written in decimal; a
// text stands in double quotes with \\, \", \n, \t, \r and \xHH (below 80
// that control character, from 80 on a byte that is no UTF-8), so that edge
// spaces, backslashes, line feeds and such bytes survive exactly. teile
// lists the four parts, the five words of the page bare and any other text
// quoted. extension stands only when the extension is replaced. A key left
// out keeps the page's start value (stellen as the command line raises it
// for a large schritt); PresetFileText writes every key. Blank lines and
// lines starting with # or ; are left alone. No option of the whole run
// (folder, journal, time stamps) is stored.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chain.h"
#include "text/error.h"
#include "text/text.h"

namespace tovrin {

// A preset that cannot be read, written or named; the message says why, in
// German, naming the preset (and the line of its file where one is wrong).
class PresetError : public TovrinError {
 public:
  using TovrinError::TovrinError;
};

// The bounds of a preset: a larger file, or one of more steps, is refused
// (and never written).
inline constexpr size_t kMaxPresetBytes = 64 * 1024;
inline constexpr size_t kMaxPresetSteps = 64;
// A preset's file is its name and this.
inline constexpr std::string_view kPresetExtension = ".ini";
// The longest name, in bytes, that leaves room for the extension in a file name.
inline constexpr size_t kMaxPresetNameBytes = 255 - kPresetExtension.size();

// The folder of the presets: $XDG_CONFIG_HOME/tovrin/vorlagen, or
// ~/.config/tovrin/vorlagen when XDG_CONFIG_HOME is unset, empty or not an
// absolute path (as a file-system name). Not created here. Raises
// PresetError when there is no home folder either.
std::string PresetFolder();

// Raises PresetError for a name that cannot be a preset's: empty, with "/"
// or a control character (NUL, line feed, ...), starting with ".", or too
// long for a file name with ".ini".
void CheckPresetName(const Text& name);

// The preset file's text for the steps, and the steps of a file's text. A
// wrong file (unknown version, section or key, a key twice, a value out of
// the command line's range, a wrong expression, no step, too many steps,
// too large) raises PresetError naming the preset and the line. The text
// of a chain that is empty or beyond the bounds raises PresetError too.
std::string PresetFileText(const Chain& steps);
Chain ParsePresetFile(std::string_view bytes, const Text& name);

// The presets in the folder, by name in natural order; a missing folder has
// none. Files that are not NAME.ini or are no regular files are left out.
std::vector<Text> ListPresets(const std::string& folder);

// Reads one preset (a regular file, not followed through a link, bounded in
// size). Raises PresetError when it is missing or wrong.
Chain LoadPreset(const std::string& folder, const Text& name);

// Writes the preset atomically (a temporary file in the folder, synced, then
// renamed over the old one), creating the folder (and its parents, 0700)
// when needed. replace false: raises PresetError when the preset exists,
// which is never overwritten then.
void SavePreset(const std::string& folder, const Text& name, const Chain& steps, bool replace);

// Renames a preset (never over another) or deletes it; PresetError when it
// is missing or the new name is taken or wrong.
void RenamePreset(const std::string& folder, const Text& from, const Text& to);
void DeletePreset(const std::string& folder, const Text& name);

}  // namespace tovrin
