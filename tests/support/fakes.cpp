#include "tests/support/fakes.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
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
  return true;
}();

}  // namespace

bool ScriptedPrompts::Next(Dialog kind, const Text& text) {
  shown.push_back({kind, text});
  if (answers_.empty()) {
    const std::string what = "unexpected question: " + ToUtf8(text);
    if (failUnexpected) {
      failUnexpected(what);
    } else {
      ADD_FAILURE() << what;
    }
    return false;
  }
  const bool yes = answers_.front();
  answers_.pop_front();
  return yes;
}

bool ScriptedPrompts::Confirm(const Text& text) { return Next(Dialog::Confirm, text); }
bool ScriptedPrompts::Warn(const Text& text) { return Next(Dialog::Warn, text); }

namespace {
void RemoveTree(const std::string& path) {
  if (DIR* dir = ::opendir(path.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      const std::string child = path + "/" + name;
      struct stat st;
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
  if (::getcwd(cwd, sizeof cwd)) previous_ = cwd;
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/tovrin-test-XXXXXX";
  if (!::mkdtemp(pattern.data())) std::abort();
  char real[PATH_MAX];
  path_ = ::realpath(pattern.c_str(), real) ? real : pattern;
  if (::chdir(path_.c_str()) != 0) std::abort();
}

TempFolder::~TempFolder() {
  if (!previous_.empty() && ::chdir(previous_.c_str()) != 0) {
    [[maybe_unused]] int ignored = ::chdir("/");
  }
  RemoveTree(path_);
}

void StopTest(const std::string& why) { throw std::runtime_error(why); }

void TempFolder::Create(const std::string& name, const std::string& content) const {
  std::ofstream out(path_ + "/" + name, std::ios::binary);
  out << content;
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

std::string TempFolder::Read(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string Show(const Text& text) { return ToUtf8(text); }

}  // namespace tovrin::test
