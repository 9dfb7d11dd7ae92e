// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include "engine/journal.h"
#include "text/text.h"

namespace tovrin {
namespace {

// Changes within this time are told as one.
constexpr int kCoalesceMs = 250;

constexpr uint32_t kWatched = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE |
                              IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

FolderWatch::FolderWatch(QObject* parent) : QObject(parent) {
  coalesce_.setSingleShot(true);
  coalesce_.setInterval(kCoalesceMs);
  connect(&coalesce_, &QTimer::timeout, this, [this] {
    // What came meanwhile waited in the kernel's queue (which, when full,
    // keeps a mark of its overflow instead); it is told with the rest.
    Drain();
    notifier_->setEnabled(true);
    if (!paused_) emit Changed();
  });
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;  // no watch: the preview follows the list only
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &FolderWatch::ReadEvents);
}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool FolderWatch::Concerns(std::string_view name) {
  static const std::string journal = ToFsName(kJournalFileName);
  static const std::string oldJournal = ToFsName(kOldJournalFileName);
  return !name.starts_with(".UnDoTovrin.") && name != journal && name != oldJournal;
}

void FolderWatch::Watch(const Text& folder) {
  if (fd_ < 0 || folder == folder_) return;
  if (watch_ >= 0) ::inotify_rm_watch(fd_, watch_);
  watch_ = -1;
  folder_ = folder;
  if (!folder.empty()) watch_ = ::inotify_add_watch(fd_, ToFsName(folder).c_str(), kWatched);
  Forget();
}

void FolderWatch::Forget() {
  Drain();
  coalesce_.stop();
  if (notifier_ != nullptr) notifier_->setEnabled(true);
}

void FolderWatch::SetPaused(bool paused) {
  paused_ = paused;
  if (paused) Forget();
}

void FolderWatch::ReadEvents() {
  if (!Drain() || paused_ || coalesce_.isActive()) return;
  coalesce_.start();
  // Until the change is told, the events wait in the kernel: a burst of
  // 100,000 renames is not read event by event on the window's thread.
  notifier_->setEnabled(false);
}

bool FolderWatch::Drain() {
  if (fd_ < 0) return false;
  bool concerns = false;
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got <= 0) break;  // EAGAIN: nothing more waiting
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      // One change that concerns the preview is enough: the rest of a burst
      // (100,000 renames are 200,000 events) is read past unlooked at.
      if (concerns) continue;
      if (event->wd != watch_ && !(event->mask & IN_Q_OVERFLOW)) continue;  // an old folder's
      if (event->len == 0 || (event->mask & IN_Q_OVERFLOW)) {
        concerns = true;  // the folder itself, or more changes than were kept
        continue;
      }
      if (Concerns(std::string_view(event->name, ::strnlen(event->name, event->len)))) concerns = true;
    }
  }
  return concerns;
}

}  // namespace tovrin
