// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/page_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/datetime.h"
#include "engine/error.h"
#include "engine/fs.h"
#include "engine/journal.h"
#include "engine/writecheck.h"
#include "tests/support/engine_fixture.h"

namespace tovrin {
namespace {

using test::Names;

// Runs the position, text and clean-up pages over real files and checks names, journal, time
// stamps and status. The pages differ in ways the tests pin down: position renames and journals
// even unchanged names, text leaves those out, and clean-ups write no journal at all. Rising
// stamps differ too, since position counts from the base time itself, while the other two advance
// by a second before each file. Stamps are stored with even seconds, rounded down, so the tests
// start from this even time or one second after it to tell the two ways apart.
const DateTime kTen = EncodeDateTime(2020, 5, 4, 10, 0, 0);

class PageRunTest : public test::EngineTest {
 protected:
  void CreateAt(const std::string& name, DateTime stamp) {
    folder.Create(name);
    // The stamp checks count from this time, so a file without it would make them fail for the
    // wrong reason.
    if (!SetFileTimeStamp(FromFsName(name), stamp)) test::StopTest("no time stamp for " + name);
  }
  void ExpectStamp(const std::string& name, DateTime expected) {
    // The margin is far below the one-second steps of the runs, so a stamp that is one step off
    // cannot pass.
    EXPECT_NEAR(GetFileTimeStamp(FromFsName(name)), expected, 0.1 * kOneSecond) << name;
  }
  // Runs a page's run that is expected to stop at a refused rename.
  void ExpectRefused(const std::function<void()>& run, const Text& oldName, const Text& newName,
                     const Text& reason) {
    EXPECT_EQ(ErrorOf(run), RenameFailedMessage(oldName, newName, reason));
    // An empty count marks a run that was stopped; a run that finishes without renaming anything
    // writes 0.
    EXPECT_EQ(status.count, U"");
    EXPECT_EQ(refreshes, 1);
  }
};

// --- Position ---------------------------------------------------------------

TEST_F(PageRunTest, PositionHandsUnchangedNamesToTheRenameAndJournalsThem) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) folder.Create(name);
  Select({"a.txt", "b.txt", "c.txt"});
  // Positions count from 1 and the second one is itself not cut out. From 1 to 1 with no text
  // therefore cuts nothing and inserts nothing, yet the three names are still renamed to
  // themselves, counted and journalled.
  RenameByPosition(ctx, {1, 1, U""});
  EXPECT_EQ(status.count, U"3");
  EXPECT_EQ(status.name, U"c.txt");
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "a.txt\\a.txt\r\nb.txt\\b.txt\r\nc.txt\\c.txt\r\n");
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(PageRunTest, PositionAppliesTheSamePositionsToNamesOfAnyLength) {
  CreateAt("Beispiel DateiName.ext", kTen);
  folder.Create("Brief.doc");
  folder.Create("Brieftasche.doc");
  Select({"Beispiel DateiName.ext", "Brief.doc", "Brieftasche.doc"});
  // Stamps count the renamed files from baseTimeStamp itself; an odd start
  // second tells that apart from the pages that advance first.
  state.timeStampMode = TimeStampMode::Rising;
  state.baseTimeStamp = kTen + kOneSecond;
  // Characters 10 to 14 give way to Bild. In the first name these are Datei. Brief.doc has only
  // nine characters, so Bild is appended. Brieftasche.doc loses he.do and keeps its last c.
  RenameByPosition(ctx, {10, 15, U"Bild"});
  EXPECT_EQ(folder.Listing(), (Names{"Beispiel BildName.ext", "Brief.docBild", "BrieftascBildc",
                                     "UnDoTovrin.udo"}));
  // The files are due at 10:00:01, :02 and :03, stored as :00, :02 and :02. Advancing first would
  // give :02, :02 and :04.
  ExpectStamp("Beispiel BildName.ext", kTen);
  ExpectStamp("Brief.docBild", kTen + 2 * kOneSecond);
  ExpectStamp("BrieftascBildc", kTen + 2 * kOneSecond);
  EXPECT_NEAR(state.baseTimeStamp, kTen + kOneSecond, 0.1 * kOneSecond);  // not advanced
  EXPECT_EQ(status.count, U"3");
}

TEST_F(PageRunTest, PositionRefusedHalfwayKeepsTheEarlierRenamesJournalled) {
  for (const char* name : {"a1.txt", "b1.txt", "c1.txt", "b2.txt"}) folder.Create(name);
  Select({"a1.txt", "b1.txt", "c1.txt"});
  // b1.txt would become b2.txt, which exists.
  ExpectRefused([&] { RenameByPosition(ctx, {2, 3, U"2"}); }, U"b1.txt", U"b2.txt",
                U"existiert schon");
  // c1.txt keeps its name although c2.txt would be free: the run ends at the refusal instead of
  // going on with the next file.
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "a2.txt", "b1.txt", "b2.txt", "c1.txt"}));
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "a2.txt\\a1.txt\r\n");
  EXPECT_EQ(status.name, U"a2.txt");
}

