// Faults around a run: every file ends up either renamed and journalled or
// untouched, and no file is ever overwritten.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "engine/fs.h"
#include "engine/journal.h"
#include "engine/number_run.h"
#include "engine/page_runs.h"
#include "engine/undo.h"
#include "tests/support/engine_fixture.h"

namespace tovrin {
namespace {

using test::Names;

class FaultTest : public test::EngineTest {
 protected:
  void TearDown() override { testing::ResetRenameCalls(); }
  void Run(const Names& files, const NumberOptions& options = {}) {
    CreateAll(files);
    Select(files);
    error = ErrorOf([&] { RenameByNumber(ctx, options); });
  }
  Text error;
};

// A journal that could not be written once cost the run's only record.
TEST_F(FaultTest, JournalBlockedByAFolderKeepsTheRecordForTheUndo) {
  ASSERT_EQ(::mkdir("UnDoTovrin.udo", 0755), 0);
  Run({"a", "b"});
  EXPECT_EQ(error,
            U"Datei UnDoTovrin.udo kann nicht erstellt werden. Ist ein Verzeichnis\nDer Lauf "
            U"lässt sich trotzdem rückgängig machen: UnDo liest ihn aus .UnDoTovrin.udo.part.");
  EXPECT_EQ(folder.Listing(), (Names{".UnDoTovrin.udo.part", "UnDoTovrin.udo", "file01", "file02"}));
  EXPECT_EQ(folder.Read(".UnDoTovrin.udo.part"), "file01\\a\r\nfile02\\b\r\n");
  EXPECT_EQ(state.undoJournal, (std::vector<Text>{U"file01\\a", U"file02\\b"}));
  EXPECT_EQ(status.count, U"2");

  // Also after the program ended: the undo reads the part file itself.
  state.undoJournal.clear();
  EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
  EXPECT_EQ(status.count, U"2");
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "a", "b"}));
  EXPECT_EQ(folder.Read("a"), "content of a");
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(FaultTest, FileReplacedByAFolderBetweenListAndRun) {
  CreateAll({"a", "b", "c"});
  Select({"a", "b", "c"});
  folder.Remove("b");
  ASSERT_EQ(::mkdir("b", 0755), 0);
  RenameByNumber(ctx, {});
  EXPECT_EQ(prompts.shown, Messages({"b"}));
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "b", "file01", "file02"}));
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "file01\\a\r\nfile02\\c\r\n");
}

// A file renamed to the journal's name was taken for the journal: pushed to
// "Old_UnDoTovrin.udo", replayed by the undo, deleted by the run after.
TEST_F(FaultTest, NoFileGetsTheNameOfAJournalFile) {
  const struct {
    const char* file;
    const char* replacement;  // for its "X"
  } cases[] = {{"X.udo", "UnDoTovrin"},
               {"X.udo", "Old_UnDoTovrin"},
               {"X.udo.part", ".UnDoTovrin"},
               {"X.udo.tmp", ".UnDoTovrin"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replacement);
    folder.Create(c.file, "mine");
    Select({c.file});
    error = ErrorOf([&] { RenameByText(ctx, {U"X", FromFsName(c.replacement)}); });
    EXPECT_EQ(error, U"Datei kann leider nicht umbenannt werden.\n\u201E" + FromFsName(c.file) +
                         U"\u201C \u2192 \u201E" + FromFsName(c.replacement) +
                         FromFsName(c.file).substr(1) + U"\u201C: Name einer Journaldatei");
    EXPECT_EQ(folder.Listing(), (Names{c.file}));
    folder.Remove(c.file);
  }
}

// Another process creates the new name at the moment of the rename.
int RealRename(int od, const char* op, int nd, const char* np, unsigned flags) {
  return static_cast<int>(syscall(SYS_renameat2, od, op, nd, np, flags));
}
void Intrude(const char* path) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd >= 0) {
    [[maybe_unused]] ssize_t n = ::write(fd, "intruder", 8);
    ::close(fd);
  }
}
int IntrudingRename(int od, const char* op, int nd, const char* np, unsigned flags) {
  Intrude(np);
  return RealRename(od, op, nd, np, flags);
}
int IntrudingNoFlagRename(int, const char*, int, const char* np, unsigned) {
  Intrude(np);
  errno = EINVAL;
  return -1;
}
int NoFlagRename(int, const char*, int, const char*, unsigned) {
  errno = EINVAL;
  return -1;
}
int IntrudingNoLink(const char*, const char* to) {
  Intrude(to);
  errno = EPERM;
  return -1;
}
int NoLink(const char*, const char*) {
  errno = EPERM;
  return -1;
}

