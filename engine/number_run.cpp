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
    long long number = FirstNumber(options.start, options.step);
    long long count = 0;
    for (size_t visit = 0; visit < ctx.selected.size(); ++visit) {
      const size_t index = byDate ? order[visit] : visit;
      const Text& oldName = ctx.selected[index];
      StopIfCancelled(ctx);
      if (!CheckWritable(ctx, oldName)) continue;
      const Text extension = NumberedExtension(oldName, options.replaceExtension,
                                               options.extension, options.wholeExtension);
      Text newName = NumberedName(options.stem, number, options.digits, extension);
      if (options.datePrefix && dates[index]) newName = DatePrefix(*dates[index]) + newName;
      RenameOrFail(ctx, oldName, newName, true);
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
