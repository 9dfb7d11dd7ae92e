// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the main window on one folder as a user would and times each step:
// choosing the folder until the list is filled and laid out, selecting all
// files (the list's double click), the preview until it shows every selected
// file (fill), the preview after one more letter in a field of the "Nummer"
// page (key) and of the "Text" page (textkey), and a numbering run (stem
// "file", as many digits as the folder's names) including the list refresh
// after it, and the undo of that run with its refresh. Meant for the
// offscreen platform.
//
// While the run and the undo go on, a thread beside the window posts a ping
// to it every 100 ms; each ping's wait until the window's thread takes it is
// how long the window did not answer (the time a question of the run is open
// does not count: the window waits for the user then).
//
//   window_driver [--keine-vorschau] [--ohne-fortschritt] [--ohne-lauf] DIR
//
// --keine-vorschau runs with "Vorschau" off (the preview figures are then
// 0); --ohne-fortschritt never shows the run's progress, to measure what
// showing it costs; --ohne-lauf ends after the preview's first fill (the
// later figures are then 0).
//
// Prints one line: open=S select=S fill=S key=S textkey=S run=S undo=S
// pingrun=S pingundo=S files=N renamed=N numbered=N rss_empty_kib=K
// hwm_fill_kib=K hwm_keys_kib=K hwm_kib=K (seconds; pingrun and pingundo
// the longest wait of a ping; numbered the files named "file..." after the
// run, before the undo; the resident memory once the empty window is shown,
// and the peak after the first fill, after the two letters and at the end).
#include <dirent.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "tests/support/window_controls.h"
#include "app/preview_model.h"

namespace {

using namespace tovrin;
using tovrin::test::ControlOf;

using SteadyClock = std::chrono::steady_clock;

// The nanoseconds that questions have been open so far: a ping's wait
// leaves them out.
std::atomic<int64_t> questionNs{0};

// Answers every question with "Ja" and counts what else was shown.
class YesPrompts : public Prompts {
 public:
  bool Confirm(const Text&) override { return Yes(); }
  bool Warn(const Text&) override { return Yes(); }
  void Inform(const Text& text) override { Shown(text); }
  void Message(const Text& text) override { Shown(text); }
  void MessageList(const Text& text, const std::vector<Text>&) override { Shown(text); }
  void ShowError(const Text& text) override { Shown(text); }
  int questions = 0;
  int shown = 0;

 private:
  bool Yes() {
    const SteadyClock::time_point start = SteadyClock::now();
    ++questions;
    questionNs += std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - start).count();
    return true;
  }
  void Shown(const Text& text) {
    ++shown;
    std::fprintf(stderr, "dialog: %s\n", ToUtf8(text).c_str());
  }
};

long StatusKib(const char* key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
  }
  return -1;
}

// The list lays its items out in batches from a zero timer, reporting each
// batch with indexesMoved; the list is filled when the batches stop. Returns
// the seconds from start to the end of the last batch (or of the first pass
// through the event loop when there was none).
double Settle(QListView* list, const QElapsedTimer& clock) {
  qint64 last = -1;
  const auto connection = QObject::connect(list, &QListView::indexesMoved, list,
                                           [&] { last = clock.nsecsElapsed(); });
  QCoreApplication::processEvents();
  if (last < 0) last = clock.nsecsElapsed();
  while (clock.nsecsElapsed() - last < 30'000'000) QCoreApplication::processEvents();
  QObject::disconnect(connection);
  return static_cast<double>(last) / 1e9;
}

// Until the preview shows the plan of the controls as they are now.
double WaitForPreview(MainWindow& window, const QElapsedTimer& clock) {
  while (!window.previewCurrent()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  window.previewTable->viewport()->repaint();  // the visible rows drawn
  return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// Posts a ping to the window's thread every 100 ms while it is on, and keeps
// the longest wait of one until the window took it.
class Pinger {
 public:
  explicit Pinger(QObject* window) : window_(window), thread_([this] { Loop(); }) {}
  ~Pinger() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  // Starts a new measurement; Longest() ends it, after the pings still on
  // their way have arrived.
  void Start() {
    longestNs_ = 0;
    on_ = true;
  }
  double Longest() {
    on_ = false;
    QCoreApplication::processEvents();
    return static_cast<double>(longestNs_.load()) / 1e9;
  }

 private:
  void Loop() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return quit_; })) {
      if (!on_) continue;
      const SteadyClock::time_point posted = SteadyClock::now();
      const int64_t questionsBefore = questionNs.load();
      QMetaObject::invokeMethod(
          window_,
          [this, posted, questionsBefore] {
            const int64_t waited =
                std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - posted).count() -
                (questionNs.load() - questionsBefore);
            longestNs_ = std::max(longestNs_.load(), waited);
          },
          Qt::QueuedConnection);
    }
  }
  QObject* window_;
  std::atomic<bool> on_{false};
  std::atomic<int64_t> longestNs_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_ = false;
  std::thread thread_;
};

