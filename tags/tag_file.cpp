// SPDX-License-Identifier: GPL-3.0-or-later
#include "tags/tag_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "text/error.h"

namespace tovrin {
namespace {

Text FullPath(const Text& fileName) {
  if (!fileName.empty() && fileName.front() == U'/') return fileName;
  std::string cwd(4096, '\0');
  // A folder path too long for the buffer fails with ERANGE and is retried at double the size,
  // 4096 then 8192; any other error returns the name as given.
  while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
    if (errno != ERANGE) return fileName;
    cwd.resize(cwd.size() * 2);
  }
  // Cuts the unused NULs, which would otherwise stand between folder and file name.
  cwd.resize(std::strlen(cwd.c_str()));
  if (cwd.empty() || cwd.back() != '/') cwd += '/';
  return FromFsName(cwd) + fileName;
}

}  // namespace

TagFile::TagFile(const Text& fileName)
    : fd_(::open(ToFsName(fileName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
  if (fd_ < 0) {
    // Saved first because getcwd in FullPath can overwrite errno.
    const int err = errno;
    throw IoError(U"Datei %s kann nicht geöffnet werden. %s", FullPath(fileName), err);
  }
}

// The constructor throws when open fails, so no negative descriptor gets here.
TagFile::~TagFile() { ::close(fd_); }

long long TagFile::RegularSize() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<long long>(st.st_size);
}

}  // namespace tovrin
