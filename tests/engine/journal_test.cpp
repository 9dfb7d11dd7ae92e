// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/journal.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <utility>

#include "engine/fs.h"
#include "engine/journal_io.h"
#include "engine/number_run.h"
#include "engine/undo.h"
#include "tests/support/engine_fixture.h"

namespace tovrin {
namespace {

using test::Names;

TEST(JournalLine, SplitsAtTheFirstBackslashAfterTheFirstCharacter) {
  const struct {
    const char* line;
    bool ok;
    const char* newName;
    const char* oldName;
  } cases[] = {
      {"file01.jpg\\a.JPG", true, "file01.jpg", "a.JPG"},
      {"new\\old\\with backslash", true, "new", "old\\with backslash"},
      {"\\a\\b", true, "a", "b"},  // a backslash in the very first position is dropped
      {"\\\\b", true, "", "b"},
      {"a\\", true, "a", ""},
      {"", false, "", ""},
      {"no backslash", false, "", ""},
      {"\\a", false, "", ""},
      // The first character is more than one byte, or a byte that is no UTF-8.
      {"\xC3\xA4\\b", true, "\xC3\xA4", "b"},
      {"\xE4\\b", true, "\xE4", "b"},
      {"\\\xE4\\b", true, "\xE4", "b"},
      {"\xE4\\", true, "\xE4", ""},
      {"\xC3\xA4", false, "", ""},
  };
  for (const auto& c : cases) {
    Text newName, oldName;
    EXPECT_EQ(SplitJournalLine(FromFsName(c.line), newName, oldName), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(newName, FromFsName(c.newName)) << c.line;
      EXPECT_EQ(oldName, FromFsName(c.oldName)) << c.line;
    }
    // The split of the bytes gives the bytes of the same names.
    std::string_view newBytes, oldBytes;
    EXPECT_EQ(SplitJournalLine(std::string_view(c.line), newBytes, oldBytes), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(newBytes, c.newName) << c.line;
      EXPECT_EQ(oldBytes, c.oldName) << c.line;
    }
  }
}

TEST(JournalFile, ReadsEveryKindOfLineEnd) {
  test::TempFolder folder;
  const struct {
    const char* bytes;
    std::vector<Text> lines;
  } cases[] = {
      {"a\\b\r\nc\\d\r\n", {U"a\\b", U"c\\d"}},
      {"a\\b\rc\\d\r", {U"a\\b", U"c\\d"}},
      {"a\\b\nc\\d", {U"a\\b", U"c\\d"}},
      {"a\\b\r\n\r\nc\\d", {U"a\\b", U"", U"c\\d"}},
      {"\xE4\\b\n", {FromFsName("\xE4") + U"\\b"}},
      {"", {}},
      // Lines longer than the eight bytes looked at at once, ending at the
      // first byte of a word, in the middle of one and at its last byte.
      {"abcdefg\\\nabcdefgh\\i\r\n\rjklmnopqrstu\\v\r\nw\\x",
       {U"abcdefg\\", U"abcdefgh\\i", U"", U"jklmnopqrstu\\v", U"w\\x"}},
      {"0123456\r\n01234567\r\n012345678\n", {U"0123456", U"01234567", U"012345678"}},
  };
  for (const auto& c : cases) {
    folder.Create("j", c.bytes);
    EXPECT_EQ(ReadJournalFile(U"j"), c.lines) << c.bytes;
  }
  try {
    ReadJournalFile(U"missing");
    ADD_FAILURE() << "no error";
  } catch (const TovrinError& e) {
    EXPECT_EQ(e.message(), U"Datei missing kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden");
  }
}

class SaveJournalTest : public test::EngineTest {};

TEST_F(SaveJournalTest, WritesTheBytesOfTheNamesWithCrLf) {
  state.undoJournal = {FromUtf8("file01.jpg\\Ärger.JPG"), FromFsName("file02\\\xE4\xFC.txt")};
  SaveUndoJournal(state, true);
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"),
            "file01.jpg\\\xC3\x84rger.JPG\r\nfile02\\\xE4\xFC.txt\r\n");
  EXPECT_TRUE(state.undoJournal.empty());
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo"}));
}

TEST_F(SaveJournalTest, OptionOffOrNoLinesWritesNothing) {
  state.undoJournal = {U"a\\b"};
  SaveUndoJournal(state, false);
  EXPECT_EQ(state.undoJournal, std::vector<Text>{U"a\\b"});
  state.undoJournal.clear();
  SaveUndoJournal(state, true);
  EXPECT_TRUE(folder.Listing().empty());
}

TEST_F(SaveJournalTest, FailureKeepsTheLines) {
  ASSERT_EQ(::mkdir("UnDoTovrin.udo", 0755), 0);
  state.undoJournal = {U"a\\b"};
  EXPECT_EQ(ErrorOf([&] { SaveUndoJournal(state, true); }),
            U"Datei UnDoTovrin.udo kann nicht erstellt werden. Ist ein Verzeichnis");
  EXPECT_EQ(state.undoJournal, std::vector<Text>{U"a\\b"});
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo"}));
}

// A link planted under the name of the temporary file must not lead the
// journal into another file.
TEST_F(SaveJournalTest, NeverWritesThroughAPlantedLink) {
  ASSERT_EQ(::mkdir("outside", 0755), 0);
  folder.Create("outside/victim", "precious");
  ASSERT_EQ(::symlink("outside/victim", ".UnDoTovrin.udo.tmp"), 0);
  ASSERT_EQ(::symlink("outside/victim", ".UnDoTovrin.udo.part"), 0);
  CreateAll({"a"});
  Select({"a"});
  EXPECT_EQ(ErrorOf([&] { RenameByNumber(ctx, {}); }),
            U"Datei .UnDoTovrin.udo.part kann nicht erstellt werden. Die Datei existiert bereits");
  EXPECT_EQ(folder.Read("outside/victim"), "precious");
  EXPECT_EQ(folder.Listing(), (Names{".UnDoTovrin.udo.part", ".UnDoTovrin.udo.tmp", "a", "outside"}));

  ctx.journalFileOn = true;
  state.undoJournal = {U"b\\a"};
  SaveUndoJournal(state, true);
  EXPECT_EQ(folder.Read("outside/victim"), "precious");
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "b\\a\r\n");
}

