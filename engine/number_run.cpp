#include "engine/number_run.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/exif_helper.h"
#include "engine/writecheck.h"
#include "text/translate.h"

namespace tovrin {
namespace {

// How many dates read wake the thread that waits for them.
constexpr size_t kDatesPerWake = 64;

// The dates of the selected files, read on a thread of their own while this
// one passes each file read to StopIfCancelled: the window goes on painting
// and counting, and "Abbrechen" (or a newer plan) stops the reading. Without
// a reader of its own the run reads through one helper process of its own.
// The files without a date taken go to ctx.undatedFiles.
std::vector<std::optional<LocalTime>> ReadFileDates(RunContext& ctx,
                                                    const DateTakenReader& readDateTaken) {
  const size_t count = ctx.selected.size();
  ctx.readsBeforeRenames = count;
  std::vector<FileDate> dates(count);
  std::mutex mutex;
  std::condition_variable changed;
  size_t done = 0;
  bool finished = false;
  std::exception_ptr failure;
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    try {
      std::optional<ExifHelper> helper;
      DateTakenReader read = readDateTaken;
      if (!read) {
        helper.emplace();
        read = [&helper](const Text& name) { return helper->Read(name); };
      }
      size_t ahead = 0;  // the files up to here were handed to the helper ahead
      for (size_t i = 0; i < count && !stop; ++i) {
        // The helper reads the next photos while this thread waits for
        // the answer to one: no round trip per photo.
        if (helper) {
          for (ahead = std::max(ahead, i + 1); ahead < count; ++ahead) {
            const std::optional<Text> path = ctx.files->DateTakenPath(ctx.selected[ahead]);
            if (path && !helper->ReadAhead(*path)) break;
          }
        }
        FileDate date = ctx.files->PhotoDate(ctx.selected[i], read);
        const std::lock_guard lock(mutex);
        dates[i] = date;
        ++done;
        // The waiting thread is woken for a batch of files, or by its clock.
        if (done % kDatesPerWake == 0) changed.notify_one();
      }
    } catch (...) {
      const std::lock_guard lock(mutex);
      failure = std::current_exception();
    }
    const std::lock_guard lock(mutex);
    finished = true;
    changed.notify_one();
  });
  struct Joined {
    std::thread& thread;
    std::atomic<bool>& stop;
    ~Joined() {
      stop = true;
      thread.join();
    }
  } joined{reader, stop};
  for (size_t told = 0;;) {
    size_t now;
    bool end;
    {
      std::unique_lock lock(mutex);
      changed.wait_for(lock, std::chrono::milliseconds(20),
                       [&] { return done >= told + kDatesPerWake || finished; });
      now = done;
      end = finished;
    }
    for (; told < now; ++told) StopIfCancelled(ctx);
    if (end) break;
  }
  if (failure) std::rethrow_exception(failure);
  std::vector<std::optional<LocalTime>> times;
  times.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    if (dates[i].time && !dates[i].taken) ctx.undatedFiles.push_back(ctx.selected[i]);
    times.push_back(dates[i].time);
  }
  return times;
}

}  // namespace

void RenameByNumber(RunContext& ctx, const NumberOptions& options,
                    const DateTakenReader& readDateTaken) {
  ctx.status.SetCount(Text());
  if (ctx.state.riskyExtensionSelected) {
    if (!ctx.prompts.Warn(Tr(kRiskyWarning))) return;
    ctx.state.riskyExtensionSelected = false;
  }
  RunWithClosingSteps(ctx, true, [&] {
    const bool byDate = options.order == NumberOrder::DateTaken;
    std::vector<std::optional<LocalTime>> dates;
    if (byDate || options.datePrefix) dates = ReadFileDates(ctx, readDateTaken);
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
