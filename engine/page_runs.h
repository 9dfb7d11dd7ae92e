// SPDX-License-Identifier: GPL-3.0-or-later
// The runs of the "Position", "Text" and "Diverse" pages.
#pragma once

#include "engine/rename_loop.h"
#include "engine/run.h"
#include "rules/cleanup.h"
#include "rules/text_rule.h"

namespace tovrin {

// The controls of the "Position" page.
struct PositionOptions {
  long long from = 1;    // "Von Position:"
  long long before = 1;  // "Bis vor Position:"
  Text text;             // "Ersetzen durch:"
  friend bool operator==(const PositionOptions&, const PositionOptions&) = default;
};

// What each of the three pages does to a name, without renaming anything.
// The "Position" page: the characters from..before replaced by the text.
NameFunction PositionNames(const PositionOptions& options);
// The "Diverse" page: the clean-ups, the count going into the fallback name.
NameFunction CleanupNames(const CleanupOptions& options);
// The "Text" page, for the files whose names are names (by their place in
// the selection): an expression is compiled and searched in every one of
// names here, before anything is renamed, raising ExpressionError as
// RenameByText says; the cancel flag of ctx is looked at between two names
// (RunCancelled).
NameFunction TextNames(const TextOptions& options, const std::vector<Text>& names,
                       const RunContext& ctx, const RegexLimits& limits = {},
                       const ExpressionBudget& budget = {});

// Every selected file goes through the write check and the rename, also when
// its name stays the same; each renamed file is journalled and stamped by
// its place in the run.
void RenameByPosition(RunContext& ctx, const PositionOptions& options);

// Only files whose name changes are checked, renamed and journalled. Every
// visited file advances baseTimeStamp by a second and is stamped, except one
// that the write check rejected. The "Text" page's controls are TextOptions
// (rules/text_rule.h). An expression that does not compile, fails on a
// selected name or reaches one of its limits on it, or takes longer than
// budget for all of them, raises ExpressionError before anything is
// renamed, without the closing steps; so does a set cancel flag then
// (RunCancelled).
void RenameByText(RunContext& ctx, const TextOptions& options, const RegexLimits& limits = {},
                  const ExpressionBudget& budget = {});

// As the text run, but with the clean-ups, without any journal line and
// without writing the journal file. Starts by resetting the risky-extension
// flag and the read-only flags.
void RenameByCleanup(RunContext& ctx, const CleanupOptions& options);

}  // namespace tovrin