// --- The write-ahead journal ------------------------------------------------

// Reads the part file at the moment of each rename.
std::vector<std::string>* g_seen = nullptr;
int ObservingRename(int oldDir, const char* oldPath, int newDir, const char* newPath,
                    unsigned flags) {
  std::string part;
  if (FILE* f = std::fopen(".UnDoTovrin.udo.part", "rb")) {
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) part.append(buffer, n);
    std::fclose(f);
  } else {
    part = "(no part file)";
  }
  g_seen->push_back(part);
  return static_cast<int>(syscall(SYS_renameat2, oldDir, oldPath, newDir, newPath, flags));
}

class WriteAheadTest : public test::EngineTest {
 protected:
  void SetUp() override {
    g_seen = &seen;
    testing::SetRenameCalls(ObservingRename, nullptr);
  }
  void TearDown() override { testing::ResetRenameCalls(); }
  std::vector<std::string> seen;
};

TEST_F(WriteAheadTest, EachLineIsOnDiskBeforeItsRename) {
  CreateAll({"a", "b", "c", "file03"});
  Select({"a", "b", "c"});
  EXPECT_EQ(ErrorOf([&] { RenameByNumber(ctx, {}); }),
            RenameFailedMessage(U"c", U"file03", U"existiert schon"));
  // The three lines went ahead in one batch before the first rename.
  const Names lines = {"file01\\a\r\n", "file02\\b\r\n", "file03\\c\r\n"};
  ASSERT_EQ(seen.size(), lines.size());
  for (size_t rename = 0; rename < seen.size(); ++rename) {
    for (size_t line = 0; line <= rename; ++line) {
      EXPECT_NE(seen[rename].find(lines[line]), std::string::npos) << rename << ": " << seen[rename];
    }
  }
  // The refused line is taken back; the part file became the journal.
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "file01\\a\r\nfile02\\b\r\n");
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "c", "file01", "file02", "file03"}));
}

TEST_F(WriteAheadTest, NoPartFileWithTheOptionOffOrWithoutLines) {
  ctx.journalFileOn = false;
  CreateAll({"a"});
  Select({"a"});
  RenameByNumber(ctx, {});
  EXPECT_EQ(seen, (Names{"(no part file)"}));
  EXPECT_EQ(folder.Listing(), (Names{"file01"}));

  ctx.journalFileOn = true;
  CreateAll({"file02"});
  Select({"file01"});  // its new name is taken: the only line is taken back
  EXPECT_EQ(ErrorOf([&] { RenameByNumber(ctx, {U"file", 2, 2}); }),
            RenameFailedMessage(U"file01", U"file02", U"existiert schon"));
  EXPECT_EQ(folder.Listing(), (Names{"file01", "file02"}));
}

// What a run killed after its second rename leaves: two renamed files, and
// the line of the third written ahead while its rename never happened.
class RecoveryTest : public test::EngineTest {
 protected:
  void KilledRun() {
    CreateAll({"file01", "file02", "c", "UnDoTovrin.udo"});
    folder.Create(".UnDoTovrin.udo.part", "file01\\a\r\nfile02\\b\r\nfile03\\c\r\n");
  }
};

TEST_F(RecoveryTest, NextRenameCommandPromotesThePartFileFirst) {
  KilledRun();
  Select({});
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "file01\\a\r\nfile02\\b\r\n");
  EXPECT_EQ(folder.Read("Old_UnDoTovrin.udo"), "content of UnDoTovrin.udo");
  EXPECT_EQ(folder.Listing(),
            (Names{"Old_UnDoTovrin.udo", "UnDoTovrin.udo", "c", "file01", "file02"}));
}

