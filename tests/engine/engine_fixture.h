// A temporary folder with the program state, the scripted prompts and a
// recording status bar, wired into one run context.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/error.h"
#include "engine/run.h"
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
  std::vector<Shown> Messages(const Names& names) const {
    std::vector<Shown> shown;
    for (const std::string& n : names) {
      shown.push_back({Dialog::Message, U"Keine Rechte für Datei \"" + FromFsName(n) +
                                            U"\"\n oder Datei existiert nicht (mehr)."});
    }
    return shown;
  }

  TempFolder folder;
  ProgramState state;
  ScriptedPrompts prompts;
  RecordingStatus status;
  int refreshes = 0;
  RunContext ctx{state, prompts, status, [this] { ++refreshes; }};
};

}  // namespace tovrin::test
