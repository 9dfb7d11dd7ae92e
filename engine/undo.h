// The undo: gives the files of the last rename run their old names back,
// from the folder's journal file or, without one, from the lines in memory.
#pragma once

#include "engine/run.h"

namespace tovrin {

inline constexpr char32_t kUndoFailed[] =
    U"Rückgängigmachen fehlgeschlagen.\nVersuche es manuell, siehe Datei UnDoTovrin.udo";

// Makes the folder current (raising the I/O error, and doing nothing else,
// when it cannot), turns the record of a killed run into the journal file,
// then replays the journal in the order of the run: each file is renamed
// from its new name back to its old one, never overwriting. A refused rename
// goes on with the next line; a malformed line ends the replay with
// kUndoFailed. A journal file is outside input: only bare names inside the
// folder are renamed, other lines are refused like a failed rename. Panel 2
// gets the number of files renamed back; the journal file is deleted only
// when every line was replayed and every rename succeeded, at least one.
// Closing steps, however it ends: the lines in memory are cleared and the
// list is refreshed. The read-only flags are those the last run left.
void UndoLastRun(RunContext& ctx, const Text& folder);

// Deletes "UnDoTovrin.udo" in the current folder, ignoring any failure, and
// refreshes the list. "Old_UnDoTovrin.udo" and the lines in memory stay.
void DeleteJournalFile(RunContext& ctx);

}  // namespace tovrin
