// SPDX-License-Identifier: GPL-3.0-or-later
// The plan of a rename run: every selected file with the name the run would
// give it, computed by the page's own run on the folder's entries held in memory, so
// that the window's preview, the command-line tool's --probe and the run
// itself can never disagree.
#pragma once

#include <atomic>
#include <cstdint>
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

// Plans the page's run on the folder's entries (ReadFolderEntries, read
// once and kept until the file list is refreshed) without changing anything
// and without chdir: no system call per file except, on the pages that read
// the files, one look at each file to find it in the cache (keyed by name,
// size and last-write time) and the reading of the files the cache lacks.
// Touches no program state: it can run on any thread, one plan per cache at
// a time. Checks cancel (when given) between two files.
RenamePlan PlanRun(const PlanRequest& request, const FolderEntries& entries, PlanCache& cache,
                   const std::atomic<bool>* cancel = nullptr);
// The same on these selected names; request.selected is not read (the
// window's planner plans on the selection it shares with the window).
RenamePlan PlanRun(const PlanRequest& request, const std::vector<Text>& selected,
                   const FolderEntries& entries, PlanCache& cache,
                   const std::atomic<bool>* cancel = nullptr);

}  // namespace tovrin
