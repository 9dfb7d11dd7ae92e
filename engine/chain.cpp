// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/chain.h"

#include <algorithm>
#include <numeric>

#include "engine/rename_loop.h"
#include "rules/numbering.h"
#include "text/name_order.h"
#include "text/translate.h"

namespace tovrin {
namespace {

bool AnyStep(std::span<const PageOptions> steps, Page page) {
  return std::any_of(steps.begin(), steps.end(), [page](const PageOptions& step) { return PageOf(step) == page; });
}

// A plan is cancelled between two names of a step too; a run's window
// counts only the files it reads (StopIfCancelled) and the renames.
void StopIfFlagged(const RunContext& ctx) {
  if (ctx.cancel != nullptr && ctx.cancel->load(std::memory_order_relaxed)) throw RunCancelled();
}

// The names of the selected files as the steps make them, step by step, and
// the order in which the last step visited them.
class ChainNames {
 public:
  ChainNames(RunContext& ctx, const std::vector<std::optional<LocalTime>>& dates)
      : ctx_(ctx), dates_(dates), names_(ctx.selected), order_(ctx.selected.size()) {
    std::iota(order_.begin(), order_.end(), size_t{0});
  }

  // One step: it visits the files in the order the list shows the names the
  // step before made (the first step: the list's order), a numbering step
  // by date taken in the order of the dates, ties in that order.
  void Apply(const PageOptions& step, bool first) {
    if (!first) OrderByNames();
    std::function<bool(size_t)> takesPart;
    NameFunction newName;
    bool readsFiles = false;
    switch (PageOf(step)) {
      case Page::Number: {
        const auto& options = std::get<NumberOptions>(step);
        if (options.order == NumberOrder::DateTaken) order_ = OrderByTime(dates_, std::move(order_));
        newName = NumberNames(options, dates_);
        break;
      }
      case Page::Cleanup:
        newName = CleanupNames(std::get<CleanupOptions>(step));
        break;
      case Page::Position:
        newName = PositionNames(std::get<PositionOptions>(step));
        break;
      case Page::Text:
        newName = TextNames(std::get<TextOptions>(step), names_, ctx_);
        break;
      case Page::Tags: {
        // Whether a file is one whose tags the step reads is a matter of the
        // file on disk, not of the name the steps before made.
        const auto& options = std::get<TagOptions>(step);
        takesPart = [this, options](size_t index) { return TakesPartInTagRun(ctx_.selected[index], options); };
        newName = TagNames(ctx_, options);
        readsFiles = true;
        break;
      }
    }
    if (readsFiles) {
      ctx_.readsBeforeRenames += static_cast<size_t>(
          std::count_if(order_.begin(), order_.end(), [&](size_t index) { return takesPart(index); }));
    }
    long long visited = 0;
    long long carried = 0;
    for (const size_t index : order_) {
      if (takesPart && !takesPart(index)) continue;
      if (readsFiles) {
        StopIfCancelled(ctx_);
      } else {
        StopIfFlagged(ctx_);
      }
      Text made = newName(NameRequest{names_[index], index, visited, carried});
      names_[index] = std::move(made);
      ++visited;
    }
  }

  const std::vector<Text>& Names() const { return names_; }
  const std::vector<size_t>& Order() const { return order_; }

 private:
  // The visits in the natural order of the names; equal names in the order
  // of the step before.
  void OrderByNames() {
    std::vector<Text> visited;
    visited.reserve(order_.size());
    for (const size_t index : order_) visited.push_back(names_[index]);
    const std::vector<size_t> places = NaturalOrder(visited);
    std::vector<size_t> order;
    order.reserve(order_.size());
    for (const size_t place : places) order.push_back(order_[place]);
    order_ = std::move(order);
  }

  RunContext& ctx_;
  const std::vector<std::optional<LocalTime>>& dates_;
  std::vector<Text> names_;
  std::vector<size_t> order_;
};

}  // namespace

void RunChain(RunContext& ctx, std::span<const PageOptions> steps, const DateTakenReader& readDateTaken,
              const BusyCallback& busy) {
  if (steps.empty()) throw TovrinError(Tr(kChainEmptyMessage));
  ctx.status.SetCount(Text());
  // A wrong expression is the chain's first word, before any question.
  for (const PageOptions& step : steps) {
    if (const auto* text = std::get_if<TextOptions>(&step)) {
      if (const TextRule rule(*text); !rule.Error().empty()) throw ExpressionError(rule.Error());
    }
  }
  const bool numbers = AnyStep(steps, Page::Number);
  if (numbers && ctx.state.riskyExtensionSelected) {
    if (!ctx.prompts.Warn(Tr(kRiskyWarning))) return;
  }
  // As the numbering and the clean-up pages leave it.
  if (numbers || AnyStep(steps, Page::Cleanup)) ctx.state.riskyExtensionSelected = false;
  const bool readsTags = AnyStep(steps, Page::Tags);
  if (readsTags && busy) busy(true);
  RunWithClosingSteps(ctx, true, [&] {
    const BusyCallback noBusy;
    const BusyScope scope(readsTags ? busy : noBusy);
    std::vector<std::optional<LocalTime>> dates;
    if (std::any_of(steps.begin(), steps.end(), [](const PageOptions& step) {
          const auto* number = std::get_if<NumberOptions>(&step);
          return number != nullptr && NeedsFileDates(*number);
        })) {
      dates = ReadFileDates(ctx, readDateTaken);
    }
    // Every name of every step is made before the first rename: a step that
    // cannot name a file ends the chain with nothing renamed.
    ChainNames names(ctx, dates);
    for (size_t i = 0; i < steps.size(); ++i) names.Apply(steps[i], i == 0);
    const std::vector<Text>& finalNames = names.Names();
    RenameEach(ctx, {.order = names.Order(),
                     .newName = [&](const NameRequest& file) { return finalNames[file.index]; },
                     .policy = {.journal = true,
                                .stamps = StampRule::RenamedByCount,
                                .unchanged = UnchangedName::PassedOver}});
  });
}

}  // namespace tovrin
