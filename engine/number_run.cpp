// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/number_run.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/exif_helper.h"
#include "engine/rename_loop.h"
#include "engine/writecheck.h"
#include "text/translate.h"

namespace tovrin {
namespace {

// How many dates read wake the thread that waits for them.
constexpr size_t kDatesPerWake = 64;

}  // namespace

// The dates are read on a thread of their own while this one passes each
// file read to StopIfCancelled: the window goes on painting and counting,
// and "Abbrechen" (or a newer plan) stops the reading.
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
        // The helpers read the next photos while this thread takes the
        // answers: no round trip per photo, and no look at a file only to
        // find the helpers full.
        if (helper) {
          for (ahead = std::max(ahead, i + 1); ahead < count && helper->HasRoom(); ++ahead) {
            const std::optional<Text> path = ctx.files->DateTakenPath(ctx.selected[ahead]);
            if (path) helper->ReadAhead(*path);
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

bool NeedsFileDates(const NumberOptions& options) {
  return options.order == NumberOrder::DateTaken || options.datePrefix;
}

NameFunction NumberNames(const NumberOptions& options,
                         const std::vector<std::optional<LocalTime>>& dates) {
  const long long first = FirstNumber(options.start, options.step);
  return [options, first, &dates](const NameRequest& file) {
    const Text extension = NumberedExtension(file.name, options.replaceExtension, options.extension,
                                             options.wholeExtension);
    Text newName =
        NumberedName(options.stem, first + file.renamedBefore * options.step, options.digits, extension);
    if (options.datePrefix && dates[file.index]) newName = DatePrefix(*dates[file.index]) + newName;
    return newName;
  };
}

void RenameByNumber(RunContext& ctx, const NumberOptions& options,
                    const DateTakenReader& readDateTaken) {
  ctx.status.SetCount(Text());
  if (ctx.state.riskyExtensionSelected) {
    if (!ctx.prompts.Warn(Tr(kRiskyWarning))) return;
    ctx.state.riskyExtensionSelected = false;
  }
  RunWithClosingSteps(ctx, true, [&] {
    std::vector<std::optional<LocalTime>> dates;
    if (NeedsFileDates(options)) dates = ReadFileDates(ctx, readDateTaken);
    const std::vector<size_t> order =
        options.order == NumberOrder::DateTaken ? OrderByTime(dates) : std::vector<size_t>();
    RenameEach(ctx, {.order = order,
                     .newName = NumberNames(options, dates),
                     .policy = {.journal = true, .stamps = StampRule::RenamedByCount}});
    ctx.state.riskyExtensionSelected = false;
  });
}

Text NumberPreview(const NumberOptions& options) {
  return (options.datePrefix ? Text(U"JJJJ-MM-TT ") : Text()) + options.stem +
         PadNumber(options.start, options.digits) + options.extension;
}

}  // namespace tovrin
