// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/number_run.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string_view>

#include "engine/datetime.h"
#include "engine/fs.h"
#include "engine/journal.h"
#include "tests/support/engine_fixture.h"

namespace tovrin {
namespace {

using test::Dialog;
using test::Names;
using test::Shown;

// Renames real files in a test folder with RenameByNumber and reads back what the run left behind.
// A test creates files, selects them, runs the page and then compares the folder's listing, the
// journal file, the status fields, the prompts and the number of refreshes. All of these belong to
// the fixture, so one test may run the page several times and see how an earlier run bears on the
// next. The selection is kept apart from the folder, which lets a test take a file away after it
// was selected.
class NumberRunTest : public test::EngineTest {
 protected:
  // Creates and selects the files, then runs the page.
  void Run(const Names& files, const NumberOptions& options) {
    CreateAll(files);
    // The order of the selection is the order of the numbers, so files[i] must end up as
    // renamed[i] in the table below.
    Select(files);
    RenameByNumber(ctx, options);
  }
};

TEST_F(NumberRunTest, NamesFromStemNumberAndExtension) {
  // The first four options are stem, digits, start and step. A start of 1 begins with the step
  // itself: step 5 gives 5, 10, 15, while start 0 gives 0, 5, 10 and start 7 gives 7, 12, 17. The
  // digits are a minimum, so 99 is followed by 100. The four characters of an extension include
  // its dot: .jpeg becomes .jpe.
  const struct {
    const char* what;
    NumberOptions options;
    Names files;
    Names renamed;
  } cases[] = {
      {"own extensions, lower-cased and cut to four characters", {},
       {"a.JPG", "b.jpeg", "c"}, {"file01.jpg", "file02.jpe", "file03"}},
      {"start 1 begins with the step", {U"img", 3, 1, 10},
       {"x.png", "y.GIF", "z.txt"}, {"img010.png", "img020.gif", "img030.txt"}},
      {"start 1, step 5", {U"n", 1, 1, 5}, {"a", "b", "c"}, {"n5", "n10", "n15"}},
      {"start 0, step 5", {U"n", 1, 0, 5}, {"a", "b", "c"}, {"n0", "n5", "n10"}},
      {"start 7, step 5", {U"n", 1, 7, 5}, {"a", "b", "c"}, {"n7", "n12", "n17"}},
      {"empty stem, the number outgrows its digits", {U"", 1, 8, 1},
       {"a.mp3", "b.mp3", "c.mp3", "d.mp3"}, {"8.mp3", "9.mp3", "10.mp3", "11.mp3"}},
      {"99, then 100", {U"file", 2, 99, 1}, {"a.jpg", "b.jpg"}, {"file99.jpg", "file100.jpg"}},
      {"new extension without a dot", {U"file", 2, 1, 1, true, U"jpg"},
       {"a.png", "b"}, {"file01jpg", "file02jpg"}},
      {"empty new extension", {U"file", 2, 1, 1, true, U""}, {"a.png", "b.gif"},
       {"file01", "file02"}},
      {"new extension cut to four characters", {U"file", 2, 1, 1, true, U".html"},
       {"a.txt"}, {"file01.htm"}},
      {"whole extensions", {U"file", 2, 1, 1, false, U".???", true},
       {"a.webp", "b.TAR.GZ", "c"}, {"file01.webp", "file02.tar.gz", "file03"}},
      {"whole new extension", {U"file", 2, 1, 1, true, U".html", true}, {"a.txt"},
       {"file01.html"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows share one folder. Without emptying it, an earlier file01 could block a new name, and
    // the earlier journal file would stay behind as Old_UnDoTovrin.udo and spoil the listing.
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    Run(c.files, c.options);
    // Sorted as a copy, because the journal below still needs the names in run order. With the row
    // that outgrows its digits, 10.mp3 sorts before 8.mp3 although it was given later.
    Names expected = c.renamed;
    expected.push_back("UnDoTovrin.udo");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Listing(), expected);
    std::string journal;
    // A journal line is the new name, a backslash, the old name and CR LF. The old name keeps its
    // case: file01.jpg\a.JPG.
    for (size_t i = 0; i < c.files.size(); ++i) journal += c.renamed[i] + "\\" + c.files[i] + "\r\n";
    EXPECT_EQ(folder.Read("UnDoTovrin.udo"), journal);
    EXPECT_EQ(status.count, ToText(static_cast<long long>(c.files.size())));
    EXPECT_EQ(status.name, FromFsName(c.renamed.back()));
    EXPECT_TRUE(prompts.shown.empty());
  }
}

TEST_F(NumberRunTest, InvalidNewExtensionStopsBeforeAnythingIsRenamed) {
  NumberOptions options;
  options.replaceExtension = true;  // with the default ".???"
  CreateAll({"a.jpg", "b.jpg"});
  Select({"a.jpg", "b.jpg"});
  EXPECT_EQ(ErrorOf([&] { RenameByNumber(ctx, options); }),
            U"Datei kann leider nicht umbenannt werden.\n\u201Ea.jpg\u201C \u2192 "
            U"\u201Efile01.???\u201C: ung\u00FCltiger Name");
  EXPECT_EQ(folder.Listing(), (Names{"a.jpg", "b.jpg"}));
  EXPECT_EQ(status.count, U"");
  // An error still leads to the closing refresh, but the count stays empty.
  EXPECT_EQ(refreshes, 1);
}

TEST_F(NumberRunTest, RiskyFilesAreRenamedOnlyAfterYes) {
  const Text warning =
      U"Diese Dateien sollte man nicht umbenennen!\nIst eigentlich nur für Bilder, MP3's oder "
      U"so etwas gedacht.\n\n         Doch umbenennen?";
  CreateAll({"setup.exe", "b.jpg"});

  state.riskyExtensionSelected = true;
  // A no ends the run before anything is touched, and without the refresh that even a refused
  // rename gets.
  prompts.Answer(false);
  Select({"setup.exe", "b.jpg"});
  RenameByNumber(ctx, {});
  EXPECT_EQ(prompts.shown, (std::vector<Shown>{{Dialog::Warn, warning}}));
  EXPECT_EQ(folder.Listing(), (Names{"b.jpg", "setup.exe"}));
  EXPECT_TRUE(state.riskyExtensionSelected);  // the next run warns again
  EXPECT_EQ(refreshes, 0);                    // no closing steps
  EXPECT_EQ(status.count, U"");

  prompts.Answer(true);
  Select({"setup.exe", "b.jpg"});
  RenameByNumber(ctx, {});
  // The list of prompts grows over the whole test, so two entries mean one warning for each run.
  EXPECT_EQ(prompts.shown.size(), 2u);
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "file01.exe", "file02.jpg"}));
  EXPECT_FALSE(state.riskyExtensionSelected);
  EXPECT_EQ(status.count, U"2");
}

