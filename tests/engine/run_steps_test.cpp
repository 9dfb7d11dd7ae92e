// SPDX-License-Identifier: GPL-3.0-or-later
// The steps that every page's run shares, as both front ends call them.
#include <gtest/gtest.h>

#include "engine/journal.h"
#include "engine/number_run.h"
#include "engine/rename_loop.h"
#include "engine/writecheck.h"
#include "tests/support/engine_fixture.h"

namespace tovrin {
namespace {

using test::Dialog;
using test::Names;
using test::Shown;

class RunStepsTest : public test::EngineTest {};

// The window's select-all took UnDoTovrin.udo and Old_UnDoTovrin.udo, and
// numbering renamed them, so the undo could not give them back.
TEST_F(RunStepsTest, ARunPassesOverTheJournalFilesInTheSelection) {
  folder.Create("UnDoTovrin.udo", "b\\a\r\n");
  folder.Create("Old_UnDoTovrin.udo", "d\\c\r\n");
  CreateAll({"b", "zz"});
  Select({"Old_UnDoTovrin.udo", "UnDoTovrin.udo", "b", "zz"});
  EXPECT_EQ(ctx.selected, (std::vector<Text>{U"b", U"zz"}));
  RenameByNumber(ctx, {});
  EXPECT_EQ(status.count, U"2");
  EXPECT_EQ(folder.Listing(), (Names{"Old_UnDoTovrin.udo", "UnDoTovrin.udo", "file01", "file02"}));
  EXPECT_EQ(folder.Read("Old_UnDoTovrin.udo"), "b\\a\r\n");
}

// The loop takes any name function, also one composed of two steps (as a
// chain of rules will give it), in any order of visits; what an unchanged
// name counts as and whether the run journals are its policies.
TEST_F(RunStepsTest, TheLoopRenamesByAComposedNameInTheGivenOrderAndPolicy) {
  const NameFunction prefix = [](const NameRequest& file) {
    return file.name == U"keep.txt" ? file.name : U"x_" + file.name;
  };
  const NameFunction counted = [](const NameRequest& file) {
    return file.name == U"keep.txt" ? file.name : file.name + ToText(file.renamedBefore);
  };
  const NameFunction composed = [&](const NameRequest& file) {
    const Text first = prefix(file);
    return counted(NameRequest{first, file.index, file.renamedBefore, file.carried});
  };
  struct Case {
    const char* what;
    RenamePolicy policy;
    Names listing;
    std::string journal;  // empty: no journal file
    Text count;
  };
  const Case cases[] = {
      {"every name renamed",
       {.journal = true, .stamps = StampRule::None, .unchanged = UnchangedName::Renamed},
       {"UnDoTovrin.udo", "keep.txt", "x_a.txt2", "x_b.txt0"},
       "x_b.txt0\\b.txt\r\nkeep.txt\\keep.txt\r\nx_a.txt2\\a.txt\r\n",
       U"3"},
      {"unchanged passed over",
       {.journal = true, .stamps = StampRule::None, .unchanged = UnchangedName::PassedOver},
       {"UnDoTovrin.udo", "keep.txt", "x_a.txt1", "x_b.txt0"},
       "x_b.txt0\\b.txt\r\nx_a.txt1\\a.txt\r\n",
       U"2"},
      {"no journal",
       {.journal = false, .stamps = StampRule::None, .unchanged = UnchangedName::PassedOver},
       {"keep.txt", "x_a.txt1", "x_b.txt0"},
       "",
       U"2"},
  };
  const std::vector<size_t> order = {2, 1, 0};
  for (const Case& c : cases) {
    CreateAll({"a.txt", "keep.txt", "b.txt"});
    Select({"a.txt", "keep.txt", "b.txt"});
    RunWithClosingSteps(ctx, c.policy.journal, [&] {
      RenameEach(ctx, {.order = order, .newName = composed, .policy = c.policy});
    });
    EXPECT_EQ(folder.Listing(), c.listing) << c.what;
    if (!c.journal.empty()) {
      EXPECT_EQ(folder.Read("UnDoTovrin.udo"), c.journal) << c.what;
    }
    EXPECT_EQ(status.count, c.count) << c.what;
    for (const std::string& name : folder.Listing()) folder.Remove(name);
  }
}

// A run over many vanished files showed a modal box for each of them.
TEST_F(RunStepsTest, MissingFilesOfOneCommandComeInOneMessageAndOneList) {
  size_t shownAtRefresh = 0;
  ctx.refreshList = [&] { shownAtRefresh = prompts.shown.size(); };
  CreateAll({"x", "file01"});
  Select({"a", "gone1", "gone2", "gone3", "x"});
  // Also when the run stops: the list comes with the closing steps.
  EXPECT_EQ(ErrorOf([&] { RenameByNumber(ctx, {}); }),
            RenameFailedMessage(U"x", U"file01", U"existiert schon"));
  EXPECT_EQ(shownAtRefresh, 1u);
  EXPECT_EQ(prompts.shown,
            (std::vector<Shown>{{Dialog::Message, MissingFileMessage(U"a")},
                                {Dialog::MessageList, kMoreMissingFiles,
                                 {U"gone1", U"gone2", U"gone3"}}}));
  // The next command starts with a message of its own again.
  prompts.shown.clear();
  Select({"gone1"});
  RenameByNumber(ctx, {U"n"});
  EXPECT_EQ(prompts.shown, Messages({"gone1"}));
}

}  // namespace
}  // namespace tovrin
