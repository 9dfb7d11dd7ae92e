// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/run.h"

#include "engine/datetime.h"
#include "engine/error.h"
#include "engine/fs.h"
#include "engine/journal.h"
#include "text/display.h"
#include "text/translate.h"

namespace tovrin {

// The renames that wait while the run resolves its conflicts, and the writes
// to their files: the read-only clearing and the time stamps wait with them,
// so that a file the run does not reach stays untouched.
class RenameQueue : public FileOps {
 public:
  struct Rename {
    Text oldName;
    Text newName;
    bool recordJournal = true;
    Text refusal;
  };
  explicit RenameQueue(FileOps& files) : files(files) {}
  FileCheck CheckFile(const Text& name) override { return files.CheckFile(name); }
  bool EntryExists(const Text& name) override { return files.EntryExists(name); }
  bool RenameFile(const Text& oldName, const Text& newName) override {
    return files.RenameFile(oldName, newName);
  }
  bool ClearReadOnly(const Text& name) override {
    clears.push_back(name);
    return true;
  }
  bool SetTimeStamp(const Text& name, DateTime value) override {
    stamps.emplace_back(name, value);
    return true;
  }
  FileDate PhotoDate(const Text& name, const DateTakenReader& reader) override {
    return files.PhotoDate(name, reader);
  }
  std::optional<Text> DateTakenPath(const Text& name) override { return files.DateTakenPath(name); }
  TagFields TagFieldsOf(const Text& name, Mp3Reader mp3Reader) override {
    return files.TagFieldsOf(name, mp3Reader);
  }

