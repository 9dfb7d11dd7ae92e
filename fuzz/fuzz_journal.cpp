// The undo journal reader on arbitrary file contents. A journal file comes
// from outside: any bytes must read as lines without a fault, the lines must
// survive being written and read again, and every line that splits must be
// the journal line of its two names.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/journal.h"
#include "fuzz/scratch_file.h"

namespace {

fuzz::ScratchFile g_file;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_file.Create("journal", "UnDoTovrin.udo");  // every input is written to it
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovrin;
  if (!g_file.Write(data, size)) return 0;
  const Text path = FromFsName(g_file.path());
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
  if (g_file.Write(written.data(), written.size())) Check(ReadJournalFile(path) == lines);
  return 0;
}
