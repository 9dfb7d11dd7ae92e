// The undo journal: lines "new name\old name", in memory and as the file
// "UnDoTovrin.udo" in the folder of the run (the one before it kept as
// "Old_UnDoTovrin.udo").
#pragma once

#include <vector>

#include "engine/state.h"
#include "text/text.h"

namespace tovrin {

inline constexpr char32_t kJournalFileName[] = U"UnDoTovrin.udo";
inline constexpr char32_t kOldJournalFileName[] = U"Old_UnDoTovrin.udo";

Text JournalLine(const Text& newName, const Text& oldName);

// A line can be read back only when the new name holds no backslash and the
// old name no line end; a run that records a journal refuses other renames.
bool CanJournal(const Text& newName, const Text& oldName);

// Splits at the first backslash after the first character (a backslash in the
// very first position is dropped); false for an empty line or one without such
// a backslash.
bool SplitJournalLine(const Text& line, Text& newName, Text& oldName);

// Lines of a journal file: CR, LF and CR LF each end a line; a last line
// without a line end counts. Raises the file error when it cannot be read.
std::vector<Text> ReadJournalFile(const Text& fileName);

// The bytes of a journal file: every line followed by CR LF.
std::string JournalBytes(const std::vector<Text>& lines);

// The write-ahead record of a run, a hidden file beside the journal. While
// the journal file option is on, each journal line is appended to it (one
// write, no sync) before its rename and taken back when the rename is
// refused, so a run that is killed halfway leaves a record of every file it
// renamed. The closing steps move it into place as the journal file; the
// next rename command or undo in the folder does so for a killed run.
inline constexpr char32_t kJournalPartFileName[] = U".UnDoTovrin.udo.part";

// The names of the journal files, the part file and the temporary journal.
// No run gives them to a file: the journal's rotation would take such a file
// for a journal, push it aside and delete it at the run after.
bool IsJournalName(const Text& name);

class JournalPart {
 public:
  JournalPart() = default;
  ~JournalPart();
  JournalPart(const JournalPart&) = delete;
  JournalPart& operator=(const JournalPart&) = delete;

  // Appends the line and CR LF to the part file in the current folder,
  // creating it at the first line (after recovering one that an interrupted
  // run left). Raises the file error; the file then holds the lines before.
  void Append(const Text& line);
  // Removes the line appended last.
  void TakeBack();
  bool IsOpen() const { return fd_ >= 0; }
  size_t Lines() const { return lines_; }
  // Syncs the part file, rotates the journal files as SaveUndoJournal does
  // and moves the part file into place as "UnDoTovrin.udo", then syncs the
  // folder. Raises the file-creation error when it cannot; the part file is
  // then removed (the run's lines are still in memory).
  void Promote();
  // Closes and removes the part file.
  void Discard();

 private:
  void Close();
  int fd_ = -1;
  long long size_ = 0;
  long long sizeBefore_ = 0;
  size_t lines_ = 0;
};

// A part file that an interrupted run left in the current folder becomes the
// journal file, with the rotation. Its last line is dropped when its rename
// evidently never happened (the new name is missing and the old one is
// there). Raises the file-creation error and keeps the part file when it
// cannot be moved into place. Nothing happens without a part file, or while
// a run that is still going on (in another process) holds it.
void RecoverInterruptedRun();

// With the journal file option on and at least one line: keeps the previous
// file as "Old_UnDoTovrin.udo", writes the lines to "UnDoTovrin.udo" in the
// current folder (through a temporary file moved into place) and clears
// them. Raises the file-creation error and keeps the lines when it cannot.
void SaveUndoJournal(ProgramState& state, bool journalFileOn);

}  // namespace tovrin
