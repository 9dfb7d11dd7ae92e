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

// With the journal file option on and at least one line: keeps the previous
// file as "Old_UnDoTovrin.udo", writes the lines to "UnDoTovrin.udo" in the
// current folder (through a temporary file moved into place) and clears
// them. Raises the file-creation error and keeps the lines when it cannot.
void SaveUndoJournal(ProgramState& state, bool journalFileOn);

}  // namespace tovrin