TEST_F(RecoveryTest, KeepsTheLastLineWhenItsRenameHappened) {
  CreateAll({"file01"});
  folder.Create(".UnDoTovrin.udo.part", "file01\\a\r\n");
  RecoverInterruptedRun();
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "file01\\a\r\n");
  // A part file whose only line names a rename that never happened is no run.
  CreateAll({"x"});
  folder.Create(".UnDoTovrin.udo.part", "y\\x\r\n");
  RecoverInterruptedRun();
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "file01", "x"}));
}

// A second run once said only "Datei .UnDoTovrin.udo.part kann nicht erstellt
// werden. File exists", or took the first run's record for a killed one.
TEST_F(RecoveryTest, ARunStillGoingOnKeepsTheFolderAndItsPartFile) {
  CreateAll({"file01", "c"});
  folder.Create(".UnDoTovrin.udo.part", "file01\\a\r\n");
  FolderLock otherRun;  // as the run of another process holds it
  otherRun.Hold(folder.text());
  const Text active = U"Im Verzeichnis " + folder.text() +
                      U" läuft gerade schon ein anderer Lauf oder ein UnDo. Versuche es noch "
                      U"einmal, wenn er fertig ist.";
  EXPECT_EQ(ErrorOf([&] { Select({"c"}); }), active);
  EXPECT_EQ(ErrorOf([&] { UndoLastRun(ctx, folder.text()); }), active);
  DeleteJournalFile(ctx);
  EXPECT_EQ(folder.Listing(), (Names{".UnDoTovrin.udo.part", "c", "file01"}));
  EXPECT_EQ(folder.Read(".UnDoTovrin.udo.part"), "file01\\a\r\n");

  otherRun.Release();
  Select({"c"});
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "c", "file01"}));
}

TEST_F(RecoveryTest, BlockedJournalStopsTheCommandAndKeepsThePartFile) {
  CreateAll({"file01", "c"});
  folder.Create(".UnDoTovrin.udo.part", "file01\\a\r\n");
  ASSERT_EQ(::mkdir("UnDoTovrin.udo", 0755), 0);
  const Text blocked =
      U"Datei UnDoTovrin.udo kann nicht erstellt werden. Ist ein Verzeichnis\nDer abgebrochene "
      U"Lauf lässt sich noch rückgängig machen: UnDo liest ihn aus .UnDoTovrin.udo.part.";
  EXPECT_EQ(ErrorOf([&] { Select({"c"}); }), blocked);
  EXPECT_EQ(folder.Read(".UnDoTovrin.udo.part"), "file01\\a\r\n");
  // A run that would go ahead anyway cannot replace the record either.
  EXPECT_EQ(ErrorOf([&] { RenameByNumber(ctx, {U"n"}); }), blocked);
  EXPECT_EQ(folder.Listing(), (Names{".UnDoTovrin.udo.part", "UnDoTovrin.udo", "c", "file01"}));
}

// Two runs in one folder: the first run let go of its record before it was
// in place, so a second run's recovery took it (and the first run's move
// took the second run's live record). The second run, its undo and its
// journal delete come exactly between the first run's last rename and the
// move of its record into place.
TEST_F(RecoveryTest, ASecondRunBeforeTheRecordIsInPlaceTakesNothing) {
  struct Hook {
    ~Hook() { testing::SetBeforeJournalInPlace(nullptr); }
  } resetHook;
  CreateAll({"a", "b", "x"});
  std::vector<Text> errors;
  Names listing;
  testing::SetBeforeJournalInPlace([&] {
    ProgramState otherState;
    test::ScriptedPrompts otherPrompts;
    test::RecordingStatus otherStatus;
    RunContext other{.state = otherState,
                     .prompts = otherPrompts,
                     .status = otherStatus,
                     .selected = {U"x"}};
    errors.push_back(ErrorOf([&] {
      BeginRenameCommand(other, folder.text());
      RenameByNumber(other, {U"y"});
    }));
    errors.push_back(ErrorOf([&] { UndoLastRun(other, folder.text()); }));
    DeleteJournalFile(other);
    listing = folder.Listing();
  });
  Select({"a", "b"});
  RenameByNumber(ctx, {});
  const Text active = ActiveRunMessage(folder.text());
  EXPECT_EQ(errors, (std::vector<Text>{active, active}));
  EXPECT_EQ(listing, (Names{".UnDoTovrin.udo.part", "file01", "file02", "x"}));
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "file01", "file02", "x"}));
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "file01\\a\r\nfile02\\b\r\n");
}

