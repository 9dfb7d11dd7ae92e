// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/undo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "engine/fs.h"
#include "engine/journal.h"
#include "engine/number_run.h"
#include "engine/undo_progress.h"
#include "tests/support/engine_fixture.h"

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
  // The undo's record of what it gave back stays with the journal.
  EXPECT_EQ(folder.Listing(), (Names{".UnDoTovrin.ids", "UnDoTovrin.udo", "a", "c", "elsewhere"}));

  // After a run that asked the read-only question, no message.
  folder.Create("UnDoTovrin.udo", "missing\\z\r\n");
  prompts.shown.clear();
  state.readOnlyQuestionAsked = true;
  Undo();
  EXPECT_EQ(status.count, U"0");
  EXPECT_TRUE(prompts.shown.empty());
}

// Replayed in the order of the run, a chain gave back one file per undo.
TEST_F(UndoTest, ChainsAndCyclesComeBackInOneUndo) {
  Names files;
  for (int i = 2; i <= 21; ++i) files.push_back((i < 10 ? "file0" : "file") + std::to_string(i) + ".jpg");
  NumberRun(files);  // file02.jpg ... file21.jpg become file01.jpg ... file20.jpg
  Undo();
  EXPECT_EQ(status.count, U"20");
  EXPECT_EQ(folder.Listing(), files);
  EXPECT_EQ(folder.Read("file02.jpg"), "content of file02.jpg");
  EXPECT_TRUE(prompts.shown.empty());

  // A swap through a third name: a -> t, b -> a, t -> b.
  for (const std::string& name : folder.Listing()) folder.Remove(name);
  folder.Create("a", "was b");
  folder.Create("b", "was a");
  folder.Create("UnDoTovrin.udo", "t\\a\r\na\\b\r\nb\\t\r\n");
  Undo();
  EXPECT_EQ(status.count, U"3");
  EXPECT_EQ(folder.Listing(), (Names{"a", "b"}));
  EXPECT_EQ(folder.Read("a"), "was a");
}

