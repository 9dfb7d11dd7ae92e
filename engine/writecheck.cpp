#include "engine/writecheck.h"

#include "engine/fs.h"

namespace tovrin {

Text MissingFileMessage(const Text& name) {
  return U"Keine Rechte für Datei \"" + name + U"\"\n oder Datei existiert nicht (mehr).";
}

bool EnsureWritable(const Text& name, ProgramState& state, Prompts& prompts) {
  // One stat per file: on a memory file system it costs as much as the rename.
  const FileCheck file = CheckFile(name);
  if (file.exists) {
    if (file.readOnly) {
      if (!state.readOnlyQuestionAsked) {
        if (prompts.Confirm(kReadOnlyQuestion)) state.clearReadOnlyForAll = true;
        state.readOnlyQuestionAsked = true;
      }
      if (state.clearReadOnlyForAll) ClearReadOnly(name);
    }
    return true;
  }
  if (!state.readOnlyQuestionAsked) prompts.Message(MissingFileMessage(name));
  return false;
}

}  // namespace tovrin
