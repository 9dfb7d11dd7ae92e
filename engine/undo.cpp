#include "engine/undo.h"

#include "engine/fs.h"
#include "engine/journal.h"
#include "engine/writecheck.h"

namespace tovrin {
namespace {

// The replay of the journal; sets panel 2 and deletes the journal file
// after a complete undo.
void Replay(RunContext& ctx) {
  long long count = 0;
  const bool journalFile = FileExists(kJournalFileName);
  bool success = journalFile || !ctx.state.undoJournal.empty();
  if (journalFile) {
    if (IsReadOnly(kJournalFileName)) ClearReadOnly(kJournalFileName);
    ctx.state.undoJournal = ReadJournalFile(kJournalFileName);
  }

  for (const Text& line : ctx.state.undoJournal) {
    Text newName, oldName;
    if (!SplitJournalLine(line, newName, oldName)) {
      ctx.prompts.Message(kUndoFailed);
      success = false;
      break;
    }
    // A line that names anything but an entry of this folder is refused
    // before the file system is asked anything about it.
    if (!IsBareName(newName) || !IsBareName(oldName)) {
      success = false;
      continue;
    }
    EnsureWritable(newName, ctx.state, ctx.prompts);
    if (RenameFileToBareName(newName, oldName)) {
      ++count;
    } else {
      success = false;
    }
  }

  ctx.status.SetCount(ToText(count));
  if (success && count > 0) DeleteFile(kJournalFileName);
}

}  // namespace

void UndoLastRun(RunContext& ctx, const Text& folder) {
  ctx.status.SetCount(Text());
  SetCurrentDirectory(folder);

  auto close = [&] {
    ctx.state.undoJournal.clear();
    if (ctx.refreshList) ctx.refreshList();
  };
  try {
    // Inside the guard: a record that cannot be moved into place is a
    // journal that cannot be read, and the closing steps still run.
    RecoverInterruptedRun();
    Replay(ctx);
  } catch (...) {
    close();
    throw;
  }
  close();
}

void DeleteJournalFile(RunContext& ctx) {
  DeleteFile(kJournalFileName);
  if (ctx.refreshList) ctx.refreshList();
}

}  // namespace tovrin
