// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/page_runs.h"

#include "engine/rename_loop.h"
#include "rules/position.h"
#include "rules/text_rule.h"
#include "text/error.h"

namespace tovrin {

void RenameByPosition(RunContext& ctx, const PositionOptions& options) {
  ctx.status.SetCount(Text());
  RunWithClosingSteps(ctx, true, [&] {
    RenameEach(ctx, {.newName =
                         [&](const NameRequest& file) {
                           return ReplaceAtPosition(file.name, options.from, options.before,
                                                    options.text);
                         },
                     .policy = {.journal = true, .stamps = StampRule::RenamedByCount}});
  });
}

void RenameByText(RunContext& ctx, const TextOptions& options, const RegexLimits& limits,
                  const ExpressionBudget& budget) {
  ctx.status.SetCount(Text());
  const TextRule rule(options, limits);
  if (!rule.Error().empty()) throw ExpressionError(rule.Error());
  // Only an expression can fail on a name: every new name is made before
  // the first rename, so that such a run renames nothing, and the loop
  // takes them as made (a name near the time limit cannot fail there).
  // A plan is cancelled here too.
  const std::vector<std::optional<Text>> newNames =
      rule.NewNamesOfAll(ctx.selected, budget, [&ctx] {
        if (ctx.cancel != nullptr && ctx.cancel->load()) throw RunCancelled();
      });
  RunWithClosingSteps(ctx, true, [&] {
    RenameEach(ctx, {.newName =
                         [&](const NameRequest& file) {
                           if (!options.regex) return rule.NewName(file.name);
                           // Made before the run, from the old name.
                           return newNames[file.index] ? *newNames[file.index] : file.name;
                         },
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
  RunWithClosingSteps(ctx, false, [&] {
    RenameEach(ctx, {.newName =
                         [&](const NameRequest& file) {
                           return CleanUpName(file.name, options, file.renamedBefore);
                         },
                     .policy = {.journal = false,
                                .stamps = StampRule::EveryVisited,
                                .unchanged = UnchangedName::PassedOver}});
  });
}

}  // namespace tovrin
