// What every page's rename run shares: the command's start, the per-file
// steps (rename, status, journal line, time stamp) and the closing steps.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/journal.h"
#include "engine/prompts.h"
#include "engine/state.h"
#include "engine/writecheck.h"
#include "text/text.h"

namespace tovrin {

struct RunContext {
  ProgramState& state;
  Prompts& prompts;
  StatusSink& status;
  // Re-reads the folder into the file list (the first closing step).
  std::function<void()> refreshList;
  // The check mark of "&UnDo-Datei": the journal is written to its file.
  bool journalFileOn = true;
  // The file names of the selected items, in list order.
  std::vector<Text> selected{};
  // The run's hold on the folder and its write-ahead journal (while the
  // journal file option is on).
  std::shared_ptr<JournalPart> journalPart = std::make_shared<JournalPart>();
  // Set for a preview (the command-line tool's --probe): every rename is
  // handed to it instead of the file system and counts as done; the run then
  // records no journal line, sets no time stamp and recovers no killed run.
  // The caller answers the read-only question "Nein", so nothing changes.
  std::function<void(const Text& oldName, const Text& newName, bool recordJournal)>
      previewRename{};
  // The missing-file messages of the command: the first at once, the rest
  // in one list by the closing steps.
  MissingFileReport missingFiles{};
};

// The rename command before the page's run: empties the journal, makes the
// folder current (raising the I/O error when it cannot), passes over the
// journal files in the selection, resets the run's read-only flags and takes
// baseTimeStamp from the first selected file. Right after the folder is made
// current the run takes hold of it (refused with ActiveRunMessage while
// another run or undo works there), and the record of a run that was killed
// there becomes its journal file (RecoverInterruptedRun); when that record
// cannot be moved into place, the command stops and the record stays.
void BeginRenameCommand(RunContext& ctx, const Text& folder);

// Renames a file or ends the run with "Datei kann leider nicht umbenannt
// werden.", then shows the new name in panel 3. With recordJournal the
// rename is refused when its line could not be read back, and the journal
// line is recorded: in memory, and, while the journal file option is on,
// in the run's write-ahead journal before the rename (taken back when the
// rename is refused).
void RenameOrFail(RunContext& ctx, const Text& oldName, const Text& newName,
                  bool recordJournal);

// Time stamp of a file renamed as the n-th of its run (n from 0): mode 1 the
// current time, mode 2 baseTimeStamp + n seconds.
void StampByRunCount(RunContext& ctx, const Text& name, long long n);

// Time stamp of a visited item on the pages that skip unchanged names: mode 1
// the current time; baseTimeStamp then advances by one second in every mode;
// mode 2 stamps the advanced value. A rejected item only advances the time.
void StampAndAdvance(RunContext& ctx, const Text& name, bool accepted);

// The journal step of the closing steps: the run's write-ahead journal
// becomes "UnDoTovrin.udo" (as SaveUndoJournal would write it, with the
// rotation), or, without one, SaveUndoJournal writes the lines in memory.
// A run that recorded nothing leaves no part file.
void SaveRunJournal(RunContext& ctx);

// Runs body, then the closing steps however it ends: the list refresh, then
// (with saveJournal) SaveRunJournal, then the hold on the folder ends and the
// collected missing-file messages are shown. A failure of body passes on
// after them.
void RunWithClosingSteps(RunContext& ctx, bool saveJournal, const std::function<void()>& body);

// The last closing step of a run or an undo: lets go of the folder and shows
// the collected missing-file messages.
void EndCommand(RunContext& ctx);

}  // namespace tovrin
