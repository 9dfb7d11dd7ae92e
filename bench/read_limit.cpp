// The bytes a tag reader must read: per file one read of 128 KiB from the
// start and one of 128 bytes before the end, and nothing else. Prints a sum
// of the bytes so the reads cannot be left out.
//
//   read_limit DIR
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mp3_names.h"

int main(int argc, char** argv) {
  const std::vector<std::string> names = Mp3NamesOrExit(argc, argv, "read_limit");
  // Aligned to 64 bytes: a buffer just past a page start (as malloc gives for
  // 128 KiB) makes the kernel copy several times slower on some CPUs.
  auto* head = static_cast<unsigned char*>(std::aligned_alloc(64, 128 * 1024));
  unsigned char tail[128];
  unsigned long sum = 0;
  for (const std::string& name : names) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > 128) {
      const ssize_t n = ::pread(fd, head, 128 * 1024, 0);
      const ssize_t m = ::pread(fd, tail, sizeof tail, st.st_size - 128);
      if (n > 0) sum += head[static_cast<size_t>(n) - 1];
      if (m > 0) sum += tail[static_cast<size_t>(m) - 1];
    }
    ::close(fd);
  }
  std::free(head);
  std::printf("%zu files, %lu\n", names.size(), sum);
  return 0;
}
