// SPDX-License-Identifier: GPL-3.0-or-later
// What every page's rename run shares: the command's start, the per-file
// steps (rename, status, journal line, time stamp) and the closing steps.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/file_ops.h"
#include "engine/journal.h"
#include "engine/prompts.h"
#include "engine/state.h"
#include "engine/writecheck.h"
#include "text/error.h"
#include "text/text.h"

namespace tovrin {

inline constexpr char32_t kRunCancelled[] = U"Der Lauf wurde abgebrochen.";

// The end of a run that was cancelled between two files; the closing steps
// and the journal are as after a refused rename.
class RunCancelled : public TovrinError {
 public:
  RunCancelled() : TovrinError(kRunCancelled) {}
};

// "Datei kann leider nicht umbenannt werden." and, on a second line, the
// file, its new name and why: „a.txt“ → „b.txt“: existiert schon
Text RenameFailedMessage(const Text& oldName, const Text& newName, const Text& reason);

// Where a plan records each rename it meets, in the order the run tries
// them; refusal is empty when the rename is done.
class AttemptSink {
 public:
  virtual ~AttemptSink() = default;
  virtual void Add(const Text& oldName, const Text& newName, const Text& refusal) = 0;
};

class RenameQueue;

// A rename that a page's loop expects to do, and the place of its file in
// the selection.
struct ExpectedRename {
  TextView oldName;  // the name in RunContext::selected
  Text newName;
  size_t index = SIZE_MAX;
  // Set when its batch is written: no refusal that the two names decide
  // holds for it (its rename then only asks whether its new name is given).
  bool namesPass = false;
  // Set while the rename before it is done: the new name's HashName and
  // NameHashes::HashOf.
  bool hashed = false;
  size_t newHash = 0;
  uint64_t foldedHash = 0;
};

// The renames a page's loop expects next, in order. A rename done or
// dropped stays readable until the loop clears them to expect the next
// ones: the loop may hold on to the new name of the one it renames.
class ExpectedRenames {
 public:
  bool empty() const { return next_ == items_.size(); }
  size_t size() const { return items_.size() - next_; }
  ExpectedRename& front() { return items_[next_]; }
  const ExpectedRename& front() const { return items_[next_]; }
  ExpectedRename& operator[](size_t i) { return items_[next_ + i]; }
  auto begin() { return items_.begin() + static_cast<std::ptrdiff_t>(next_); }
  auto end() { return items_.end(); }
  void push_back(ExpectedRename rename) { items_.push_back(std::move(rename)); }
  void pop_front() { ++next_; }
  // None is expected any more.
  void drop() { next_ = items_.size(); }
  void clear() {
    items_.clear();
    next_ = 0;
  }

