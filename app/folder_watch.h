// SPDX-License-Identifier: GPL-3.0-or-later
// Watches the folder of the file list for files created, deleted, renamed or
// written by others, so that the preview can plan again from the folder as
// it is. Many changes in a row are told once: a folder of 100,000 files
// changed file by file is read again a few times a second at most.
#pragma once

#include <QObject>
#include <QTimer>

#include <string>
#include <string_view>

#include "text/text.h"

class QSocketNotifier;

namespace tovrin {

class FolderWatch : public QObject {
  Q_OBJECT
 public:
  explicit FolderWatch(QObject* parent = nullptr);
  ~FolderWatch() override;

  // Watches this folder from now on (empty: none). The same folder again
  // keeps the watch.
  void Watch(const Text& folder);
  // Forgets the changes seen so far, also those not yet read: the window's
  // own renames, the list already shows them.
  void Forget();
  // Changes are read and forgotten while paused (a run of the program's own).
  void SetPaused(bool paused);

  // Whether a change of this entry (its name's bytes, as the kernel tells
  // them) concerns the preview: the program's own journal files and their
  // part files do not.
  static bool Concerns(std::string_view name);

 signals:
  // Something in the folder changed (told at most once per interval).
  void Changed();

 private:
  void ReadEvents();
  // Reads every event waiting; true when one concerns the preview.
  bool Drain();

  int fd_ = -1;
  int watch_ = -1;
  Text folder_;
  bool paused_ = false;
  QSocketNotifier* notifier_ = nullptr;
  QTimer coalesce_;
};

}  // namespace tovrin
