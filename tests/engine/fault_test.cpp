// SPDX-License-Identifier: GPL-3.0-or-later
// Faults around a run: every file ends up either renamed and journalled or
// untouched, and no file is ever overwritten.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cerrno>
#include <memory>
#include <optional>
#include <thread>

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
    Text refused;             // the second line of the message, its names written out
  } cases[] = {
      {"line feed in the old name", {"ok", "a\nb"}, {}, true,
       {"UnDoTovrin.udo", "a\nb", "file01"}, {U"file01\\ok"}, U"\u201Ea\\nb\u201C \u2192 \u201Efile02\u201C: " + kNoJournal},
      {"carriage return in the old name", {"ok", "a\rb"}, {}, true,
       {"UnDoTovrin.udo", "a\rb", "file01"}, {U"file01\\ok"}, U"\u201Ea\\rb\u201C \u2192 \u201Efile02\u201C: " + kNoJournal},
      {"line end, journal in memory only", {"ok", "a\nb"}, {}, false,
       {"a\nb", "file01"}, {U"file01\\ok"}, U"\u201Ea\\nb\u201C \u2192 \u201Efile02\u201C: " + kNoJournal},
      {"backslash in the new name", {"b"}, {U"file", 2, 1, 1, true, U".\\x"}, true, {"b"}, {},
       U"\u201Eb\u201C \u2192 \u201Efile01.\\\\x\u201C: ung\u00FCltiger Name"},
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

// --- Never outside the folder ---------------------------------------------

// A file in a folder of its own beside the test's folder, which stays the
// current folder.
class OutsideFile {
 public:
  explicit OutsideFile(const std::string& content, mode_t mode = 0644) {
    const std::string back = CurrentPath();
    outside_ = std::make_unique<test::TempFolder>();
    outside_->Create("victim", content);
    ::chmod(path().c_str(), mode);
    if (::chdir(back.c_str()) != 0) test::StopTest("cannot return to the test folder");
  }
  std::string path() const { return outside_->path() + "/victim"; }
  mode_t Mode() const {
    struct stat st {};
    ::stat(path().c_str(), &st);
    return st.st_mode & 07777;
  }
  struct timespec ModTime() const {
    struct stat st {};
    ::stat(path().c_str(), &st);
    return st.st_mtim;
  }
  std::string Read() const { return outside_->Read("victim"); }

 private:
  static std::string CurrentPath() {
    char cwd[4096];
    return ::getcwd(cwd, sizeof cwd) ? cwd : "/";
  }
  std::unique_ptr<test::TempFolder> outside_;
};

// A link swapped in for a read-only file between the look and the change
// once gave the outside file the write permission: the change now goes
// through a descriptor of the entry itself. Another thread swaps the name
// between the two as fast as it can.
TEST_F(FaultTest, ClearingReadOnlyNeverFollowsALinkSwappedIn) {
  const OutsideFile victim("outside", 0444);
  ASSERT_EQ(::symlink(victim.path().c_str(), "link"), 0);
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop.load()) {
      folder.Create("file.tmp", "inside");
      ::chmod("file.tmp", 0444);
      ::rename("file.tmp", "name");
      ::symlink(victim.path().c_str(), "link.tmp");
      ::rename("link.tmp", "name");
    }
  });
  int cleared = 0;
  for (int i = 0; i < 20000 && victim.Mode() == 0444; ++i) cleared += ClearReadOnly(U"name");
  stop = true;
  swapper.join();
  EXPECT_EQ(victim.Mode(), 0444) << "after " << cleared << " clearings inside";
  EXPECT_FALSE(ClearReadOnly(U"link"));
  EXPECT_EQ(victim.Mode(), 0444);
}