TEST_F(PageRunTest, PositionEmptyNewNameIsRefused) {
  folder.Create("name.txt");
  Select({"name.txt"});
  // An end position beyond the eight characters of the name is allowed and cuts the whole name,
  // extension included. It is the empty result that is refused.
  ExpectRefused([&] { RenameByPosition(ctx, {1, 30, U""}); }, U"name.txt", U"",
                U"ung\u00FCltiger Name");
  EXPECT_EQ(folder.Listing(), (Names{"name.txt"}));
}

TEST_F(PageRunTest, PositionPassesOverAMissingFile) {
  folder.Create("one");
  Select({"gone", "one"});
  // Equal positions make a pure insertion, here before the first character: one becomes xone.
  RenameByPosition(ctx, {1, 1, U"x"});
  EXPECT_EQ(prompts.shown, (std::vector<test::Shown>{{test::Dialog::Message,
                                                      MissingFileMessage(U"gone")}}));
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "xone"}));
  EXPECT_EQ(status.count, U"1");
}

// --- Text -------------------------------------------------------------------

TEST_F(PageRunTest, TextStampsEveryVisitedFileOneSecondFurther) {
  // Only the second name changes; the stamps are base + 1, + 2 and + 3 s,
  // stored with even seconds.
  const struct { DateTime base; DateTime stored[3]; } cases[] = {
      {kTen, {kTen, kTen + 2 * kOneSecond, kTen + 2 * kOneSecond}},
      {kTen + kOneSecond,
       {kTen + 2 * kOneSecond, kTen + 2 * kOneSecond, kTen + 4 * kOneSecond}},
  };
  for (const auto& c : cases) {
    // The row's index, 0 or 1, goes into the file names, because the files of the first row are
    // still in the folder when the second one runs.
    const std::string n = std::to_string(&c - cases);
    CreateAt("keep1-" + n, kTen);
    CreateAt("change-" + n, kTen);
    CreateAt("keep2-" + n, kTen);
    Select({"keep1-" + n, "change-" + n, "keep2-" + n});
    state.timeStampMode = TimeStampMode::Rising;
    state.baseTimeStamp = c.base;
    RenameByText(ctx, {U"change-", U"changed-", false});
    // From 10:00:00 the files are due at :01, :02 and :03, stored as :00, :02 and :02. From
    // 10:00:01 they are due at :02, :03 and :04, stored as :02, :02 and :04.
    ExpectStamp("keep1-" + n, c.stored[0]);
    ExpectStamp("changed-" + n, c.stored[1]);
    ExpectStamp("keep2-" + n, c.stored[2]);
    // The base moves on by one second for each of the three files visited, although only one was
    // renamed. The next run would continue from there.
    EXPECT_NEAR(state.baseTimeStamp, c.base + 3 * kOneSecond, 0.1 * kOneSecond);
    EXPECT_EQ(status.count, U"1");
    EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "changed-" + n + "\\change-" + n + "\r\n");
  }
}

TEST_F(PageRunTest, TextLeavesUnchangedNamesAloneButStampsThem) {
  CreateAt("a.jpg", kTen);
  CreateAt("b.jpg", kTen);
  folder.Create("UnDoTovrin.udo", "earlier\\run\r\n");
  Select({"a.jpg", "b.jpg"});
  state.timeStampMode = TimeStampMode::CurrentTime;
  const DateTime before = Now();
  // An empty search text matches nothing; it does not put the x in front of or between the
  // characters.
  RenameByText(ctx, {U"", U"x", false});
  EXPECT_EQ(status.count, U"0");
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "a.jpg", "b.jpg"}));
  // Without a rename, the journal file of the earlier run is neither replaced nor rotated.
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "earlier\\run\r\n");
  EXPECT_TRUE(state.undoJournal.empty());
  for (const char* name : {"a.jpg", "b.jpg"}) {
    // The files start in 2020, so only a new stamp passes. The three seconds allow for the
    // rounding down to even ones.
    EXPECT_GT(GetFileTimeStamp(FromFsName(name)), before - 3 * kOneSecond) << name;
  }
}

TEST_F(PageRunTest, TextSkipsAMissingFileButItStillAdvancesTheTime) {
  CreateAt("a1", kTen);
  CreateAt("a3", kTen);
  Select({"a1", "a_gone", "a3"});
  state.timeStampMode = TimeStampMode::Rising;
  // a1 is due at 10:00:02, the missing file uses up :03 and a3 is due at :04. If the missing file
  // did not count, b3 would be due at :03 and stored as :02.
  state.baseTimeStamp = kTen + kOneSecond;
  RenameByText(ctx, {U"a", U"b", false});
  EXPECT_EQ(prompts.shown, (std::vector<test::Shown>{{test::Dialog::Message,
                                                      MissingFileMessage(U"a_gone")}}));
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "b1", "b3"}));
  ExpectStamp("b1", kTen + 2 * kOneSecond);  // base + 1 s
  ExpectStamp("b3", kTen + 4 * kOneSecond);  // base + 3 s
  EXPECT_NEAR(state.baseTimeStamp, kTen + 4 * kOneSecond, 0.1 * kOneSecond);
  EXPECT_EQ(status.count, U"2");
}

