#include "engine/number_run.h"

#include "engine/rename_loop.h"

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
    const std::vector<size_t> order = byDate ? OrderByTime(dates) : std::vector<size_t>();
    const long long first = FirstNumber(options.start, options.step);
    RenameEach(ctx, {.order = order,
                     .newName = [&](const NameRequest& file) {
                       const Text extension =
                           NumberedExtension(file.name, options.replaceExtension, options.extension,
                                             options.wholeExtension);
                       Text newName = NumberedName(
                           options.stem, first + file.renamedBefore * options.step,
                           options.digits, extension);
                       if (options.datePrefix && dates[file.index]) {
                         newName = DatePrefix(*dates[file.index]) + newName;
                       }
                       return newName;
                     },
                     .policy = {.journal = true, .stamps = StampRule::RenamedByCount}});
    ctx.state.riskyExtensionSelected = false;
  });
}

Text NumberPreview(const NumberOptions& options) {
  return (options.datePrefix ? Text(U"JJJJ-MM-TT ") : Text()) + options.stem +
         PadNumber(options.start, options.digits) + options.extension;
}

}  // namespace tovrin