// The undo takes each file's attribute from a stat taken ahead on a thread of
// its own; the question must still come once, before the first rename of a
// read-only file, and a link is judged by what it leads to.
TEST_F(UndoTest, TheReadOnlyQuestionComesOnceAndActsOnFilesNotLinks) {
  const struct {
    const char* what;
    mode_t file;    // the mode of "n2" before the undo
    bool yes;
    mode_t after;   // and of "o2" after it
  } cases[] = {
      {"a read-only file, Ja", 0444, true, 0644},
      {"a read-only file, Nein", 0444, false, 0444},
      {"only the link leads to a read-only file", 0644, true, 0644},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    CreateAll({"n1", "n2", "target"});
    ASSERT_EQ(::chmod("n2", c.file), 0);
    ASSERT_EQ(::chmod("target", 0444), 0);
    ASSERT_EQ(::symlink("target", "n3"), 0);
    folder.Create("UnDoTovrin.udo", "n1\\o1\r\nn2\\o2\r\nn3\\o3\r\n");
    state.readOnlyQuestionAsked = false;
    state.clearReadOnlyForAll = false;
    prompts.shown.clear();
    prompts.Answer(c.yes);
    Undo();
    EXPECT_EQ(status.count, U"3");
    EXPECT_EQ(prompts.shown, (std::vector<Shown>{{Dialog::Confirm, kReadOnlyQuestion}}));
    EXPECT_EQ(folder.Listing(), (Names{"o1", "o2", "o3", "target"}));
    struct stat st {};
    ASSERT_EQ(::stat("o2", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.after);
    ASSERT_EQ(::stat("target", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);  // a link and what it leads to are left alone
  }
}

// An undo run again after one that was stopped halfway reported every file
// it had already given back as missing.
TEST_F(UndoTest, LinesAlreadyUndoneCountAsGivenBackWithoutAWord) {
  NumberRun({"a", "b", "c", "d"});
  ASSERT_TRUE(RenameFile(U"file04", U"d"));  // as the stopped undo did, from the last line
  ASSERT_TRUE(RenameFile(U"file03", U"c"));
  EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
  EXPECT_EQ(status.count, U"2");
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(folder.Listing(), (Names{"a", "b", "c", "d"}));  // the journal file is gone

  // Every line undone already: nothing renamed, and the journal goes all the same.
  folder.Create("UnDoTovrin.udo", "file01\\a\r\n");
  EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
  EXPECT_EQ(status.count, U"0");
  EXPECT_EQ(folder.Listing(), (Names{"a", "b", "c", "d"}));
  EXPECT_TRUE(prompts.shown.empty());
}

// The window counts an undo's files against the journal's lines, and its
// "Abbrechen" stops the undo between two files: the files given back stay
// so, the journal stays, and the next undo gives back the rest.
TEST_F(UndoTest, AWindowSeesTheJournalsLinesAndStopsItBetweenTwoFiles) {
  NumberRun({"a", "b", "c", "d"});
  std::atomic<bool> cancel{false};
  std::vector<size_t> linesSeen;
  ctx.cancel = &cancel;
  ctx.betweenFiles = [&] {
    linesSeen.push_back(ctx.replayLines);
    if (linesSeen.size() == 3) cancel = true;  // before the third file
  };
  EXPECT_EQ(ErrorOf([&] { Undo(); }), kRunCancelled);
  EXPECT_EQ(linesSeen, (std::vector<size_t>{4, 4, 4}));
  EXPECT_TRUE(state.undoJournal.empty());
  EXPECT_EQ(folder.Listing(),
            (Names{".UnDoTovrin.ids", "UnDoTovrin.udo", "c", "d", "file01", "file02"}));

  ctx.cancel = nullptr;
  ctx.betweenFiles = nullptr;
  EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
  EXPECT_EQ(status.count, U"2");
  EXPECT_EQ(folder.Listing(), (Names{"a", "b", "c", "d"}));
  EXPECT_TRUE(prompts.shown.empty());
}

// The journal holds the bytes of the names: the messages name the files by
// the characters of those bytes, UTF-8 or not.
TEST_F(UndoTest, MissingFilesAreNamedByTheJournalsBytes) {
  folder.Create("UnDoTovrin.udo", "\xE4rger.txt\\a\r\n\xC3\x84rger.txt\\b\r\nplain\\c\r\n");
  EXPECT_FALSE(UndoLastRun(ctx, folder.text()));
  EXPECT_EQ(status.count, U"0");
  EXPECT_EQ(prompts.shown, Messages({"plain", "\xC3\x84rger.txt", "\xE4rger.txt"}));
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo"}));
}

TEST_F(UndoTest, AnotherFolderWithTheJournalOnlyInMemory) {
  ctx.journalFileOn = false;
  NumberRun({"a", "b", "c"});
  ASSERT_EQ(::mkdir("other", 0755), 0);
  UndoLastRun(ctx, folder.text() + U"/other");
  EXPECT_EQ(status.count, U"0");
  // From the last line: the first message at once, the others in one list.
  EXPECT_EQ(prompts.shown, Messages({"file03", "file02", "file01"}));
  EXPECT_TRUE(state.undoJournal.empty());
  EXPECT_EQ(folder.Listing(), (Names{"file01", "file02", "file03", "other"}));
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

// A malformed line stopped the replay halfway, the lines before it undone.
TEST_F(UndoTest, MalformedLineRenamesNothing) {
  CreateAll({"n1", "n2", "n3"});
  folder.Create("UnDoTovrin.udo", "n1\\o1\r\nn2\\o2\r\nbroken\r\nn3\\o3\r\n");
  Undo();
  EXPECT_EQ(prompts.shown,
            (std::vector<Shown>{{Dialog::Message,
                                 U"Rückgängigmachen fehlgeschlagen.\nVersuche es manuell, "
                                 U"siehe Datei UnDoTovrin.udo"}}));
  EXPECT_EQ(status.count, U"0");
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "n1", "n2", "n3"}));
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

// A hand-made journal once gave a file the journal's name, and the closing
// delete of the journal removed it; a run after it deleted or replayed it.
TEST_F(UndoTest, NoLineRenamesToOrFromAJournalFileOrAFolder) {
  ASSERT_EQ(::mkdir("sub", 0755), 0);
  for (const char* line : {"UnDoTovrin.udo\\moved.txt", "victim.txt\\UnDoTovrin.udo",
                           "victim.txt\\Old_UnDoTovrin.udo", "victim.txt\\.UnDoTovrin.udo.part",
                           "victim.txt\\.UnDoTovrin.udo.tmp", "sub\\renamed"}) {
    SCOPED_TRACE(line);
    prompts.shown.clear();
    folder.Create("victim.txt", "precious");
    const std::string journal = std::string(line) + "\r\n";
    folder.Create("UnDoTovrin.udo", journal);
    EXPECT_FALSE(UndoLastRun(ctx, folder.text()));
    EXPECT_EQ(status.count, U"0");
    EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "sub", "victim.txt"}));
    EXPECT_EQ(folder.Read("victim.txt"), "precious");
    EXPECT_EQ(folder.Read("UnDoTovrin.udo"), journal);
    // The write check knows a folder for no file, as in a run.
    EXPECT_EQ(prompts.shown, line[0] == 's' ? Messages({"sub"}) : std::vector<Shown>{});
  }
}

