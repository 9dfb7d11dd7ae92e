// The program-wide variables, one instance owned by the window (or by the
// command-line tool) and handed to the engine by reference.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/datetime.h"
#include "text/text.h"

namespace tovrin {

struct ProgramState {
  // One line per file renamed by the current or last run: new name, "\", old name.
  std::vector<Text> UndoJournal;
  bool RiskyExtensionSelected = false;
  bool ClearReadOnlyForAll = false;
  bool ReadOnlyQuestionAsked = false;
  // 0 no time stamps, 1 the current time, 2 a sequence rising by one second.
  std::uint8_t TimeStampMode = 0;
  Text RootFolderPath;
  DateTime BaseTimeStamp = 0;
};

}  // namespace tovrin
