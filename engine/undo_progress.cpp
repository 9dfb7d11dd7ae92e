// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/undo_progress.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "engine/journal.h"

namespace tovrin {
namespace {

constexpr std::string_view kHeaderStart = "tovrin-undo 1 ";

// The record of a journal of so many lines is at most this large: room for
// dozens of undos that each try every line again (an undo writes at most
// 128 bytes per journal line: its file in a batch or a record line of its
// own, and a refusal), so a larger file is no record of it.
uint64_t MaxRecordBytes(size_t lines) {
  return 256 + 64 * 64 * (static_cast<uint64_t>(lines) + 1);
}

// A decimal number and the space after it (none after the last).
bool ReadNumber(std::string_view& text, uint64_t& value, bool last) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  if (last) return text.empty();
  if (text.empty() || text.front() != ' ') return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

FileIdentity IdentityOf(const EntryStat& seen) {
  return FileIdentity{seen.id.inode, static_cast<uint64_t>(seen.size)};
}

uint64_t JournalChecksum(std::string_view bytes) {
  // Eight bytes at a time, each word mixed in by a multiplication; the
  // length goes in as well.
  uint64_t hash = 0x243f6a8885a308d3ull ^ bytes.size();
  size_t i = 0;
  for (uint64_t word; i + 8 <= bytes.size(); i += 8) {
    std::memcpy(&word, bytes.data() + i, 8);
    hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
    hash ^= hash >> 29;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
  hash = (hash ^ tail) * 0x9e3779b97f4a7c15ull;
  return hash ^ (hash >> 32);
}

std::string UndoProgressHeader(uint64_t journalSize, uint64_t checksum, size_t lines) {
  char hex[17];
  for (int k = 0; k < 16; ++k) hex[k] = "0123456789abcdef"[(checksum >> (60 - 4 * k)) & 15];
  hex[16] = '\0';
  return std::string(kHeaderStart) + std::to_string(journalSize) + ' ' + hex + ' ' +
         std::to_string(lines) + '\n';
}

std::string RenameRecord(size_t line, const FileIdentity& file) {
  return "r " + std::to_string(line) + ' ' + std::to_string(file.inode) + ' ' +
         std::to_string(file.size) + '\n';
}

std::string RefusedRecord(size_t line) { return "x " + std::to_string(line) + '\n'; }

std::string BatchRecord(size_t line, const std::vector<std::optional<FileIdentity>>& files) {
  std::string record = "b " + std::to_string(line);
  record.reserve(record.size() + 24 * files.size() + 1);
  for (const std::optional<FileIdentity>& file : files) {
    if (!file) {
      record += " -";
      continue;
    }
    record += ' ';
    record += std::to_string(file->inode);
    record += ':';
    record += std::to_string(file->size);
  }
  record += '\n';
  return record;
}

namespace {

// One record line as read.
struct Record {
  char kind = 0;  // 'r', 'x' or 'b'
  size_t line = 0;
  FileIdentity file;       // of an 'r'
  std::string_view files;  // of a 'b': its files, read by ForEachBatchFile
};

// One file of a batch, "-" (nothing) or <inode>:<size>, and the space after
// it (none after the last).
bool ReadBatchFile(std::string_view& text, std::optional<FileIdentity>& file) {
  if (text.starts_with('-')) {
    text.remove_prefix(1);
    file.reset();
  } else {
    FileIdentity id;
    const char* const end = text.data() + text.size();
    const auto [colon, ec] = std::from_chars(text.data(), end, id.inode);
    if (ec != std::errc() || colon == text.data() || colon == end || *colon != ':') return false;
    const auto [after, ec2] = std::from_chars(colon + 1, end, id.size);
    if (ec2 != std::errc() || after == colon + 1) return false;
    text.remove_prefix(static_cast<size_t>(after - text.data()));
    file = id;
  }
  if (text.empty()) return true;
  if (text.size() < 2 || text.front() != ' ') return false;
  text.remove_prefix(1);
  return true;
}

// Calls f(line, file) for each file of a batch that ReadRecord has checked,
// the first for the batch's line, the next for the line before it, ...
template <typename F>
void ForEachBatchFile(std::string_view files, size_t line, F f) {
  for (size_t k = 0; !files.empty(); ++k) {
    std::optional<FileIdentity> file;
    ReadBatchFile(files, file);
    if (file) f(line - k, *file);
  }
}

// One record line: false for anything else.
bool ReadRecord(std::string_view text, size_t lines, Record& record) {
  if (text.size() < 3 || text[1] != ' ' || (text[0] != 'r' && text[0] != 'x' && text[0] != 'b')) {
    return false;
  }
  record.kind = text[0];
  text.remove_prefix(2);
  uint64_t number = 0;
  if (!ReadNumber(text, number, record.kind == 'x') || number >= lines) return false;
  record.line = static_cast<size_t>(number);
  if (record.kind == 'r') {
    return ReadNumber(text, record.file.inode, false) && ReadNumber(text, record.file.size, true);
  }
  if (record.kind == 'b') {
    // One file for each line from the batch's down to the first, at most.
    record.files = text;
    std::optional<FileIdentity> file;
    for (size_t k = 0; !text.empty(); ++k) {
      if (k > record.line || !ReadBatchFile(text, file)) return false;
    }
  }
  return true;
}

}  // namespace

UndoProgress::UndoProgress(std::string_view bytes, uint64_t journalSize, uint64_t checksum,
                           size_t lines) {
  const std::string header = UndoProgressHeader(journalSize, checksum, lines);
  if (!bytes.starts_with(header) || bytes.size() > MaxRecordBytes(lines)) return;
  tied_ = true;
  done_.assign(lines, false);
  // Twice through the record: first which lines end done, then the file of
  // each of them (its first rename), so that the memory grows with the
  // journal's lines, never with the record's.
  size_t pos = header.size();
  end_ = pos;
  Record record;
  // The renames announced and not yet known to be done, in the undo's
  // order: those of open from its entry first on.
  std::vector<std::pair<size_t, FileIdentity>> open;
  size_t first = 0;
  auto closeOpen = [&] {
    for (size_t k = first; k < open.size(); ++k) done_[open[k].first] = true;
    open.clear();
    first = 0;
  };
  while (pos < bytes.size()) {
    const size_t newline = bytes.find('\n', pos);
    if (newline == std::string_view::npos) break;  // cut short: no record
    if (!ReadRecord(bytes.substr(pos, newline - pos), lines, record)) break;
    if (record.kind == 'r') {
      closeOpen();
      open.emplace_back(record.line, record.file);
    } else if (record.kind == 'b') {
      closeOpen();
      ForEachBatchFile(record.files, record.line,
                       [&](size_t line, const FileIdentity& file) { open.emplace_back(line, file); });
    } else {
      // A refusal in a batch: the batch's renames before it were done, those
      // after it are still in doubt.
      size_t at = first;
      while (at < open.size() && open[at].first != record.line) ++at;
      if (at == open.size()) {
        closeOpen();
      } else {
        for (; first < at; ++first) done_[open[first].first] = true;
        first = at + 1;
      }
      done_[record.line] = false;
    }
    pos = newline + 1;
    end_ = pos;
  }
  // Kept with the first in doubt last, so that each one settled is taken
  // off the end.
  inDoubt_.assign(open.rbegin(), open.rend() - static_cast<std::ptrdiff_t>(first));
  for (const auto& [line, file] : inDoubt_) done_[line] = false;
  std::vector<bool> kept(lines, false);
  auto keep = [&](size_t line, const FileIdentity& file) {
    if (done_[line] && !kept[line]) {
      kept[line] = true;
      doneFiles_.emplace_back(file, line);
    }
  };
  for (pos = header.size(); pos < end_;) {
    const size_t newline = bytes.find('\n', pos);
    ReadRecord(bytes.substr(pos, newline - pos), lines, record);
    if (record.kind == 'r') keep(record.line, record.file);
    if (record.kind == 'b') ForEachBatchFile(record.files, record.line, keep);
    pos = newline + 1;
  }
  std::sort(doneFiles_.begin(), doneFiles_.end());
}

void UndoProgress::AddDone(const FileIdentity& file, size_t line) {
  const auto at = std::lower_bound(doneFiles_.begin(), doneFiles_.end(), std::pair(file, line));
  doneFiles_.insert(at, {file, line});
}

void UndoProgress::SettleInDoubt(bool done) {
  if (inDoubt_.empty()) return;
  const auto [line, file] = inDoubt_.back();
  if (done) {
    done_[line] = true;
    AddDone(file, line);
  }
  inDoubt_.pop_back();
}

bool UndoProgress::GaveBackBefore(const FileIdentity& file, size_t line) const {
  // Sorted by file, then line: the first entry of the file has its first line.
  const auto at = std::lower_bound(doneFiles_.begin(), doneFiles_.end(), std::pair(file, size_t{0}));
  return at != doneFiles_.end() && at->first == file && at->second < line;
}

UndoProgressFile::~UndoProgressFile() { Close(); }

void UndoProgressFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

UndoProgress UndoProgressFile::Open(uint64_t journalSize, uint64_t checksum, size_t lines) {
  Close();
  const std::string name = ToFsName(kUndoProgressFileName);
  // Never through a link, never a pipe, never a file with another name too
  // (a file of another folder linked in).
  const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  struct stat st {};
  UndoProgress progress;
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
      static_cast<uint64_t>(st.st_size) <= MaxRecordBytes(lines)) {
    const size_t size = static_cast<size_t>(st.st_size);
    if (size > 0) {
      void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
      if (data != MAP_FAILED) {
        progress = UndoProgress(std::string_view(static_cast<const char*>(data), size),
                                journalSize, checksum, lines);
        ::munmap(data, size);
      }
    }
  }
  if (progress.Tied()) {
    fd_ = fd;
    owned_ = true;
    end_ = static_cast<long long>(progress.End());
    // What follows the last record that could be read is no record.
    if (end_ < st.st_size && ::ftruncate(fd_, end_) != 0) Close();
    return progress;
  }
  if (fd >= 0) ::close(fd);
  // A fresh record, made at the first rename: an undo that renames nothing
  // leaves the folder as it was.
  header_ = UndoProgressHeader(journalSize, checksum, lines);
  return UndoProgress(header_, journalSize, checksum, lines);
}

void UndoProgressFile::Create() {
  const std::string name = ToFsName(kUndoProgressFileName);
  // A record of another journal goes, but never a file that the name
  // reaches only by another case of it.
  if (EntryExists(kUndoProgressFileName) && IsOwnJournalEntry(kUndoProgressFileName)) {
    DeleteFile(kUndoProgressFileName);
  }
  fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  owned_ = fd_ >= 0;
  end_ = 0;
  std::string header;
  header.swap(header_);
  Write(header);
}

void UndoProgressFile::Write(const std::string& bytes) {
  if (fd_ < 0 && !header_.empty()) Create();
  if (fd_ < 0) return;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(end_) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A record that cannot be written ends the record: the undo goes on
      // by names, and the next one finds the record as far as it is whole.
      Close();
      return;
    }
    done += static_cast<size_t>(n);
  }
  end_ += static_cast<long long>(bytes.size());
}

void UndoProgressFile::Renaming(size_t line, const FileIdentity& file) {
  Write(RenameRecord(line, file));
}

void UndoProgressFile::RenamingBatch(size_t line,
                                     const std::vector<std::optional<FileIdentity>>& files) {
  Write(BatchRecord(line, files));
}

void UndoProgressFile::Refused(size_t line) { Write(RefusedRecord(line)); }

void UndoProgressFile::Remove() {
  // Opened or made by this undo: the record of its journal.
  if (owned_) DeleteFile(kUndoProgressFileName);
  owned_ = false;
  Close();
}

}  // namespace tovrin