  FileOps& files;
  std::vector<Rename> renames;
  std::vector<Text> clears;
  std::vector<std::pair<Text, DateTime>> stamps;
};

namespace {

// A refused or done rename: a plan records it, a run ends at a refused one.
void Settle(RunContext& ctx, const Text& oldName, const Text& newName, const Text& refusal) {
  if (ctx.attempts) {
    ctx.attempts->Add(oldName, newName, refusal);
  } else if (!refusal.empty()) {
    throw TovrinError(RenameFailedMessage(oldName, newName, refusal));
  }
}

// The file that an expected rename will move, from the stat taken ahead at
// it, when there is one and the run has not given its name since.
FileId ExpectedFile(RunContext& ctx, const ExpectedRename& rename) {
  if (!ctx.loop.stats || rename.index >= ctx.selected.size() ||
      ctx.loop.givenOverSelected.MayHaveBeenGiven(rename.index)) {
    return FileId();
  }
  const std::optional<EntryStat> seen = ctx.loop.stats->Get(rename.index);
  return seen ? seen->id : FileId();
}

// What the refusal of a rename asks.
enum class Ask {
  All,        // every refusal the names and the run decide
  Names,      // only what the two names decide
  GivenOnly,  // only whether the new name is given: the names passed before
};

// Why the rename of oldName to newName is refused before the file system is
// asked, in this order: an invalid new name, one the journal cannot hold
// (with recordJournal), a journal file's name, a new name that a file of
// this run has already, a name too long; empty when none holds. A name that
// exists is refused by the rename itself. newHash: the new name's HashName
// (not used by Ask::Names).
Text RefusalOf(const RunContext& ctx, const Text& oldName, const Text& newName,
               bool recordJournal, size_t newHash, Ask ask) {
  const bool namesPass = ask == Ask::GivenOnly;
  if (!namesPass) {
    if (oldName != newName && !IsValidFileName(newName)) return RefusalText(Refusal::InvalidName);
    if (recordJournal && !CanJournal(newName, oldName)) {
      return RefusalText(Refusal::JournalCannotHold);
    }
  }
  if (oldName == newName) return {};
  if (!namesPass && IsJournalName(newName)) return RefusalText(Refusal::JournalName);
  if (ask != Ask::Names) {
    if (const TextView* taken = ctx.loop.givenNames.Find(newName, newHash)) {
      return RefusalText(Refusal::GivenBefore, *taken);
    }
  }
  if (!namesPass && IsTooLongName(newName)) return RefusalText(Refusal::TooLong);
  return {};
}

// The rename is the next one the loop expected (ctx.loop.expected).
bool IsExpectedNext(const RunContext& ctx, const Text& from, const Text& to) {
  return !ctx.loop.expected.empty() && ctx.loop.expected.front().oldName == from &&
         ctx.loop.expected.front().newName == to;
}

// Writes the lines of the expected renames ahead in one write, up to the
// first whose names will be refused before it is tried (the first one is
// not: its rename is about to be tried). A new name given before is found at
// its turn, and its line is cut back with the rest of the batch.
void WriteExpectedAhead(RunContext& ctx, RunRecord& part) {
  std::vector<RunRecord::AheadLine>& lines = ctx.loop.aheadLines;
  lines.clear();
  for (ExpectedRename& rename : ctx.loop.expected) {
    if (lines.size() == kMaxLinesAhead) break;
    if (!lines.empty()) {
      rename.namesPass =
          rename.index < ctx.selected.size() &&
          RefusalOf(ctx, ctx.selected[rename.index], rename.newName, true, 0, Ask::Names).empty();
      if (!rename.namesPass) break;
    }
    lines.push_back({rename.newName, rename.oldName, ExpectedFile(ctx, rename)});
  }
  part.AppendAhead(lines);
}

// One move of a file, journalled: gives the reason when the file system
// refuses it. expectedNext: it is the rename that ctx.loop.expected names next.
Text Move(RunContext& ctx, FileOps& files, const Text& from, const Text& to, bool recordJournal,
          bool expectedNext = false) {
  const bool journal = recordJournal && !ctx.attempts;
  // With the journal file on, the record is written ahead; otherwise the
  // lines are kept in memory.
  const bool writeAhead = journal && ctx.journalFileOn;
  // The rename the loop expected: its line is in the batch written ahead.
  const bool expected = writeAhead && expectedNext;
  // A rename the loop did not expect: the rest of what it expected no longer holds.
  if (!expectedNext) ctx.loop.expected.drop();
  if (writeAhead) {
    if (!ctx.record) {
      if (!ctx.folderLock) ctx.folderLock = std::make_shared<FolderLock>();
      ctx.record = std::make_shared<RunRecord>(*ctx.folderLock);
    }
    RunRecord& part = *ctx.record;
    if (!expected) {
      part.Append(JournalLine(to, from));  // cuts back what is left of a batch first
    } else if (part.LinesAhead() == 0) {
      WriteExpectedAhead(ctx, part);
    }
  }
  if (!files.RenameFile(from, to)) {
    if (expected) {
      ctx.record->CutBack();
    } else if (writeAhead) {
      ctx.record->TakeBack();
    }
    ctx.loop.expected.drop();
    // Asked only now: a rename that succeeds costs no look more.
    return RefusalText(from != to && files.EntryExists(to) ? Refusal::Exists
                                                           : Refusal::FileSystem);
  }
  if (expectedNext) {
    if (expected) ctx.record->ConfirmNext();
    ctx.loop.expected.pop_front();
  }
  ctx.status.SetName(to);
  if (journal && !writeAhead) ctx.state.undoJournal.push_back(JournalLine(to, from));
  return {};
}

// A free hidden name for the file that opens a cycle of renames.
Text TemporaryName(FileOps& files) {
  for (long long n = 1;; ++n) {
    Text name = U".Tovrin-umordnen-" + ToText(n) + U".tmp";
    if (!files.EntryExists(name)) return name;
  }
}

// A cycle that ended before its last move: the file under the temporary
// name (still there unless that last move was made) goes back to its old
// name, journalled as every move is. Gives what the user must know when it
// cannot: where the file is.
Text GiveBackTemporary(RunContext& ctx, FileOps& files, const Text& temporary,
                       const Text& oldName, bool recordJournal) {
  if (!files.EntryExists(temporary)) return {};
  if (Move(ctx, files, temporary, oldName, recordJournal).empty()) return {};
  return U"\n" + Fill(Tr(U"\u201E%1\u201C liegt jetzt unter dem Namen \u201E%2\u201C."), {EscapeForDisplay(oldName), EscapeForDisplay(temporary)});
}

}  // namespace

Text RenameFailedMessage(const Text& oldName, const Text& newName, const Text& reason) {
  return Tr(kRenameFailed) + U"\n" + QuotedName(oldName) + U" \u2192 " + QuotedName(newName) + U": " + reason;
}

void StopIfCancelled(const RunContext& ctx) {
  if (ctx.betweenFiles) ctx.betweenFiles();
  if (ctx.cancel && ctx.cancel->load(std::memory_order_relaxed)) throw RunCancelled();
}

bool CheckWritable(RunContext& ctx, const Text& name, size_t index) {
  FileOps& real = RealFiles();
  const bool onDisk = ctx.files == &real || (ctx.loop.queue && &ctx.loop.queue->files == &real);
  if (onDisk && index < ctx.selected.size() && !ctx.attempts) {
    if (!ctx.loop.stats) {
      // Every selected file is looked at once, in the list's order.
      ctx.loop.stats = std::make_shared<StatPrefetcher>(
          ctx.selected.size(), [names = &ctx.selected](size_t i) -> std::optional<std::string> {
            return ToFsName((*names)[i]);
          });
      ctx.loop.givenOverSelected = GivenOverSelected(ctx.selected);
    }
    // A name that this run gave has another file now.
    if (!ctx.loop.givenOverSelected.MayHaveBeenGiven(index)) {
      if (const std::optional<EntryStat> seen = ctx.loop.stats->Get(index)) {
        return EnsureWritable(name, seen->file, ctx.state, ctx.prompts, ctx.missingFiles,
                              *ctx.files);
      }
    }
  }
  return EnsureWritable(name, ctx.state, ctx.prompts, ctx.missingFiles, *ctx.files);
}

void ExpectRenames(RunContext& ctx,
                   const std::function<std::optional<ExpectedRename>(size_t)>& next) {
  ctx.loop.expected.clear();
  if (ctx.loop.queue) return;
  for (size_t i = 0; i < kMaxLinesAhead; ++i) {
    std::optional<ExpectedRename> rename = next(i);
    if (!rename) break;
    ctx.loop.expected.push_back(std::move(*rename));
  }
}

void BeginRenameCommand(RunContext& ctx, const Text& folder) {
  ctx.state.undoJournal.clear();
  SetCurrentDirectory(folder);
  PassOverJournalFiles(ctx.selected);
  ctx.record.reset();  // it borrows the lock of the command before
  ctx.folderLock = std::make_shared<FolderLock>();
  ctx.folderLock->Hold(folder);
  ctx.record = std::make_shared<RunRecord>(*ctx.folderLock);
  RecoverBeforeRun();
  if (ctx.journalFileOn) RefuseWhenJournalCannotRotate();
  ctx.state.clearReadOnlyForAll = false;
  ctx.state.readOnlyQuestionAsked = false;
  if (!ctx.selected.empty()) ctx.state.baseTimeStamp = GetFileTimeStamp(ctx.selected.front());
  ctx.loop.givenNames.Clear();
  ctx.loop.givenNames.Reserve(ctx.selected.size());  // no rehashing while the run gives names
  // Without the journal file the lines stay in memory: room for one per file.
  if (!ctx.journalFileOn) ctx.state.undoJournal.reserve(ctx.selected.size());
  ctx.loop.stats.reset();
  ctx.loop.expected.clear();
  ctx.loop.givenOverSelected = GivenOverSelected();
  WaitWithRenames(ctx);
}

void WaitWithRenames(RunContext& ctx) {
  if (ctx.loop.queue) {  // a context used for another command before
    ctx.files = &ctx.loop.queue->files;
    ctx.loop.queue.reset();
  }
  if (!ctx.resolveConflicts) return;
  ctx.loop.queue = std::make_shared<RenameQueue>(*ctx.files);
  ctx.files = ctx.loop.queue.get();
}

bool RenameOrFail(RunContext& ctx, const Text& oldName, const Text& newName,
                  bool recordJournal) {
  const bool expectedNext = IsExpectedNext(ctx, oldName, newName);
  const ExpectedRename* expected = expectedNext ? &ctx.loop.expected.front() : nullptr;
  const bool hashed = expected && expected->hashed;
  const size_t newHash = hashed ? expected->newHash : HashName(newName);
  const uint64_t foldedHash =
      !ctx.loop.stats ? 0 : hashed ? expected->foldedHash : NameHashes::HashOf(newName);
  if (expected && ctx.loop.expected.size() > 1) {
    // The lookups of the next rename would mostly miss the cache: they are
    // started now, and their lines come while this rename is done.
    ExpectedRename& next = ctx.loop.expected[1];
    next.newHash = HashName(next.newName);
    next.foldedHash = NameHashes::HashOf(next.newName);
    next.hashed = true;
    ctx.loop.givenNames.Prefetch(next.newHash);
    ctx.files->Prefetch(next.newHash);
    if (ctx.loop.stats) ctx.loop.givenOverSelected.Prefetch(next.foldedHash);
  }
  const bool namesPass = expected && recordJournal && expected->namesPass;
  Text refusal = RefusalOf(ctx, oldName, newName, recordJournal, newHash,
                           namesPass ? Ask::GivenOnly : Ask::All);
  // Asked before the rename, while its answer is in the cache.
  const bool givesSelected = ctx.loop.stats && ctx.loop.givenOverSelected.IsSelected(foldedHash);
  // A name given stays given: its file takes it, at once or (waiting) in
  // its turn.
  auto give = [&] {
    ctx.loop.givenNames.At(newName, newHash) = ctx.loop.givenNames.Keep(oldName);
    if (givesSelected) ctx.loop.givenOverSelected.GivenSelected(foldedHash);
  };
  if (ctx.loop.queue) {
    const bool refused = !refusal.empty();
    if (!refused) give();
    ctx.loop.queue->renames.push_back({oldName, newName, recordJournal, std::move(refusal)});
    if (refused && !ctx.attempts) FinishRenames(ctx);  // the run ends at this file
    return true;
  }
  if (refusal.empty()) {
    refusal = Move(ctx, *ctx.files, oldName, newName, recordJournal, expectedNext);
    // The file went after the stat taken ahead at it: the rename's own
    // failure tells, and the file is missing as the write check says it.
    if (!refusal.empty() && ctx.loop.stats && !ctx.attempts && !ctx.files->EntryExists(oldName)) {
      ++ctx.missingFiles.count;
      if (!ctx.state.readOnlyQuestionAsked) ctx.missingFiles.Report(oldName, ctx.prompts);
      return false;
    }
  }
  if (refusal.empty()) give();
  // A plan goes on after a refusal, where a run ends: the renames it looked
  // up ahead no longer hold.
  if (!refusal.empty() && ctx.attempts) ctx.loop.expected.drop();
  Settle(ctx, oldName, newName, refusal);
  return true;
}

void FinishRenames(RunContext& ctx) {
  if (!ctx.loop.queue) return;
  RenameQueue& queue = *ctx.loop.queue;
  const std::vector<RenameQueue::Rename> renames = std::move(queue.renames);
  const std::vector<Text> clears = std::move(queue.clears);
  const std::vector<std::pair<Text, DateTime>> stamps = std::move(queue.stamps);
  queue.renames.clear();
  queue.clears.clear();
  queue.stamps.clear();
  FileOps& files = queue.files;

  std::unordered_map<Text, size_t> byOldName;
  for (size_t i = 0; i < renames.size(); ++i) {
    if (renames[i].oldName != renames[i].newName) byOldName.emplace(renames[i].oldName, i);
  }
  // The file that moves away from a name before the end, if any.
  auto leaving = [&](const Text& name, size_t end) -> size_t {
    const auto found = byOldName.find(name);
    return found != byOldName.end() && found->second < end ? found->second : renames.size();
  };
  size_t end = 0;
  while (end < renames.size() && renames[end].refusal.empty()) ++end;
  // A new name held by a file that stays until the end is taken: the run
  // ends there, and so the files after it no longer move away.
  Text endRefusal = end < renames.size() ? renames[end].refusal : Text();
  for (bool shortened = true; shortened;) {
    shortened = false;
    for (size_t i = 0; i < end; ++i) {
      const RenameQueue::Rename& r = renames[i];
      if (r.oldName == r.newName || leaving(r.newName, end) < end) continue;
      // Another case of the same name: the rename itself knows.
      if (ToLower(r.oldName) == ToLower(r.newName)) continue;
      if (files.EntryExists(r.newName)) {
        end = i;
        endRefusal = RefusalText(Refusal::Exists);
        shortened = true;
        break;
      }
    }
  }

  std::unordered_map<Text, bool> renamed;  // the old and new names of the moving files
  for (size_t i = 0; i < end; ++i) renamed.emplace(renames[i].oldName, false);
  StopIfCancelled(ctx);  // a run cancelled while it queued changes nothing more
  for (const Text& name : clears) {
    if (renamed.contains(name)) files.ClearReadOnly(name);
  }
  // Each rename waits at most for the one file that leaves its new name, so
  // the renames form chains, done from their far end, and cycles, opened
  // through a temporary name.
  std::vector<char> done(end, 0);
  std::vector<size_t> onPath(end, renames.size());
  std::vector<size_t> path;
  auto moveOrEnd = [&](size_t i, const Text& from) {
    const Text refusal = Move(ctx, files, from, renames[i].newName, renames[i].recordJournal);
    Settle(ctx, renames[i].oldName, renames[i].newName, refusal);
    done[i] = 1;
    return refusal.empty();
  };
  bool failed = false;
  for (size_t start = 0; start < end && !failed; ++start) {
    if (done[start]) continue;
    path.assign(1, start);
    onPath[start] = 0;
    size_t cycleAt = renames.size();
    for (;;) {
      const RenameQueue::Rename& r = renames[path.back()];
      const size_t next = r.oldName == r.newName ? renames.size() : leaving(r.newName, end);
      if (next == renames.size() || done[next]) break;
      if (onPath[next] != renames.size()) {
        cycleAt = onPath[next];
        break;
      }
      onPath[next] = path.size();
      path.push_back(next);
    }
    StopIfCancelled(ctx);
    Text temporary;
    const size_t first = cycleAt != renames.size() ? path[cycleAt] : renames.size();
    if (cycleAt != renames.size()) {
      temporary = TemporaryName(files);
      const Text refusal =
          Move(ctx, files, renames[first].oldName, temporary, renames[first].recordJournal);
      if (!refusal.empty()) {
        Settle(ctx, renames[first].oldName, renames[first].newName, refusal);
        failed = true;
      }
    }
    for (size_t k = path.size(); k-- > 0 && !failed;) {
      // Between two moves, as between two files of any run; never inside a
      // cycle, which would leave a file under its temporary name.
      if (k < cycleAt) StopIfCancelled(ctx);
      const size_t i = path[k];
      const Text& from = k == cycleAt ? temporary : renames[i].oldName;
      if (k < cycleAt || temporary.empty()) {
        failed = !moveOrEnd(i, from);
        continue;
      }
      // A move of the cycle refused (another process took a name the cycle
      // had just vacated): the cycle ends, and the file under the temporary
      // name gets its own name back when it is free.
      try {
        failed = !moveOrEnd(i, from);
      } catch (const TovrinError& e) {
        throw TovrinError(e.message() + GiveBackTemporary(ctx, files, temporary, renames[first].oldName,
                                                          renames[first].recordJournal));
      }
      if (failed) {
        GiveBackTemporary(ctx, files, temporary, renames[first].oldName, renames[first].recordJournal);
      }
    }
    for (const size_t i : path) onPath[i] = renames.size();
  }
  if (!failed) {
    for (size_t i = 0; i < end; ++i) renamed[renames[i].newName] = true;
    for (const auto& [name, value] : stamps) {
      if (const auto found = renamed.find(name); found != renamed.end() && found->second) {
        files.SetTimeStamp(name, value);
      }
    }
  }
  if (end < renames.size()) {
    Settle(ctx, renames[end].oldName, renames[end].newName, endRefusal);
    for (size_t i = end + 1; i < renames.size(); ++i) {
      Settle(ctx, renames[i].oldName, renames[i].newName, renames[i].refusal);
    }
  }
}

void StampByRunCount(RunContext& ctx, const Text& name, long long n) {
  switch (ctx.state.timeStampMode) {
    case TimeStampMode::CurrentTime:
      ctx.files->SetTimeStamp(name, Now());
      break;
    case TimeStampMode::Rising:
      ctx.files->SetTimeStamp(name, ctx.state.baseTimeStamp + static_cast<double>(n) * kOneSecond);
      break;
    default:
      break;
  }
}

void StampAndAdvance(RunContext& ctx, const Text& name, bool accepted) {
  if (accepted && ctx.state.timeStampMode == TimeStampMode::CurrentTime) {
    ctx.files->SetTimeStamp(name, Now());
  }
  ctx.state.baseTimeStamp += kOneSecond;
  if (accepted && ctx.state.timeStampMode == TimeStampMode::Rising) {
    ctx.files->SetTimeStamp(name, ctx.state.baseTimeStamp);
  }
}

void SaveRunJournal(RunContext& ctx) {
  RunRecord* part = ctx.record.get();
  // With the journal file on, the part file holds the run's lines (none are
  // kept in memory) and becomes the journal; without it the lines in memory
  // are written, and a part file goes only once they are.
  if (part && part->IsOpen() && ctx.journalFileOn && part->Lines() > 0) {
    try {
      part->Promote();
    } catch (const TovrinError&) {
      // The record stays as the part file; its lines are the run's journal
      // in memory as well, as after a journal file that could not be saved.
      try {
        ctx.state.undoJournal = ReadJournalFile(kJournalPartFileName);
        std::erase_if(ctx.state.undoJournal, [](const Text& line) { return IsRecordMark(line); });
      } catch (const TovrinError&) {
      }
      throw;
    }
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
      } else if (ctx.record) {
        ctx.record->Discard();
      }
    } catch (...) {
      EndCommand(ctx);
      throw;
    }
    EndCommand(ctx);
  };
  // The renames that wait when the body ends early are done before the
  // closing steps, as they would have been done without waiting.
  auto bodyThenWaiting = [&] {
    try {
      body();
    } catch (...) {
      FinishRenames(ctx);
      throw;
    }
  };
  if (ctx.attempts) {  // a plan has no closing steps: it changed nothing
    bodyThenWaiting();
    return;
  }
  try {
    bodyThenWaiting();
  } catch (...) {
    close();  // an error of the closing steps replaces the run's own
    throw;
  }
  close();
}

void EndCommand(RunContext& ctx) {
  ctx.loop.stats.reset();  // before the folder is let go: the stats are taken in it
  ctx.loop.expected.clear();
  if (ctx.folderLock) ctx.folderLock->Release();
  ctx.missingFiles.ShowCollected(ctx.prompts);
}

}  // namespace tovrin
