#include "engine/undo.h"

#include <optional>

#include "engine/fs.h"
#include "engine/journal.h"
#include "engine/writecheck.h"

namespace tovrin {
namespace {

// A name the undo may rename from or to: an entry of this folder that is not
// one of the journal files.
bool MayRename(TextView name) { return IsBareName(name) && !IsJournalName(name); }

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
    // A record that could not be written without its marks is read past them.
    if (source == kJournalPartFileName) std::erase_if(ctx.state.undoJournal, IsRecordMark);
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

  // The looks at the new names are taken ahead on a thread of their own,
  // except for a name that an earlier rename of this replay may have touched
  // (chains, swaps): that one is looked at just before its rename.
  const size_t total = lines.size();
  NameHashes touched(2 * total);
  LooksAhead looks(total, [&lines, &touched, total](size_t r) -> std::optional<std::string> {
    TextView newView, oldView;
    SplitJournalLine(TextView(lines[total - 1 - r]), newView, oldView);
    if (!MayRename(newView) || !MayRename(oldView)) return std::nullopt;
    const bool mayBeTouched = touched.Add(newView);
    touched.Add(oldView);
    if (mayBeTouched) return std::nullopt;
    return ToFsName(newView);
  });

  long long count = 0;
  long long givenBack = 0;
  for (size_t r = 0; r < total; ++r) {
    StopIfCancelled(ctx);
    SplitJournalLine(lines[total - 1 - r], newName, oldName);
    // A line that names anything but a file of this folder is refused
    // before the file system is asked anything about it.
    if (!MayRename(newName) || !MayRename(oldName)) {
      success = false;
      continue;
    }
    const std::optional<EntryLook> ahead = looks.Get(r);
    const EntryLook look = ahead ? *ahead : LookAtEntry(ToFsName(newName));
    if (look.kind == EntryKind::None && EntryExists(oldName)) {
      ++givenBack;  // undone already, by an undo that was stopped halfway
      continue;
    }
    EnsureWritable(newName, look.file, ctx.state, ctx.prompts, ctx.missingFiles);
    if (look.kind == EntryKind::FileOrLink && RenameFileToBareName(newName, oldName)) {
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
