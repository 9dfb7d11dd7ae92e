#include "engine/journal.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/fs.h"
#include "engine/number_run.h"
#include "tests/engine/engine_fixture.h"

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
    EXPECT_EQ(e.message(), U"Datei missing kann nicht geöffnet werden. No such file or directory");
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
            U"Datei UnDoTovrin.udo kann nicht erstellt werden. Is a directory");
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
            U"Datei .UnDoTovrin.udo.part kann nicht erstellt werden. File exists");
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
  EXPECT_EQ(ErrorOf([&] { RenameByNumber(ctx, {}); }), kRenameFailed);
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
  EXPECT_EQ(ErrorOf([&] { RenameByNumber(ctx, {U"file", 2, 2}); }), kRenameFailed);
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

TEST_F(RecoveryTest, LeavesThePartFileOfARunStillGoingOn) {
  CreateAll({"file01"});
  folder.Create(".UnDoTovrin.udo.part", "file01\\a\r\n");
  const int fd = ::open(".UnDoTovrin.udo.part", O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // as the other run holds it
  RecoverInterruptedRun();
  ::close(fd);
  EXPECT_EQ(folder.Listing(), (Names{".UnDoTovrin.udo.part", "file01"}));
}

TEST_F(RecoveryTest, BlockedJournalStopsTheCommandAndKeepsThePartFile) {
  CreateAll({"file01", "c"});
  folder.Create(".UnDoTovrin.udo.part", "file01\\a\r\n");
  ASSERT_EQ(::mkdir("UnDoTovrin.udo", 0755), 0);
  EXPECT_EQ(ErrorOf([&] { Select({"c"}); }),
            U"Datei UnDoTovrin.udo kann nicht erstellt werden. Is a directory");
  EXPECT_EQ(folder.Read(".UnDoTovrin.udo.part"), "file01\\a\r\n");
  // A run that would go ahead anyway cannot replace the record either.
  EXPECT_EQ(ErrorOf([&] { RenameByNumber(ctx, {U"n"}); }),
            U"Datei UnDoTovrin.udo kann nicht erstellt werden. Is a directory");
  EXPECT_EQ(folder.Listing(), (Names{".UnDoTovrin.udo.part", "UnDoTovrin.udo", "c", "file01"}));
}

}  // namespace
}  // namespace tovrin
