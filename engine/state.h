// SPDX-License-Identifier: GPL-3.0-or-later
// The program-wide variables, one instance owned by the window (or by the
// command-line tool) and handed to the engine by reference.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/datetime.h"
#include "text/text.h"

namespace tovrin {

// What a run does to the renamed files' time stamps.
enum class TimeStampMode : std::uint8_t {
  None = 0,         // they stay
  CurrentTime = 1,  // the time of the run
  Rising = 2,       // a sequence rising by one second
};

struct ProgramState {
  // One line per file renamed by the current or last run: new name, "\", old name.
  // A run with the journal file on keeps them in its record instead, and here
  // only when the record could not become the journal file.
  std::vector<Text> undoJournal;
  bool riskyExtensionSelected = false;
  bool clearReadOnlyForAll = false;
  bool readOnlyQuestionAsked = false;
  TimeStampMode timeStampMode = TimeStampMode::None;
  Text rootFolderPath;
  DateTime baseTimeStamp = 0;
};

}  // namespace tovrin
