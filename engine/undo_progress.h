// SPDX-License-Identifier: GPL-3.0-or-later
// The undo's own record of its progress: a hidden file beside the journal
// (".UnDoTovrin.ids") that tells which lines an undo has given back, so that
// an undo that was stopped (killed, or cancelled) goes on exactly where it
// stopped and one that finished is never replayed. The journal itself stays
// as the run wrote it, names only.
//
// The record starts with a header that ties it to its journal (the size of
// the journal's bytes, their checksum and the number of lines); a record of
// another journal is not read. After it, one record line per step, written
// before the step is done:
//   r <line> <inode> <size>   the file under the line's new name is about to
//                             get the line's old name back
//   x <line>                  that rename was refused
// <line> counts the journal's lines from 0. A record line cut short (the
// undo was killed while writing it) is no record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/fs.h"

namespace tovrin {

// Which file an entry is, as one look at it tells: its inode and size. Never
// the change time, which the rename, the read-only clearing and the time
// stamp all change.
struct FileIdentity {
  uint64_t inode = 0;
  uint64_t size = 0;
  bool operator==(const FileIdentity&) const = default;
  auto operator<=>(const FileIdentity&) const = default;
};
FileIdentity IdentityOf(const EntryStat& seen);

// The checksum that ties a record to its journal's bytes.
uint64_t JournalChecksum(std::string_view bytes);

std::string UndoProgressHeader(uint64_t journalSize, uint64_t checksum, size_t lines);
std::string RenameRecord(size_t line, const FileIdentity& file);
std::string RefusedRecord(size_t line);

// What a record says about the journal of these bytes' size, checksum and
// number of lines.
class UndoProgress {
 public:
  // The record's bytes; a record of another journal (or no record) says
  // nothing.
  UndoProgress(std::string_view bytes, uint64_t journalSize, uint64_t checksum, size_t lines);
  UndoProgress() = default;

  // The record belongs to the journal.
  bool Tied() const { return tied_; }
  // Where the next record line goes: after the last whole one. A record
  // line that could not be read ends what is read, and is overwritten.
  size_t End() const { return end_; }
  // The line was given back by an earlier undo.
  bool Done(size_t line) const { return line < done_.size() && done_[line]; }
  // The line whose rename was about to be done when the record ends: it may
  // have happened or not. SIZE_MAX when there is none.
  size_t InDoubt() const { return inDoubt_; }
  const FileIdentity& InDoubtFile() const { return inDoubtFile_; }
  // The line in doubt was done after all.
  void SettleInDoubt(bool done);
  // An earlier undo gave this file the old name of a line before the line
  // given (in the journal's order). Its name is then not the one the run
  // gave it for that line: the file of that line went elsewhere.
  bool GaveBackBefore(const FileIdentity& file, size_t line) const;

 private:
  void AddDone(const FileIdentity& file, size_t line);
  bool tied_ = false;
  size_t end_ = 0;
  std::vector<bool> done_;
  size_t inDoubt_ = SIZE_MAX;
  FileIdentity inDoubtFile_;
  // The files of the done lines, each with the first of its lines, sorted.
  std::vector<std::pair<FileIdentity, size_t>> doneFiles_;
};

// The record file of the journal in the current folder, kept while an undo
// works on it.
class UndoProgressFile {
 public:
  UndoProgressFile() = default;
  ~UndoProgressFile();
  UndoProgressFile(const UndoProgressFile&) = delete;
  UndoProgressFile& operator=(const UndoProgressFile&) = delete;

  // Reads the folder's record of this journal and opens it to go on with;
  // without one (or with one of another journal) a fresh record is made at
  // the first rename. A
  // record that cannot be created or written is kept nowhere: the undo then
  // goes by names alone, as it does for a journal without one.
  UndoProgress Open(uint64_t journalSize, uint64_t checksum, size_t lines);
  // Written before the rename of the line back to its old name.
  void Renaming(size_t line, const FileIdentity& file);
  // Written after that rename was refused.
  void Refused(size_t line);
  // Closes and removes the record (its journal is given back whole).
  void Remove();

 private:
  void Write(const std::string& bytes);
  void Create();
  void Close();
  int fd_ = -1;
  bool owned_ = false;  // the record was read or made here, and is this journal's
  std::string header_;  // of the record still to be made
  long long end_ = 0;
};

}  // namespace tovrin