TEST_F(FaultTest, TargetCreatedAtTheMomentOfTheRenameIsNeverOverwritten) {
  const struct {
    const char* path;
    testing::Renameat2Fn rename;
    testing::LinkFn link;
  } cases[] = {
      {"no-replace rename", IntrudingRename, nullptr},
      {"link and unlink", IntrudingNoFlagRename, nullptr},
      {"check and rename", NoFlagRename, IntrudingNoLink},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    testing::SetRenameCalls(c.rename, c.link);
    Run({"a"});
    EXPECT_EQ(error, RenameFailedMessage(U"a", U"file01", U"existiert schon"));
    EXPECT_EQ(folder.Listing(), (Names{"a", "file01"}));  // no journal, no part file
    EXPECT_EQ(folder.Read("file01"), "intruder");
    EXPECT_EQ(folder.Read("a"), "content of a");
  }
}

TEST_F(FaultTest, FallbackRenamesServeAWholeRun) {
  const struct {
    const char* path;
    testing::LinkFn link;
  } cases[] = {{"link and unlink", nullptr}, {"check and rename", NoLink}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    testing::SetRenameCalls(NoFlagRename, c.link);
    CreateAll({"file04.jpg"});
    Run({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});  // the fourth finds its name taken
    EXPECT_EQ(error, RenameFailedMessage(U"d.jpg", U"file04.jpg", U"existiert schon"));
    EXPECT_EQ(folder.Listing(),
              (Names{"UnDoTovrin.udo", "d.jpg", "file01.jpg", "file02.jpg", "file03.jpg",
                     "file04.jpg"}));
    EXPECT_EQ(folder.Read("file04.jpg"), "content of file04.jpg");
    EXPECT_EQ(folder.Read("UnDoTovrin.udo"),
              "file01.jpg\\a.jpg\r\nfile02.jpg\\b.jpg\r\nfile03.jpg\\c.jpg\r\n");
  }
}

// "ä" takes two bytes: 126 of them and "a01" make the longest name a
// Linux file system holds (255 bytes); one byte more is refused.
TEST_F(FaultTest, NameTooLongForTheFileSystemIsRefused) {
  const Text stem = Text(126, U'ä') + U"a";
  Run({"x", "y"}, {stem + U"a"});
  EXPECT_EQ(error, RenameFailedMessage(U"x", stem + U"a01", U"Name zu lang"));
  EXPECT_EQ(folder.Listing(), (Names{"x", "y"}));

  Select({"x", "y"});
  RenameByNumber(ctx, {stem});
  const std::string bytes = ToFsName(stem);
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", bytes + "01", bytes + "02"}));
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), bytes + "01\\x\r\n" + bytes + "02\\y\r\n");
}

// A line end in an old name, or a backslash in a new one, could not be read
// back from the journal; a run that journals refuses such a rename.
TEST_F(FaultTest, NamesTheJournalCouldNotHoldAreRefused) {
  const Text kNoJournal = U"das Journal kann diesen Namen nicht halten";
  const struct {
    const char* what;
    Names files;
    NumberOptions options;
    bool journalFileOn;
    Names listing;
    std::vector<Text> lines;  // in the journal file or, with the option off, in memory
    Text refused;             // the second line of the message
  } cases[] = {
      {"line feed in the old name", {"ok", "a\nb"}, {}, true,
       {"UnDoTovrin.udo", "a\nb", "file01"}, {U"file01\\ok"}, U"\u201Ea\nb\u201C \u2192 \u201Efile02\u201C: " + kNoJournal},
      {"carriage return in the old name", {"ok", "a\rb"}, {}, true,
       {"UnDoTovrin.udo", "a\rb", "file01"}, {U"file01\\ok"}, U"\u201Ea\rb\u201C \u2192 \u201Efile02\u201C: " + kNoJournal},
      {"line end, journal in memory only", {"ok", "a\nb"}, {}, false,
       {"a\nb", "file01"}, {U"file01\\ok"}, U"\u201Ea\nb\u201C \u2192 \u201Efile02\u201C: " + kNoJournal},
      {"backslash in the new name", {"b"}, {U"file", 2, 1, 1, true, U".\\x"}, true, {"b"}, {},
       U"\u201Eb\u201C \u2192 \u201Efile01.\\x\u201C: ung\u00FCltiger Name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    ctx.journalFileOn = c.journalFileOn;
    Run(c.files, c.options);
    EXPECT_EQ(error, Text(kRenameFailed) + U"\n" + c.refused);
    EXPECT_EQ(folder.Listing(), c.listing);
    if (c.journalFileOn) {
      EXPECT_EQ(c.lines.empty() ? std::vector<Text>{} : ReadJournalFile(kJournalFileName),
                c.lines);
    } else {
      EXPECT_EQ(state.undoJournal, c.lines);
    }
  }
}

}  // namespace
}  // namespace tovrin
