// SPDX-License-Identifier: GPL-3.0-or-later
// The undo journal: lines "new name\old name", in memory and as the file
// "UnDoTovrin.udo" in the folder of the run (the one before it kept as
// "Old_UnDoTovrin.udo").
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/fs.h"
#include "engine/state.h"
#include "text/text.h"

namespace tovrin {

inline constexpr char32_t kJournalFileName[] = U"UnDoTovrin.udo";
inline constexpr char32_t kOldJournalFileName[] = U"Old_UnDoTovrin.udo";

Text JournalLine(const Text& newName, const Text& oldName);

// Splits at the first backslash after the first character (a backslash in the
// very first position is dropped); false for an empty line or one without such
// a backslash.
bool SplitJournalLine(const Text& line, Text& newName, Text& oldName);
// The same split, as views into the line.
bool SplitJournalLine(TextView line, TextView& newName, TextView& oldName);
// The same split on the bytes of a line (ToFsName): it gives the bytes of the
// names that the split of FromFsName(line) gives, because a backslash is one
// byte that the bytes of no other character hold.
bool SplitJournalLine(std::string_view line, std::string_view& newName,
                      std::string_view& oldName);

// A journal file is outside input: it is read only when it is a regular file
// (never through a link) of at most this size.
inline constexpr long long kMaxJournalBytes = 64LL * 1024 * 1024;

// Lines of a journal file: CR, LF and CR LF each end a line; a last line
// without a line end counts. Raises the file error when it cannot be read,
// and a message naming the file when it is no regular file or too large.
std::vector<Text> ReadJournalFile(const Text& fileName);

// The bytes of a journal file, read with the checks and errors of
// ReadJournalFile, whose lines are FromFsName of the lines NextJournalLine
// finds in them.
std::string ReadJournalFileBytes(const Text& fileName);
// The bytes of a journal file as the undo reads them: mapped rather than
// read, so that a journal as large as a run writes (ten million lines of the
// longest names) costs address space, not memory. The checks and errors of
// ReadJournalFileBytes, with the undo's larger bound.
inline constexpr long long kMaxUndoJournalBytes = 6LL * 1024 * 1024 * 1024;
class MappedJournalFile {
 public:
  explicit MappedJournalFile(const Text& fileName);
  ~MappedJournalFile();
  MappedJournalFile(const MappedJournalFile&) = delete;
  MappedJournalFile& operator=(const MappedJournalFile&) = delete;
  std::string_view Bytes() const { return {data_, size_}; }