// A journal or part file that is a second name of another file (perhaps one
// outside the folder) is never cut or changed: a read-only journal once had
// its mode changed, a part file was cut. The journal's lines still undo
// within the folder; the part file is not taken for a record.
TEST_F(FaultTest, AJournalWithASecondNameIsNeverChanged) {
  const struct {
    const char* name;
    mode_t mode;
    Text undoError;  // "(none)": the undo went ahead
    Names listing;   // after the undo
  } cases[] = {
      {"UnDoTovrin.udo", 0444, U"(none)", {"a", "c"}},
      {".UnDoTovrin.udo.part", 0644, NotOwnFileMessage(kJournalPartFileName),
       {".UnDoTovrin.udo.part", "c", "file01"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    // Its last line names a rename that never happened: a recovery would
    // cut it off, an undo would clear the read-only bit first.
    const std::string content = "file01\\a\r\nfile03\\c\r\n";
    const OutsideFile victim(content, c.mode);
    CreateAll({"file01", "c"});
    ASSERT_EQ(::link(victim.path().c_str(), c.name), 0);
    if (std::string(c.name) != "UnDoTovrin.udo") {
      EXPECT_EQ(ErrorOf([&] { Select({"c"}); }), c.undoError);
    }
    EXPECT_EQ(ErrorOf([&] { UndoLastRun(ctx, folder.text()); }), c.undoError);
    EXPECT_EQ(victim.Read(), content);
    EXPECT_EQ(victim.Mode(), c.mode);
    EXPECT_EQ(folder.Listing(), c.listing);
  }
}

// A time stamp given to a selected link once changed the file it points to.
TEST_F(FaultTest, TimeStampsAreSetOnALinkItself) {
  const OutsideFile victim("outside");
  const struct timespec old[2] = {{0, UTIME_OMIT}, {1600000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, victim.path().c_str(), old, 0), 0);
  const struct timespec before = victim.ModTime();
  ASSERT_EQ(::symlink(victim.path().c_str(), "a"), 0);
  state.timeStampMode = TimeStampMode::Rising;
  Select({"a"});
  RenameByNumber(ctx, {});
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "file01"}));
  const struct timespec after = victim.ModTime();
  EXPECT_EQ(after.tv_sec, before.tv_sec);
  EXPECT_EQ(after.tv_nsec, before.tv_nsec);
  // The link's own time: the run's rising times start at the one it found.
  struct stat link {};
  ASSERT_EQ(::lstat("file01", &link), 0);
  EXPECT_NEAR(static_cast<double>(link.st_mtim.tv_sec), 1600000000.0, 10.0);
}

// --- The closing steps and the rotation ------------------------------------

// The rename that moves the record into place reports EIO (as a FUSE file
// system may), having done nothing, all of it, or half of it (the target
// removed). The message once said the part file held the record after the
// half case had lost it.
int g_renameCalls = 0;
enum class EioAfter { Nothing, Rename, TargetRemoved, Everything };
EioAfter g_eioAfter = EioAfter::Nothing;
int EioOnceRename(const char* from, const char* to) {
  if (g_renameCalls++ > 0) return ::rename(from, to);
  switch (g_eioAfter) {
    case EioAfter::Rename:
      ::rename(from, to);
      break;
    case EioAfter::TargetRemoved:
      ::unlink(to);
      break;
    case EioAfter::Everything:
      ::unlink(to);
      ::unlink(from);
      break;
    case EioAfter::Nothing:
      break;
  }
  errno = EIO;
  return -1;
}

