// The undo journal reader on arbitrary file contents. A journal file comes
// from outside: any bytes must read as lines without a fault, the lines must
// survive being written and read again, and every line that splits must be
// the journal line of its two names.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/journal.h"

namespace {

std::string g_folder;
std::string g_file;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void RemoveFolder() {
  ::unlink(g_file.c_str());
  ::rmdir(g_folder.c_str());
}

bool WriteFile(const void* data, size_t size) {
  const int fd = ::open(g_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A memory file system when there is one: every input is written to disk.
  std::string pattern = "/dev/shm/tovrin-fuzz-journal-XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    pattern = "/tmp/tovrin-fuzz-journal-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
  }
  g_folder = pattern;
  g_file = g_folder + "/UnDoTovrin.udo";
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovrin;
  if (!WriteFile(data, size)) return 0;
  const Text path = FromFsName(g_file);
  const std::vector<Text> lines = ReadJournalFile(path);

  for (const Text& line : lines) {
    Check(line.find_first_of(U"\r\n") == Text::npos);
    Text newName, oldName;
    if (!SplitJournalLine(line, newName, oldName)) {
      Check(line.empty() || line.find(U'\\', 1) == Text::npos);
      continue;
    }
    const Text joined = JournalLine(newName, oldName);
    Check(line[0] == U'\\' ? line == U"\\" + joined : line == joined);
  }

  const std::string written = JournalBytes(lines);
  if (WriteFile(written.data(), written.size())) Check(ReadJournalFile(path) == lines);
  return 0;
}
