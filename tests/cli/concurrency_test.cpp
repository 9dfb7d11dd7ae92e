// SPDX-License-Identifier: GPL-3.0-or-later
// Two runs of the tool started in one folder at the same moment, as two
// users or two scripts might: either run does all of its work or none, and
// the record of every run that renamed something is kept.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "engine/fs.h"
#include "engine/journal.h"
#include "tests/cli/cli_fixture.h"

namespace tovrin::test {
namespace {

// Starts the program without waiting; its stderr goes to errPath.
pid_t Start(const std::vector<std::string>& args, const std::string& errPath) {
  const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (err < 0 || null < 0) StopTest("no file for the output");
  const pid_t pid = StartCli(args, null, err);
  ::close(err);
  ::close(null);
  return pid;
}

// A bounded stress case beside the deterministic test of the engine: two
// processes 0-10 ms apart once lost the record of one of them. A count of
// pairs, not a time, bounds it, so a slow build tries as many as a fast one.
TEST_F(CliTest, TwoRunsStartedTogetherLoseNoRecord) {
  constexpr int kPairs = 50;
  const std::string errA = folder.path() + "/err-a";
  const std::string errB = folder.path() + "/err-b";
  Names big{"nummer", "--stamm", "x"};
  Names small{"nummer", "--stamm", "y"};
  for (int i = 1; i <= 300; ++i) big.push_back("a" + std::to_string(i));
  for (int i = 1; i <= 3; ++i) small.push_back("b" + std::to_string(i));
  int pairs = 0;
  int bothRan = 0;
  while (pairs < kPairs) {
    const std::string dir = "p" + std::to_string(pairs);
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    for (size_t i = 3; i < big.size(); ++i) folder.Create(dir + "/" + big[i]);
    for (size_t i = 3; i < small.size(); ++i) folder.Create(dir + "/" + small[i]);
    Names argsA{"-C", folder.path() + "/" + dir};
    Names argsB = argsA;
    argsA.insert(argsA.end(), big.begin(), big.end());
    argsB.insert(argsB.end(), small.begin(), small.end());
    const pid_t a = Start(argsA, errA);
    if (pairs % 2) ::usleep(static_cast<useconds_t>(pairs % 10) * 1000);
    const pid_t b = Start(argsB, errB);
    const int statusA = WaitForCli(a);
    const int statusB = WaitForCli(b);
    const std::string active =
        ToUtf8(ActiveRunMessage(FromFsName(folder.path() + "/" + dir))) + "\n";

    // Each run did all of its work, or was refused before its first rename.
    std::set<std::string> journals;
    const struct {
      int status;
      std::string err;
      const char* prefix;
      size_t files;
    } runs[] = {{statusA, SlurpAndRemove(errA), "x", 300}, {statusB, SlurpAndRemove(errB), "y", 3}};
    for (const auto& run : runs) {
      SCOPED_TRACE(std::string(run.prefix) + " in " + dir);
      if (run.status == 0) {
        EXPECT_EQ(run.err, "Umbenannt: " + std::to_string(run.files) + "\n");
        std::string journal;
        for (size_t n = 1; n <= run.files; ++n) {
          char number[8];
          std::snprintf(number, sizeof number, "%02zu", n);
          journal += std::string(run.prefix) + number + "\\" + (run.files == 300 ? "a" : "b") +
                     std::to_string(n) + "\r\n";
        }
        journals.insert(journal);
      } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, active);
      }
    }
    // The later run's record is the journal, the earlier one's the old journal.
    std::set<std::string> kept;
    for (const char* name : {"UnDoTovrin.udo", "Old_UnDoTovrin.udo"}) {
      if (Exists(dir + "/" + name)) kept.insert(folder.Read(dir + "/" + name));
    }
    EXPECT_EQ(kept, journals) << dir;
    EXPECT_FALSE(Exists(dir + "/.UnDoTovrin.udo.part")) << dir;
    EXPECT_EQ(ListFiles(FromFsName(folder.path() + "/" + dir)).size(), 303 + kept.size()) << dir;
    if (journals.size() == 2) ++bothRan;
    ++pairs;
    if (HasFailure()) break;
  }
  RecordProperty("pairs", pairs);
  RecordProperty("bothRan", bothRan);
}

}  // namespace
}  // namespace tovrin::test
