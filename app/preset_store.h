// SPDX-License-Identifier: GPL-3.0-or-later
// The window's way to the preset files: every look at them (listing,
// reading, writing, renaming, deleting) runs on a thread of its own, one
// after another in the order asked, and its result comes back on the
// window's thread. The window never waits for a preset file.
#pragma once

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/chain.h"
#include "text/text.h"

namespace tovrin {

class PresetStore : public QObject {
  Q_OBJECT
 public:
  explicit PresetStore(QObject* parent = nullptr);
  // Waits for the work under way: it holds nothing of the window.
  ~PresetStore() override;

  // Each takes what to do when it has worked; a PresetError (or any other
  // error of the files) goes to failed instead, with its message.
  void list(std::function<void(std::vector<Text>)> done);
  void load(const Text& name, std::function<void(Chain)> done);
  void save(const Text& name, const Chain& steps, bool replace, std::function<void()> done);
  void rename(const Text& from, const Text& to, std::function<void()> done);
  void remove(const Text& name, std::function<void()> done);

  // Nothing asked is still under way.
  bool idle() const { return pending_ == 0; }
  // What a failed piece of work reports; the window shows it.
  std::function<void(const Text& message)> failed;

 signals:
  // The last piece of work asked has come back.
  void settled();

 private:
  template <class Result>
  void run(std::function<Result()> work, std::function<void(Result)> done);

  QThreadPool pool_;
  int pending_ = 0;
};

}  // namespace tovrin
