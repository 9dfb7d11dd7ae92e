#include "engine/page_runs.h"

#include "engine/writecheck.h"
#include "rules/position.h"
#include "rules/text_rule.h"
#include "text/error.h"

namespace tovrin {
namespace {

// The loop of the pages that leave unchanged names alone. newNameOf gives the
// new name of a file from its place in ctx.selected and the number renamed
// so far.
template <typename NewName>
void RenameChangedNames(RunContext& ctx, bool recordJournal, NewName newNameOf) {
  long long count = 0;
  size_t next = 0;  // the files before it were looked at for the expected renames
  // Every expected rename so far was done: a file before next that is not
  // expected keeps its name, as found when it was looked at.
  bool asExpected = false;
  for (size_t index = 0; index < ctx.selected.size(); ++index) {
    const Text& oldName = ctx.selected[index];
    StopIfCancelled(ctx);
    if (recordJournal && ctx.expected.empty() && index >= next) {
      // The next files whose names change, as they change when every one is
      // there; each file is looked at once for them.
      next = index;
      ExpectRenames(ctx, [&](size_t i) -> std::optional<ExpectedRename> {
        for (; next < ctx.selected.size(); ++next) {
          Text newName = newNameOf(next, count + static_cast<long long>(i));
          if (newName != ctx.selected[next]) {
            return ExpectedRename{ctx.selected[next], std::move(newName), next++};
          }
        }
        return std::nullopt;
      });
      asExpected = !ctx.expected.empty() || next > index;
    }
    const bool isExpected = !ctx.expected.empty() && ctx.expected.front().index == index;
    if (asExpected && index < next && !isExpected) {
      StampAndAdvance(ctx, oldName, true);  // passed over: its name stays
      continue;
    }
    // The expected name stays readable through the rename: it is not copied.
    Text computed;
    if (!isExpected) computed = newNameOf(index, count);
    const Text& newName = isExpected ? ctx.expected.front().newName : computed;
    bool accepted = true;
    if (newName != oldName) {
      accepted = CheckWritable(ctx, oldName, index);
      if (accepted) accepted = RenameOrFail(ctx, oldName, newName, recordJournal);
      if (accepted) ++count;
      // A rename not done as expected changes the count of those after it.
      if (!accepted || !isExpected) asExpected = false;
    }
    StampAndAdvance(ctx, newName, accepted);
  }
  FinishRenames(ctx);
  ctx.status.SetCount(ToText(count));
}

}  // namespace

void RenameByPosition(RunContext& ctx, const PositionOptions& options) {
  ctx.status.SetCount(Text());
  RunWithClosingSteps(ctx, true, [&] {
    long long count = 0;
    for (size_t index = 0; index < ctx.selected.size(); ++index) {
      const Text& oldName = ctx.selected[index];
      StopIfCancelled(ctx);
      if (ctx.expected.empty()) {
        ExpectRenames(ctx, [&](size_t i) -> std::optional<ExpectedRename> {
          if (index + i >= ctx.selected.size()) return std::nullopt;
          const Text& name = ctx.selected[index + i];
          return ExpectedRename{
              name, ReplaceAtPosition(name, options.from, options.before, options.text), index + i};
        });
      }
      const Text newName =
          ReplaceAtPosition(oldName, options.from, options.before, options.text);
      if (!CheckWritable(ctx, oldName, index)) continue;
      if (!RenameOrFail(ctx, oldName, newName, true)) continue;
      StampByRunCount(ctx, newName, count);
      ++count;
    }
    FinishRenames(ctx);
    ctx.status.SetCount(ToText(count));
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
    RenameChangedNames(ctx, true, [&](size_t index, long long) {
      if (!options.regex) return rule.NewName(ctx.selected[index]);
      return newNames[index] ? *newNames[index] : ctx.selected[index];
    });
  });
}

void RenameDiverse(RunContext& ctx, const DiverseOptions& options) {
  ctx.state.riskyExtensionSelected = false;
  ctx.state.clearReadOnlyForAll = false;
  ctx.state.readOnlyQuestionAsked = false;
  ctx.status.SetCount(Text());
  RunWithClosingSteps(ctx, false, [&] {
    RenameChangedNames(ctx, false, [&](size_t index, long long renamedSoFar) {
      return CleanUpName(ctx.selected[index], options, renamedSoFar);
    });
  });
}

}  // namespace tovrin
