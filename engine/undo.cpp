#include "engine/undo.h"

#include "engine/fs.h"
#include "engine/journal.h"
#include "engine/writecheck.h"

namespace tovrin {
namespace {

// A name the undo may rename from or to: an entry of this folder that is not
// one of the journal files.
bool MayRename(const Text& name) { return IsBareName(name) && !IsJournalName(name); }

// The replay of the journal; sets panel 2 and deletes the journal's file
// after a complete undo. True when no line is left that did not come back.
bool Replay(RunContext& ctx) {
  // Where the lines come from: a killed run's record that could not be moved
  // into place, the journal file, or the lines in memory.
  Text source;
  if (!RecoverInterruptedRun().empty()) {
    source = kJournalPartFileName;
  } else if (const EntryKind kind = KindOfEntry(kJournalFileName);
             kind != EntryKind::None && kind != EntryKind::Folder) {
    source = kJournalFileName;
  }
  bool success = !source.empty() || !ctx.state.undoJournal.empty();
  if (!source.empty()) {
    if (IsReadOnly(source)) ClearReadOnly(source);
    ctx.state.undoJournal = ReadJournalFile(source);
  }
  const std::vector<Text>& lines = ctx.state.undoJournal;

  // Every line is checked before anything is renamed.
  Text newName, oldName;
  for (const Text& line : lines) {
    if (!SplitJournalLine(line, newName, oldName)) {
      ctx.prompts.Message(kUndoFailed);
      ctx.status.SetCount(ToText(0));
      return false;
    }
  }

  long long count = 0;
  long long givenBack = 0;
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    StopIfCancelled(ctx);
    SplitJournalLine(*line, newName, oldName);
    // A line that names anything but a file of this folder is refused
    // before the file system is asked anything about it.
    if (!MayRename(newName) || !MayRename(oldName)) {
      success = false;
      continue;
    }
    const EntryKind kind = KindOfEntry(newName);
    if (kind == EntryKind::None && EntryExists(oldName)) {
      ++givenBack;  // undone already, by an undo that was stopped halfway
      continue;
    }
    EnsureWritable(newName, ctx.state, ctx.prompts, ctx.missingFiles);
    if (kind == EntryKind::FileOrLink && RenameFileToBareName(newName, oldName)) {
      ++count;
    } else {
      success = false;
    }
  }

  ctx.status.SetCount(ToText(count));
  if (success && count + givenBack > 0 && !source.empty()) DeleteFile(source);
  return success || lines.empty();
}

}  // namespace

bool UndoLastRun(RunContext& ctx, const Text& folder) {
  ctx.status.SetCount(Text());
  SetCurrentDirectory(folder);
  ctx.journalPart = std::make_shared<JournalPart>();
  ctx.journalPart->HoldFolder(folder);

  auto close = [&] {
    ctx.state.undoJournal.clear();
    if (ctx.refreshList) ctx.refreshList();
    EndCommand(ctx);
  };
  bool complete = false;
  try {
    complete = Replay(ctx);
  } catch (...) {
    close();
    throw;
  }
  close();
  return complete;
}

void DeleteJournalFile(RunContext& ctx) {
  DeleteFile(kJournalFileName);
  // A part file that a run still holds is that run's record.
  ctx.journalPart = std::make_shared<JournalPart>();
  if (ctx.journalPart->TryHoldFolder()) {
    DeleteFile(kJournalPartFileName);
    ctx.journalPart->ReleaseFolder();
  }
  if (ctx.refreshList) ctx.refreshList();
}

}  // namespace tovrin
