// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/page_runs.h"

#include <memory>

#include "engine/rename_loop.h"
#include "rules/position.h"
#include "rules/text_rule.h"
#include "text/error.h"

namespace tovrin {

// Turns the options of three pages into functions that make new names, and runs those functions
// over the selected files. A name function only computes a name; RenameEach, called within
// RunWithClosingSteps, does the renaming under the policy given with it. The position and clean-up
// functions work out each name when asked, while an expression has all its names made beforehand.
// The functions hold copies of the options or shared results, so they may outlive the caller's
// options.
NameFunction PositionNames(const PositionOptions& options) {
  return [options](const NameRequest& file) {
    return ReplaceAtPosition(file.name, options.from, options.before, options.text);
  };
}

NameFunction CleanupNames(const CleanupOptions& options) {
  return [options](const NameRequest& file) {
    return CleanUpName(file.name, options, file.renamedBefore);
  };
}

NameFunction TextNames(const TextOptions& options, const std::vector<Text>& names,
                       const RunContext& ctx, const RegexLimits& limits,
                       const ExpressionBudget& budget) {
  // Shared, so that the returned function keeps the rule alive and copies of it need not copy the
  // rule.
  auto rule = std::make_shared<const TextRule>(options, limits);
  if (!rule->Error().empty()) throw ExpressionError(rule->Error());
  if (!options.regex) return [rule](const NameRequest& file) { return rule->NewName(file.name); };
  // Only an expression can fail on a name: every new name is made before
  // the first rename, so that such a run renames nothing, and the loop
  // takes them as made (a name near the time limit cannot fail there).
  // A plan is cancelled here too.
  auto newNames = std::make_shared<const std::vector<std::optional<Text>>>(
      rule->NewNamesOfAll(names, budget, [&ctx] {
        // Throwing is what ends the work on the names early; a null flag means that nothing can
        // cancel it. ctx is used only during this call, not by the returned function.
        if (ctx.cancel != nullptr && ctx.cancel->load()) throw RunCancelled();
      }));
  return [newNames](const NameRequest& file) {
    // file.index must be the place in the names given to TextNames, so names and the files visited
    // need the same order. An entry without a value keeps the file's present name.
    const std::optional<Text>& made = (*newNames)[file.index];
    return made ? *made : file.name;
  };
}

void RenameByPosition(RunContext& ctx, const PositionOptions& options) {
  ctx.status.SetCount(Text());
  RunWithClosingSteps(ctx, true, [&] {
    RenameEach(ctx, {.newName = PositionNames(options),
                     .policy = {.journal = true, .stamps = StampRule::RenamedByCount}});
  });
}

void RenameByText(RunContext& ctx, const TextOptions& options, const RegexLimits& limits,
                  const ExpressionBudget& budget) {
  ctx.status.SetCount(Text());
  // This must stay before RunWithClosingSteps: an exception from here then leaves with no file
  // renamed and no closing steps begun.
  const NameFunction newName = TextNames(options, ctx.selected, ctx, limits, budget);
  RunWithClosingSteps(ctx, true, [&] {
    RenameEach(ctx, {.newName = newName,
                     .policy = {.journal = true,
                                .stamps = StampRule::EveryVisited,
                                .unchanged = UnchangedName::PassedOver}});
  });
}

void RenameByCleanup(RunContext& ctx, const CleanupOptions& options) {
  ctx.state.riskyExtensionSelected = false;
  ctx.state.clearReadOnlyForAll = false;
  ctx.state.readOnlyQuestionAsked = false;
  ctx.status.SetCount(Text());
  // The false goes with .journal = false below; the two runs above pass true together with
  // .journal = true.
  RunWithClosingSteps(ctx, false, [&] {
    RenameEach(ctx, {.newName = CleanupNames(options),
                     .policy = {.journal = false,
                                .stamps = StampRule::EveryVisited,
                                .unchanged = UnchangedName::PassedOver}});
  });
}

}  // namespace tovrin
