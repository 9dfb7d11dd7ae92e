#include "engine/number_run.h"

#include "engine/writecheck.h"

namespace tovrin {

void RenameByNumber(RunContext& ctx, const NumberOptions& options,
                    const DateTakenReader& readDateTaken) {
  ctx.status.SetCount(Text());
  if (ctx.state.riskyExtensionSelected) {
    if (!ctx.prompts.Warn(kRiskyWarning)) return;
    ctx.state.riskyExtensionSelected = false;
  }
  RunWithClosingSteps(ctx, true, [&] {
    const bool byDate = options.order == NumberOrder::DateTaken;
    std::vector<std::optional<LocalTime>> dates;
    if (byDate || options.datePrefix) {
      dates.reserve(ctx.selected.size());
      for (const Text& name : ctx.selected) dates.push_back(ctx.files->PhotoDate(name, readDateTaken));
    }
    std::vector<size_t> order;
    if (byDate) order = OrderByTime(dates);
    auto indexOf = [&](size_t visit) { return byDate ? order[visit] : visit; };
    auto newNameOf = [&](size_t index, long long number) {
      const Text& oldName = ctx.selected[index];
      const Text extension = NumberedExtension(oldName, options.replaceExtension,
                                               options.extension, options.wholeExtension);
      Text newName = NumberedName(options.stem, number, options.digits, extension);
      if (options.datePrefix && dates[index]) newName = DatePrefix(*dates[index]) + newName;
      return newName;
    };
    long long number = FirstNumber(options.start, options.step);
    long long count = 0;
    for (size_t visit = 0; visit < ctx.selected.size(); ++visit) {
      const size_t index = indexOf(visit);
      const Text& oldName = ctx.selected[index];
      StopIfCancelled(ctx);
      if (ctx.expected.empty()) {
        // The next files as they are numbered when every one is there.
        ExpectRenames(ctx, [&](size_t i) -> std::optional<ExpectedRename> {
          if (visit + i >= ctx.selected.size()) return std::nullopt;
          const size_t at = indexOf(visit + i);
          return ExpectedRename{ctx.selected[at],
                                newNameOf(at, number + static_cast<long long>(i) * options.step),
                                at};
        });
      }
      if (!CheckWritable(ctx, oldName, index)) continue;
      // The expected name stays readable through the rename: it is not copied.
      const bool isExpected = !ctx.expected.empty() && ctx.expected.front().oldName == oldName;
      Text computed;
      if (!isExpected) computed = newNameOf(index, number);
      const Text& newName = isExpected ? ctx.expected.front().newName : computed;
      if (!RenameOrFail(ctx, oldName, newName, true)) continue;
      StampByRunCount(ctx, newName, count);
      ++count;
      number += options.step;
    }
    FinishRenames(ctx);
    ctx.state.riskyExtensionSelected = false;
    ctx.status.SetCount(ToText(count));
  });
}

Text NumberPreview(const NumberOptions& options) {
  return (options.datePrefix ? Text(U"JJJJ-MM-TT ") : Text()) + options.stem +
         PadNumber(options.start, options.digits) + options.extension;
}

}  // namespace tovrin