// The run's first line once went on when the lock of its new part file was
// refused.
TEST_F(RecoveryTest, ARunThatCannotHoldTheFolderAtItsFirstLineRenamesNothing) {
  CreateAll({"a"});
  Select({"a"});
  ctx.folderLock->Release();
  FolderLock otherRun;
  otherRun.Hold(folder.text());
  EXPECT_EQ(ErrorOf([&] { RenameByNumber(ctx, {}); }), ActiveRunMessage(CurrentDirectory()));
  EXPECT_EQ(folder.Listing(), (Names{"a"}));
}

// A killed run's last line for a rename that was refused stayed, so a later
// undo could rename an untouched file. The line names a rename that never
// happened when its old name is still there and is another file than the
// new name: killed before the rename, or refused as the target existed.
TEST_F(RecoveryTest, DropsTheLastLineOnlyWhenItsRenameEvidentlyNeverHappened) {
  const struct {
    const char* what;
    Names files;
    bool hardLinkNewToOld;  // new and old name are one file, as after a case-only rename
    const char* journal;    // what becomes of "file01\\a" after "x\\y"
  } cases[] = {
      {"renamed", {"file01"}, false, "x\\y\r\nfile01\\a\r\n"},
      {"never renamed", {"a"}, false, "x\\y\r\n"},
      {"refused: the new name was taken", {"a", "file01"}, false, "x\\y\r\n"},
      {"the same file under both names", {"a"}, true, "x\\y\r\nfile01\\a\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    CreateAll(c.files);
    if (c.hardLinkNewToOld) {
      ASSERT_EQ(::link("a", "file01"), 0);
    }
    folder.Create(".UnDoTovrin.udo.part", "x\\y\r\nfile01\\a\r\n");
    EXPECT_EQ(RecoverInterruptedRun(), U"");
    EXPECT_EQ(folder.Read("UnDoTovrin.udo"), c.journal);
  }
}

// --- Batches of lines written ahead -----------------------------------------

// A run's renames with their lines written ahead in batches, as the record
// of a run that is killed somewhere.
class BatchTest : public test::EngineTest {
 protected:
  // Writes the lines of pairs (old, new) ahead, each with the FileId of its
  // file unless unknown, then renames the first `renamed` of them,
  // confirming each.
  void RunBatch(const std::vector<std::pair<std::string, std::string>>& pairs, size_t renamed,
                bool known = true) {
    RunBatch(pairs, renamed, renamed, known);
  }
  // The same, with only the first `confirmed` renames confirmed: killed
  // after a rename, before its confirmation.
  void RunBatch(const std::vector<std::pair<std::string, std::string>>& pairs, size_t renamed,
                size_t confirmed, bool known) {
    std::vector<Text> names;  // the views of the lines point into it
    for (const auto& [from, to] : pairs) {
      names.push_back(FromFsName(to));
      names.push_back(FromFsName(from));
    }
    std::vector<RunRecord::AheadLine> lines;
    for (size_t i = 0; i < pairs.size(); ++i) {
      lines.push_back({names[2 * i], names[2 * i + 1],
                       known ? IdOfEntry(pairs[i].first) : FileId()});
    }
    ASSERT_EQ(part->AppendAhead(lines), pairs.size());
    for (size_t i = 0; i < renamed; ++i) {
      ASSERT_TRUE(RenameFile(FromFsName(pairs[i].first), FromFsName(pairs[i].second)));
      if (i < confirmed) part->ConfirmNext();
    }
  }
  // The process dies: the part file stays as it is, and the lock goes.
  void Kill() {
    part.reset();
    lock.reset();
  }
  // A new run: its own lock and record.
  void StartRun() {
    Kill();
    lock = std::make_unique<FolderLock>();
    part = std::make_unique<RunRecord>(*lock);
  }
  std::unique_ptr<FolderLock> lock = std::make_unique<FolderLock>();
  std::unique_ptr<RunRecord> part = std::make_unique<RunRecord>(*lock);
};

TEST_F(BatchTest, OneWriteAheadAndAJournalWithoutMarks) {
  CreateAll({"a", "b", "c", "file03"});
  RunBatch({{"a", "file01"}, {"b", "file02"}, {"c", "file03"}}, 2);
  // Everything is on disk before the first rename; the refused third cuts
  // the record back to the two that happened.
  EXPECT_NE(folder.Read(".UnDoTovrin.udo.part").find("file03\\c\r\n"), std::string::npos);
  part->CutBack();
  EXPECT_EQ(part->Lines(), 2u);
  part->Promote();
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "file01\\a\r\nfile02\\b\r\n");
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "c", "file01", "file02", "file03"}));
}

TEST_F(BatchTest, ABatchGivesAtMostItsShareOfLines) {
  CreateAll({"a"});
  const std::vector<RunRecord::AheadLine> lines(kMaxLinesAhead + 5, {U"x", U"a", FileId()});
  EXPECT_EQ(part->AppendAhead(lines), kMaxLinesAhead);
  EXPECT_EQ(part->LinesAhead(), kMaxLinesAhead);
  part->ConfirmNext();
  EXPECT_EQ(part->Lines(), 1u);
  EXPECT_EQ(part->LinesAhead(), kMaxLinesAhead - 1);
}

