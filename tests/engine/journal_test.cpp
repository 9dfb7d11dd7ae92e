#include "engine/journal.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/fs.h"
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
  };
  for (const auto& c : cases) {
    Text newName, oldName;
    EXPECT_EQ(SplitJournalLine(FromFsName(c.line), newName, oldName), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(newName, FromFsName(c.newName)) << c.line;
      EXPECT_EQ(oldName, FromFsName(c.oldName)) << c.line;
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
  EXPECT_EQ(seen, (Names{"file01\\a\r\n", "file01\\a\r\nfile02\\b\r\n",
                         "file01\\a\r\nfile02\\b\r\nfile03\\c\r\n"}));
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
  JournalPart otherRun;  // as the run of another process holds it
  otherRun.HoldFolder(folder.text());
  const Text active = U"Im Verzeichnis " + folder.text() +
                      U" läuft gerade schon ein anderer Lauf oder ein UnDo. Versuche es noch "
                      U"einmal, wenn er fertig ist.";
  EXPECT_EQ(ErrorOf([&] { Select({"c"}); }), active);
  EXPECT_EQ(ErrorOf([&] { UndoLastRun(ctx, folder.text()); }), active);
  DeleteJournalFile(ctx);
  EXPECT_EQ(folder.Listing(), (Names{".UnDoTovrin.udo.part", "c", "file01"}));
  EXPECT_EQ(folder.Read(".UnDoTovrin.udo.part"), "file01\\a\r\n");

  otherRun.ReleaseFolder();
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
    RunContext other{otherState, otherPrompts, otherStatus, {}};
    other.selected = {U"x"};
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
  ctx.journalPart->ReleaseFolder();
  JournalPart otherRun;
  otherRun.HoldFolder(folder.text());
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
    if (c.hardLinkNewToOld) ASSERT_EQ(::link("a", "file01"), 0);
    folder.Create(".UnDoTovrin.udo.part", "x\\y\r\nfile01\\a\r\n");
    EXPECT_EQ(RecoverInterruptedRun(), U"");
    EXPECT_EQ(folder.Read("UnDoTovrin.udo"), c.journal);
  }
}

}  // namespace
}  // namespace tovrin