// The folder's files whose names begin with "file".
int FilesNamedFile(const char* folder) {
  int count = 0;
  if (DIR* dir = ::opendir(folder)) {
    while (const dirent* entry = ::readdir(dir)) count += std::strncmp(entry->d_name, "file", 4) == 0;
    ::closedir(dir);
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  bool preview = true;
  bool progress = true;
  bool runs = true;
  int at = 1;
  for (; at < argc && argv[at][0] == '-'; ++at) {
    if (std::strcmp(argv[at], "--keine-vorschau") == 0) {
      preview = false;
    } else if (std::strcmp(argv[at], "--ohne-fortschritt") == 0) {
      progress = false;
    } else if (std::strcmp(argv[at], "--ohne-lauf") == 0) {
      runs = false;
    } else {
      break;
    }
  }
  if (argc != at + 1) {
    std::fprintf(stderr, "usage: window_driver [--keine-vorschau] [--ohne-fortschritt] [--ohne-lauf] DIR\n");
    return 2;
  }
  const char* folder = argv[at];
  QApplication application(argc, argv);
  YesPrompts prompts;
  MainWindow window(prompts, {});
  window.openUrl = [](const QUrl&) {};
  if (!preview) window.previewAction->trigger();
  if (!progress) window.progressAfterMs = std::numeric_limits<qint64>::max();
  window.show();
  QListView* list = window.fileList->ListView();
  {
    QElapsedTimer warmUp;
    warmUp.start();
    Settle(list, warmUp);
  }
  const long rssEmpty = StatusKib("VmRSS:");

  QElapsedTimer clock;
  clock.start();
  if (!window.folderTree->SetPath(FromFsName(folder))) {
    std::fprintf(stderr, "cannot open %s\n", folder);
    return 1;
  }
  const double open = Settle(list, clock);
  const int files = window.fileList->Count();

  // The preview's first plan of the whole selection: reading the folder's
  // entries and planning every file, on the planner's thread.
  qint64 filled = 0;
  QObject::connect(window.previewModel, &QAbstractItemModel::modelReset, [&] {
    if (filled == 0 && window.previewModel->rowCount() == files) filled = clock.nsecsElapsed();
  });
  clock.restart();
  emit window.fileList->DoubleClicked();
  // Until the list's double click selects, the driver selects as it would.
  if (static_cast<int>(window.fileList->SelectedIndexes().size()) != files) {
    window.fileList->SelectAll();
  }
  const double select = Settle(list, clock);
  double fill = 0;
  double key = 0;
  double textKey = 0;
  if (preview) {
    WaitForPreview(window, clock);
    fill = static_cast<double>(filled) / 1e9;
  }
  const long hwmFill = StatusKib("VmHWM:");
  long hwmKeys = hwmFill;
  if (preview && runs) {
    // One more letter in the stem, then in the search text.
    clock.restart();
    ControlOf<QLineEdit>(window, "stemEdit")->setText(QStringLiteral("filf"));
    key = WaitForPreview(window, clock);
    window.pageAction(Page::Text)->trigger();
    ControlOf<QLineEdit>(window, "replacementEdit")->setText(QStringLiteral("bild_"));
    ControlOf<QLineEdit>(window, "searchEdit")->setText(QStringLiteral("img"));
    WaitForPreview(window, clock);
    clock.restart();
    ControlOf<QLineEdit>(window, "searchEdit")->setText(QStringLiteral("img_"));
    textKey = WaitForPreview(window, clock);
    window.pageAction(Page::Number)->trigger();
    hwmKeys = StatusKib("VmHWM:");
  }

  double run = 0;
  double undo = 0;
  double pingRun = 0;
  double pingUndo = 0;
  int numbered = 0;
  if (runs) {
    // As many digits as the numbers of the folder's names (img_000001.jpg).
    int digits = 6;
    for (int n = files; n > 999999; n /= 10) ++digits;
    ControlOf<QLineEdit>(window, "stemEdit")->setText(QStringLiteral("file"));
    ControlOf<QSpinBox>(window, "digitsSpin")->setValue(digits);
    ControlOf<QSpinBox>(window, "startSpin")->setValue(1);
    ControlOf<QSpinBox>(window, "stepSpin")->setValue(1);
    Pinger pinger(&window);
    clock.restart();
    pinger.Start();
    window.renameButton->click();
    run = Settle(list, clock);
    pingRun = pinger.Longest();
    numbered = FilesNamedFile(folder);
    clock.restart();
    pinger.Start();
    window.undoButton->click();
    undo = Settle(list, clock);
    pingUndo = pinger.Longest();
  }

  std::printf("open=%.4f select=%.4f fill=%.4f key=%.4f textkey=%.4f run=%.4f undo=%.4f pingrun=%.4f "
              "pingundo=%.4f files=%d renamed=%s numbered=%d rss_empty_kib=%ld hwm_fill_kib=%ld hwm_keys_kib=%ld "
              "hwm_kib=%ld\n",
              open, select, fill, key, textKey, run, undo, pingRun, pingUndo, files,
              window.statusText(StatusPanel::Count).toUtf8().constData(), numbered, rssEmpty, hwmFill, hwmKeys,
              StatusKib("VmHWM:"));
  return prompts.shown == 0 ? 0 : 1;
}