// The recovery of a run killed inside a batch keeps exactly the lines of the
// renames that happened. By names alone the chain's first line looked as if
// it never happened (its old name file02 is there again after the second
// rename), and a file deleted before its rename left a line that moved
// another file.
TEST_F(BatchTest, RecoveryKeepsExactlyTheRenamesThatHappened) {
  const struct {
    const char* what;
    Names files;
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t renamed;
    bool known;
    std::function<void()> before;  // what happens between the write and the renames
    const char* journal;           // "" for none
  } cases[] = {
      {"chain, both renamed", {"file02", "file03"}, {{"file02", "file01"}, {"file03", "file02"}},
       2, true, nullptr, "file01\\file02\r\nfile02\\file03\r\n"},
      {"chain, the first renamed", {"file02", "file03"},
       {{"file02", "file01"}, {"file03", "file02"}}, 1, true, nullptr, "file01\\file02\r\n"},
      {"chain, nothing renamed", {"file02", "file03"},
       {{"file02", "file01"}, {"file03", "file02"}}, 0, true, nullptr, ""},
      {"chain by names alone", {"file02", "file03"}, {{"file02", "file01"}, {"file03", "file02"}},
       2, false, nullptr, "file01\\file02\r\nfile02\\file03\r\n"},
      {"refused: the new name was taken", {"a", "b", "x"}, {{"a", "n1"}, {"b", "x"}}, 1, true,
       nullptr, "n1\\a\r\n"},
      {"deleted before its rename, its new name another file's", {"a", "b"},
       {{"a", "n1"}, {"b", "n2"}}, 1, true,
       [] {
         // Created first, so it cannot take b's inode number.
         ::close(::open("n2", O_WRONLY | O_CREAT, 0644));
         ::unlink("b");
       },
       "n1\\a\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    StartRun();
    CreateAll(c.files);
    if (c.before) {
      RunBatch(c.pairs, 0, c.known);
      c.before();
      for (size_t i = 0; i < c.renamed; ++i) {
        ASSERT_TRUE(RenameFile(FromFsName(c.pairs[i].first), FromFsName(c.pairs[i].second)));
      }
    } else {
      RunBatch(c.pairs, c.renamed, c.known);
    }
    Kill();
    EXPECT_EQ(RecoverInterruptedRun(), U"");
    if (*c.journal) {
      EXPECT_EQ(folder.Read("UnDoTovrin.udo"), c.journal);
    } else {
      EXPECT_FALSE(FileExists(U"UnDoTovrin.udo"));
    }
    EXPECT_FALSE(EntryExists(kJournalPartFileName));
  }
}

// Only the last batch can hold lines of renames that never happened: the
// batches before it are kept whole.
TEST_F(BatchTest, RecoveryJudgesOnlyTheLastBatch) {
  CreateAll({"a", "b", "c"});
  RunBatch({{"a", "n1"}, {"b", "n2"}}, 2);
  RunBatch({{"c", "n3"}}, 0);
  ASSERT_TRUE(RenameFile(U"n2", U"b"));  // as another program might
  Kill();
  EXPECT_EQ(RecoverInterruptedRun(), U"");
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "n1\\a\r\nn2\\b\r\n");
}

// A record whose marks could not be left out is still undone whole.
TEST_F(BatchTest, TheUndoReadsARecordWithMarksInPlace) {
  CreateAll({"a", "b"});
  RunBatch({{"a", "n1"}, {"b", "n2"}}, 2);
  ASSERT_EQ(::mkdir(".UnDoTovrin.udo.tmp", 0755), 0);
  const Text error = ErrorOf([&] { part->Promote(); });
  EXPECT_NE(error.find(kRunStillUndoable), Text::npos) << ToUtf8(error);
  Kill();
  EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
  EXPECT_EQ(status.count, U"2");
  EXPECT_EQ(folder.Listing(), (Names{".UnDoTovrin.udo.tmp", "a", "b"}));
}

