// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's line format: "new name\old name", its split over text and
// bytes, line ends, and the mark lines that start a batch in a run's record.
#include "engine/journal.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/journal_io.h"

namespace tovrin {
namespace {

// The split of SplitJournalLine, for the characters of a line or its bytes:
// at the first backslash after the first character; a backslash in the very
// first position is dropped.
template <typename View>
bool SplitLine(View line, View& newName, View& oldName) {
  if (line.empty()) return false;
  const size_t cut = line.find('\\', 1);
  if (cut == View::npos) return false;
  newName = line.substr(0, cut);
  if (!newName.empty() && newName[0] == '\\') newName.remove_prefix(1);
  oldName = line.substr(cut + 1);
  return true;
}

}  // namespace

namespace journal_io {

bool IsMarkLine(std::string_view line) {
  return line.starts_with(kMarkStart) && line.find('\\') == std::string_view::npos;
}

std::string ProgressField(char state, size_t done) {
  return std::string{state, static_cast<char>('0' + done / 10), static_cast<char>('0' + done % 10)};
}

std::string MarkLine(const std::vector<RunRecord::AheadLine>& lines, size_t count) {
  // Put together by appending: GCC 12 warns falsely about chains of +.
  std::string mark(kMarkStart);
  mark += ' ';
  mark += ProgressField(kOpenBatch, 0);
  for (size_t i = 0; i < count; ++i) {
    const FileId id = lines[i].file;
    if (!id.Known()) {
      mark += " -";
      continue;
    }
    mark += ' ';
    mark += std::to_string(id.inode);
    mark += ':';
    mark += std::to_string(id.size);
  }
  mark += "\r\n";
  return mark;
}

Mark ReadMark(std::string_view mark) {
  Mark read;
  mark.remove_prefix(std::min(kMarkStart.size(), mark.size()));
  bool first = true;
  while (!mark.empty()) {
    mark.remove_prefix(std::min(mark.find_first_not_of(' '), mark.size()));
    const std::string_view word = mark.substr(0, mark.find(' '));
    mark.remove_prefix(word.size());
    if (word.empty()) break;
    if (first && word.size() == 3 && (word[0] == kOpenBatch || word[0] == kClosedBatch) &&
        std::isdigit(static_cast<unsigned char>(word[1])) &&
        std::isdigit(static_cast<unsigned char>(word[2]))) {
      first = false;
      read.counted = true;
      read.closed = word[0] == kClosedBatch;
      read.done = static_cast<size_t>((word[1] - '0') * 10 + (word[2] - '0'));
      continue;
    }
    first = false;
    FileId id;
    // "device.inode" of an older build names no size, and a device number
    // is no evidence (it changes when a drive is plugged in again).
    const size_t colon = word.find(':');
    if (colon != std::string_view::npos) {
      const std::string inode(word.substr(0, colon)), size(word.substr(colon + 1));
      char* end = nullptr;
      id.inode = std::strtoull(inode.c_str(), &end, 10);
      const bool inodeOk = !inode.empty() && *end == '\0';
      id.size = std::strtoull(size.c_str(), &end, 10);
      if (!inodeOk || size.empty() || *end != '\0') id = FileId();
    }
    read.files.push_back(id);
  }
  return read;
}

}  // namespace journal_io

Text JournalLine(const Text& newName, const Text& oldName) { return newName + U"\\" + oldName; }

bool SplitJournalLine(TextView line, TextView& newName, TextView& oldName) {
  return SplitLine(line, newName, oldName);
}

bool SplitJournalLine(const Text& line, Text& newName, Text& oldName) {
  TextView newView, oldView;
  if (!SplitJournalLine(TextView(line), newView, oldView)) return false;
  newName = newView;
  oldName = oldView;
  return true;
}

bool SplitJournalLine(std::string_view line, std::string_view& newName,
                      std::string_view& oldName) {
  // The first character is one byte when it is a backslash, and holds no
  // backslash byte otherwise: the split of the bytes finds the backslash
  // that the split of the text finds.
  return SplitLine(line, newName, oldName);
}

bool IsRecordMark(const Text& line) { return journal_io::IsMarkLine(ToFsName(line)); }

bool IsRecordMark(std::string_view line) { return journal_io::IsMarkLine(line); }

bool NextJournalLine(std::string_view bytes, size_t& pos, std::string_view& line) {
  if (pos >= bytes.size()) return false;
  size_t end = pos;
  // Eight bytes at a time up to the eight that hold a line end: word ^
  // (kOnes * c) has a zero byte where word holds c, and (x - kOnes) & ~x &
  // kHighs is not zero exactly when x has a zero byte.
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  auto hasZero = [](uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
  for (uint64_t word; end + 8 <= bytes.size(); end += 8) {
    std::memcpy(&word, bytes.data() + end, 8);
    if (hasZero(word ^ (kOnes * '\r')) || hasZero(word ^ (kOnes * '\n'))) break;
  }
  while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
  line = bytes.substr(pos, end - pos);
  pos = end + 1;
  if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++pos;
  return true;
}

std::string JournalBytes(const std::vector<Text>& lines) {
  std::string bytes;
  for (const Text& line : lines) {
    AppendFsName(bytes, line);
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace tovrin
