// SPDX-License-Identifier: GPL-3.0-or-later
// The journal is shared: a run of the tool is undone by the engine's undo (as
// the window calls it), a run of the engine by `tovrin-cli undo`.
#include "engine/number_run.h"
#include "engine/undo.h"
#include "tests/cli/cli_fixture.h"

namespace tovrin::test {
namespace {

TEST_F(CliTest, ARunOfTheToolIsUndoneByTheEngine) {
  CreateAll({"b.png", "a.JPG", "c"});
  ASSERT_EQ(Run({"nummer", "--stamm", "bild"}).status, 0);
  ASSERT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "bild01.jpg", "bild02.png", "bild03"}));

  UndoLastRun(ctx, folder.text());
  EXPECT_EQ(status.count, U"3");
  EXPECT_EQ(folder.Listing(), (Names{"a.JPG", "b.png", "c"}));
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(CliTest, ARunOfTheEngineIsUndoneByTheTool) {
  CreateAll({"x.txt", "y.txt"});
  // As the window's rename command on the numbering page, journal file on.
  ctx.selected = {U"x.txt", U"y.txt"};
  BeginRenameCommand(ctx, folder.text());
  NumberOptions options;
  options.stem = U"neu";
  RenameByNumber(ctx, options);
  ASSERT_EQ(Journal(), JournalOf({"neu01.txt\\x.txt", "neu02.txt\\y.txt"}));

  const CliResult result = Run({"undo"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "R\u00FCckg\u00E4ngig gemacht: 2\n");
  EXPECT_EQ(folder.Listing(), (Names{"x.txt", "y.txt"}));
}

TEST_F(CliTest, AnIncompleteUndoKeepsTheJournalAndEndsWithStatusOne) {
  CreateAll({"a.txt", "b.txt"});
  ASSERT_EQ(Run({"nummer"}).status, 0);
  folder.Remove("file02.txt");  // gone outside the program
  const CliResult result = Run({"undo"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, MissingMessage("file02.txt") + "R\u00FCckg\u00E4ngig gemacht: 1\n" +
                            "Nicht alle Dateien haben ihren alten Namen zur\u00FCck; "
                            "UnDoTovrin.udo bleibt.\n");
  EXPECT_EQ(folder.Listing(), (Names{".UnDoTovrin.ids", "UnDoTovrin.udo", "a.txt"}));
  EXPECT_EQ(Journal(), JournalOf({"file01.txt\\a.txt", "file02.txt\\b.txt"}));
}

// The tool once unlinked the only record of a run whose journal file could
// not be written, so the run could never be undone.
TEST_F(CliTest, ARunWhoseJournalCannotBeWrittenCanStillBeUndone) {
  ASSERT_EQ(::mkdir((folder.path() + "/UnDoTovrin.udo").c_str(), 0755), 0);
  CreateAll({"a", "b"});
  const CliResult run = Run({"nummer"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "Datei UnDoTovrin.udo kann nicht erstellt werden. Ist ein Verzeichnis\nDer Lauf "
            "l\u00E4sst sich trotzdem r\u00FCckg\u00E4ngig machen: UnDo liest ihn aus "
            ".UnDoTovrin.udo.part.\n");
  EXPECT_EQ(folder.Listing(), (Names{".UnDoTovrin.udo.part", "UnDoTovrin.udo", "file01", "file02"}));
  const CliResult undo = Run({"undo"});
  EXPECT_EQ(undo.status, 0);
  EXPECT_EQ(undo.err, "R\u00FCckg\u00E4ngig gemacht: 2\n");
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "a", "b"}));
}

TEST_F(CliTest, UndoWithoutJournalDoesNothing) {
  folder.Create("a.txt");
  const CliResult result = Run({"undo"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "R\u00FCckg\u00E4ngig gemacht: 0\n");
  EXPECT_EQ(folder.Listing(), Names{"a.txt"});
}

TEST_F(CliTest, DeletingTheJournalKeepsTheOldOne) {
  CreateAll({"a.txt"});
  folder.Create("UnDoTovrin.udo", JournalOf({"a.txt\\b.txt"}));
  folder.Create("Old_UnDoTovrin.udo", JournalOf({"b.txt\\c.txt"}));
  for (int i = 0; i < 2; ++i) {  // the second time there is nothing to delete
    const CliResult result = Run({"udo-loeschen"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(folder.Listing(), (Names{"Old_UnDoTovrin.udo", "a.txt"}));
  }
}

TEST_F(CliTest, TwoRunsThenUndoGivesBackTheSecondOnly) {
  CreateAll({"a.txt"});
  ASSERT_EQ(Run({"nummer"}).status, 0);
  ASSERT_EQ(Run({"text", "--suchen", "file", "--ersetzen", "bild"}).status, 0);
  EXPECT_EQ(folder.Read("Old_UnDoTovrin.udo"), JournalOf({"file01.txt\\a.txt"}));
  ASSERT_EQ(Run({"undo"}).status, 0);
  EXPECT_EQ(folder.Listing(), (Names{"Old_UnDoTovrin.udo", "file01.txt"}));
}

}  // namespace
}  // namespace tovrin::test