// The renames a batch's mark counts are kept without a look at the files:
// a file's inode once had to match the stat taken ahead, so a file
// replaced between the look and its rename, or a drive whose device or
// inode numbers changed, lost lines of renames that happened. Only the
// rename after the counted ones is in doubt.
TEST_F(BatchTest, RecoveryKeepsEveryRenameItsMarkCounts) {
  const struct {
    const char* what;
    size_t renamed, confirmed;
    bool known;
    std::function<void()> before;  // between the write and the renames
    const char* journal;
  } cases[] = {
      {"a file replaced between its look and its rename", 2, 2, true,
       [] {
         ::close(::open("a.new", O_WRONLY | O_CREAT, 0644));
         ::rename("a.new", "a");
       },
       "n1\\a\r\nn2\\b\r\n"},
      {"the files' numbers changed (a drive mounted again)", 2, 2, true,
       [] {},  // the marks name other inodes below
       "n1\\a\r\nn2\\b\r\n"},
      {"killed before the last confirmation, by names", 2, 1, false, nullptr,
       "n1\\a\r\nn2\\b\r\n"},
      {"killed before the last confirmation, its file another", 2, 1, true,
       [] {
         ::unlink("b");
         ::close(::open("b", O_WRONLY | O_CREAT, 0644));
       },
       "n1\\a\r\n"},
      {"killed before the second rename", 1, 1, true, nullptr, "n1\\a\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    StartRun();
    CreateAll({"a", "b"});
    std::vector<std::pair<std::string, std::string>> pairs = {{"a", "n1"}, {"b", "n2"}};
    if (c.before) {
      // The looks are taken first; the files change after them.
      std::vector<Text> names = {U"n1", U"a", U"n2", U"b"};
      const bool otherNumbers = std::string(c.what).starts_with("the files' numbers");
      auto id = [&](const char* name) {
        if (!c.known) return FileId();
        FileId file = IdOfEntry(name);
        if (otherNumbers) file = FileId{file.device + 1, file.inode + 1000, file.size};
        return file;
      };
      std::vector<RunRecord::AheadLine> lines = {{names[0], names[1], id("a")},
                                                   {names[2], names[3], id("b")}};
      ASSERT_EQ(part->AppendAhead(lines), 2u);
      c.before();
      for (size_t i = 0; i < c.renamed; ++i) {
        ASSERT_TRUE(RenameFile(FromFsName(pairs[i].first), FromFsName(pairs[i].second)));
        if (i < c.confirmed) part->ConfirmNext();
      }
    } else {
      RunBatch(pairs, c.renamed, c.confirmed, c.known);
    }
    Kill();
    EXPECT_EQ(RecoverInterruptedRun(), U"");
    EXPECT_EQ(folder.Read("UnDoTovrin.udo"), c.journal);
  }
}

// The renames after the one in doubt never happened: the recovery drops
// their lines without judging them. Judged from the end, a line of a file
// that went away before its turn, its new name now someone else's, looked
// done by its names; and of two names of one file (hard links) renamed in a
// chain, the second line looked done by the file's identity, and the
// recovery removed its old name as if it finished a rename cut short. A
// mark of an older build counts nothing: its lines are still judged from
// the end, the chain's first line as the last that happened.
TEST_F(BatchTest, RecoveryJudgesOnlyTheRenameAfterTheCountedOnes) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> pairs;
    bool known;
    bool hardLinks;  // the first two files are one file under two names
    std::function<void()> before;  // between the write and the kill
    const char* progress;          // written over the mark's ("" leaves it)
    Names listing;                 // the folder after the recovery
    const char* journal;           // "" for none
  } cases[] = {
      {"a file gone before its turn, its new name someone else's, by names",
       {{"a", "n1"}, {"b", "n2"}, {"c", "n3"}}, false, false,
       [] {
         ::unlink("c");
         ::close(::open("n3", O_WRONLY | O_CREAT, 0644));
       },
       "", {"a", "b", "n3"}, ""},
      {"two names of one file, renamed in a chain, killed before the first",
       {{"file02", "file01"}, {"file03", "file02"}}, true, true, nullptr, "",
       {"file02", "file03"}, ""},
      {"a mark of an older build: judged from the end",
       {{"file02", "file01"}, {"file03", "file02"}}, true, false,
       [] { ASSERT_TRUE(RenameFile(U"file02", U"file01")); }, "   ",
       {"UnDoTovrin.udo", "file01", "file03"}, "file01\\file02\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    StartRun();
    CreateAll({c.pairs[0].first});
    for (size_t i = 1; i < c.pairs.size(); ++i) {
      if (c.hardLinks && i == 1) {
        ASSERT_EQ(::link(c.pairs[0].first.c_str(), c.pairs[1].first.c_str()), 0);
      } else {
        CreateAll({c.pairs[i].first});
      }
    }
    RunBatch(c.pairs, 0, c.known);
    if (c.before) c.before();
    Kill();
    if (*c.progress) {
      // The mark as an older build wrote it: no progress field.
      const int fd = ::open(".UnDoTovrin.udo.part", O_WRONLY);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::pwrite(fd, c.progress, 3, static_cast<off_t>(journal_io::kProgressAt)), 3);
      ::close(fd);
    }
    EXPECT_EQ(RecoverInterruptedRun(), U"");
    EXPECT_EQ(folder.Listing(), c.listing);
    if (*c.journal) {
      EXPECT_EQ(folder.Read("UnDoTovrin.udo"), c.journal);
    } else {
      EXPECT_FALSE(EntryExists(kJournalFileName));
    }
    EXPECT_FALSE(EntryExists(kJournalPartFileName));
  }
}

