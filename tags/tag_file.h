// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file for its tags, shared by the ID3 reader and the TagLib one.
#pragma once

#include "text/text.h"

namespace tovrin {

// A file open for reading, closed when this ends.
class TagFile {
 public:
  // Opens fileName read-only and without waiting (a FIFO under an audio
  // file's name must not hang the run). Raises "Datei %s kann nicht
  // geöffnet werden. %s" with the full path and the system's reason.
  explicit TagFile(const Text& fileName);
  ~TagFile();
  TagFile(const TagFile&) = delete;
  TagFile& operator=(const TagFile&) = delete;
  int fd() const { return fd_; }
  // The size of a regular file; 0 for anything else (a FIFO, a device) or
  // when it cannot be learnt.
  long long RegularSize() const;

 private:
  int fd_;
};

}  // namespace tovrin
