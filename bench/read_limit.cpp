// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes a tag reader must read for the bench's MP3 files, whose ID3v2
// tag holds all four fields: per file the first page and, when the declared
// tag is longer, the rest of it, and nothing else (the ID3v1 block could
// change no field). Prints a sum of the bytes so the reads cannot be left out.
//
//   read_limit DIR
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mp3_names.h"

int main(int argc, char** argv) {
  const std::vector<std::string> names = Mp3NamesOrExit(argc, argv, "read_limit");
  constexpr size_t kPage = 4096, kMost = 16 * 1024 * 1024;
  // Aligned: a buffer just past a page start makes the kernel copy several
  // times slower on some CPUs.
  auto* head = static_cast<unsigned char*>(std::aligned_alloc(4096, kMost));
  unsigned long sum = 0;
  for (const std::string& name : names) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);  // as the program's reader does
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > 128) {
      const size_t size = static_cast<size_t>(st.st_size);
      ssize_t n = ::pread(fd, head, std::min(size, kPage), 0);
      if (n >= 10 && std::memcmp(head, "ID3", 3) == 0) {
        const size_t tag = (size_t{head[6]} << 21) + (size_t{head[7]} << 14) +
                           (size_t{head[8]} << 7) + head[9] + 10;
        const size_t end = std::min({size, tag, kMost});
        if (end > static_cast<size_t>(n)) {
          const ssize_t more = ::pread(fd, head + n, end - static_cast<size_t>(n), n);
          if (more > 0) n += more;
        }
      }
      if (n > 0) sum += head[static_cast<size_t>(n) - 1];
    }
    ::close(fd);
  }
  std::free(head);
  std::printf("%zu files, %lu\n", names.size(), sum);
  return 0;
}
