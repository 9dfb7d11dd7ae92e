#include "engine/tag_run.h"

#include "engine/writecheck.h"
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
    long long runningNumber = 1;
    long long count = 0;
    for (const Text& oldName : ctx.selected) {
      StopIfCancelled(ctx);
      if (!TakesPartInTagRun(oldName, options)) continue;
      const Text extension = ExtensionOf(oldName);
      const TagParts parts = CompleteTagParts(
          ctx.files->TagFieldsOf(oldName, options.mp3ByTagLib ? Mp3Reader::TagLib : Mp3Reader::Own),
          runningNumber, options.digits);
      const Text name = ComposeTagName(options.choices, separator, parts);
      if (name.empty()) throw TovrinError(Tr(kAllNothing));
      if (!CheckWritable(ctx, oldName)) continue;
      if (!RenameOrFail(ctx, oldName, name + extension, true)) continue;
      ++count;
      ++runningNumber;
    }
    FinishRenames(ctx);
    ctx.status.SetCount(ToText(count));
  });
}

}  // namespace tovrin