 private:
  const char* data_ = "";
  size_t size_ = 0;
  bool mapped_ = false;
  std::string read_;  // where the file system cannot map the file
};

// The line of a journal file's bytes that starts at pos, without its line
// end; pos moves past the line end. False once pos is at the end. Line ends
// as in ReadJournalFile.
bool NextJournalLine(std::string_view bytes, size_t& pos, std::string_view& line);

// The bytes of a journal file: every line followed by CR LF.
std::string JournalBytes(const std::vector<Text>& lines);

// The write-ahead record of a run, a hidden file beside the journal. While
// the journal file option is on, each journal line is appended to it (one
// write, no sync) before its rename and taken back when the rename is
// refused, so a run that is killed halfway leaves a record of every file it
// renamed. The closing steps move it into place as the journal file; the
// next rename command or undo in the folder does so for a killed run.
inline constexpr char32_t kJournalPartFileName[] = U".UnDoTovrin.udo.part";
inline constexpr char32_t kTempJournalFileName[] = U".UnDoTovrin.udo.tmp";

// The undo's own record beside the journal it works on, and the one kept
// with "Old_UnDoTovrin.udo" (engine/undo_progress.h).
inline constexpr char32_t kUndoProgressFileName[] = U".UnDoTovrin.ids";
inline constexpr char32_t kOldUndoProgressFileName[] = U".Old_UnDoTovrin.ids";

// An entry of the current folder that is one of the journal files, spelled
// exactly so: on a folder that ignores case another spelling of the name
// reaches someone else's file, which is never deleted, moved or replaced as
// a journal file.
bool IsOwnJournalEntry(const Text& name);

// Removes the names of the journal files from a selection: a run passes over
// the record of a run as over anything that is not its to rename.
void PassOverJournalFiles(std::vector<Text>& names);

// Said after the file error when a run's record could not become the journal
// file: the record stays in the part file, and the undo reads it from there.
inline constexpr char32_t kRunStillUndoable[] =
    U"Der Lauf lässt sich trotzdem rückgängig machen: UnDo liest ihn aus .UnDoTovrin.udo.part.";
// Said instead when the file system lost the record in the closing steps.
inline constexpr char32_t kRunNotUndoable[] =
    U"Der Lauf lässt sich nicht rückgängig machen: das Dateisystem hat sein Protokoll "
    U"beim Schließen verloren.";
inline constexpr char32_t kKilledRunStillUndoable[] =
    U"Der abgebrochene Lauf lässt sich noch rückgängig machen: UnDo liest ihn aus "
    U".UnDoTovrin.udo.part.";

// "Im Verzeichnis <folder> läuft gerade schon ein anderer Lauf ...": a run or
// undo that finds the folder held by another one.
Text ActiveRunMessage(const Text& folder);

// A run's (or an undo's) hold on the journal files of the current folder: a
// lock on the folder itself, which never moves while the record and the
// journal are moved around inside it. From the recovery of a killed run to
// the last move of the closing steps no other process recovers, rotates or
// replaces anything here. The kernel lets go of the lock when the process
// dies.
class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock of the current folder; raises ActiveRunMessage(folder)
  // while another run or undo holds it. A file system that cannot lock at
  // all (some network file systems) is worked on without the lock.
  void Hold(const Text& folder);
  // As Hold, but gives false instead of raising.
  bool TryHold();
  void Release();
  // The held folder's descriptor; -1 when not held, or when the folder could
  // not be opened.
  int FolderFd() const { return folderFd_; }

 private:
  int folderFd_ = -1;
  bool holding_ = false;
};

// A run's write-ahead record, the part file. It borrows the run's folder
// lock: it takes it at its first line when it is not held yet, and syncs the
// folder through the lock's descriptor after the record's move into place;
// the lock outlives the record and is let go of only after that sync.
class RunRecord {
 public:
  explicit RunRecord(FolderLock& lock) : lock_(lock) {}
  ~RunRecord();
  RunRecord(const RunRecord&) = delete;
  RunRecord& operator=(const RunRecord&) = delete;

  // Appends the line and CR LF to the part file in the current folder,
  // creating it at the first line (after recovering one that an interrupted
  // run left). Raises the file error; the file then holds the lines before.
  void Append(const Text& line);
  // Removes the line appended last. When the file cannot be cut, the line
  // still counts as taken back: the next write or the closing steps cut it
  // off first, or raise the write error.
  void TakeBack();

  // The lines of the next renames in one write, before the first of them
  // (Append writes one line per rename). Each rename that happens is then
  // confirmed, in the order of the lines; a rename that does not happen cuts
  // the record back to the lines confirmed, which drops its line and the
  // rest of its batch. The write starts with a mark line (it holds no
  // backslash, so it is no journal line) that counts the batch's renames
  // that happened (written over in place by each ConfirmNext, one small
  // write) and names the file of each line by its inode and size, unknown
  // ones as "-": the recovery of a killed run keeps the lines counted and
  // judges only the one after them (after file02 -> file01 and file03 ->
  // file02 the first line's old name is there again, so names alone could
  // not tell). The marks never reach the journal file: the closing steps
  // and the recovery write the record without them.
  //
  // Writes at most kMaxLinesAhead lines ahead of the confirmed ones and
  // gives how many it wrote (the first ones); raises as Append.
  struct AheadLine {
    TextView newName;
    TextView oldName;
    FileId file;  // unknown: FileId()
  };
  size_t AppendAhead(const std::vector<AheadLine>& lines);
  // Raises the write error when the count cannot be written.
  void ConfirmNext();
  // Raises the write error when the record cannot be cut back.
  void CutBack();
  size_t LinesAhead() const { return aheadEnds_.size() - confirmedAhead_; }
  bool IsOpen() const { return fd_ >= 0; }
  // The lines of renames that happened (Append's lines until taken back).
  size_t Lines() const { return lines_; }
  // Cuts back the lines ahead, syncs the part file, rotates the journal
  // files as SaveUndoJournal does and moves the part file into place as
  // "UnDoTovrin.udo" (after batches, first without their marks), then syncs
  // the folder. Raises the file-creation error and kRunStillUndoable when it
  // cannot; the part file then stays, without marks, and the undo reads it.
  void Promote();
  // Closes and removes the part file.
  void Discard();