// A link to /dev/zero as the journal was read until memory ran out, and a
// pipe made the undo wait for a writer.
TEST_F(UndoTest, OnlyARegularJournalFileUpTo6GiBIsRead) {
  const Text notRegular =
      U"Datei UnDoTovrin.udo wird nicht gelesen: sie ist keine gewöhnliche Datei.";
  const Text tooLarge = U"Datei UnDoTovrin.udo wird nicht gelesen: sie ist größer als 6 GiB.";
  CreateAll({"n"});
  folder.Create("target", "n\\o\r\n");
  ASSERT_EQ(::chmod("target", 0444), 0);
  const struct {
    const char* what;
    std::function<int()> make;
    Text error;
  } cases[] = {
      {"link to a device", [] { return ::symlink("/dev/zero", "UnDoTovrin.udo"); }, notRegular},
      {"link to a journal", [] { return ::symlink("target", "UnDoTovrin.udo"); }, notRegular},
      {"pipe", [] { return ::mkfifo("UnDoTovrin.udo", 0644); }, notRegular},
      {"6 GiB and a byte",
       [] {
         const int fd = ::open("UnDoTovrin.udo", O_WRONLY | O_CREAT, 0644);
         const int made = ::ftruncate(fd, kMaxUndoJournalBytes + 1);
         ::close(fd);
         return made;
       },
       tooLarge},
  };
  ::alarm(10);  // a blocked reader ends the test program instead of hanging
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.make(), 0);
    EXPECT_EQ(ErrorOf([&] { Undo(); }), c.error);
    EXPECT_EQ(refreshes, 1);
    refreshes = 0;
    EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "n", "target"}));
    ::unlink("UnDoTovrin.udo");
  }
  ::alarm(0);
  // The target of the link keeps its permissions.
  struct stat st {};
  ASSERT_EQ(::stat("target", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  // More than 64 MiB is read: a run of a million files with long names
  // writes such a journal.
  ASSERT_EQ(::chmod("target", 0644), 0);
  ASSERT_EQ(::truncate("target", kMaxJournalBytes + 1), 0);
  ASSERT_EQ(::rename("target", "UnDoTovrin.udo"), 0);
  EXPECT_EQ(ErrorOf([&] { Undo(); }), U"(none)");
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
            U"Das Verzeichnis /no/such/folder kann nicht geöffnet werden. "
            U"Datei oder Verzeichnis nicht gefunden");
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

// A killed run's record that could not be moved into place stopped every
// undo with the file error.
TEST_F(UndoTest, RecordOfAKilledRunThatCannotBeMovedIsReadInPlace) {
  CreateAll({"file01", "n"});
  folder.Create(".UnDoTovrin.udo.part", "file01\\a\r\n");
  ASSERT_EQ(::mkdir("UnDoTovrin.udo", 0755), 0);
  state.undoJournal = {U"n\\o"};
  EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
  EXPECT_EQ(status.count, U"1");
  EXPECT_TRUE(state.undoJournal.empty());
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "a", "n"}));
}

