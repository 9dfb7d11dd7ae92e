// SPDX-License-Identifier: GPL-3.0-or-later
// A numbering run killed with SIGKILL at chosen system calls, then undone:
// every file must have its old name again, none missing, none extra.
//
// The kill is placed exactly by running tovrin-cli under ptrace and counting
// its renameat2 and pwrite64 calls (the write-ahead journal's lines of the
// next renames are one pwrite64 before the first of them), so no test hook
// lives in the program itself. A seccomp filter stops the program only at
// the calls counted.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/journal.h"
#include "tests/support/fakes.h"

namespace tovrin::test {
namespace {

constexpr int kFiles = 2000;

enum class At { Entry, Exit };

// The run that is killed: plain numbering; renumbering in place from 2 (one
// chain of renames, done from its far end); or numbering in place by a
// reversed date order (every file swaps its name with another, each swap
// through a temporary name).
enum class Renumbering { Plain, InPlace, Swaps };

struct KillPoint {
  const char* name;
  long syscall;  // the call counted
  int count;     // killed at the count-th such call (from 1)
  At at;
  bool earlierJournal = false;  // the folder holds the journal of an earlier run
  Renumbering run = Renumbering::Plain;
  // Only calls that write so many bytes count (pwrite64): a batch's lines
  // are one large write, its count after each rename a write of two bytes.
  unsigned long long minBytes = 0;
  unsigned long long maxBytes = ~0ull;
};

std::vector<std::string> ArgsOf(const TempFolder& folder, Renumbering run) {
  switch (run) {
    case Renumbering::InPlace:
      return {"-C", folder.path(), "--umordnen", "nummer", "--stamm", "img_", "--stellen", "4",
              "--start", "2"};
    case Renumbering::Swaps:
      return {"-C", folder.path(), "--umordnen", "nummer", "--stamm", "img_", "--stellen", "4",
              "--reihenfolge", "aufnahme"};
    default:
      return {"-C", folder.path(), "nummer"};
  }
}

// The last-write times fall as the names rise: the date order reverses the list.
void ReverseDates(const TempFolder& folder, const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    const struct timespec times[2] = {{0, UTIME_OMIT},
                                      {1600000000 - static_cast<time_t>(i) * 60, 0}};
    ::utimensat(AT_FDCWD, (folder.path() + "/" + names[i]).c_str(), times, 0);
  }
}

void PrintTo(const KillPoint& point, std::ostream* os) { *os << point.name; }

// What happened to the traced run.
enum class Outcome { Killed, FinishedFirst, NoTrace };

// Stops the process at each call of the system call nr, and nowhere else:
// a seccomp filter hands only those calls to the tracer.
bool StopOnlyAt(long nr) {
  struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(nr), 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  struct sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

void KillAndReap(pid_t child) {
  int status = 0;
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
}

// Runs tovrin-cli with args under ptrace and kills it at the point given.
// The tracer sees only the counted calls (seccomp), so the run goes at
// nearly its own speed between them.
Outcome RunAndKill(const std::vector<std::string>& args, const KillPoint& point) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    if (!StopOnlyAt(point.syscall)) ::_exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(TOVRIN_CLI_PATH));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(TOVRIN_CLI_PATH, argv.data());
    ::_exit(127);
  }
  int status = 0;
  // The first stop is the exec (or the child could not be traced at all).
  if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
    if (WIFEXITED(status) || WIFSIGNALED(status)) return Outcome::NoTrace;
    KillAndReap(child);
    return Outcome::NoTrace;
  }
  // Set before the program's first call: a filtered call without this
  // option would fail with ENOSYS instead of stopping.
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
           reinterpret_cast<void*>(PTRACE_O_TRACESECCOMP | PTRACE_O_TRACESYSGOOD |
                                   PTRACE_O_EXITKILL));
  int seen = 0;
  int signal = 0;
  bool toExit = false;  // the counted call runs on to its exit stop
  for (;;) {
    ::ptrace(toExit ? PTRACE_SYSCALL : PTRACE_CONT, child, nullptr,
             reinterpret_cast<void*>(static_cast<long>(signal)));
    signal = 0;
    if (::waitpid(child, &status, 0) != child) return Outcome::NoTrace;
    if (WIFEXITED(status) || WIFSIGNALED(status)) return Outcome::FinishedFirst;
    if (!WIFSTOPPED(status)) continue;
    if (WSTOPSIG(status) == SIGTRAP && (status >> 16) == PTRACE_EVENT_SECCOMP) {
      // The entry of the counted call, before the kernel does it.
      if (point.minBytes > 0 || point.maxBytes != ~0ull) {
        __ptrace_syscall_info info{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof info), &info) <
                0 ||
            info.op != PTRACE_SYSCALL_INFO_SECCOMP) {
          KillAndReap(child);
          return Outcome::NoTrace;
        }
        const unsigned long long bytes = info.seccomp.args[2];
        if (bytes < point.minBytes || bytes > point.maxBytes) continue;
      }
      if (++seen != point.count) continue;
      if (point.at == At::Entry) {
        KillAndReap(child);
        return Outcome::Killed;
      }
      toExit = true;
      continue;
    }
    if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
      __ptrace_syscall_info info{};
      const long got =
          ::ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof info), &info);
      if (got < 0) {  // a kernel older than 5.3 cannot say which stop this is
        KillAndReap(child);
        return Outcome::NoTrace;
      }
      if (toExit && info.op == PTRACE_SYSCALL_INFO_EXIT) {
        KillAndReap(child);
        return Outcome::Killed;
      }
      continue;
    }
    if (WSTOPSIG(status) != SIGTRAP) signal = WSTOPSIG(status);  // a real signal: hand it on
  }
}

