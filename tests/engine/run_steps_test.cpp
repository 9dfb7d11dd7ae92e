// The steps that every page's run shares, as both front ends call them.
#include <gtest/gtest.h>

#include "engine/journal.h"
#include "engine/number_run.h"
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