TEST_F(NumberRunTest, VanishedFileUsesUpNoNumber) {
  CreateAll({"a.jpg", "b.jpg", "c.jpg"});
  Select({"a.jpg", "b.jpg", "c.jpg"});
  // Removed after the selection, so the run meets a name that the folder no longer has.
  folder.Remove("b.jpg");
  RenameByNumber(ctx, {});
  EXPECT_EQ(prompts.shown, Messages({"b.jpg"}));
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "file01.jpg", "file02.jpg"}));
  // The content shows which file got the number: b.jpg was passed over and c.jpg took 02, not 03.
  EXPECT_EQ(folder.Read("file02.jpg"), "content of c.jpg");
  EXPECT_EQ(status.count, U"2");
}

// The write check's look at a file is taken ahead of its rename; a file that
// goes in between must still be missing, use up no number and leave no line,
// whether its look was taken before or after it went.
int RemovingRename(int oldDir, const char* oldPath, int newDir, const char* newPath,
                   unsigned flags) {
  // Renaming a.jpg is the trigger: b.jpg goes after the run has begun and before its own turn.
  if (std::string_view(oldPath) == "a.jpg") ::unlink("b.jpg");
  // The real rename is still made, with the caller's flags. Like the library's wrapper, syscall
  // gives -1 and sets errno on failure, so the caller notices no difference.
  return static_cast<int>(syscall(SYS_renameat2, oldDir, oldPath, newDir, newPath, flags));
}

TEST_F(NumberRunTest, FileThatGoesDuringTheRunUsesUpNoNumber) {
  CreateAll({"a.jpg", "b.jpg", "c.jpg"});
  Select({"a.jpg", "b.jpg", "c.jpg"});
  // The substitute is in place for this one run and is taken out before the checks.
  testing::SetRenameCalls(RemovingRename, nullptr);
  RenameByNumber(ctx, {});
  testing::ResetRenameCalls();
  EXPECT_EQ(prompts.shown, Messages({"b.jpg"}));
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "file01.jpg", "file02.jpg"}));
  EXPECT_EQ(folder.Read("file02.jpg"), "content of c.jpg");
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "file01.jpg\\a.jpg\r\nfile02.jpg\\c.jpg\r\n");
  EXPECT_EQ(status.count, U"2");
}

TEST_F(NumberRunTest, NothingSelectedCountsZeroAndKeepsTheJournalFile) {
  folder.Create("UnDoTovrin.udo", "x\\y\r\n");
  Select({});
  RenameByNumber(ctx, {});
  EXPECT_EQ(status.count, U"0");
  EXPECT_EQ(refreshes, 1);
  // No Old_UnDoTovrin.udo appears: a run that renames nothing does not rotate the journal file
  // either.
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo"}));
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "x\\y\r\n");
}