// A cycle through a temporary name, killed at each of its points: a line
// of a move that never happened would swap two files when replayed.
TEST_F(RecoveryTest, ACycleKilledAnywhereKeepsExactlyItsMoves) {
  const std::string tmp = ".Tovrin-umordnen-1.tmp";
  const std::string lines[] = {tmp + "\\a\r\n", "a\\b\r\n", "b\\" + tmp + "\r\n"};
  const struct {
    size_t written, moved;
    Names files;
  } cases[] = {
      {1, 0, {"a", "b"}},     {1, 1, {tmp, "b"}}, {2, 1, {tmp, "b"}},
      {2, 2, {tmp, "a"}},     {3, 2, {tmp, "a"}}, {3, 3, {"a", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.written) + " lines written, " + std::to_string(c.moved) +
                 " moves done");
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    CreateAll(c.files);
    std::string part;
    for (size_t i = 0; i < c.written; ++i) part += lines[i];
    folder.Create(".UnDoTovrin.udo.part", part);
    EXPECT_EQ(RecoverInterruptedRun(), U"");
    std::string journal;
    for (size_t i = 0; i < c.moved; ++i) journal += lines[i];
    if (c.moved == 0) {
      EXPECT_FALSE(EntryExists(kJournalFileName));
    } else {
      EXPECT_EQ(folder.Read("UnDoTovrin.udo"), journal);
    }
  }
}

// A part file of a gigabyte, nearly all of it a hole, once was read whole
// into memory (and its last line converted to characters): it is read in
// pieces past the hole, and the hole is no line of the record.
TEST_F(BatchTest, ASparsePartFileIsReadPastItsHole) {
  CreateAll({"a", "b"});
  RunBatch({{"a", "n1"}, {"b", "n2"}}, 2);
  Kill();
  const int fd = ::open(".UnDoTovrin.udo.part", O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 1LL << 30), 0);
  ::close(fd);
  EXPECT_EQ(RecoverInterruptedRun(), U"");
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "n1\\a\r\nn2\\b\r\n");
  EXPECT_FALSE(EntryExists(kJournalPartFileName));
}

// --- Folders that compare names without case --------------------------------

TEST(JournalNames, AnyCaseOfAJournalFilesNameIsOne) {
  const struct {
    const char* name;
    bool journal;
  } cases[] = {
      {"UnDoTovrin.udo", true},         {"undotovrin.udo", true},
      {"UNDOTOVRIN.UDO", true},         {"old_undotovrin.UDO", true},
      {".undotovrin.udo.PART", true},   {".UNDOTOVRIN.UDO.TMP", true},
      {".UnDoTovrin.ids", true},        {".old_undotovrin.IDS", true},
      {"UnDoTovrin.udo.txt", false},    {"UnDoTovrin.ud", false},
      {"xUnDoTovrin.udo", false},       {"\xC3\x9CnDoTovrin.udo", false},  // Ü
      {"UnDoTovrin.ud\xC3\xB6", false}, {"UnDoTovrin.udo ", false},
      {"Old UnDoTovrin.udo", false},    {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsJournalName(TextView(FromFsName(c.name))), c.journal);
    EXPECT_EQ(IsJournalName(std::string_view(c.name)), c.journal);
  }
}

class CaseFoldingTest : public test::EngineTest {
 protected:
  void Run(const Names& files) {
    CreateAll(files);
    Select(files);
    RenameByNumber(ctx, {});
  }
  test::CaseFoldingFolder folding;
};

// A file the user named "old_undotovrin.udo" was deleted by the rotation of
// the journal, which asked for "Old_UnDoTovrin.udo" and reached that file.
TEST_F(CaseFoldingTest, TheRotationLeavesAFileThatAnotherCaseOfAJournalNameReaches) {
  folder.Create("old_undotovrin.udo", "mine");
  Run({"a"});
  Run({"file01"});
  EXPECT_EQ(folder.Read("old_undotovrin.udo"), "mine");
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "file01\\file01\r\n");
}

// A file the user named "undotovrin.udo" was pushed aside as the journal
// and deleted at the run after: a run now keeps its record in the part file
// and says that the journal cannot be written.
TEST_F(CaseFoldingTest, ARunNeverTakesSomeonesFileForTheJournal) {
  folder.Create("undotovrin.udo", "mine");
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    EXPECT_EQ(ErrorOf([&] { Run({"a" + std::to_string(run)}); }),
              U"Datei UnDoTovrin.udo kann nicht erstellt werden. Die Datei existiert bereits\n" +
                  Text(kRunStillUndoable));
    EXPECT_EQ(folder.Read("undotovrin.udo"), "mine");
    // The run's record is still undone.
    EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
    EXPECT_EQ(folder.Read("undotovrin.udo"), "mine");
  }
  DeleteJournalFile(ctx);
  EXPECT_EQ(folder.Read("undotovrin.udo"), "mine");
}