TEST_F(UndoTest, DeleteJournalFileLeavesTheRestAlone) {
  state.undoJournal = {U"a\\b"};
  DeleteJournalFile(ctx);  // no journal file: nothing happens, no message
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(refreshes, 1);
  folder.Create("UnDoTovrin.udo");
  folder.Create("Old_UnDoTovrin.udo");
  // A killed run's record left beside it was replayed by the next undo.
  folder.Create(".UnDoTovrin.udo.part", "x\\y\r\n");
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

// What a renumbering in place leaves: the folder after the run (each file
// holds its name before the run) and the journal it wrote.
struct RunShape {
  const char* name;
  std::vector<std::pair<std::string, std::string>> after;  // name, content
  std::string journal;
};

const RunShape kShapes[] = {
    {"swap", {{"a", "b"}, {"b", "a"}}, "T\\a\r\na\\b\r\nb\\T\r\n"},
    {"cycle", {{"a", "c"}, {"b", "a"}, {"c", "b"}}, "T\\a\r\na\\c\r\nc\\b\r\nb\\T\r\n"},
    {"chain", {{"b", "a"}, {"c", "b"}, {"d", "c"}}, "d\\c\r\nc\\b\r\nb\\a\r\n"},
};

// The journal of a shape with its temporary name.
std::string JournalOfShape(const RunShape& shape) {
  std::string journal;
  for (const char c : shape.journal) {
    if (c == 'T') {
      journal += ".Tovrin-umordnen-1.tmp";
    } else {
      journal += c;
    }
  }
  return journal;
}

// An undo that was stopped between any two of its lines once undid itself
// at the undo after the next one: the next one found both names of a line
// taken, kept the journal, and the one after it renamed the files back.
TEST_F(UndoTest, AnUndoStoppedAnywhereIsFinishedByTheNextAndNeverReplayed) {
  for (const RunShape& shape : kShapes) {
    const size_t lines = static_cast<size_t>(std::count(shape.journal.begin(), shape.journal.end(), '\n'));
    for (size_t stopAfter = 1; stopAfter < lines; ++stopAfter) {
      SCOPED_TRACE(std::string(shape.name) + ", stopped after " + std::to_string(stopAfter));
      Names originals;
      for (const auto& [name, content] : shape.after) {
        folder.Create(name, content);
        originals.push_back(content);
      }
      std::sort(originals.begin(), originals.end());
      folder.Create("UnDoTovrin.udo", JournalOfShape(shape));

      std::atomic<bool> cancel{false};
      size_t seen = 0;
      ctx.cancel = &cancel;
      ctx.betweenFiles = [&] { cancel = ++seen > stopAfter; };
      EXPECT_EQ(ErrorOf([&] { Undo(); }), kRunCancelled);
      ctx.cancel = nullptr;
      ctx.betweenFiles = nullptr;

      EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
      EXPECT_EQ(folder.Listing(), originals);
      for (const std::string& name : originals) EXPECT_EQ(folder.Read(name), name);
      // Once more: nothing is left to undo, and nothing moves.
      EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
      EXPECT_EQ(folder.Listing(), originals);
      for (const std::string& name : originals) EXPECT_EQ(folder.Read(name), name);
      EXPECT_TRUE(prompts.shown.empty());
      for (const std::string& name : originals) folder.Remove(name);
    }
  }
}

// When one file of a swap went elsewhere, every undo swapped the other one
// back and forth: a line is replayed only with the file the run renamed.
TEST_F(UndoTest, AFileThatAnUndoGaveBackIsNotTakenForAnotherLinesFile) {
  folder.Create("a", "b");
  folder.Create("b", "a");
  folder.Create("UnDoTovrin.udo", JournalOfShape(kShapes[0]));
  ASSERT_TRUE(RenameFile(U"b", U"elsewhere"));
  state.readOnlyQuestionAsked = true;  // no missing-file messages
  for (int undo = 1; undo <= 3; ++undo) {
    SCOPED_TRACE("undo " + std::to_string(undo));
    EXPECT_FALSE(UndoLastRun(ctx, folder.text()));
    EXPECT_EQ(folder.Listing(), (Names{".UnDoTovrin.ids", "UnDoTovrin.udo", "b", "elsewhere"}));
    EXPECT_EQ(folder.Read("b"), "b");
  }
  // The file comes back: the undo gives it its name and ends the journal.
  ASSERT_TRUE(RenameFile(U"elsewhere", U"b.away"));
  ASSERT_TRUE(RenameFile(U"b", U"a.tmp"));
  ASSERT_TRUE(RenameFile(U"b.away", U"b"));
  ASSERT_TRUE(RenameFile(U"a.tmp", U"a"));
  EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
}

// --- An undo killed in the middle of its batches ----------------------------

int g_renamesBeforeKill = 0;
int KillAtRename(int od, const char* op, int nd, const char* np, unsigned flags) {
  if (--g_renamesBeforeKill < 0) ::raise(SIGKILL);
  return static_cast<int>(::syscall(SYS_renameat2, od, op, nd, np, flags));
}

// The record names the files of many renames in one line before the first
// of them, and a stopped undo judges that batch's renames by the files. The
// folder after a run of 603 renames: n000 ... n599 numbered from o000 ...
// o599, and between n299 and n300 in the journal a swap of sa and sb through
// a temporary name, whose last line (the first undone) is looked at just
// before its rename. The undo goes from n599 in batches (n599 ... n344, then
// n343 ... n300 and the swap), so the kill points below lie inside a batch,
// on its edges and at the swap's line of its own. Killed there (and the next
// undo killed as well, or a file gone during it), the undo after it gives
// every file its name back, and the one after that does nothing.
TEST_F(UndoTest, AnUndoKilledInTheMiddleOfItsBatchesGivesEveryNameBack) {
  const struct {
    const char* what;
    int kill;       // renames of the first undo before it is killed (-1: not killed)
    int stopAt;     // or the file before which "Abbrechen" stops it
    int killAgain;  // renames of the next undo before it is killed (-1: not killed)
    const char* away;  // a file gone during the next undo, and back after it
    int count;      // files renamed back by the undo that finishes
  } cases[] = {
      {"killed before the first rename, its batch written", 0, -1, -1, nullptr, 603},
      {"killed after the first rename", 1, -1, -1, nullptr, 602},
      {"killed in the middle of the first batch", 128, -1, -1, nullptr, 475},
      {"killed before the first rename of the second batch", 256, -1, -1, nullptr, 347},
      {"killed at the line with a record line of its own", 302, -1, -1, nullptr, 301},
      {"killed after that line, the next batch written", 303, -1, -1, nullptr, 300},
      {"killed before the last rename", 602, -1, -1, nullptr, 1},
      {"stopped between two batches", -1, 256, -1, nullptr, 347},
      {"stopped in the middle of a batch", -1, 100, -1, nullptr, 503},
      {"killed twice, the second time at the first rename", 100, -1, 0, nullptr, 503},
      {"killed twice, both times in the middle of a batch", 280, -1, 200, nullptr, 123},
      {"killed, and a file in doubt gone during the next undo", 100, -1, -1, "n450", 1},
  };
  Names originals;
  for (int i = 0; i < 600; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "o%03d", i);
    originals.push_back(name);
  }
  originals.insert(originals.end(), {"sa", "sb"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    std::string journal;
    for (int i = 0; i < 600; ++i) {
      if (i == 300) journal += ".Tovrin-umordnen-1.tmp\\sa\r\nsa\\sb\r\nsb\\.Tovrin-umordnen-1.tmp\r\n";
      std::string name = originals[static_cast<size_t>(i)];
      folder.Create("n" + name.substr(1), name);
      journal += "n" + name.substr(1) + "\\" + name + "\r\n";
    }
    folder.Create("sa", "sb");
    folder.Create("sb", "sa");
    folder.Create("UnDoTovrin.udo", journal);
    prompts.shown.clear();

    auto killedUndo = [&](int renames) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        g_renamesBeforeKill = renames;
        testing::SetRenameCalls(KillAtRename, nullptr);
        try {
          UndoLastRun(ctx, folder.text());
        } catch (...) {
        }
        ::_exit(0);
      }
      int exit = 0;
      ASSERT_EQ(::waitpid(child, &exit, 0), child);
      ASSERT_TRUE(WIFSIGNALED(exit)) << "the undo was not killed";
    };
    if (c.kill >= 0) {
      killedUndo(c.kill);
    } else {
      std::atomic<bool> cancel{false};
      int seen = 0;
      ctx.cancel = &cancel;
      ctx.betweenFiles = [&] { cancel = ++seen > c.stopAt; };
      EXPECT_EQ(ErrorOf([&] { Undo(); }), kRunCancelled);
      ctx.cancel = nullptr;
      ctx.betweenFiles = nullptr;
    }
    if (c.killAgain >= 0) killedUndo(c.killAgain);
    if (c.away) {
      ASSERT_TRUE(RenameFile(FromFsName(c.away), U"elsewhere"));
      EXPECT_FALSE(UndoLastRun(ctx, folder.text()));
      EXPECT_EQ(prompts.shown, Messages({c.away}));
      prompts.shown.clear();
      ASSERT_TRUE(RenameFile(U"elsewhere", FromFsName(c.away)));
    }

    EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
    EXPECT_EQ(status.count, ToText(static_cast<long long>(c.count)));
    EXPECT_EQ(folder.Listing(), originals);
    for (const std::string& name : folder.Listing()) ASSERT_EQ(folder.Read(name), name);
    // Once more: nothing is left to undo, and nothing moves.
    EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
    EXPECT_EQ(status.count, U"0");
    EXPECT_EQ(folder.Listing(), originals);
    EXPECT_TRUE(prompts.shown.empty());
  }
}

