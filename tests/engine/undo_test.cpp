#include "engine/undo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/fs.h"
#include "engine/journal.h"
#include "engine/number_run.h"
#include "tests/engine/engine_fixture.h"

namespace tovrin {
namespace {

using test::Dialog;
using test::Names;
using test::Shown;

class UndoTest : public test::EngineTest {
 protected:
  void Undo() { UndoLastRun(ctx, folder.text()); }
  // A numbering run over the files, which it creates first.
  void NumberRun(const Names& files, const NumberOptions& options = {}) {
    CreateAll(files);
    Select(files);
    RenameByNumber(ctx, options);
  }
};

TEST_F(UndoTest, GivesTheFilesOfTheLastRunTheirNamesBack) {
  folder.Create("Old_UnDoTovrin.udo", "older\\run\r\n");
  NumberRun({"a.jpg", "b.jpg", "c.jpg"});
  refreshes = 0;
  Undo();
  EXPECT_EQ(status.count, U"3");
  EXPECT_EQ(folder.Listing(), (Names{"Old_UnDoTovrin.udo", "a.jpg", "b.jpg", "c.jpg"}));
  EXPECT_EQ(folder.Read("Old_UnDoTovrin.udo"), "older\\run\r\n");
  EXPECT_EQ(folder.Read("b.jpg"), "content of b.jpg");
  EXPECT_TRUE(state.undoJournal.empty());
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(prompts.shown.empty());

  // Nothing left to undo.
  Undo();
  EXPECT_EQ(status.count, U"0");
  EXPECT_EQ(folder.Listing(), (Names{"Old_UnDoTovrin.udo", "a.jpg", "b.jpg", "c.jpg"}));
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(UndoTest, WithTheOptionOffTheLinesInMemoryServe) {
  ctx.journalFileOn = false;
  NumberRun({"a", "b"});
  Undo();
  EXPECT_EQ(status.count, U"2");
  EXPECT_EQ(folder.Listing(), (Names{"a", "b"}));
  EXPECT_TRUE(state.undoJournal.empty());
}

TEST_F(UndoTest, AJournalFileInTheFolderWinsOverTheLinesInMemory) {
  ctx.journalFileOn = false;
  CreateAll({"x1"});
  folder.Create("UnDoTovrin.udo", "x1\\older\r\n");
  NumberRun({"a", "b"});
  Undo();
  EXPECT_EQ(status.count, U"1");
  EXPECT_EQ(folder.Listing(), (Names{"file01", "file02", "older"}));
  EXPECT_TRUE(state.undoJournal.empty());
}

TEST_F(UndoTest, FileRenamedOutsideTheProgramKeepsTheJournal) {
  NumberRun({"a", "b", "c"});
  ASSERT_TRUE(RenameFile(U"file02", U"elsewhere"));
  Undo();
  EXPECT_EQ(status.count, U"2");
  EXPECT_EQ(prompts.shown, Messages({"file02"}));
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "a", "c", "elsewhere"}));

  // After a run that asked the read-only question, no message.
  folder.Create("UnDoTovrin.udo", "missing\\z\r\n");
  prompts.shown.clear();
  state.readOnlyQuestionAsked = true;
  Undo();
  EXPECT_EQ(status.count, U"0");
  EXPECT_TRUE(prompts.shown.empty());
}

// file02.jpg -> file01.jpg and file03.jpg -> file02.jpg: replayed in the
// order of the run, the first rename back finds file02.jpg still taken.
TEST_F(UndoTest, ChainedRunIsReplayedInItsOrder) {
  NumberRun({"file02.jpg", "file03.jpg"});
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "file01.jpg\\file02.jpg\r\nfile02.jpg\\file03.jpg\r\n");
  Undo();
  EXPECT_EQ(status.count, U"1");
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "file01.jpg", "file03.jpg"}));
  EXPECT_EQ(folder.Read("file01.jpg"), "content of file02.jpg");
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(UndoTest, AnotherFolderWithTheJournalOnlyInMemory) {
  ctx.journalFileOn = false;
  NumberRun({"a", "b"});
  ASSERT_EQ(::mkdir("other", 0755), 0);
  UndoLastRun(ctx, folder.text() + U"/other");
  EXPECT_EQ(status.count, U"0");
  EXPECT_EQ(prompts.shown, Messages({"file01", "file02"}));
  EXPECT_TRUE(state.undoJournal.empty());
  EXPECT_EQ(folder.Listing(), (Names{"file01", "file02", "other"}));
}