// A folder may reach a journal file by a name that differs in more than
// case (vfat's short names such as UNDOTO~1.UDO): the undo compares the
// entries themselves before it renames one away, and a rename onto one
// never overwrites. A second link of the journal stands in for the alias.
TEST_F(CaseFoldingTest, TheUndoRenamesNoJournalFileByAnAliasOfItsName) {
  CreateAll({"x"});
  for (const char* line : {"UNDOTO~1.UDO\\y", "x\\UNDOTO~1.UDO"}) {
    SCOPED_TRACE(line);
    folder.Create("UnDoTovrin.udo", std::string(line) + "\r\n");
    ASSERT_EQ(::link("UnDoTovrin.udo", "UNDOTO~1.UDO"), 0);
    EXPECT_FALSE(UndoLastRun(ctx, folder.text()));
    EXPECT_EQ(folder.Read("UNDOTO~1.UDO"), std::string(line) + "\r\n");
    EXPECT_EQ(folder.Read("x"), "content of x");
    EXPECT_EQ(IdOfEntry("UNDOTO~1.UDO"), IdOfEntry("UnDoTovrin.udo"));
    ::unlink("UNDOTO~1.UDO");
    ::unlink(".UnDoTovrin.ids");  // the record of the refused rename
  }
  // Another case of the journal's name is refused by name.
  folder.Create("UnDoTovrin.udo", "x\\undotovrin.udo\r\n");
  EXPECT_FALSE(UndoLastRun(ctx, folder.text()));
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "x"}));
}

// The record copied without its marks, as the journal file gets it: every
// line end becomes CR LF (also one split between two reads of the copy), the
// marks go, holes stay holes, and a long record with many marks comes out
// whole.
TEST(CopyWithoutMarksTest, LinesEndsMarksAndHoles) {
  test::TempFolder folder;
  // The copy of a record written as these pieces at their places.
  const auto copyOf = [&folder](const std::vector<std::pair<off_t, std::string>>& pieces, long long end,
                                const std::vector<std::pair<long long, long long>>& marks) {
    const std::string from = folder.path() + "/record", to = folder.path() + "/copy";
    ::unlink(from.c_str());
    ::unlink(to.c_str());
    const int in = ::open(from.c_str(), O_RDWR | O_CREAT, 0644);
    const int out = ::open(to.c_str(), O_RDWR | O_CREAT, 0644);
    EXPECT_GE(in, 0);
    EXPECT_GE(out, 0);
    for (const auto& [at, bytes] : pieces) {
      EXPECT_EQ(::pwrite(in, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
    }
    EXPECT_EQ(journal_io::CopyWithoutMarks(in, end, marks, out), 0);
    ::close(in);
    ::close(out);
    return folder.Read("copy");
  };
  struct Case {
    const char* what;
    std::string record;
    std::vector<std::pair<long long, long long>> marks;
    std::string copy;
  };
  // A CR as the last byte of the copy's first read (64 KiB), its LF the first of the next.
  const std::string longLine(65535, 'a');
  std::string manyMarks, manyLines;
  std::vector<std::pair<long long, long long>> marksOfMany;
  for (int i = 0; i < 3000; ++i) {
    const long long start = static_cast<long long>(manyMarks.size());
    manyMarks += "#mark\r\n";
    marksOfMany.emplace_back(start, static_cast<long long>(manyMarks.size()));
    const std::string line = "new" + std::to_string(i) + "\\old" + std::to_string(i);
    manyMarks += line + "\r\n";
    manyLines += line + "\r\n";
  }
  const std::vector<Case> cases = {
      {"line ends", "a\\b\r\nc\\d\ne\\f\rg\\h", {}, "a\\b\r\nc\\d\r\ne\\f\r\ng\\h\r\n"},
      {"a mark", "#m\r\na\\b\r\n", {{0, 4}}, "a\\b\r\n"},
      {"a mark after a CR", "a\\b\r#m\r\n\nc\\d\r\n", {{4, 8}}, "a\\b\r\n\r\nc\\d\r\n"},
      {"a split CR LF", longLine + "\r\nb\\c\r\n", {}, longLine + "\r\nb\\c\r\n"},
      {"many marks", manyMarks, marksOfMany, manyLines},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(copyOf({{0, c.record}}, static_cast<long long>(c.record.size()), c.marks), c.copy);
  }
  // A hole of 1 MiB between two lines is a hole of the copy too.
  const long long gap = 1 << 20;
  const std::string copied = copyOf({{0, "a\\b\r\n"}, {5 + gap, "c\\d\r\n"}}, 10 + gap, {});
  ASSERT_EQ(copied.size(), static_cast<size_t>(10 + gap));
  EXPECT_EQ(copied.substr(0, 5), "a\\b\r\n");
  EXPECT_EQ(copied.find_first_not_of('\0', 5), static_cast<size_t>(5 + gap));
  EXPECT_EQ(copied.substr(5 + gap), "c\\d\r\n");
}

}  // namespace
}  // namespace tovrin
