// SPDX-License-Identifier: GPL-3.0-or-later
// The undo's own record of its progress: a hidden file beside the journal
// (".UnDoTovrin.ids") that tells which lines an undo has given back, so that
// an undo that was stopped (killed, or cancelled) goes on exactly where it
// stopped and one that finished is never replayed. The journal itself stays
// as the run wrote it, names only.
//
// The record starts with a header that ties it to its journal (the size of
// the journal's bytes, their checksum and the number of lines); a record of
// another journal is not read. After it, record lines, each written before
// the steps it tells of are done:
//   b <line> <file> <file> ...  the files of the line and of the lines before
//                             it, one per line (<inode>:<size>, or "-" for
//                             a line that is not renamed in this batch), are
//                             about to get their old names back, in this
//                             order: one write for many renames
//   r <line> <inode> <size>   the file under the line's new name is about to
//                             get the line's old name back (a line whose
//                             names an earlier rename of the undo may have
//                             touched, looked at just before its rename)
//   x <line>                  that rename was refused, or the line was not
//                             given back after all (written when an undo
//                             that goes on finds it so)
// <line> counts the journal's lines from 0. Each b and r line says that
// the renames announced by the record lines above it are done (but those
// refused); the renames it announces are in doubt until the next b or r
// line, and an x of a line in a batch also says that the batch's renames
// before that line are done. A record line cut short (the undo was killed
// while writing it) is no record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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
// The batch of the lines line, line - 1, ...: files[k] is the file of line
// line - k, nothing for a line not renamed in the batch.
std::string BatchRecord(size_t line, const std::vector<std::optional<FileIdentity>>& files);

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
  // The lines whose renames were about to be done when the record ends
  // (the last rename, or the renames of the last batch): each may have
  // happened or not. InDoubt is the first of them in the undo's order (the
  // last in the journal's), SIZE_MAX when there is none, and InDoubtFile
  // its file.
  size_t InDoubt() const { return inDoubt_.empty() ? SIZE_MAX : inDoubt_.back().first; }
  const FileIdentity& InDoubtFile() const { return inDoubt_.back().second; }
  // Whether the first line in doubt was done after all; the next one in
  // doubt (if any) is then InDoubt.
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
  // The lines in doubt with their files, InDoubt last.
  std::vector<std::pair<size_t, FileIdentity>> inDoubt_;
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
  // Written before the renames of a batch of lines (BatchRecord).
  void RenamingBatch(size_t line, const std::vector<std::optional<FileIdentity>>& files);
  // Written after that rename was refused, or when a line in doubt was not
  // given back after all.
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
