// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of a name before it is given or taken, each once, and the
// refusals a rename can meet, with their texts. The checks that the undo
// makes on the bytes of a journal line (ToFsName) answer as the checks of
// the text do for FromFsName(bytes): the characters they look for are
// ASCII, each one byte that the bytes of no other character hold.
#pragma once

#include <string_view>

#include "text/text.h"

namespace tovrin {

// A name that every supported file system can hold: not empty, not "." or
// "..", no character below 32, none of < > : " / \ | ? *, not ending in a
// space or dot, and not a reserved device name (CON, PRN, AUX, NUL, COM1-9,
// LPT1-9, with or without extension).
bool IsValidFileName(const Text& name);

// One entry of the current folder: not empty, not "." or "..", no "/" and no
// NUL character.
bool IsBareName(TextView name);
bool IsBareName(std::string_view name);

// The names of the journal files, the part file, the temporary journal and
// the undo's records, in any case of their ASCII letters: a folder may
// compare names without case. No run gives them to a file: the journal's
// rotation would take such a file for a journal, push it aside and delete it
// at the run after.
bool IsJournalName(TextView name);
bool IsJournalName(std::string_view name);

// A line can be read back only when the new name holds no backslash and the
// old name no line end; a run that records a journal refuses other renames.
bool CanJournal(const Text& newName, const Text& oldName);

// The bytes of one name, as Linux file systems hold them.
inline constexpr size_t kNameMax = 255;

// The name takes more than kNameMax bytes on the file system. A character
// takes at most four bytes: only a long name is encoded.
bool IsTooLongName(const Text& name);

// Why a rename is not done.
enum class Refusal {
  None,
  InvalidName,      // the new name fails IsValidFileName
  JournalCannotHold,  // CanJournal fails while the run records a journal
  JournalName,      // the new name is one of the journal files' names
  GivenBefore,      // another file of the run has the new name already
  TooLong,          // IsTooLongName
  Exists,           // the file system has an entry of the new name
  FileSystem,       // the file system refuses the rename
};

// The words of a refusal after "„old“ → „new“: ", as every message and the
// preview show it, in the current language; givenTo is the old name of the file that has the new
// name already (Refusal::GivenBefore). Empty for Refusal::None.
Text RefusalText(Refusal refusal, TextView givenTo = {});

}  // namespace tovrin
