// SPDX-License-Identifier: GPL-3.0-or-later
// A part file as a killed run (or anyone with write access to the folder)
// may leave it: any bytes, perhaps with a hole. The recovery must never
// lose a file (it may only drop an extra name of one), never leave a mark
// line in the journal, and either move the record into place or leave it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/error.h"
#include "engine/fs.h"
#include "engine/journal.h"
#include "fuzz/scratch_file.h"

namespace {

fuzz::ScratchFile g_folder;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

const char* const kNames[] = {"a", "b", "n1", "n2", ".Tovrin-umordnen-1.tmp"};

void ClearFolder() {
  for (const char* name : kNames) ::unlink(name);
  for (const char* name : {"UnDoTovrin.udo", "Old_UnDoTovrin.udo", ".UnDoTovrin.udo.part",
                           ".UnDoTovrin.udo.tmp"}) {
    ::unlink(name);
  }
}

std::set<ino_t> Files() {
  std::set<ino_t> files;
  for (const char* name : kNames) {
    struct stat st;
    if (::lstat(name, &st) == 0) files.insert(st.st_ino);
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder.Create("record", "unused");
  const std::string& path = g_folder.path();
  if (::chdir(path.substr(0, path.rfind('/')).c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovrin;
  if (size < 1) return 0;
  ClearFolder();
  // Byte 0: which files exist (bits 0-3; bit 4: n1 is a second name of a)
  // and whether the record ends in a hole (bit 5) or has one in its middle
  // (bit 6).
  const uint8_t setup = data[0];
  for (int i = 0; i < 4; ++i) {
    if (setup & (1 << i)) ::close(::open(kNames[i], O_WRONLY | O_CREAT, 0644));
  }
  if ((setup & 16) && (setup & 1) && !(setup & 4)) Check(::link("a", "n1") == 0);
  const std::set<ino_t> before = Files();
  {
    const int fd = ::open(".UnDoTovrin.udo.part", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Check(fd >= 0);
    const size_t half = (size - 1) / 2;
    const off_t hole = (setup & 64) ? 1 << 20 : 0;
    Check(::pwrite(fd, data + 1, half, 0) == static_cast<ssize_t>(half));
    Check(::pwrite(fd, data + 1 + half, size - 1 - half, static_cast<off_t>(half) + hole) ==
          static_cast<ssize_t>(size - 1 - half));
    if (setup & 32) Check(::ftruncate(fd, static_cast<off_t>(size - 1) + hole + (8 << 20)) == 0);
    ::close(fd);
  }
  Text error;
  try {
    error = RecoverInterruptedRun();
  } catch (const TovrinError& e) {
    error = e.message();
  }
  Check(Files() == before);  // no file lost; an extra name may go
  if (error.empty()) {
    Check(!EntryExists(kJournalPartFileName));
    if (EntryExists(kJournalFileName)) {
      const std::string bytes = ReadJournalFileBytes(kJournalFileName);
      size_t pos = 0;
      for (std::string_view line; NextJournalLine(bytes, pos, line);) Check(!IsRecordMark(line));
    }
  }
  ClearFolder();
  return 0;
}
