// SPDX-License-Identifier: GPL-3.0-or-later
// The plan of a rename run: every selected file with the name the run would
// give it, computed by the page's own run on the folder's entries held in memory, so
// that the window's preview, the command-line tool's --probe and the run
// itself can never disagree.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/file_ops.h"
#include "engine/number_run.h"
#include "engine/page_runs.h"
#include "engine/pages.h"
#include "engine/state.h"
#include "engine/tag_run.h"
#include "text/text.h"

namespace tovrin {

// The page's run (RenameByNumber, RenameByCleanup, ...) with these options;
// busy goes to the tag run (BusyCallback), which alone shows the hourglass.
void RunPage(RunContext& ctx, const PageOptions& page,
             const DateTakenReader& readDateTaken = {}, const BusyCallback& busy = {});

struct PlanRequest {
  PageOptions page = NumberOptions();
  // Not empty: the rule chain of these steps runs instead of the page.
  std::vector<PageOptions> chain;
  // The folder and the file names of the selected items, in list order.
  Text folder;
  std::vector<Text> selected;
  // The parts of the program state a run reads; the plan runs on a state of
  // its own made from them and never on the program's.
  bool riskyExtensionSelected = false;
  TimeStampMode timeStampMode = TimeStampMode::None;
  bool journalFileOn = true;
  bool resolveConflicts = false;
  // How the risky-file warning is answered: the window plans the run as it
  // would go after "Ja"; the plan tells that the warning comes first.
  bool answerRiskyWarning = true;
  // The dialogs of the planned run; none: silent, the read-only question
  // answered "Nein" (a plan changes no attribute) and the warning as above.
  // The command-line tool prints them; the window passes none.
  Prompts* prompts = nullptr;
  // Empty: the plan reads the dates taken through a helper process of its own.
  DateTakenReader readDateTaken{};
};

enum class PlanStatus : std::uint8_t {
  Renamed,     // the run renames it (on the "Position" page maybe to its own name)
  Unchanged,   // the run passes over it
  Refused,     // the run refuses its new name; reason says why
  NotReached,  // its rename would succeed, but the run ends before it
  Missing,     // the file is not there (any more)
};

struct PlanLine {
  Text oldName;
  Text newName;  // the old name unless a rename was tried
  PlanStatus status = PlanStatus::Unchanged;
  // For Refused: "existiert schon", "derselbe neue Name wie für „…“", …; for
  // Unchanged the reason the page leaves the file alone ("keine MP3-Datei"),
  // or empty.
  Text reason;
  // The place of its rename in the run's order (the list's order except when
  // numbering by date taken), or -1 without a rename.
  long long step = -1;
  // A refused line after the first refused one is not reached either.
  bool reached = true;
  // Numbered or prefixed by its last-write time: no date taken was read.
  bool undated = false;
};

struct RenamePlan {
  // One line per selected file, in the list's order.
  std::vector<PlanLine> lines;
  size_t renamed = 0;  // lines Renamed
  size_t refused = 0;  // lines Refused
  // The files numbered or prefixed by their last-write time: no date taken
  // could be read (their lines say so too).
  std::vector<Text> undatedFiles;
  // The line of the first refused name, where the run ends with
  // RenameFailedMessage; lines.size() when there is none.
  size_t firstRefused = 0;
  // A message that ends the run by itself (a wrong expression, "Alles
  // Nichts macht keinen Sinn.", a file the tag reader cannot open), empty
  // without; the lines then show what the run did before it.
  Text stopMessage;
  // That message is an ExpressionError: the expression of the "Text" page
  // cannot be used for these names.
  bool expressionFailed = false;
  // The run first asks the risky-file warning.
  bool riskyWarning = false;
  // The cancel flag was set: the plan is incomplete and to be thrown away.
  bool cancelled = false;
};

// A plan's lines held for a window that shows many files: the old names are
// the selection's own (shared with whoever made it), each new name is held
// once as its file-system bytes, a reason once however many lines give it,
// and a line is a few numbers. Line() writes one out as RenamePlan holds it.
class PlanRows {
 public:
  PlanRows() = default;
  explicit PlanRows(std::shared_ptr<const std::vector<Text>> selected);

  size_t Size() const { return rows_.size(); }
  bool Empty() const { return rows_.empty(); }
  const Text& OldName(size_t index) const { return (*selected_)[index]; }
  Text NewName(size_t index) const;
  const Text& Reason(size_t index) const;
  PlanLine Line(size_t index) const;

  // Building, one line per selected file in the list's order. The new name
  // and the reason are handles of AddName and AddReason; kKeepsName: the
  // new name is the old one.
  struct NameHandle {
    std::uint64_t at = 0;
    std::uint32_t size = kKeepsName;
  };
  static constexpr std::uint32_t kKeepsName = 0xFFFFFFFF;
  static constexpr std::uint32_t kNoReason = 0xFFFFFFFF;
  static constexpr std::uint32_t kNoStep = 0xFFFFFFFF;
  NameHandle AddName(TextView name);
  std::uint32_t AddReason(const Text& reason);
  void AddLine(NameHandle newName, PlanStatus status, std::uint32_t reason, std::uint32_t step,
               bool reached, bool undated);
  // The building is done: the table of reasons is let go of.
  void Seal();

 private:
  // A name whose bytes would not give its text back (a lone surrogate in
  // it) is held as text; its handle's size says so and at is its place.
  static constexpr std::uint32_t kHeldAsText = 0xFFFFFFFE;
  struct Row {
    std::uint64_t newAt = 0;
    std::uint32_t newSize = kKeepsName;
    std::uint32_t reason = kNoReason;
    std::uint32_t step = kNoStep;
    PlanStatus status = PlanStatus::Unchanged;
    bool reached = true;
    bool undated = false;
  };
  std::shared_ptr<const std::vector<Text>> selected_ = std::make_shared<const std::vector<Text>>();
  std::vector<Row> rows_;
  std::string bytes_;
  std::vector<Text> textNames_;
  std::vector<Text> reasons_;
  std::unordered_map<Text, std::uint32_t> reasonIndex_;
};

// A plan with its lines as rows: RenamePlan's figures (its lines empty) and
// the rows, which the window shows.
struct CompactPlan {
  RenamePlan plan;
  PlanRows rows;
};

// Plans the page's run on the folder's entries (ReadFolderEntries, read
// once and kept until the file list is refreshed) without changing anything
// and without chdir: no system call per file except, on the pages that read
// the files, one look at each file to find it in the cache (keyed by name,
// size and last-write time) and the reading of the files the cache lacks.
// Touches no program state: it can run on any thread, one plan per cache at
// a time. Checks cancel (when given) between two files.
RenamePlan PlanRun(const PlanRequest& request, const FolderEntries& entries, PlanCache& cache,
                   const std::atomic<bool>* cancel = nullptr);
// The same on these selected names, its lines as rows that share the
// selection; request.selected is not read (the window's planner plans on the
// selection it shares with the window).
CompactPlan PlanRunCompact(const PlanRequest& request,
                           std::shared_ptr<const std::vector<Text>> selected,
                           const FolderEntries& entries, PlanCache& cache,
                           const std::atomic<bool>* cancel = nullptr);
// Every row written out as a line.
RenamePlan WithLines(const CompactPlan& compact);

}  // namespace tovrin