// The exit status; stderr into err when given.
int RunCli(const std::vector<std::string>& args, std::string* err = nullptr) {
  std::string command = std::string("'") + TOVRIN_CLI_PATH + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>&1 >/dev/null";
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) StopTest("cannot start the program");
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = ::pclose(pipe);
  if (err) *err = output;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder of kFiles files named img_0001.jpg ..., each holding its name.
std::vector<std::string> CreateOriginals(const TempFolder& folder) {
  std::vector<std::string> originals;
  for (int i = 1; i <= kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "img_%04d.jpg", i);
    originals.push_back(name);
    folder.Create(name, name);
  }
  return originals;
}

class KilledRun : public ::testing::TestWithParam<KillPoint> {};

TEST_P(KilledRun, UndoGivesEveryFileItsOldName) {
  TempFolder folder;
  const std::vector<std::string> originals = CreateOriginals(folder);
  if (GetParam().earlierJournal) folder.Create("UnDoTovrin.udo", "a.jpg\\b.jpg\r\n");
  if (GetParam().run == Renumbering::Swaps) ReverseDates(folder, originals);

  const Outcome outcome = RunAndKill(ArgsOf(folder, GetParam().run), GetParam());
  if (outcome == Outcome::NoTrace) GTEST_SKIP() << "ptrace is not allowed here";
  ASSERT_EQ(outcome, Outcome::Killed) << "the run ended before the kill point";
  ASSERT_NE(folder.Listing(), originals) << "the kill came before any change";

  EXPECT_EQ(RunCli({"-C", folder.path(), "undo"}), 0);
  std::vector<std::string> expected = originals;
  // The killed run's journal pushed the earlier one aside, as every run does.
  if (GetParam().earlierJournal) expected.insert(expected.begin(), "Old_UnDoTovrin.udo");
  EXPECT_EQ(folder.Listing(), expected);
  if (GetParam().earlierJournal) {
    EXPECT_EQ(folder.Read("Old_UnDoTovrin.udo"), "a.jpg\\b.jpg\r\n");
  }
  for (const std::string& name : originals) {
    ASSERT_EQ(folder.Read(name), name) << "contents moved to another name";
  }
}

