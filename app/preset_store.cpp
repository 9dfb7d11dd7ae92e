// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/preset_store.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

#include "engine/presets.h"
#include "text/error.h"

namespace tovrin {
namespace {

// What a piece of work gives back: its result, or the message of what failed.
template <class Result>
using Outcome = std::variant<Result, Text>;

// Runs the work on preset files in a pool and brings each outcome back through a future watcher to
// the store's own thread. The public methods only wrap an engine call and pass it to run(), which
// calls either done or failed. Work without a result returns this empty struct, since a
// std::variant cannot hold void.
struct Nothing {};

}  // namespace

PresetStore::PresetStore(QObject* parent) : QObject(parent) {
  // One piece of work at a time: a save is listed after it, in that order.
  pool_.setMaxThreadCount(1);
}

// Work still queued is finished too, so a save already asked for gets written. The watchers go
// with the store, and callbacks not yet delivered are dropped.
PresetStore::~PresetStore() { pool_.waitForDone(); }

template <class Result>
void PresetStore::run(std::function<Result()> work, std::function<void(Result)> done) {
  ++pending_;
  auto* watcher = new QFutureWatcher<Outcome<Result>>(this);
  // Connected before setFuture(), so that work that ends at once cannot finish unnoticed.
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done = std::move(done)] {
    Outcome<Result> outcome = watcher->result();
    watcher->deleteLater();
    // Lowered before the callback, which may ask for more work. A rename whose callback lists
    // again goes 1, 0, 1, so settled() waits for the list.
    --pending_;
    if (auto* result = std::get_if<Result>(&outcome)) {
      if (done) done(std::move(*result));
    } else if (failed) {
      failed(std::get<Text>(outcome));
    }
    if (pending_ == 0) emit settled();
  });
  watcher->setFuture(QtConcurrent::run(&pool_, [work = std::move(work)]() -> Outcome<Result> {
    try {
      return work();
    } catch (const TovrinError& error) {
      return error.message();
    } catch (const std::exception& error) {
      return FromUtf8(error.what());
    }
  }));
}

void PresetStore::list(std::function<void(std::vector<Text>)> done) {
  run<std::vector<Text>>([] { return ListPresets(PresetFolder()); }, std::move(done));
}

void PresetStore::load(const Text& name, std::function<void(Chain)> done) {
  run<Chain>([name] { return LoadPreset(PresetFolder(), name); }, std::move(done));
}

void PresetStore::save(const Text& name, const Chain& steps, bool replace, std::function<void()> done) {
  // Captured by value: the work runs after save() has returned, when the caller's arguments may be
  // gone.
  run<Nothing>(
      [name, steps, replace] {
        SavePreset(PresetFolder(), name, steps, replace);
        return Nothing{};
      },
      [done = std::move(done)](Nothing) {
        // run() sees only this wrapper, which is never empty, so an empty done has to be caught
        // here.
        if (done) done();
      });
}

void PresetStore::rename(const Text& from, const Text& to, std::function<void()> done) {
  run<Nothing>(
      [from, to] {
        RenamePreset(PresetFolder(), from, to);
        return Nothing{};
      },
      [done = std::move(done)](Nothing) {
        if (done) done();
      });
}

void PresetStore::remove(const Text& name, std::function<void()> done) {
  run<Nothing>(
      [name] {
        DeletePreset(PresetFolder(), name);
        return Nothing{};
      },
      [done = std::move(done)](Nothing) {
        if (done) done();
      });
}

}  // namespace tovrin