TEST_F(UndoTest, ReadOnlyJournalLosesOnlyItsReadOnlyAttribute) {
  CreateAll({"x", "y"});
  folder.Create("UnDoTovrin.udo", "x\\a\r\nmissing\\b\r\n");
  ASSERT_EQ(::chmod("UnDoTovrin.udo", 0444), 0);
  Undo();  // incomplete: the journal stays
  struct stat st {};
  ::stat("UnDoTovrin.udo", &st);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  prompts.shown.clear();

  folder.Create("UnDoTovrin.udo", "y\\c\r\n");
  ASSERT_EQ(::chmod("UnDoTovrin.udo", 0444), 0);
  Undo();
  EXPECT_EQ(folder.Listing(), (Names{"a", "c"}));
}

TEST_F(UndoTest, ReadsEveryKindOfLineEnd) {
  for (const char* journal : {"n1\\o1\r\nn2\\o2\r\n", "n1\\o1\rn2\\o2\r", "n1\\o1\nn2\\o2"}) {
    CreateAll({"n1", "n2"});
    folder.Create("UnDoTovrin.udo", journal);
    Undo();
    EXPECT_EQ(status.count, U"2") << journal;
    EXPECT_EQ(folder.Listing(), (Names{"o1", "o2"})) << journal;
    folder.Remove("o1");
    folder.Remove("o2");
  }
}

TEST_F(UndoTest, MalformedLineEndsTheReplay) {
  CreateAll({"n1", "n2", "n3"});
  folder.Create("UnDoTovrin.udo", "n1\\o1\r\nn2\\o2\r\nbroken\r\nn3\\o3\r\n");
  Undo();
  EXPECT_EQ(prompts.shown,
            (std::vector<Shown>{{Dialog::Message,
                                 U"Rückgängigmachen fehlgeschlagen.\nVersuche es manuell, "
                                 U"siehe Datei UnDoTovrin.udo"}}));
  EXPECT_EQ(status.count, U"2");
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "n3", "o1", "o2"}));
}

// A journal file travels with its folder: its lines may name anything.
TEST_F(UndoTest, HostileLinesRenameNothingOutsideTheFolder) {
  ASSERT_EQ(::mkdir("run", 0755), 0);
  folder.Create("x", "outside");
  CreateAll({"run/a", "run/b", "run/ok"});
  folder.Create("run/UnDoTovrin.udo",
                "../x\\y\r\na\\../escaped\r\nb\\..\r\nb\\.\r\n.\\b\r\na\\/tmp/escaped\r\n"
                "a\\sub/a\r\nok\\restored\r\n");
  UndoLastRun(ctx, folder.text() + U"/run");
  EXPECT_EQ(status.count, U"1");  // only the last line, and the replay went on
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(folder.Listing(), (Names{"run", "x"}));
  EXPECT_EQ(folder.Read("x"), "outside");
  Names inRun;
  for (const Text& n : ListFiles(folder.text() + U"/run")) inRun.push_back(ToFsName(n));
  EXPECT_EQ(inRun, (Names{"a", "b", "restored", "UnDoTovrin.udo"}));
}

