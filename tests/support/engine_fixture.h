// SPDX-License-Identifier: GPL-3.0-or-later
// The one fixture of the engine and tool tests: a temporary folder that is
// the current folder, the program state, the scripted prompts and a
// recording status bar, wired into one run context.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/error.h"
#include "engine/run.h"
#include "engine/writecheck.h"
#include "tests/support/fakes.h"

namespace tovrin::test {

using Names = std::vector<std::string>;

class EngineTest : public ::testing::Test {
 protected:
  // Starts the rename command in the folder with these files selected.
  void Select(const Names& names) {
    ctx.selected.clear();
    for (const std::string& name : names) ctx.selected.push_back(FromFsName(name));
    BeginRenameCommand(ctx, folder.text());
  }
  void CreateAll(const Names& names) const {
    for (const std::string& name : names) folder.Create(name, "content of " + name);
  }
  // The message of the TovrinError that fn raises, or "(none)".
  static Text ErrorOf(const std::function<void()>& fn) {
    try {
      fn();
    } catch (const TovrinError& e) {
      return e.message();
    }
    return U"(none)";
  }
  // The missing-file messages of one command: the first in a box of its own,
  // the others in one list.
  static std::vector<Shown> Messages(const Names& names) {
    std::vector<Shown> shown;
    std::vector<Text> later;
    for (const std::string& n : names) {
      if (shown.empty()) {
        shown.push_back({Dialog::Message, MissingFileMessage(FromFsName(n))});
      } else {
        later.push_back(FromFsName(n));
      }
    }
    if (!later.empty()) shown.push_back({Dialog::MessageList, kMoreMissingFiles, later});
    return shown;
  }

  TempFolder folder;
  ProgramState state;
  ScriptedPrompts prompts;
  RecordingStatus status;
  int refreshes = 0;
  RunContext ctx{.state = state, .prompts = prompts, .status = status,
                 .refreshList = [this] { ++refreshes; }};
};

}  // namespace tovrin::test