TEST_F(FaultTest, AnEioInTheClosingStepsKeepsTheRecordOrSaysItIsLost) {
  struct Reset {
    ~Reset() { testing::SetJournalRenameCall(nullptr); }
  } reset;
  const Text failed = U"Datei UnDoTovrin.udo kann nicht erstellt werden. Eingabe-/Ausgabefehler\n";
  const struct {
    const char* what;
    EioAfter eio;
    Text error;
    Names listing;
  } cases[] = {
      {"nothing done", EioAfter::Nothing, failed + kRunStillUndoable,
       {".UnDoTovrin.udo.part", "file01", "file02"}},
      {"done after all", EioAfter::Rename, U"(none)", {"UnDoTovrin.udo", "file01", "file02"}},
      {"part file removed: its copy takes its name", EioAfter::TargetRemoved, U"(none)",
       {"UnDoTovrin.udo", "file01", "file02"}},
      {"both gone", EioAfter::Everything, failed + kRunNotUndoable, {"file01", "file02"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    g_renameCalls = 0;
    g_eioAfter = c.eio;
    testing::SetJournalRenameCall(EioOnceRename);
    // A run of batches: its record is first copied without the marks, and
    // that copy's move over the part file is the first rename.
    Run({"a", "b"});
    testing::SetJournalRenameCall(nullptr);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(folder.Listing(), c.listing);
    if (c.eio != EioAfter::Everything) {
      state.undoJournal.clear();
      EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
      EXPECT_EQ(status.count, U"2");
    }
  }
}

// When Old_UnDoTovrin.udo could not be replaced, the journal's rotation
// failed silently and the move into place overwrote the previous journal.
TEST_F(FaultTest, ARunRefusesWhenThePreviousJournalCouldNotBeKept) {
  const struct {
    const char* what;
    std::function<bool()> block;  // false: not possible here
    std::function<void()> unblock;
    Text error;
  } cases[] = {
      {"Old_UnDoTovrin.udo is a folder", [] { return ::mkdir("Old_UnDoTovrin.udo", 0755) == 0; },
       [] { ::rmdir("Old_UnDoTovrin.udo"); },
       U"Es wird nichts umbenannt: Old_UnDoTovrin.udo ist ein Verzeichnis, und das vorige "
       U"Journal UnDoTovrin.udo ginge verloren."},
      {"Old_UnDoTovrin.udo is immutable",
       [] {
         const int fd = ::open("Old_UnDoTovrin.udo", O_RDONLY | O_CREAT, 0644);
         int flags = FS_IMMUTABLE_FL;
         const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
         if (fd >= 0) ::close(fd);
         return set;
       },
       [] {
         const int fd = ::open("Old_UnDoTovrin.udo", O_RDONLY);
         int flags = 0;
         if (fd >= 0) ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
         if (fd >= 0) ::close(fd);
       },
       U"Es wird nichts umbenannt: Old_UnDoTovrin.udo ist unveränderlich, und das vorige "
       U"Journal UnDoTovrin.udo ginge verloren."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    folder.Create("UnDoTovrin.udo", "n\\o\r\n");
    if (!c.block()) {
      std::printf("skipped: %s cannot be made here\n", c.what);
      continue;
    }
    CreateAll({"a", "b"});
    error = ErrorOf([&] {
      Select({"a", "b"});
      RenameByNumber(ctx, {});
    });
    c.unblock();
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "n\\o\r\n");
    EXPECT_EQ(folder.Read("a"), "content of a");
    EXPECT_FALSE(EntryExists(U"file01"));
  }
}

// --- Cycles ----------------------------------------------------------------

// The swap of file01 and file02 opens with file02 under a temporary name;
// then the move of file01 to the name just vacated is refused. The cycle
// once ended with file02 hidden under its temporary name.
int g_cycleRefusal = 0;  // errno for the refused move; EEXIST: another process took the name
int RefuseSecondMove(int od, const char* op, int nd, const char* np, unsigned flags) {
  if (std::string(op) == "file01" && std::string(np) == "file02") {
    if (g_cycleRefusal == EEXIST) {
      Intrude(np);
    } else {
      errno = g_cycleRefusal;
      return -1;
    }
  }
  return RealRename(od, op, nd, np, flags);
}

TEST_F(FaultTest, ACycleThatCannotCloseGivesItsTemporaryNameBack) {
  const struct {
    const char* what;
    int refusal;
    Text reason;
    Text where;  // what the message adds
    Names listing;
  } cases[] = {
      {"the file system refuses", EIO, U"das Dateisystem lehnt ab", U"",
       {"UnDoTovrin.udo", "file01", "file02"}},
      {"another process takes the name", EEXIST, U"existiert schon",
       U"\n\u201Efile02\u201C liegt jetzt unter dem Namen \u201E.Tovrin-umordnen-1.tmp\u201C.",
       {".Tovrin-umordnen-1.tmp", "UnDoTovrin.udo", "file01", "file02"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    g_cycleRefusal = c.refusal;
    testing::SetRenameCalls(RefuseSecondMove, nullptr);
    ctx.resolveConflicts = true;
    Run({"file02", "file01"});
    testing::ResetRenameCalls();
    EXPECT_EQ(error, RenameFailedMessage(U"file01", U"file02", c.reason) + c.where);
    EXPECT_EQ(folder.Listing(), c.listing);
    EXPECT_EQ(folder.Read("file01"), "content of file01");
    // The undo gives every file its name back, or says which it could not.
    state.undoJournal.clear();
    const bool complete = UndoLastRun(ctx, folder.text());
    EXPECT_EQ(complete, c.refusal != EEXIST);
    if (c.refusal != EEXIST) {
      EXPECT_EQ(folder.Listing(), (Names{"file01", "file02"}));
    }
    EXPECT_EQ(folder.Read("file01"), "content of file01");
  }
}

// --- A rename cut short between link and unlink -----------------------------

// Without RENAME_NOREPLACE a rename is a link and an unlink; a kill between
// the two leaves one file under both names. The undo once refused that
// line, and in a chain every line after it.
TEST_F(FaultTest, AFileUnderBothNamesIsFinishedByRecoveryAndUndo) {
  const struct {
    const char* what;
    Names files;
    std::vector<std::pair<const char*, const char*>> links;  // (existing, new name)
    const char* part;     // the killed run's record, or nullptr
    const char* journal;  // the journal, or nullptr
    Names afterUndo;
    Names contents;  // of the files after the undo, in their order
  } cases[] = {
      {"a run killed: recovery drops the old name", {"a"}, {{"a", "file01"}}, "file01\\a\r\n",
       nullptr, {"a"}, {"content of a"}},
      {"an undo killed", {"a"}, {{"a", "file01"}}, nullptr, "file01\\a\r\n", {"a"},
       {"content of a"}},
      {"an undo of a chain killed at its first line", {"file01", "file03"},
       {{"file03", "file02"}}, nullptr, "file01\\file02\r\nfile02\\file03\r\n",
       {"file02", "file03"}, {"content of file01", "content of file03"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    CreateAll(c.files);
    for (const auto& [existing, name] : c.links) ASSERT_EQ(::link(existing, name), 0);
    if (c.part) {
      folder.Create(".UnDoTovrin.udo.part", c.part);
      EXPECT_EQ(RecoverInterruptedRun(), U"");
      EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "file01"}));
      EXPECT_EQ(folder.Read("UnDoTovrin.udo"), c.part);
    } else {
      folder.Create("UnDoTovrin.udo", c.journal);
    }
    EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
    EXPECT_EQ(folder.Listing(), c.afterUndo);
    for (size_t i = 0; i < c.afterUndo.size(); ++i) {
      EXPECT_EQ(folder.Read(c.afterUndo[i]), c.contents[i]);
    }
  }
}

// --- A drive plugged in again ----------------------------------------------

// The output of a shell command, or nothing when it failed.
std::optional<std::string> Shell(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  if (::pclose(pipe) != 0) return std::nullopt;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

int g_renamesBeforeKill = 0;
int KillAtRename(int od, const char* op, int nd, const char* np, unsigned flags) {
  if (--g_renamesBeforeKill < 0) ::raise(SIGKILL);
  return RealRename(od, op, nd, np, flags);
}

// A file system image on a loop device, mounted at a folder of the test.
class LoopImage {
 public:
  LoopImage(const std::string& folder, const std::string& type) : image_(folder + "/image"),
                                                                   mount_(folder + "/drive") {
    if (::getuid() != 0) return;
    ::mkdir(mount_.c_str(), 0755);
    if (!Shell("truncate -s 64M " + image_) ||
        !Shell((type == "ext4" ? "mkfs.ext4 -q " : "mkfs.vfat ") + image_) || !Attach()) {
      return;
    }
    ok_ = true;
  }
  ~LoopImage() {
    ::umount(mount_.c_str());
    for (const std::string& device : devices_) Shell("losetup -d " + device);
  }
  bool ok() const { return ok_; }
  const std::string& folder() const { return mount_; }
  // Unmounts and mounts the image again through another loop device (the
  // one before is still attached meanwhile), as a drive plugged in again
  // gets another device number.
  bool PlugInAgain() {
    if (::umount(mount_.c_str()) != 0) return false;
    const std::string before = devices_.back();
    if (!Attach()) return false;
    Shell("losetup -d " + before);
    devices_.erase(devices_.begin());
    return true;
  }
  unsigned long long Device() const {
    struct stat st {};
    ::stat(mount_.c_str(), &st);
    return st.st_dev;
  }

 private:
  bool Attach() {
    const std::optional<std::string> device = Shell("losetup -f --show " + image_);
    if (!device || device->empty()) return false;
    devices_.push_back(*device);
    return Shell("mount " + *device + " " + mount_).has_value();
  }
  std::string image_, mount_;
  std::vector<std::string> devices_;
  bool ok_ = false;
};

// A numbering run killed at its 100th rename on a drive that then comes
// back under another device number (and, on vfat, other inode numbers):
// the recovery once judged the whole last batch by device and inode, and
// the undo left a third of the renamed files under their new names.
TEST_F(FaultTest, ARecordSurvivesADrivePluggedInAgain) {
  for (const std::string type : {"ext4", "vfat"}) {
    SCOPED_TRACE(type);
    LoopImage drive(folder.path(), type);
    if (!drive.ok()) {
      std::printf("skipped: no %s image can be mounted here (needs root and loop devices)\n",
                  type.c_str());
      continue;
    }
    Names names;
    for (int i = 0; i < 200; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "a%03d", i);
      names.push_back(name);
      const int fd = ::open((drive.folder() + "/" + name).c_str(), O_WRONLY | O_CREAT, 0644);
      ASSERT_GE(::write(fd, name, 4), 0);
      ::close(fd);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      g_renamesBeforeKill = 99;
      testing::SetRenameCalls(KillAtRename, nullptr);
      ProgramState childState;
      test::ScriptedPrompts childPrompts;
      test::RecordingStatus childStatus;
      RunContext run{childState, childPrompts, childStatus, {}};
      for (const std::string& name : names) run.selected.push_back(FromFsName(name));
      try {
        BeginRenameCommand(run, FromFsName(drive.folder()));
        RenameByNumber(run, {U"file", 3});
      } catch (...) {
      }
      ::_exit(0);
    }
    int exit = 0;
    ASSERT_EQ(::waitpid(child, &exit, 0), child);
    ASSERT_TRUE(WIFSIGNALED(exit)) << "the run was not killed";
    const unsigned long long before = drive.Device();
    ASSERT_TRUE(drive.PlugInAgain());
    ASSERT_NE(drive.Device(), before);

    EXPECT_TRUE(UndoLastRun(ctx, FromFsName(drive.folder())));
    EXPECT_EQ(status.count, U"99");
    Names now;
    for (const Text& name : ListFiles(FromFsName(drive.folder()))) now.push_back(ToFsName(name));
    for (std::string& name : now) std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    EXPECT_EQ(now, names);
    EXPECT_FALSE(EntryExists(kJournalFileName));
    EXPECT_FALSE(EntryExists(kJournalPartFileName));
    ASSERT_EQ(::chdir(folder.path().c_str()), 0);
  }
}

}  // namespace
}  // namespace tovrin