 private:
  void Open();
  // Writes at the end of the record; raises the write error, the record
  // then as it was.
  void WriteAtEnd(const std::string& bytes);
  void Close();
  FolderLock& lock_;
  int fd_ = -1;
  // Where the mark lines of the batches start and end in the record.
  std::vector<std::pair<long long, long long>> marks_;
  long long size_ = 0;
  long long sizeBefore_ = 0;
  long long confirmed_ = 0;  // the end of the last line whose rename happened
  std::vector<long long> aheadEnds_;  // the ends of the last batch's lines
  size_t confirmedAhead_ = 0;
  size_t lines_ = 0;
};

// The most lines a run writes ahead of its renames: only the last batch of a
// killed run can hold lines of renames that never happened.
inline constexpr size_t kMaxLinesAhead = 64;

// A mark line of a batch, as a line read from a part file.
bool IsRecordMark(const Text& line);
// The same for the bytes of a line.
bool IsRecordMark(std::string_view line);

// A part file that an interrupted run left in the current folder becomes the
// journal file, with the rotation. The record is read in pieces, never whole,
// and holes of a sparse file are passed over. In doubt is at most one rename:
// the last line of single renames, or the first line of the last batch after
// the renames its mark counts (the lines after it never happened). A line in
// doubt is kept only when its rename evidently happened: its new name is
// there and its old name is not, or is the same file (a rename cut short
// between link and unlink is finished); where the file system keeps inode
// numbers, the new name must also be the file the mark names (inode and
// size). The device number is never evidence: it changes when a drive is
// plugged in again. The marks of batches are left out. Nothing happens
// without a part file; a part file with more than one name raises
// NotOwnFileMessage and is left as it is. Called while holding the folder
// (FolderLock::Hold). Gives the file-creation error when the part
// file cannot be moved into place (it then stays, its last line already
// dropped), and an empty text otherwise.
Text RecoverInterruptedRun();

// The message for a part file that has more than one name (a hard link,
// perhaps to a file outside the folder): it is neither cut nor moved into
// place. A journal file with more than one name is read (its lines rename
// only within the folder, as any journal's), but its read-only attribute
// is left alone (ClearReadOnlyOfOwnFile).
Text NotOwnFileMessage(const Text& fileName);

// Raises a message when the journal file is there and could not be kept as
// "Old_UnDoTovrin.udo" by the rotation of the journal files (that name is a
// folder or cannot be replaced, or the journal file cannot be renamed): a
// run that would record a journal then renames nothing, so the previous
// journal is never overwritten.
void RefuseWhenJournalCannotRotate();

// RecoverInterruptedRun for a run about to start: when the record cannot be
// moved into place it raises the file error and kKilledRunStillUndoable, so
// the run renames nothing and the record stays.
void RecoverBeforeRun();

// With the journal file option on and at least one line: keeps the previous
// file as "Old_UnDoTovrin.udo", writes the lines to "UnDoTovrin.udo" in the
// current folder (through a temporary file moved into place) and clears
// them. Raises the file-creation error and keeps the lines when it cannot.
void SaveUndoJournal(ProgramState& state, bool journalFileOn);

namespace testing {
// A seam for the tests of two runs at once: called by RunRecord::Promote
// between the run's last rename and the move of its record into place.
void SetBeforeJournalInPlace(std::function<void()> hook);
// The rename that moves records into place (nullptr: the system's).
using RenameFn = int (*)(const char*, const char*);
void SetJournalRenameCall(RenameFn renameCall);
}  // namespace testing

}  // namespace tovrin