// The new name of the first file is the current name of the second.
TEST_F(NumberRunTest, ConflictWithAFileNotYetRenamedStopsWithNothingRenamed) {
  CreateAll({"a.jpg", "file01.jpg"});
  Select({"a.jpg", "file01.jpg"});
  // It does not help that file01.jpg is selected too and would move on to file02.jpg. A new name
  // is held against the folder as it is at that moment.
  EXPECT_EQ(ErrorOf([&] { RenameByNumber(ctx, {}); }),
            RenameFailedMessage(U"a.jpg", U"file01.jpg", U"existiert schon"));
  EXPECT_EQ(folder.Listing(), (Names{"a.jpg", "file01.jpg"}));
  EXPECT_EQ(folder.Read("file01.jpg"), "content of file01.jpg");
  EXPECT_TRUE(state.undoJournal.empty());
}

TEST_F(NumberRunTest, RefusalInTheMiddleKeepsTheFilesBeforeRenamedAndJournalled) {
  CreateAll({"a", "b", "c", "d", "e", "file03"});
  Select({"a", "b", "c", "d", "e"});
  EXPECT_EQ(ErrorOf([&] { RenameByNumber(ctx, {}); }),
            RenameFailedMessage(U"c", U"file03", U"existiert schon"));
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "c", "d", "e", "file01", "file02", "file03"}));
  // The journal file is written even though the run ends in an error, so the two finished renames
  // stay on record. d and e, behind the refused c, are never reached.
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "file01\\a\r\nfile02\\b\r\n");
  EXPECT_EQ(folder.Read("file03"), "content of file03");
  EXPECT_EQ(status.count, U"");
  EXPECT_EQ(status.name, U"file02");
  EXPECT_EQ(refreshes, 1);
}

TEST_F(NumberRunTest, JournalFilesRotateOverRuns) {
  CreateAll({"a", "b"});
  Select({"a", "b"});
  RenameByNumber(ctx, {U"x", 1});
  // The second run starts from the names the first one gave, so each journal describes one step
  // only.
  Select({"x1", "x2"});
  RenameByNumber(ctx, {U"y", 1});
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "y1\\x1\r\ny2\\x2\r\n");
  EXPECT_EQ(folder.Read("Old_UnDoTovrin.udo"), "x1\\a\r\nx2\\b\r\n");
  Select({"y1"});
  RenameByNumber(ctx, {U"z", 1});
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "z1\\y1\r\n");
  // One earlier journal is kept: the third run pushes out the lines of the first, x1\a and x2\b.
  EXPECT_EQ(folder.Read("Old_UnDoTovrin.udo"), "y1\\x1\r\ny2\\x2\r\n");
  EXPECT_EQ(folder.Listing(), (Names{"Old_UnDoTovrin.udo", "UnDoTovrin.udo", "y2", "z1"}));
}

TEST_F(NumberRunTest, OptionOffKeepsTheLinesInMemoryUntilTheNextCommand) {
  ctx.journalFileOn = false;
  folder.Create("UnDoTovrin.udo", "earlier\\run\r\n");
  CreateAll({"a", "b"});
  Select({"a", "b"});
  RenameByNumber(ctx, {});
  EXPECT_EQ(state.undoJournal, (std::vector<Text>{U"file01\\a", U"file02\\b"}));
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "file01", "file02"}));
  // With the option off, the file of an earlier run is neither rewritten nor rotated.
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "earlier\\run\r\n");
  // Even an empty selection drops the lines held in memory.
  Select({});
  EXPECT_TRUE(state.undoJournal.empty());
}

TEST_F(NumberRunTest, RisingStampsKeepTheirTwoSecondSteps) {
  const DateTime ten = EncodeDateTime(2020, 5, 4, 10, 0, 0);
  CreateAll({"a", "b", "c"});
  // Only a gets a known time; the expected stamps of all three files count from it.
  ASSERT_TRUE(SetFileTimeStamp(U"a", ten));
  state.timeStampMode = TimeStampMode::Rising;
  Select({"a", "b", "c"});
  RenameByNumber(ctx, {});
  // The files are due at ten plus 0, 1 and 2 seconds. Stamps are stored with even seconds, rounded
  // down, which gives 0, 0 and 2.
  const DateTime stored[] = {ten, ten, ten + 2 * kOneSecond};
  for (int i = 0; i < 3; ++i) {
    const Text name = U"file0" + ToText(i + 1);
    EXPECT_NEAR(GetFileTimeStamp(name), stored[i], 0.001 * kOneSecond) << i;
  }
}

TEST_F(NumberRunTest, CurrentTimeStamps) {
  CreateAll({"a"});
  // A date long past, so that a file left unstamped cannot pass the check below.
  ASSERT_TRUE(SetFileTimeStamp(U"a", EncodeDateTime(2000, 1, 1)));
  state.timeStampMode = TimeStampMode::CurrentTime;
  Select({"a"});
  const DateTime before = Now();
  RenameByNumber(ctx, {});
  // The margin has to cover the rounding to even seconds as well as the time the run takes.
  EXPECT_NEAR(GetFileTimeStamp(U"file01"), before, 3 * kOneSecond);
}

}  // namespace
}  // namespace tovrin