 private:
  std::vector<ExpectedRename> items_;
  size_t next_ = 0;
};

// The loop's own state while a run renames: built by BeginRenameCommand
// (or a plan) and read by the rename steps below; no caller sets it.
struct RunLoopState {
  // The new names given so far in this run, each with its file's old name.
  NameMap<TextView> givenNames{};
  // The waiting renames while resolveConflicts is on.
  std::shared_ptr<RenameQueue> queue{};
  // The renames the page's loop expects next (old name, new name), in
  // order: their journal lines are written ahead in one write, and a rename
  // that is not the one expected drops the rest (ExpectRenames).
  ExpectedRenames expected{};
  // The lines of the batch written ahead (kept for the next batch's write).
  std::vector<RunRecord::AheadLine> aheadLines{};
  // The lstat of each selected file for the write check, taken ahead on a
  // thread of its own while the run renames (real file operations only).
  std::shared_ptr<StatPrefetcher> stats{};
  // The selected names that the run has given, for the question whether a
  // stat taken ahead may be out of date (cheaper than givenNames).
  GivenOverSelected givenOverSelected{};
};

// What the caller of a run or an undo gives it: the program's state, the
// window's or the console's prompts and status, the selection, the options
// of the menu and where the file work goes. Each caller builds it in one
// place, with designated initialisers.
struct RunContext {
  ProgramState& state;
  Prompts& prompts;
  StatusSink& status;
  // Re-reads the folder into the file list (the first closing step).
  std::function<void()> refreshList{};
  // The check mark of "&UnDo-Datei": the journal is written to its file.
  bool journalFileOn = true;
  // The file names of the selected items, in list order.
  std::vector<Text> selected{};
  // The run's (or undo's) hold on the folder.
  std::shared_ptr<FolderLock> folderLock = std::make_shared<FolderLock>();
  // The run's write-ahead record while the journal file option is on; it
  // borrows folderLock, which outlives it.
  std::shared_ptr<RunRecord> record{};
  // The missing-file messages of the command: the first at once, the rest
  // in one list by the closing steps.
  MissingFileReport missingFiles{};
  // Where the run's file work goes: the file system, or a plan's folder entries.
  FileOps* files = &RealFiles();
  // "Konflikte in der Auswahl auflösen": the renames wait until the run has
  // seen them all and are then done in an order in which a new name that is
  // the old name of another file of the run is free by its turn.
  bool resolveConflicts = false;
  // Checked between two files; once set (from any thread) the run ends with
  // RunCancelled.
  const std::atomic<bool>* cancel = nullptr;
  // Called between two files too: the window counts the files with it and
  // shows how far a long command has come.
  std::function<void()> betweenFiles{};
  // The undo's number of lines to give back, once it has read them: how
  // many files the window counts towards.
  size_t replayLines = 0;
  // The files a run reads before its first rename (the dates of the
  // numbering by date taken), which the window counts too.
  size_t readsBeforeRenames = 0;
  // The selected files that the run numbered or prefixed by their last-write
  // time because no date taken could be read, in the list's order.
  std::vector<Text> undatedFiles{};
  // Set by PlanRun: every rename is tried on the folder entries and recorded here,
  // and a refused one does not end the run.
  AttemptSink* attempts = nullptr;
  // The loop's own state (not the caller's).
  RunLoopState loop{};
};

// With resolveConflicts: from now on the renames, the read-only clearing and
// the time stamps of the run wait for FinishRenames (BeginRenameCommand
// calls it).
void WaitWithRenames(RunContext& ctx);

// Between two files of a run or an undo: tells betweenFiles, then ends the
// command with RunCancelled once the cancel flag is set.
void StopIfCancelled(const RunContext& ctx);

// The write check of a file in the run (EnsureWritable) through its file
// operations. index: its place in ctx.selected, when it has one; the look
// at it is then taken ahead (ctx.loop.stats), unless an earlier rename of the
// run gave its name, which is then looked at now.
bool CheckWritable(RunContext& ctx, const Text& name, size_t index = SIZE_MAX);

// The renames that the page's loop will do next if every file is there,
// given by next(i) for i = 0, 1, ... until it gives nothing: the loop calls
// it when ctx.loop.expected is empty, and, with the journal file on, the first of
// them writes the journal lines of up to kMaxLinesAhead of them in one
// write (a plan writes none, but looks up the names ahead as a run does). A
// run that waits with its renames keeps nothing.
void ExpectRenames(RunContext& ctx,
                   const std::function<std::optional<ExpectedRename>(size_t)>& next);

// With resolveConflicts: does the waiting renames in an order in which every
// new name is free by its turn, through a temporary hidden name only for a
// cycle, each move journalled as it is done; then the waiting read-only
// clearing and time stamps of the files renamed. A rename whose new name
// stays taken (by a file the run does not move) is refused, and with it the
// run ends there: only the renames before it are done, those that need the
// later ones only with them. Without waiting renames nothing happens. The
// runs call it after their loop; the closing steps call it too.
void FinishRenames(RunContext& ctx);

// The rename command before the page's run: empties the journal, makes the
// folder current (raising the I/O error when it cannot), passes over the
// journal files in the selection, resets the run's read-only flags and takes
// baseTimeStamp from the first selected file. Right after the folder is made
// current the run takes hold of it (refused with ActiveRunMessage while
// another run or undo works there), and the record of a run that was killed
// there becomes its journal file (RecoverInterruptedRun); when that record
// cannot be moved into place, the command stops and the record stays.
// With resolveConflicts the renames of the run wait (FinishRenames).
void BeginRenameCommand(RunContext& ctx, const Text& folder);

// Renames a file or ends the run with RenameFailedMessage (a refusal that the
// names or the run decide, in the order of name_checks.h's Refusal, or the
// file system refused), then shows the new name in the example panel. With
// recordJournal the journal line is recorded: while the journal file option
// is on, in the run's write-ahead journal before the rename (taken back when
// the rename is refused), otherwise in memory. With resolveConflicts the
// rename waits for FinishRenames. False when the file was gone at its rename
// although the write check's stat taken ahead still saw it: it is reported
// as missing, and the run goes on without it.
bool RenameOrFail(RunContext& ctx, const Text& oldName, const Text& newName,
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