// The run's calls, in order: per batch of up to kMaxLinesAhead files one
// pwrite64 (their journal lines, before the first of their renames), per
// file one renameat2 and one pwrite64 of two bytes (the count of the
// batch's renames done); at the end the part file becomes the journal file.
INSTANTIATE_TEST_SUITE_P(
    Points, KilledRun,
    ::testing::Values(
        KillPoint{"FirstLineWrittenNotRenamed", SYS_renameat2, 1, At::Entry},
        KillPoint{"FirstRenamed", SYS_renameat2, 1, At::Exit},
        KillPoint{"MiddleLineWrittenNotRenamed", SYS_renameat2, kFiles / 2, At::Entry},
        // The first batch that starts after the middle.
        KillPoint{"MiddleRenamedLineOfNextNotWritten", SYS_pwrite64,
                  kFiles / 2 / static_cast<int>(kMaxLinesAhead) + 2, At::Entry, false,
                  Renumbering::Plain, 3},
        // The middle file renamed, its batch's count not yet written: the
        // one rename that the recovery judges by names.
        KillPoint{"MiddleRenamedNotCounted", SYS_pwrite64, kFiles / 2, At::Entry, false,
                  Renumbering::Plain, 2, 2},
        KillPoint{"MiddleRenamed", SYS_renameat2, kFiles / 2, At::Exit},
        KillPoint{"MiddleRenamedAfterAnEarlierRun", SYS_renameat2, kFiles / 2, At::Exit, true},
        KillPoint{"LastLineWrittenNotRenamed", SYS_renameat2, kFiles, At::Entry},
        KillPoint{"LastRenamedJournalNotInPlace", SYS_renameat2, kFiles, At::Exit},
        KillPoint{"InPlaceMiddleLineWrittenNotRenamed", SYS_renameat2, kFiles / 2, At::Entry,
                  false, Renumbering::InPlace},
        KillPoint{"InPlaceMiddleRenamed", SYS_renameat2, kFiles / 2, At::Exit, false,
                  Renumbering::InPlace},
        KillPoint{"SwapFirstInItsTemporaryName", SYS_renameat2, 1, At::Exit, false,
                  Renumbering::Swaps},
        KillPoint{"SwapHalfDone", SYS_renameat2, 2, At::Exit, false, Renumbering::Swaps},
        KillPoint{"SwapsMiddleLineWrittenNotRenamed", SYS_renameat2, kFiles * 3 / 4 + 1,
                  At::Entry, false, Renumbering::Swaps},
        KillPoint{"SwapsLastRenamed", SYS_renameat2, kFiles * 3 / 2, At::Exit, false,
                  Renumbering::Swaps}),
    [](const ::testing::TestParamInfo<KillPoint>& info) { return std::string(info.param.name); });

// An undo run again after one that was killed halfway once reported every
// file the first had given back as missing (two lines each), and the window
// showed a box for each.
TEST(KilledUndo, TheNextUndoFinishesItWithoutAWord) {
  TempFolder folder;
  const std::vector<std::string> originals = CreateOriginals(folder);
  // The run is killed in the middle, the undo after a quarter of its renames.
  const KillPoint run{"run", SYS_renameat2, kFiles / 2, At::Exit};
  const KillPoint undo{"undo", SYS_renameat2, kFiles / 4, At::Exit};
  const Outcome ran = RunAndKill({"-C", folder.path(), "nummer"}, run);
  if (ran == Outcome::NoTrace) GTEST_SKIP() << "ptrace is not allowed here";
  ASSERT_EQ(ran, Outcome::Killed);
  ASSERT_EQ(RunAndKill({"-C", folder.path(), "undo"}, undo), Outcome::Killed);

  std::string err;
  EXPECT_EQ(RunCli({"-C", folder.path(), "undo"}, &err), 0);
  EXPECT_EQ(err, "R\u00FCckg\u00E4ngig gemacht: " + std::to_string(kFiles / 2 - kFiles / 4) + "\n");
  EXPECT_EQ(folder.Listing(), originals);
  for (const std::string& name : originals) {
    ASSERT_EQ(folder.Read(name), name) << "contents moved to another name";
  }
  // Once more: nothing left to undo.
  EXPECT_EQ(RunCli({"-C", folder.path(), "undo"}, &err), 0);
  EXPECT_EQ(err, "R\u00FCckg\u00E4ngig gemacht: 0\n");
}

