// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built tovrin-cli on a temporary folder and keeps what it printed.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"

namespace tovrin::test {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string SlurpAndRemove(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  ::unlink(path.c_str());
  return text.str();
}

// Starts the program with these arguments, its stdout and stderr on the
// given descriptors and stdin on the file (/dev/null unless given), without
// waiting for it.
inline pid_t StartCli(const std::vector<std::string>& args, int outFd, int errFd,
                      const std::string& inPath = "/dev/null") {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(outFd, STDOUT_FILENO);
    ::dup2(errFd, STDERR_FILENO);
    const int null = ::open(inPath.c_str(), O_RDONLY);
    ::dup2(null, STDIN_FILENO);
    std::vector<char*> argv{const_cast<char*>(TOVRIN_CLI_PATH)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(TOVRIN_CLI_PATH, argv.data());
    ::_exit(127);
  }
  return pid;
}

// The exit status of a started program.
inline int WaitForCli(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program with these arguments; stdout and stderr go to files outside
// the folder under test, so they are no terminal.
inline CliResult RunCli(const std::vector<std::string>& args,
                        const std::string& inPath = "/dev/null") {
  const char* base = std::getenv("TMPDIR");
  const std::string dir = base && *base ? base : "/tmp";
  std::string outPath = dir + "/tovrin-cli-out-XXXXXX";
  std::string errPath = dir + "/tovrin-cli-err-XXXXXX";
  const int outFd = ::mkstemp(outPath.data());
  const int errFd = ::mkstemp(errPath.data());
  if (outFd < 0 || errFd < 0) StopTest("no temporary files for the output");
  CliResult result;
  result.status = WaitForCli(StartCli(args, outFd, errFd, inPath));
  ::close(outFd);
  ::close(errFd);
  result.out = SlurpAndRemove(outPath);
  result.err = SlurpAndRemove(errPath);
  return result;
}

inline std::string MissingMessage(const std::string& name) {
  return "Keine Rechte f\u00FCr Datei \"" + name + "\"\n oder Datei existiert nicht (mehr).\n";
}

// The engine fixture, with the built program run on its folder.
class CliTest : public EngineTest {
 protected:
  // The program run in the folder (-C first, then the arguments).
  CliResult Run(std::vector<std::string> args) const {
    args.insert(args.begin(), {"-C", folder.path()});
    return RunCli(args);
  }
  bool Exists(const std::string& name) const {
    struct stat st;
    return ::lstat((folder.path() + "/" + name).c_str(), &st) == 0;
  }
  std::string Journal() const { return folder.Read("UnDoTovrin.udo"); }
  // Every entry with its modification time in nanoseconds, its mode and content.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> shot;
    for (const std::string& name : folder.Listing()) {
      struct stat st;
      ::lstat((folder.path() + "/" + name).c_str(), &st);
      shot[name] = std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) +
                   " " + std::to_string(st.st_mode) + " " + folder.Read(name);
    }
    return shot;
  }
};

// Journal bytes of these "new\old" lines.
inline std::string JournalOf(const Names& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

}  // namespace tovrin::test
