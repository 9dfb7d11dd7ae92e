// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/presets.h"

namespace tovrin {

// Stand-ins until the preset files exist.
std::string PresetFolder() { return {}; }
void CheckPresetName(const Text&) {}
std::string PresetFileText(const Chain&) { return {}; }
Chain ParsePresetFile(std::string_view, const Text&) { throw PresetError(U"Vorlagen gibt es noch nicht."); }
std::vector<Text> ListPresets(const std::string&) { return {}; }
Chain LoadPreset(const std::string&, const Text&) { throw PresetError(U"Vorlagen gibt es noch nicht."); }
void SavePreset(const std::string&, const Text&, const Chain&, bool) {
  throw PresetError(U"Vorlagen gibt es noch nicht.");
}
void RenamePreset(const std::string&, const Text&, const Text&) {
  throw PresetError(U"Vorlagen gibt es noch nicht.");
}
void DeletePreset(const std::string&, const Text&) { throw PresetError(U"Vorlagen gibt es noch nicht."); }

}  // namespace tovrin
