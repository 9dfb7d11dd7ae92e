// SPDX-License-Identifier: GPL-3.0-or-later
// Presets ("Vorlagen"): a chain of steps saved under a name, one file per
// preset, NAME.ini in the preset folder. The window and the command-line
// tool read and write the same files.
//
// The file is text, versioned:
//
//   [Vorlage]
//   version=1
//   [Schritt 1]
//   seite=nummer
//   stamm="Urlaub"
//   stellen=3
//
// Each step's options stand under the command-line tool's long option names
// (without "--") with its value words; text values are quoted and escaped so
// that edge spaces, backslashes, line feeds and bytes that are no UTF-8
// survive exactly. No option of the whole run (folder, journal, time stamps)
// is stored.
#pragma once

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

// The folder of the presets: $XDG_CONFIG_HOME/tovrin/vorlagen, or
// ~/.config/tovrin/vorlagen when XDG_CONFIG_HOME is unset or empty (as a
// file-system name). Not created here.
std::string PresetFolder();

// Raises PresetError for a name that cannot be a preset's: empty, with "/"
// or a NUL, starting with ".", or too long for a file name with ".ini".
void CheckPresetName(const Text& name);

// The preset file's text for the steps, and the steps of a file's text. A
// wrong file (unknown version, section or key, a value out of range, a
// wrong expression, no step) raises PresetError naming the line.
std::string PresetFileText(const Chain& steps);
Chain ParsePresetFile(std::string_view bytes, const Text& name);

// The presets in the folder, by name in natural order; a missing folder has
// none. Files that are not NAME.ini or are no regular files are left out.
std::vector<Text> ListPresets(const std::string& folder);

// Reads one preset (a regular file, not followed through a link, bounded in
// size). Raises PresetError when it is missing or wrong.
Chain LoadPreset(const std::string& folder, const Text& name);

// Writes the preset atomically (a temporary file in the folder, synced, then
// renamed over the old one), creating the folder when needed. replace false:
// raises PresetError when the preset exists.
void SavePreset(const std::string& folder, const Text& name, const Chain& steps, bool replace);

// Renames a preset (never over another) or deletes it; PresetError when it
// is missing or the new name is taken or wrong.
void RenamePreset(const std::string& folder, const Text& from, const Text& to);
void DeletePreset(const std::string& folder, const Text& name);

}  // namespace tovrin