// The record of an undo belongs to its journal: it is pushed aside with it
// by the next run, and deleted with it by "UnDo-Datei löschen".
TEST_F(UndoTest, TheRecordGoesWithItsJournal) {
  state.readOnlyQuestionAsked = true;  // no missing-file messages
  NumberRun({"a", "b"});
  ASSERT_TRUE(RenameFile(U"file02", U"elsewhere"));
  EXPECT_FALSE(UndoLastRun(ctx, folder.text()));
  const std::string record = folder.Read(".UnDoTovrin.ids");
  ASSERT_FALSE(record.empty());

  NumberRun({"c"});
  EXPECT_EQ(folder.Listing(), (Names{".Old_UnDoTovrin.ids", "Old_UnDoTovrin.udo", "UnDoTovrin.udo",
                                     "a", "elsewhere", "file01"}));
  EXPECT_EQ(folder.Read(".Old_UnDoTovrin.ids"), record);
  EXPECT_EQ(folder.Read("Old_UnDoTovrin.udo"), "file01\\a\r\nfile02\\b\r\n");

  // "UnDo-Datei löschen" deletes the journal and its record, the older pair stays.
  EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
  NumberRun({"c", "d"});
  ASSERT_TRUE(RenameFile(U"file02", U"gone"));
  EXPECT_FALSE(UndoLastRun(ctx, folder.text()));
  ASSERT_EQ(folder.Listing().front(), ".Old_UnDoTovrin.ids");
  ASSERT_EQ(folder.Listing()[1], ".UnDoTovrin.ids");
  DeleteJournalFile(ctx);
  EXPECT_EQ(folder.Listing(), (Names{".Old_UnDoTovrin.ids", "Old_UnDoTovrin.udo", "a", "c",
                                     "elsewhere", "gone"}));
  // A journal pushed aside without a record takes the older record with it.
  NumberRun({"x"});
  NumberRun({"file01"});
  EXPECT_EQ(folder.Listing(), (Names{"Old_UnDoTovrin.udo", "UnDoTovrin.udo", "a", "c",
                                     "elsewhere", "file01", "gone"}));
}

