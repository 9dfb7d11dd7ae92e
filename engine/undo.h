// SPDX-License-Identifier: GPL-3.0-or-later
// The undo: gives the files of the last rename run their old names back,
// from the folder's journal file or, without one, from the lines in memory.
#pragma once

#include "engine/run.h"

namespace tovrin {

inline constexpr char32_t kUndoFailed[] =
    U"Rückgängigmachen fehlgeschlagen.\nVersuche es manuell, siehe Datei UnDoTovrin.udo";

// Makes the folder current (raising the I/O error, and doing nothing else,
// when it cannot) and takes hold of it (refused with ActiveRunMessage while
// another run or undo works there). The record of a killed run becomes the
// journal file; when it cannot be moved into place, the undo reads it from
// the part file itself. Then every line is checked, and a malformed one
// renames nothing and shows kUndoFailed. The journal is replayed from its
// last line to its first, so chains, swaps and cycles come back in one undo:
// each file is renamed from its new name back to its old one, never
// overwriting. A line already undone (the new name is gone, the old one is
// there) counts as given back without a word, so the undo is safe to repeat.
// A journal file's undo writes ahead what it does into its record
// (UndoProgressFile): an undo that was stopped goes on exactly where it
// stopped, its lines done are never replayed, and a file that it gave back
// for a line is never taken for the file of an earlier line. A journal
// file is outside input: only regular files and links of the
// folder are renamed, never a folder and never to or from the name of a
// journal file (in any case, or an entry that is one of them); such a line
// and a refused rename count as failed, and the
// replay goes on. The count panel gets the number of files renamed back; the journal
// (or the part file it came from) and its record are deleted only when every
// line came back.
// Closing steps, however it ends: the lines in memory are cleared, the list
// is refreshed, the folder let go and the collected missing-file messages
// shown. The read-only flags are those the last run left. Once the lines are
// read and checked, ctx.replayLines tells how many there are. Gives true
// when no line is left that did not come back (also when there was none).
bool UndoLastRun(RunContext& ctx, const Text& folder);

// Deletes "UnDoTovrin.udo" in the current folder and the undo's record of
// it, ignoring any failure, and
// the part file of a killed run that no run holds any more; then refreshes the
// list. "Old_UnDoTovrin.udo" and the lines in memory stay.
void DeleteJournalFile(RunContext& ctx);

}  // namespace tovrin
