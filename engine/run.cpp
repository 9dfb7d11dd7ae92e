#include "engine/run.h"

#include "engine/datetime.h"
#include "engine/error.h"
#include "engine/fs.h"
#include "engine/journal.h"

namespace tovrin {

void BeginRenameCommand(RunContext& ctx, const Text& folder) {
  ctx.state.UndoJournal.clear();
  SetCurrentDirectory(folder);
  ctx.state.ClearReadOnlyForAll = false;
  ctx.state.ReadOnlyQuestionAsked = false;
  if (!ctx.selected.empty()) ctx.state.BaseTimeStamp = GetFileTimeStamp(ctx.selected.front());
}

void RenameOrFail(RunContext& ctx, const Text& oldName, const Text& newName,
                  bool recordJournal) {
  if (recordJournal && !CanJournal(newName, oldName)) throw TovrinError(kRenameFailed);
  if (!RenameFile(oldName, newName)) throw TovrinError(kRenameFailed);
  ctx.status.SetName(newName);
  if (recordJournal) ctx.state.UndoJournal.push_back(JournalLine(newName, oldName));
}

void StampByRunCount(RunContext& ctx, const Text& name, long long n) {
  switch (ctx.state.TimeStampMode) {
    case 1:
      SetFileTimeStamp(name, Now());
      break;
    case 2:
      SetFileTimeStamp(name, ctx.state.BaseTimeStamp + static_cast<double>(n) * kOneSecond);
      break;
    default:
      break;
  }
}

void StampAndAdvance(RunContext& ctx, const Text& name, bool accepted) {
  if (accepted && ctx.state.TimeStampMode == 1) SetFileTimeStamp(name, Now());
  ctx.state.BaseTimeStamp += kOneSecond;
  if (accepted && ctx.state.TimeStampMode == 2) SetFileTimeStamp(name, ctx.state.BaseTimeStamp);
}

void RunWithClosingSteps(RunContext& ctx, bool saveJournal, const std::function<void()>& body) {
  auto close = [&] {
    if (ctx.refreshList) ctx.refreshList();
    if (saveJournal) SaveUndoJournal(ctx.state, ctx.journalFileOn);
  };
  try {
    body();
  } catch (...) {
    close();  // an error of the closing steps replaces the run's own
    throw;
  }
  close();
}

}  // namespace tovrin