// The undo's record is read as outside input: only a record of this very
// journal counts, a record line cut short is none, and a line whose rename
// was about to be done when the record ends is in doubt.
TEST(UndoProgressTest, ReadsOnlyARecordOfItsJournalAndOnlyWholeLines) {
  const uint64_t size = 30, checksum = 0x1234;
  const size_t lines = 3;
  const std::string header = UndoProgressHeader(size, checksum, lines);
  const struct {
    const char* what;
    std::string bytes;
    bool tied;
    std::vector<bool> done;
    size_t inDoubt;
    size_t end;  // SIZE_MAX: the whole record
  } cases[] = {
      {"no record", "", false, {false, false, false}, SIZE_MAX, 0},
      {"another journal's size", UndoProgressHeader(31, checksum, lines) + "r 2 5 6\n", false,
       {false, false, false}, SIZE_MAX, 0},
      {"another journal's checksum", UndoProgressHeader(size, 0x1235, lines) + "r 2 5 6\n",
       false, {false, false, false}, SIZE_MAX, 0},
      {"another journal's lines", UndoProgressHeader(size, checksum, 4) + "r 2 5 6\n", false,
       {false, false, false}, SIZE_MAX, 0},
      {"header only", header, true, {false, false, false}, SIZE_MAX, SIZE_MAX},
      {"one rename in doubt", header + "r 2 5 6\n", true, {false, false, false}, 2, SIZE_MAX},
      {"two renames", header + "r 2 5 6\nr 1 7 8\n", true, {false, false, true}, 1, SIZE_MAX},
      {"a refused rename", header + "r 2 5 6\nx 2\n", true, {false, false, false}, SIZE_MAX,
       SIZE_MAX},
      {"refused, then done", header + "r 2 5 6\nx 2\nr 1 7 8\nr 2 5 6\n", true,
       {false, true, false}, 2, SIZE_MAX},
      {"a record line cut short", header + "r 2 5 6\nr 1 7", true, {false, false, false}, 2,
       header.size() + 8},
      {"a line beyond the journal", header + "r 2 5 6\nr 3 7 8\nr 1 7 8\n", true,
       {false, false, false}, 2, header.size() + 8},
      {"a broken number", header + "r 2 5 6\nr 1 7x 8\n", true, {false, false, false}, 2,
       header.size() + 8},
      {"an unknown record", header + "r 2 5 6\nq 1\n", true, {false, false, false}, 2,
       header.size() + 8},
      {"a number too large", header + "r 2 5 99999999999999999999\n", true,
       {false, false, false}, SIZE_MAX, header.size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UndoProgress progress(c.bytes, size, checksum, lines);
    EXPECT_EQ(progress.Tied(), c.tied);
    for (size_t i = 0; i < lines; ++i) EXPECT_EQ(progress.Done(i), c.done[i]) << "line " << i;
    EXPECT_EQ(progress.InDoubt(), c.inDoubt);
    if (c.tied) {
      EXPECT_EQ(progress.End(), c.end == SIZE_MAX ? c.bytes.size() : c.end);
    }
  }
  // A file given back counts against the lines after its own only.
  UndoProgress progress(header + "r 1 7 8\nr 0 5 6\n", size, checksum, lines);
  progress.SettleInDoubt(true);
  EXPECT_TRUE(progress.Done(0));
  EXPECT_TRUE(progress.GaveBackBefore({7, 8}, 2));
  EXPECT_FALSE(progress.GaveBackBefore({7, 8}, 1));
  EXPECT_FALSE(progress.GaveBackBefore({7, 9}, 2));
  EXPECT_TRUE(progress.GaveBackBefore({5, 6}, 1));
}

// A batch line announces the renames of many lines at once; they stay in
// doubt until the next record line, and a refusal in the batch tells that
// those before it were done.
TEST(UndoProgressTest, TheRenamesOfABatchAreInDoubtUntilTheNextRecordLine) {
  const uint64_t size = 30, checksum = 0x1234;
  const size_t lines = 5;
  const std::string header = UndoProgressHeader(size, checksum, lines);
  const struct {
    const char* what;
    std::string records;
    std::vector<bool> done;
    std::vector<size_t> inDoubt;  // in the order they are settled
    bool whole;                   // every record line is read
  } cases[] = {
      {"a batch", "b 4 10:1 11:1 - 13:1\n", {false, false, false, false, false}, {4, 3, 1}, true},
      {"a batch, then a line of its own", "b 4 10:1 - 12:1\nr 1 7 8\n",
       {false, false, true, false, true}, {1}, true},
      {"two batches", "b 4 10:1 11:1\nb 2 12:1 13:1\n", {false, false, false, true, true},
       {2, 1}, true},
      {"a refusal in a batch", "b 4 10:1 11:1 12:1 13:1\nx 2\n", {false, false, false, true, true},
       {1}, true},
      {"refusals of every line in doubt", "b 4 10:1 11:1 12:1\nx 4\nx 3\nx 2\n",
       {false, false, false, false, false}, {}, true},
      {"a refusal of a line outside the batch", "b 4 10:1 11:1\nx 1\n",
       {false, false, false, true, true}, {}, true},
      {"a batch of the first lines", "b 1 10:1 11:1\n", {false, false, false, false, false},
       {1, 0}, true},
      {"more files than lines", "r 4 7 8\nb 1 10:1 11:1 12:1\n", {false, false, false, false, false},
       {4}, false},
      {"a file without its size", "r 4 7 8\nb 3 10:1 11\n", {false, false, false, false, false},
       {4}, false},
      {"a space at the end", "r 4 7 8\nb 3 10:1 \n", {false, false, false, false, false}, {4},
       false},
      {"a batch without files", "r 4 7 8\nb 3\n", {false, false, false, false, false}, {4}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = header + c.records;
    UndoProgress progress(bytes, size, checksum, lines);
    ASSERT_TRUE(progress.Tied());
    for (size_t i = 0; i < lines; ++i) EXPECT_EQ(progress.Done(i), c.done[i]) << "line " << i;
    EXPECT_EQ(progress.End() == bytes.size(), c.whole);
    std::vector<size_t> inDoubt;
    while (progress.InDoubt() != SIZE_MAX) {
      inDoubt.push_back(progress.InDoubt());
      progress.SettleInDoubt(false);
    }
    EXPECT_EQ(inDoubt, c.inDoubt);
  }
  // The files of a batch's lines count once they are done.
  UndoProgress progress(header + "b 4 10:1 11:1\nb 2 12:1\n", size, checksum, lines);
  EXPECT_TRUE(progress.GaveBackBefore({11, 1}, 4));
  EXPECT_FALSE(progress.GaveBackBefore({11, 1}, 3));
  EXPECT_FALSE(progress.GaveBackBefore({12, 1}, 3));
  EXPECT_EQ(progress.InDoubtFile(), (FileIdentity{12, 1}));
  progress.SettleInDoubt(true);
  EXPECT_TRUE(progress.GaveBackBefore({12, 1}, 3));
  EXPECT_EQ(BatchRecord(4, {FileIdentity{10, 1}, std::nullopt, FileIdentity{12, 3}}),
            "b 4 10:1 - 12:3\n");
}

}  // namespace
}  // namespace tovrin
