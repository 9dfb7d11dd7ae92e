// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/tag_run.h"

#include "engine/rename_loop.h"
#include "text/error.h"
#include "rules/numbering.h"
#include "tags/audio_tags.h"
#include "tags/id3.h"
#include "text/translate.h"

namespace tovrin {
namespace {

// Ends the busy state when the run's body ends, however it ends.
class BusyScope {
 public:
  explicit BusyScope(const BusyCallback& busy) : busy_(busy) {}
  ~BusyScope() {
    if (busy_) busy_(false);
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  const BusyCallback& busy_;
};

}  // namespace

bool TakesPartInTagRun(const Text& name, const TagOptions& options) {
  const Text extension = ExtensionOf(name);
  return IsMp3Extension(extension) || (options.otherFormats && IsTagLibAudioExtension(extension));
}

void RenameByTag(RunContext& ctx, const TagOptions& options, const BusyCallback& busy) {
  ctx.status.SetCount(Text());
  if (busy) busy(true);
  const Text separator = CleanSeparator(options.separator);
  RunWithClosingSteps(ctx, true, [&] {
    const BusyScope scope(busy);
    const Mp3Reader reader = options.mp3ByTagLib ? Mp3Reader::TagLib : Mp3Reader::Own;
    RenameEach(ctx, {.takesPart =
                         [&](size_t index) { return TakesPartInTagRun(ctx.selected[index], options); },
                     .newName =
                         [&](const NameRequest& file) {
                           // The running number stands for a missing track or title: it
                           // counts on from the last track met, by one per file renamed.
                           long long runningNumber = 1 + file.carried + file.renamedBefore;
                           const TagParts parts = CompleteTagParts(
                               ctx.files->TagFieldsOf(ctx.selected[file.index], reader),
                               runningNumber, options.digits);
                           file.carried = runningNumber - 1 - file.renamedBefore;
                           const Text name = ComposeTagName(options.choices, separator, parts);
                           if (name.empty()) throw TovrinError(Tr(kAllNothing));
                           return name + ExtensionOf(file.name);
                         },
                     .policy = {.journal = true, .stamps = StampRule::None}});
  });
}

}  // namespace tovrin
