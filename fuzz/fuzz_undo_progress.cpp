// SPDX-License-Identifier: GPL-3.0-or-later
// The undo's record of its progress on arbitrary bytes. The record file lies
// in the folder like the journal and is outside input: any bytes must read
// without a fault, only whole record lines count, a record says nothing
// about a journal it is not tied to, and the record as far as it was read
// says the same as the whole file. The same bytes as the folder's record
// file: opening it to go on with keeps exactly what was read.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/journal.h"
#include "engine/undo_progress.h"
#include "fuzz/scratch_file.h"

namespace {

fuzz::ScratchFile g_record;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

constexpr uint64_t kJournalSize = 4096;
constexpr uint64_t kChecksum = 0x0123456789abcdefull;
constexpr size_t kLines = 16;

// Everything the record says about the journal's lines: which are done,
// and each line in doubt with its file, in the order they are settled.
std::string Summary(tovrin::UndoProgress progress) {
  std::string summary = progress.Tied() ? "t" : "-";
  for (size_t i = 0; i < kLines + 2; ++i) summary += progress.Done(i) ? '1' : '0';
  summary += std::to_string(progress.InDoubt());
  for (size_t last = SIZE_MAX; progress.InDoubt() != SIZE_MAX; progress.SettleInDoubt(false)) {
    // In the undo's order: from the journal's last line to its first.
    Check(progress.InDoubt() < last && !progress.Done(progress.InDoubt()));
    last = progress.InDoubt();
    summary += ' ' + std::to_string(last) + ':' + std::to_string(progress.InDoubtFile().inode);
  }
  return summary;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_record.Create("undo-progress", ".UnDoTovrin.ids");
  const std::string& path = g_record.path();
  if (::chdir(path.substr(0, path.rfind('/')).c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovrin;
  // The first byte chooses whether the input follows the right header, so
  // that the records themselves are reached.
  if (size == 0) return 0;
  std::string bytes;
  if (data[0] & 1) bytes = UndoProgressHeader(kJournalSize, kChecksum, kLines);
  bytes.append(reinterpret_cast<const char*>(data) + 1, size - 1);

  const UndoProgress progress(bytes, kJournalSize, kChecksum, kLines);
  Check(progress.InDoubt() == SIZE_MAX || progress.InDoubt() < kLines);
  Check(!progress.Done(kLines) && !progress.Done(SIZE_MAX));
  if (!progress.Tied()) {
    Check(Summary(progress) == Summary(UndoProgress()));
  } else {
    const size_t end = progress.End();
    Check(end <= bytes.size() && end > 0 && bytes[end - 1] == '\n');
    // What was read is the record: the bytes after it add nothing.
    const UndoProgress read(std::string_view(bytes).substr(0, end), kJournalSize, kChecksum,
                            kLines);
    Check(read.Tied() && read.End() == end && Summary(read) == Summary(progress));
    // A record tied to another journal says nothing.
    Check(!UndoProgress(bytes, kJournalSize + 1, kChecksum, kLines).Tied());
    Check(!UndoProgress(bytes, kJournalSize, kChecksum ^ 1, kLines).Tied());
  }

  // The folder's record file: opened to go on with, it says what its bytes
  // say, and what followed the last whole record line is cut off.
  if (!g_record.Write(bytes.data(), bytes.size())) return 0;
  {
    UndoProgressFile file;
    const UndoProgress opened = file.Open(kJournalSize, kChecksum, kLines);
    Check(opened.Tied());
    if (progress.Tied()) Check(Summary(opened) == Summary(progress));
    file.Refused(0);
  }
  ::unlink(g_record.path().c_str());
  return 0;
}