// An undo killed anywhere in a swap, a cycle or a chain: the next undo once
// found both names of a line taken, kept the journal and said "Nicht alle
// ...", and the undo after it renamed the files back to the run's names.
// Now the next undo finishes it, and the one after that finds nothing to do.
enum class Shape { Swap, Cycle, Chain };

struct UndoKillPoint {
  std::string name;
  Shape shape;
  int count;  // the undo is killed at its count-th renameat2
  At at;
};

void PrintTo(const UndoKillPoint& point, std::ostream* os) { *os << point.name; }

// The renames of the undo of each shape's run.
int UndoRenames(Shape shape) { return shape == Shape::Cycle ? 4 : 3; }

std::vector<UndoKillPoint> UndoKillPoints() {
  std::vector<UndoKillPoint> points;
  const std::pair<Shape, const char*> shapes[] = {
      {Shape::Swap, "Swap"}, {Shape::Cycle, "Cycle"}, {Shape::Chain, "Chain"}};
  for (const auto& [shape, name] : shapes) {
    for (int count = 1; count <= UndoRenames(shape); ++count) {
      for (const At at : {At::Entry, At::Exit}) {
        points.push_back({std::string(name) + (at == At::Entry ? "Before" : "After") + "Rename" +
                              std::to_string(count),
                          shape, count, at});
      }
    }
  }
  return points;
}

class KilledUndoOf : public ::testing::TestWithParam<UndoKillPoint> {};

TEST_P(KilledUndoOf, TheNextUndoFinishesItAndTheOneAfterDoesNothing) {
  const UndoKillPoint& point = GetParam();
  TempFolder folder;
  const int files = point.shape == Shape::Swap ? 2 : 3;
  std::vector<std::string> originals;
  for (int i = 1; i <= files; ++i) {
    originals.push_back("img_000" + std::to_string(i) + ".jpg");
    folder.Create(originals.back(), originals.back());
  }
  std::vector<std::string> run = {"-C", folder.path(), "--umordnen", "nummer", "--stamm", "img_",
                                  "--stellen", "4"};
  if (point.shape == Shape::Chain) {
    run.insert(run.end(), {"--start", "2"});
  } else {
    // By date taken (the last-write time here): a swap of the two files, or
    // a cycle of three (2 -> 1, 3 -> 2, 1 -> 3).
    std::vector<std::string> byDate = originals;
    if (point.shape == Shape::Swap) {
      std::reverse(byDate.begin(), byDate.end());
    } else {
      byDate = {originals[1], originals[2], originals[0]};
    }
    ReverseDates(folder, std::vector<std::string>(byDate.rbegin(), byDate.rend()));
    run.insert(run.end(), {"--reihenfolge", "aufnahme"});
  }
  ASSERT_EQ(RunCli(run), 0);
  ASSERT_NE(folder.Listing()[0], ".UnDoTovrin.ids");

  const KillPoint kill{"undo", SYS_renameat2, point.count, point.at};
  const Outcome outcome = RunAndKill({"-C", folder.path(), "undo"}, kill);
  if (outcome == Outcome::NoTrace) GTEST_SKIP() << "ptrace is not allowed here";
  ASSERT_EQ(outcome, Outcome::Killed);

  for (int more = 1; more <= 2; ++more) {
    SCOPED_TRACE(std::to_string(more) + " more undo(s)");
    std::string err;
    EXPECT_EQ(RunCli({"-C", folder.path(), "undo"}, &err), 0) << err;
    EXPECT_EQ(err.find("Nicht alle"), std::string::npos) << err;
    EXPECT_EQ(folder.Listing(), originals);
    for (const std::string& name : originals) {
      ASSERT_EQ(folder.Read(name), name) << "contents moved to another name";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Points, KilledUndoOf, ::testing::ValuesIn(UndoKillPoints()),
                         [](const ::testing::TestParamInfo<UndoKillPoint>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace tovrin::test
