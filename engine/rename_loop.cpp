// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rename_loop.h"

#include <optional>

#include "engine/writecheck.h"

namespace tovrin {

long long RenameEach(RunContext& ctx, const RenameSteps& steps) {
  const RenamePolicy& policy = steps.policy;
  const bool passOverUnchanged = policy.unchanged == UnchangedName::PassedOver;
  const size_t visits = steps.order.empty() ? ctx.selected.size() : steps.order.size();
  auto indexOf = [&](size_t visit) { return steps.order.empty() ? visit : steps.order[visit]; };
  auto takesPart = [&](size_t index) { return !steps.takesPart || steps.takesPart(index); };
  long long carried = 0;  // NameRequest::carried, as the files visited left it
  auto nameOf = [&](size_t index, long long renamedBefore, long long& carry) {
    return steps.newName(NameRequest{ctx.selected[index], index, renamedBefore, carry});
  };
  // While looking ahead: the visit the loop looked from, and the carried
  // number after each visit from there, for the files taken as looked at.
  size_t lookedFrom = 0;
  std::vector<long long> carriedAfter;
  ExpectedRenames& expected = ctx.loop.expected;
  long long count = 0;
  size_t next = 0;  // the visits before it were looked at for the expected renames
  // The visit whose new name failed while the loop looked ahead: it is asked
  // again at its turn, not ahead once more.
  size_t unnamed = SIZE_MAX;
  // Every expected rename so far was done: a file before next that is not
  // expected keeps its name, as found when it was looked at.
  bool asExpected = false;
  for (size_t visit = 0; visit < visits; ++visit) {
    const size_t index = indexOf(visit);
    StopIfCancelled(ctx);
    if (!takesPart(index)) continue;
    const Text& oldName = ctx.selected[index];
    // Names that stay may be passed over while looking ahead, so each file is
    // looked at once; a loop that renames every file looks again at once.
    if (policy.journal && expected.empty() && (visit >= next || !passOverUnchanged) &&
        visit != unnamed) {
      // The next renames as they are done when every file is there.
      next = visit;
      lookedFrom = visit;
      carriedAfter.clear();
      long long carry = carried;
      ExpectRenames(ctx, [&](size_t i) -> std::optional<ExpectedRename> {
        for (; next < visits; ++next) {
          const size_t at = indexOf(next);
          if (!takesPart(at)) {
            carriedAfter.push_back(carry);
            continue;
          }
          if (next == unnamed) return std::nullopt;
          std::optional<Text> newName;
          try {
            newName = nameOf(at, count + static_cast<long long>(i), carry);
          } catch (...) {  // raised again at the file's turn, after the renames before it
            unnamed = next;
            return std::nullopt;
          }
          carriedAfter.push_back(carry);
          if (passOverUnchanged && *newName == ctx.selected[at]) continue;
          ++next;
          return ExpectedRename{ctx.selected[at], std::move(*newName), at};
        }
        return std::nullopt;
      });
      asExpected = !expected.empty() || next > visit;
    }
    const bool isExpected = !expected.empty() && expected.front().index == index;
    if (passOverUnchanged && asExpected && visit < next && !isExpected) {
      // Passed over while looking ahead: its name stays.
      carried = carriedAfter[visit - lookedFrom];
      if (policy.stamps == StampRule::EveryVisited) StampAndAdvance(ctx, oldName, true);
      continue;
    }
    // The expected name stays readable through the rename: it is not copied.
    Text computed;
    if (isExpected) {
      carried = carriedAfter[visit - lookedFrom];
    } else {
      computed = nameOf(index, count, carried);
    }
    const Text& newName = isExpected ? expected.front().newName : computed;
    bool accepted = true;
    if (!passOverUnchanged || newName != oldName) {
      accepted = CheckWritable(ctx, oldName, index) &&
                 RenameOrFail(ctx, oldName, newName, policy.journal);
      if (accepted) ++count;
      // A rename not done as expected changes the count of those after it;
      // a plan that met a refusal looks at the files after it one by one.
      if (!accepted || !isExpected || (ctx.attempts && expected.empty())) asExpected = false;
    }
    switch (policy.stamps) {
      case StampRule::None:
        break;
      case StampRule::RenamedByCount:
        if (accepted) StampByRunCount(ctx, newName, count - 1);
        break;
      case StampRule::EveryVisited:
        StampAndAdvance(ctx, newName, accepted);
        break;
    }
  }
  FinishRenames(ctx);
  ctx.status.SetCount(ToText(count));
  return count;
}

}  // namespace tovrin
