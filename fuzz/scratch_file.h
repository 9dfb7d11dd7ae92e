// SPDX-License-Identifier: GPL-3.0-or-later
// One file in a private folder that a fuzz target rewrites for every input:
// on the memory file system when there is one, removed at exit.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <string>

namespace fuzz {

class ScratchFile {
 public:
  // Makes the folder; tag names the fuzz target in the folder's name.
  void Create(const std::string& tag, const std::string& fileName) {
    std::string pattern = "/dev/shm/tovrin-fuzz-" + tag + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
      pattern = "/tmp/tovrin-fuzz-" + tag + "-XXXXXX";
      if (!::mkdtemp(pattern.data())) std::abort();
    }
    folder_ = pattern;
    path_ = folder_ + "/" + fileName;
  }

  ~ScratchFile() {
    if (folder_.empty()) return;
    ::unlink(path_.c_str());
    ::rmdir(folder_.c_str());
  }

  const std::string& path() const { return path_; }

  // Replaces the file's contents; false when not all of it was written.
  bool Write(const void* data, size_t size) const {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < size) {
      const ssize_t n = ::write(fd, static_cast<const char*>(data) + done, size - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    return done == size;
  }

 private:
  std::string folder_;
  std::string path_;
};

}  // namespace fuzz
