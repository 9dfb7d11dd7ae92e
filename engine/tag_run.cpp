// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/tag_run.h"

#include "engine/rename_loop.h"
#include "text/error.h"
#include "rules/numbering.h"
#include "tags/audio_tags.h"
#include "tags/id3.h"
#include "text/translate.h"

namespace tovrin {
bool TakesPartInTagRun(const Text& name, const TagOptions& options) {
  const Text extension = ExtensionOf(name);
  return IsMp3Extension(extension) || (options.otherFormats && IsTagLibAudioExtension(extension));
}

NameFunction TagNames(RunContext& ctx, const TagOptions& options) {
  const Mp3Reader reader = options.mp3ByTagLib ? Mp3Reader::TagLib : Mp3Reader::Own;
  // Only ctx is held by reference; the choices, the separator (cleaned once, not per file) and the
  // digits are copies, so options need not outlive the function.
  return [&ctx, reader, choices = options.choices, separator = CleanSeparator(options.separator),
          digits = options.digits](const NameRequest& file) {
    // The running number stands for a missing track or title: it counts on
    // from the last track met, by one per file renamed.
    long long runningNumber = 1 + file.carried + file.renamedBefore;
    const TagParts parts =
        CompleteTagParts(ctx.files->TagFieldsOf(ctx.selected[file.index], reader), runningNumber, digits);
    // Takes the renames out again, since the next call adds its own count: with 2 files renamed
    // before and the number left at 7, 4 is carried, and the next file starts at 1 + 4 + 3 = 8, or
    // at 7 again if this one was not renamed.
    file.carried = runningNumber - 1 - file.renamedBefore;
    const Text name = ComposeTagName(choices, separator, parts);
    // Tested before the extension is appended, which would make an empty composition look like a
    // name, such as ".mp3".
    if (name.empty()) throw TovrinError(Tr(kAllNothing));
    return name + ExtensionOf(file.name);
  };
}

void RenameByTag(RunContext& ctx, const TagOptions& options, const BusyCallback& busy) {
  ctx.status.SetCount(Text());
  if (busy) busy(true);
  RunWithClosingSteps(ctx, true, [&] {
    // Lives inside the body, so busy(false) also comes when RenameEach throws.
    const BusyScope scope(busy);
    RenameEach(ctx, {.takesPart =
                         [&](size_t index) { return TakesPartInTagRun(ctx.selected[index], options); },
                     .newName = TagNames(ctx, options),
                     .policy = {.journal = true, .stamps = StampRule::None}});
  });
}

}  // namespace tovrin
