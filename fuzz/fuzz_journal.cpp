// SPDX-License-Identifier: GPL-3.0-or-later
// The undo journal reader on arbitrary file contents. A journal file comes
// from outside: any bytes must read as lines without a fault, the lines must
// survive being written and read again, and every line that splits must be
// the journal line of its two names. The same bytes as the record of a killed
// run: its recovery keeps all of it or drops its last line only, or, with
// batches in it, drops lines of the last batch only and leaves out the marks.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/journal.h"
#include "fuzz/scratch_file.h"

namespace {

fuzz::ScratchFile g_file;
fuzz::ScratchFile g_part;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_file.Create("journal", "UnDoTovrin.udo");  // every input is written to it
  g_part.Create("journal-part", ".UnDoTovrin.udo.part");
  // The recovery works in the current folder; a line whose old name is the
  // part file's names an entry that exists, so its drop can be reached.
  const std::string& part = g_part.path();
  if (::chdir(part.substr(0, part.rfind('/')).c_str()) != 0) std::abort();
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

  // The undo reads the same lines as bytes: each one up to the next line end
  // (one CR, LF or CR LF), split into the bytes of the same names.
  const std::string bytes = ReadJournalFileBytes(path);
  size_t pos = 0;
  size_t next = 0;
  for (std::string_view line; pos < bytes.size(); ++next) {
    const size_t start = pos;
    Check(NextJournalLine(bytes, pos, line) && line.data() == bytes.data() + start);
    const size_t end = start + line.size();
    Check(next < lines.size() && FromFsName(line) == lines[next]);
    Check(line.find_first_of("\r\n") == std::string_view::npos);
    Check(end == bytes.size() || bytes[end] == '\r' || bytes[end] == '\n');
    const bool crLf = end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n';
    Check(pos == end + (crLf ? 2 : 1));
    Check(IsRecordMark(line) == IsRecordMark(lines[next]));
    std::string_view newBytes, oldBytes;
    Text newName, oldName;
    const bool split = SplitJournalLine(line, newBytes, oldBytes);
    Check(split == SplitJournalLine(lines[next], newName, oldName));
    if (split) Check(FromFsName(newBytes) == newName && FromFsName(oldBytes) == oldName);
  }
  Check(next == lines.size());

  const std::string written = JournalBytes(lines);
  if (g_file.Write(written.data(), written.size())) Check(ReadJournalFile(path) == lines);

  if (!g_part.Write(data, size)) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (RecoverInterruptedRun().empty()) {
    std::ostringstream kept;
    kept << std::ifstream("UnDoTovrin.udo", std::ios::binary).rdbuf();
    size_t lastMark = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (IsRecordMark(lines[i])) lastMark = i;
    }
    if (lastMark == lines.size()) {
      // Without batches: all of it, or all but the last line; a record left
      // with empty lines only goes.
      Check(input.starts_with(kept.str()));
      std::string_view dropped = std::string_view(input).substr(kept.str().size());
      while (!dropped.empty() && (dropped.back() == '\r' || dropped.back() == '\n')) {
        dropped.remove_suffix(1);
      }
      if (kept.str().empty()) dropped.remove_prefix(std::min(dropped.find_first_not_of("\r\n"), dropped.size()));
      Check(dropped.find_first_of("\r\n") == std::string_view::npos);
    } else {
      // With batches: the lines without the marks, all before the last
      // batch, and of the last batch those up to the first line dropped.
      std::vector<Text> plain;
      size_t before = 0;
      for (size_t i = 0; i < lines.size(); ++i) {
        if (IsRecordMark(lines[i])) continue;
        plain.push_back(lines[i]);
        if (i < lastMark) before = plain.size();
      }
      const std::vector<Text> journal =
          kept.str().empty() ? std::vector<Text>() : ReadJournalFile(U"UnDoTovrin.udo");
      // A record of empty lines only is no run: it goes.
      const bool onlyEmpty = std::all_of(plain.begin(), plain.begin() + static_cast<long>(before),
                                         [](const Text& line) { return line.empty(); });
      Check((journal.empty() && onlyEmpty) || journal.size() >= before);
      Check(journal.size() <= plain.size());
      Check(std::equal(journal.begin(), journal.end(), plain.begin()));
      Check(kept.str() == JournalBytes(journal));
    }
  }
  ::unlink("UnDoTovrin.udo");
  ::unlink(".UnDoTovrin.udo.part");
  return 0;
}
