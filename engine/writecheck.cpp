// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/writecheck.h"

#include "engine/fs.h"
#include "text/display.h"
#include "text/translate.h"

namespace tovrin {

// Decides before a rename whether the file is there: a read-only file passes whatever the user
// answers, a missing one does not. The answer lives in ProgramState and so holds for later files,
// while MissingFileReport keeps missing names until ShowCollected.
Text MissingFileMessage(const Text& name) {
  return Fill(Tr(U"Keine Rechte für Datei \"%1\"\n oder Datei existiert nicht (mehr)."), {EscapeForDisplay(name)});
}

void MissingFileReport::Report(const Text& name, Prompts& prompts) {
  if (collect && shownOne_) {
    later_.push_back(name);
    return;
  }
  shownOne_ = true;
  prompts.Message(MissingFileMessage(name));
}

void MissingFileReport::ShowCollected(Prompts& prompts) {
  // The names are taken out and the state reset before the list is shown, so the next Report shows
  // its message at once again.
  std::vector<Text> names = std::move(later_);
  later_.clear();
  shownOne_ = false;
  if (!names.empty()) prompts.MessageList(Tr(kMoreMissingFiles), names);
}

bool EnsureWritable(const Text& name, ProgramState& state, Prompts& prompts,
                    MissingFileReport& missing, FileOps& files) {
  // One stat per file: on a memory file system it costs as much as the rename.
  return EnsureWritable(name, files.CheckFile(name), state, prompts, missing, files);
}

bool EnsureWritable(const Text& name, const FileCheck& file, ProgramState& state,
                    Prompts& prompts, MissingFileReport& missing, FileOps& files) {
  if (file.exists) {
    if (file.readOnly) {
      if (!state.readOnlyQuestionAsked) {
        if (prompts.Confirm(Tr(kReadOnlyQuestion))) state.clearReadOnlyForAll = true;
        state.readOnlyQuestionAsked = true;
      }
      // Outside the question's branch, so one "Ja" also covers later read-only files.
      if (state.clearReadOnlyForAll) files.ClearReadOnly(name);
    }
    return true;
  }
  // Counted even when unreported: one file missing before the question and two after give count 3
  // but one message.
  ++missing.count;
  if (!state.readOnlyQuestionAsked) missing.Report(name, prompts);
  return false;
}

}  // namespace tovrin
