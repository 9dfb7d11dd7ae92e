// SPDX-License-Identifier: GPL-3.0-or-later
// A rule chain ("Regelkette"): several pages' rules run one after another as
// one run. Each step is one page with its options; a file's final name is
// what the steps make of it in turn, and only that name touches the disk,
// so every file is renamed at most once and one undo takes the whole chain
// back.
#pragma once

#include <span>
#include <vector>

#include "engine/pages.h"
#include "engine/photo_dates.h"
#include "engine/run.h"
#include "engine/tag_run.h"

namespace tovrin {

// The steps of a chain, in the order they run.
using Chain = std::vector<PageOptions>;

// Runs the steps on ctx.selected as one run, inside its closing steps.
// Each step visits the files in the order the list would show the names the
// step before made (the natural order, equal names in the step before's
// order; the first step the list's order; a numbering step by date taken
// in the order of the dates, ties in that order), and no step refuses a
// file: every selected file takes part in every step (the tag step in the
// audio files only, judged by the file on disk), and each step's counters
// (the number, the tag step's running number, the clean-up counter) advance
// once per file it visits. Tags and dates are read from the file itself,
// by its name on disk, whatever the steps before made of its name. The
// questions (the risky-extension warning when a step numbers; "Nein" ends
// the chain before anything, without the closing steps) are asked once, and
// the checks of every step ("Alles Nichts macht keinen Sinn.", a wrong or
// failing expression) are made on the names each step produces, for every
// file, before the first rename. Then one rename loop renames each file
// whose final name differs to it, in the order the last step visited them,
// with today's refusals judged on the final names; it journals every
// rename, clean-up steps included (so a name the journal cannot hold is
// refused), and stamps the renamed files by their count. A chain of one
// step is therefore not quite its page's run: that is RunPage.
// A chain of no steps raises TovrinError (ChainEmptyMessage).
void RunChain(RunContext& ctx, std::span<const PageOptions> steps,
              const DateTakenReader& readDateTaken = {}, const BusyCallback& busy = {});

inline constexpr char32_t kChainEmptyMessage[] = U"Die Regelkette hat keine Schritte.";

// One line in German that says what a step does, as the chain's list and
// `tovrin-cli vorlagen` show it: "Nummer: Urlaub, 3 Stellen, ab 1, nach
// Aufnahmedatum".
Text StepSummary(const PageOptions& step);

}  // namespace tovrin
