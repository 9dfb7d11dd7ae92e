#include "engine/run.h"

#include "engine/datetime.h"
#include "engine/error.h"
#include "engine/fs.h"
#include "engine/journal.h"

namespace tovrin {

void BeginRenameCommand(RunContext& ctx, const Text& folder) {
  ctx.state.undoJournal.clear();
  SetCurrentDirectory(folder);
  PassOverJournalFiles(ctx.selected);
  ctx.journalPart = std::make_shared<JournalPart>();
  if (!ctx.previewRename) {
    ctx.journalPart->HoldFolder(folder);
    RecoverBeforeRun();
  }
  ctx.state.clearReadOnlyForAll = false;
  ctx.state.readOnlyQuestionAsked = false;
  if (!ctx.selected.empty()) ctx.state.baseTimeStamp = GetFileTimeStamp(ctx.selected.front());
}

void RenameOrFail(RunContext& ctx, const Text& oldName, const Text& newName,
                  bool recordJournal) {
  if (ctx.previewRename) {
    ctx.previewRename(oldName, newName, recordJournal);
    ctx.status.SetName(newName);
    return;
  }
  if (recordJournal && !CanJournal(newName, oldName)) throw TovrinError(kRenameFailed);
  if (oldName != newName && IsJournalName(newName)) throw TovrinError(kRenameFailed);
  const bool writeAhead = recordJournal && ctx.journalFileOn;
  Text line;
  if (recordJournal) line = JournalLine(newName, oldName);
  if (writeAhead) {
    if (!ctx.journalPart) ctx.journalPart = std::make_shared<JournalPart>();
    ctx.journalPart->Append(line);
  }
  if (!RenameFile(oldName, newName)) {
    if (writeAhead) ctx.journalPart->TakeBack();
    throw TovrinError(kRenameFailed);
  }
  ctx.status.SetName(newName);
  if (recordJournal) ctx.state.undoJournal.push_back(std::move(line));
}

void StampByRunCount(RunContext& ctx, const Text& name, long long n) {
  if (ctx.previewRename) return;
  switch (ctx.state.timeStampMode) {
    case TimeStampMode::CurrentTime:
      SetFileTimeStamp(name, Now());
      break;
    case TimeStampMode::Rising:
      SetFileTimeStamp(name, ctx.state.baseTimeStamp + static_cast<double>(n) * kOneSecond);
      break;
    default:
      break;
  }
}

void StampAndAdvance(RunContext& ctx, const Text& name, bool accepted) {
  if (ctx.previewRename) accepted = false;  // a preview only advances the time
  if (accepted && ctx.state.timeStampMode == TimeStampMode::CurrentTime) SetFileTimeStamp(name, Now());
  ctx.state.baseTimeStamp += kOneSecond;
  if (accepted && ctx.state.timeStampMode == TimeStampMode::Rising) SetFileTimeStamp(name, ctx.state.baseTimeStamp);
}

void SaveRunJournal(RunContext& ctx) {
  JournalPart* part = ctx.journalPart.get();
  // The part file is the journal only when it holds exactly the lines in
  // memory; otherwise the lines in memory are written as always, and the
  // part file goes only once they are.
  if (part && part->IsOpen() && ctx.journalFileOn && !ctx.state.undoJournal.empty() &&
      part->Lines() == ctx.state.undoJournal.size()) {
    part->Promote();
    ctx.state.undoJournal.clear();
    return;
  }
  SaveUndoJournal(ctx.state, ctx.journalFileOn);
  if (part) part->Discard();
}

void RunWithClosingSteps(RunContext& ctx, bool saveJournal, const std::function<void()>& body) {
  auto close = [&] {
    try {
      if (ctx.refreshList) ctx.refreshList();
      if (saveJournal) {
        SaveRunJournal(ctx);
      } else if (ctx.journalPart) {
        ctx.journalPart->Discard();
      }
    } catch (...) {
      EndCommand(ctx);
      throw;
    }
    EndCommand(ctx);
  };
  try {
    body();
  } catch (...) {
    close();  // an error of the closing steps replaces the run's own
    throw;
  }
  close();
}

void EndCommand(RunContext& ctx) {
  if (ctx.journalPart) ctx.journalPart->ReleaseFolder();
  ctx.missingFiles.ShowCollected(ctx.prompts);
}

}  // namespace tovrin