TEST_F(PageRunTest, TextCapitalizeRenamesACaseChangeOnly) {
  folder.Create("foto_foto.jpg");
  folder.Create("Schon Gross.jpg");
  Select({"foto_foto.jpg", "Schon Gross.jpg"});
  // With no search text, only the capitals are at work. A letter after an underscore counts as the
  // start of a word, while the extension stays in lower case. The second name is already right, so
  // it is neither counted nor journalled.
  RenameByText(ctx, {U"", U"", true});
  EXPECT_EQ(folder.Listing(), (Names{"Foto_Foto.jpg", "Schon Gross.jpg", "UnDoTovrin.udo"}));
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "Foto_Foto.jpg\\foto_foto.jpg\r\n");
  EXPECT_EQ(status.count, U"1");
}

TEST_F(PageRunTest, TextReplacementThatEmptiesANameIsRefused) {
  folder.Create("x.jpg");
  Select({"x.jpg"});
  // The search runs over the whole name with its extension, so a match can reach across the dot
  // and leave nothing.
  ExpectRefused([&] { RenameByText(ctx, {U"x.jpg", U"", false}); }, U"x.jpg", U"",
                U"ung\u00FCltiger Name");
  EXPECT_EQ(folder.Listing(), (Names{"x.jpg"}));
}

// --- Clean-ups --------------------------------------------------------------

TEST_F(PageRunTest, CleanupsWriteNoJournalAndLeaveTheJournalFileAlone) {
  CreateAt("mein%20urlaub.jpg", kTen);
  CreateAt("Schon Gut.jpg", kTen);
  folder.Create("UnDoTovrin.udo", "earlier\\run\r\n");
  Select({"mein%20urlaub.jpg", "Schon Gut.jpg"});
  // Set beforehand so that the check after the run shows the clean-up resetting it.
  state.riskyExtensionSelected = true;
  state.timeStampMode = TimeStampMode::Rising;
  RenameByCleanup(ctx, {});
  EXPECT_FALSE(state.riskyExtensionSelected);
  EXPECT_EQ(folder.Listing(), (Names{"Mein Urlaub.jpg", "Schon Gut.jpg", "UnDoTovrin.udo"}));
  // The file still describes the earlier run, although this run did rename a file.
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "earlier\\run\r\n");
  EXPECT_TRUE(state.undoJournal.empty());
  EXPECT_EQ(status.count, U"1");
  EXPECT_EQ(status.name, U"Mein Urlaub.jpg");
  EXPECT_EQ(refreshes, 1);
  // The unchanged file is stamped too: base + 1 s and base + 2 s.
  ExpectStamp("Mein Urlaub.jpg", kTen);
  ExpectStamp("Schon Gut.jpg", kTen + 2 * kOneSecond);
}

TEST_F(PageRunTest, CleanupStopsAtANameOfOnlyDoubleQuoteCodes) {
  // Nothing is left after cleaning, and the fallback File1"" cannot be a name.
  folder.Create("a%20b");
  folder.Create("%22%22");
  folder.Create("c%20d");
  Select({"a%20b", "%22%22", "c%20d"});
  ExpectRefused([&] { RenameByCleanup(ctx, {}); }, U"%22%22", U"File1\"\"",
                U"ung\u00FCltiger Name");
  // The file before the refused one stays cleaned and the one after it is not reached. As
  // clean-ups keep no journal, the finished rename to A B is recorded nowhere.
  EXPECT_EQ(folder.Listing(), (Names{"%22%22", "A B", "c%20d"}));
  EXPECT_TRUE(state.undoJournal.empty());
}

TEST_F(PageRunTest, CleanupResetsTheReadOnlyFlagsOfTheRun) {
  folder.Create("a%20b");
  // The missing file comes first, so the flags must be reset before the first file is looked at; a
  // reset at the end of the run would come too late for its message.
  Select({"gone%20", "a%20b"});
  // As left by an earlier command: the missing file would not be reported.
  state.readOnlyQuestionAsked = true;
  state.clearReadOnlyForAll = true;
  RenameByCleanup(ctx, {});
  EXPECT_FALSE(state.clearReadOnlyForAll);
  EXPECT_EQ(prompts.shown, (std::vector<test::Shown>{{test::Dialog::Message,
                                                      MissingFileMessage(U"gone%20")}}));
  EXPECT_EQ(folder.Listing(), (Names{"A B"}));
}

}  // namespace
}  // namespace tovrin
