#include "engine/number_run.h"

#include "engine/writecheck.h"
#include "rules/numbering.h"

namespace tovrin {

void RenameByNumber(RunContext& ctx, const NumberOptions& options) {
  ctx.status.SetCount(Text());
  if (ctx.state.RiskyExtensionSelected) {
    if (!ctx.prompts.Warn(kRiskyWarning)) return;
    ctx.state.RiskyExtensionSelected = false;
  }
  RunWithClosingSteps(ctx, true, [&] {
    long long number = FirstNumber(options.start, options.step);
    long long count = 0;
    for (const Text& oldName : ctx.selected) {
      if (!EnsureWritable(oldName, ctx.state, ctx.prompts, ctx.missingFiles)) continue;
      const Text extension =
          NumberedExtension(oldName, options.replaceExtension, options.extension);
      const Text newName = NumberedName(options.stem, number, options.digits, extension);
      RenameOrFail(ctx, oldName, newName, true);
      StampByRunCount(ctx, newName, count);
      ++count;
      number += options.step;
    }
    ctx.state.RiskyExtensionSelected = false;
    ctx.status.SetCount(ToText(count));
  });
}

}  // namespace tovrin