TEST_F(UndoTest, APipeOrALinkAsTheJournalHangsNothingAndChangesNothingOutside) {
  // A pipe named like the journal once made the undo wait for a writer.
  ASSERT_EQ(::mkfifo("UnDoTovrin.udo", 0644), 0);
  ::alarm(10);  // a blocked reader ends the test program instead of hanging
  Undo();
  ::alarm(0);
  EXPECT_EQ(status.count, U"0");
  ::unlink("UnDoTovrin.udo");
  // A read-only journal that is a link: the target's permissions stay.
  folder.Create("target", "a\\b\r\n");
  ASSERT_EQ(::chmod("target", 0444), 0);
  ASSERT_EQ(::symlink("target", "UnDoTovrin.udo"), 0);
  Undo();
  struct stat st {};
  ASSERT_EQ(::stat("target", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// Names that this program would not give (":", a last dot, a device name)
// are still old names a file can get back.
TEST_F(UndoTest, RestoresOldNamesThatAreNoValidNewNames) {
  NumberRun({"12:30 notes.", "con.txt", "a\\b.txt", "\xE4.txt"},
            {U"file", 2, 1, 1, true, U".jpg"});
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"),
            "file01.jpg\\12:30 notes.\r\nfile02.jpg\\con.txt\r\nfile03.jpg\\a\\b.txt\r\n"
            "file04.jpg\\\xE4.txt\r\n");
  Undo();
  EXPECT_EQ(status.count, U"4");
  EXPECT_EQ(folder.Listing(), (Names{"12:30 notes.", "a\\b.txt", "con.txt", "\xE4.txt"}));
}

TEST_F(UndoTest, FolderThatCannotBeEnteredChangesNothing) {
  state.undoJournal = {U"a\\b"};
  EXPECT_EQ(ErrorOf([&] { UndoLastRun(ctx, U"/no/such/folder"); }),
            U"Das Verzeichnis /no/such/folder kann nicht geöffnet werden. No such file or "
            U"directory");
  EXPECT_EQ(state.undoJournal, std::vector<Text>{U"a\\b"});
  EXPECT_EQ(refreshes, 0);
}

TEST_F(UndoTest, UnreadableJournalRunsTheClosingSteps) {
  ASSERT_EQ(::mkdir("UnDoTovrin.udo", 0755), 0);  // no file: the lines in memory serve
  state.undoJournal = {U"n\\o"};
  CreateAll({"n"});
  Undo();
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "o"}));
}

TEST_F(UndoTest, RecordOfAKilledRunThatCannotBeMovedRunsTheClosingSteps) {
  // The failed recovery of a killed run's record once skipped the closing steps.
  CreateAll({"file01", "n"});
  folder.Create(".UnDoTovrin.udo.part", "file01\\a\r\n");
  ASSERT_EQ(::mkdir("UnDoTovrin.udo", 0755), 0);
  state.undoJournal = {U"n\\o"};
  EXPECT_EQ(ErrorOf([&] { Undo(); }),
            U"Datei UnDoTovrin.udo kann nicht erstellt werden. Is a directory");
  EXPECT_TRUE(state.undoJournal.empty());
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(folder.Listing(), (Names{".UnDoTovrin.udo.part", "UnDoTovrin.udo", "file01", "n"}));
}

TEST_F(UndoTest, DeleteJournalFileLeavesTheRestAlone) {
  state.undoJournal = {U"a\\b"};
  DeleteJournalFile(ctx);  // no journal file: nothing happens, no message
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(refreshes, 1);
  folder.Create("UnDoTovrin.udo");
  folder.Create("Old_UnDoTovrin.udo");
  DeleteJournalFile(ctx);
  EXPECT_EQ(folder.Listing(), (Names{"Old_UnDoTovrin.udo"}));
  EXPECT_EQ(state.undoJournal, std::vector<Text>{U"a\\b"});
}

// --- The record of a killed run ---------------------------------------------

TEST_F(UndoTest, UndoesARunThatWasKilledHalfway) {
  // Killed after renaming a and b, with the line of c written ahead.
  CreateAll({"file01", "file02", "c"});
  folder.Create(".UnDoTovrin.udo.part", "file01\\a\r\nfile02\\b\r\nfile03\\c\r\n");
  Undo();
  EXPECT_EQ(status.count, U"2");
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(folder.Listing(), (Names{"a", "b", "c"}));
  EXPECT_EQ(folder.Read("a"), "content of file01");
}

}  // namespace
}  // namespace tovrin
