// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fakes.h"

#include "engine/fs.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tovrin::test {
namespace {

// The test programs live apart from tovrin-cli, beside which the photos'
// date reader is built: they are pointed at it unless told otherwise.
const bool kExifHelperFound = [] {
  ::setenv("TOVRIN_EXIF_HELPER", TOVRIN_EXIF_HELPER_PATH, 0);
  // The value itself is not used: the initialiser is there so that setenv runs with this file's
  // static initialisation. Its last argument, 0, keeps a value already in the environment.
  return true;
}();

}  // namespace

// Reports and then returns unless failUnexpected throws, so each caller still has to hand the
// engine an answer.
void ScriptedPrompts::Unexpected(const Text& text) {
  const std::string what = "unexpected question: " + ToUtf8(text);
  if (failUnexpected) {
    failUnexpected(what);
  } else {
    ADD_FAILURE() << what;
  }
}

// The question is recorded before the queue is looked at, so shown also holds one that had no
// answer. The proposal is ignored.
std::optional<Text> ScriptedPrompts::AskName(const Text& question, const Text&) {
  shown.push_back({Dialog::AskName, question});
  // A queued nullopt returns the same value as an empty queue, but only the empty queue is
  // reported as a failure.
  if (names_.empty()) {
    Unexpected(question);
    return std::nullopt;
  }
  std::optional<Text> name = std::move(names_.front());
  names_.pop_front();
  return name;
}

// Confirm and Warn draw on one queue, so answers must be queued in the order the questions come,
// whatever their kind: after Answer(true) and Answer(false), a Confirm gets true and a following
// Warn false.
bool ScriptedPrompts::Next(Dialog kind, const Text& text) {
  shown.push_back({kind, text});
  if (answers_.empty()) {
    Unexpected(text);
    return false;
  }
  const bool yes = answers_.front();
  answers_.pop_front();
  return yes;
}

bool ScriptedPrompts::Confirm(const Text& text) { return Next(Dialog::Confirm, text); }
bool ScriptedPrompts::Warn(const Text& text) { return Next(Dialog::Warn, text); }

namespace {
// Works depth first, because rmdir removes only an empty folder. Errors are ignored.
void RemoveTree(const std::string& path) {
  if (DIR* dir = ::opendir(path.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      const std::string child = path + "/" + name;
      struct stat st;
      // lstat does not follow links: a symbolic link to a folder is unlinked as an entry, and its
      // target stays untouched. A real folder first gets its owner rights back, so that one a test
      // had locked can be emptied.
      if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        ::chmod(child.c_str(), 0700);
        RemoveTree(child);
      } else {
        ::unlink(child.c_str());
      }
    }
    ::closedir(dir);
  }
  ::rmdir(path.c_str());
}
}  // namespace

TempFolder::TempFolder() {
  char cwd[PATH_MAX];
  // If this fails, previous_ stays empty and the destructor skips the change back.
  if (::getcwd(cwd, sizeof cwd)) previous_ = cwd;
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/tovrin-test-XXXXXX";
  // mkdtemp replaces the six X in place, so pattern then holds the real name.
  if (!::mkdtemp(pattern.data())) std::abort();
  char real[PATH_MAX];
  // With links resolved, path_ is spelled as getcwd reports the folder, even when TMPDIR leads
  // through a link.
  path_ = ::realpath(pattern.c_str(), real) ? real : pattern;
  if (::chdir(path_.c_str()) != 0) std::abort();
}

TempFolder::~TempFolder() {
  // The process leaves the folder before it is deleted; otherwise its current folder would be one
  // that no longer exists.
  if (!previous_.empty() && ::chdir(previous_.c_str()) != 0) {
    [[maybe_unused]] int ignored = ::chdir("/");
  }
  RemoveTree(path_);
}

void StopTest(const std::string& why) { throw std::runtime_error(why); }

void TempFolder::Create(const std::string& name, const std::string& content) const {
  std::ofstream out(path_ + "/" + name, std::ios::binary);
  out << content;
  // Flushing here brings out write errors that the stream's destructor would swallow.
  if (!out.flush()) StopTest("cannot create " + name);
}

void TempFolder::Remove(const std::string& name) const { ::unlink((path_ + "/" + name).c_str()); }

std::vector<std::string> TempFolder::Listing() const {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(path_.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string TempFolder::Read(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

namespace {

// The entry of the current folder that a name reaches when case does not
// count: the name itself when it is spelled so, else the first entry that
// differs only in the case of its ASCII letters; the name when none does.
std::string FoldedEntry(const char* name) {
  struct stat st;
  if (std::strchr(name, '/') || ::lstat(name, &st) == 0) return name;
  if (DIR* dir = ::opendir(".")) {
    while (const dirent* e = ::readdir(dir)) {
      if (::strcasecmp(e->d_name, name) == 0) {
        // Copied before closedir, since d_name belongs to the directory stream.
        std::string found = e->d_name;
        ::closedir(dir);
        return found;
      }
    }
    ::closedir(dir);
  }
  return name;
}

int FoldingLstat(const char* path, struct stat* st) { return ::lstat(FoldedEntry(path).c_str(), st); }
int FoldingStat(const char* path, struct stat* st) { return ::stat(FoldedEntry(path).c_str(), st); }
int FoldingUnlink(const char* path) { return ::unlink(FoldedEntry(path).c_str()); }

int FoldingRename(int oldDir, const char* oldPath, int newDir, const char* newPath,
                  unsigned flags) {
  const std::string from = FoldedEntry(oldPath);
  const std::string to = FoldedEntry(newPath);
  // With "a.txt" present, renaming it to "A.TXT" finds "a.txt" on both sides and goes ahead;
  // renaming "b.txt" to "A.TXT" fails with EEXIST.
  if (to != newPath) {
    // Another case of the new name is an entry: the same one (a change of
    // case) is renamed, another one keeps its name.
    if (::strcasecmp(from.c_str(), to.c_str()) == 0) return ::rename(from.c_str(), newPath);
    errno = EEXIST;
    return -1;
  }
  // Reached when the new name is free or exists in exactly this spelling; flags then decide about
  // an existing target.
  return static_cast<int>(::syscall(SYS_renameat2, oldDir, from.c_str(), newDir, newPath, flags));
}

}  // namespace

CaseFoldingFolder::CaseFoldingFolder() {
  tovrin::testing::SetEntryCalls(FoldingLstat, FoldingStat, FoldingUnlink);
  tovrin::testing::SetRenameCalls(FoldingRename, nullptr);
}

CaseFoldingFolder::~CaseFoldingFolder() {
  tovrin::testing::SetEntryCalls(nullptr, nullptr, nullptr);
  tovrin::testing::ResetRenameCalls();
}

std::string Show(const Text& text) { return ToUtf8(text); }

}  // namespace tovrin::test
