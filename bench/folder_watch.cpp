// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's watch of a large folder while another program changes it:
// how often the watch tells the window (which then reads the folder's
// entries again and plans anew), what one such re-reading costs, and what
// reading the change events costs the window's thread.
//
//   bench_folder_watch FOLDER [N] [RUNS]
//
// FOLDER is made and filled with N empty files (file000000.txt, ...) unless
// it already holds them. Each job runs RUNS times (the median is shown); the
// changes come from a second thread as fast as it can make them:
//   renames    every file renamed once (two events each)
//   writes     10,000 files written and closed
//   trickle    200 new files, one every 10 ms, then deleted
//   journal    10,000 writes of the program's own journal part file, which
//              the watch passes over
// Each time the watch tells of a change, the bench reads the folder's
// entries as the preview's planner does (there on its own thread).
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/folder_watch.h"
#include "engine/file_ops.h"
#include "text/text.h"

namespace {

using Clock = std::chrono::steady_clock;
using tovrin::FolderWatch;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string FileName(size_t i, const char* suffix = "") {
  char name[32];
  std::snprintf(name, sizeof name, "file%06zu.txt%s", i, suffix);
  return name;
}

void WriteFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
  if (::write(fd, "x", 1) != 1) std::perror(path.c_str());
  ::close(fd);
}

void Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    std::perror(from.c_str());
    std::exit(1);
  }
}

struct Run {
  size_t changes = 0;
  double writer = 0;       // seconds the changes took
  int told = 0;            // the watch's reports
  double reread = 0;       // median seconds of one re-reading
  double windowCpu = 0;    // the window thread's processor time beside the re-readings
  double lastTold = -1;    // seconds from the last change to the last report
};

// Makes the changes on a second thread while the window thread runs its
// event loop, until the changes are done and nothing was told for a second.
Run Measure(FolderWatch& watch, const std::string& folder, const std::function<size_t()>& changes) {
  Run run;
  std::vector<double> rereads;
  double rereadCpu = 0;
  Clock::time_point lastTold{};
  const QMetaObject::Connection told = QObject::connect(&watch, &FolderWatch::Changed, [&] {
    ++run.told;
    lastTold = Clock::now();
    const double cpu = ThreadCpu();
    const Clock::time_point start = Clock::now();
    const tovrin::FolderEntries entries = tovrin::ReadFolderEntries(tovrin::FromFsName(folder));
    rereads.push_back(Seconds(Clock::now() - start));
    rereadCpu += ThreadCpu() - cpu;
    (void)entries;
  });
  std::atomic<bool> done{false};
  Clock::time_point lastChange{};
  const double cpuStart = ThreadCpu();
  std::thread writer([&] {
    const Clock::time_point start = Clock::now();
    run.changes = changes();
    lastChange = Clock::now();
    run.writer = Seconds(lastChange - start);
    done = true;
  });
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done && Clock::now() - std::max(lastChange, lastTold) > std::chrono::seconds(1)) loop.quit();
  });
  poll.start();
  loop.exec();
  writer.join();
  QObject::disconnect(told);
  run.windowCpu = ThreadCpu() - cpuStart - rereadCpu;
  run.reread = Median(rereads);
  if (lastTold > lastChange) run.lastTold = Seconds(lastTold - lastChange);
  watch.Forget();
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_folder_watch FOLDER [N] [RUNS]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const size_t n = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100000;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
  QCoreApplication application(argc, argv);

  ::mkdir(folder.c_str(), 0755);
  for (size_t i = 0; i < n; ++i) {
    const std::string path = folder + "/" + FileName(i);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) WriteFile(path);
  }
  FolderWatch watch;
  watch.Watch(tovrin::FromFsName(folder));

  bool renamed = false;  // the renames go there and back again in turn
  const struct {
    const char* what;
    std::function<size_t()> changes;
  } jobs[] = {
      {"renames",
       [&] {
         for (size_t i = 0; i < n; ++i) {
           const std::string plain = folder + "/" + FileName(i);
           const std::string other = folder + "/" + FileName(i, "~");
           renamed ? Rename(other, plain) : Rename(plain, other);
         }
         renamed = !renamed;
         return n;
       }},
      {"writes",
       [&] {
         const size_t count = std::min<size_t>(n, 10000);
         for (size_t i = 0; i < count; ++i) WriteFile(folder + "/" + FileName(i, renamed ? "~" : ""));
         return count;
       }},
      {"trickle",
       [&] {
         for (int i = 0; i < 200; ++i) {
           WriteFile(folder + "/new" + std::to_string(i));
           std::this_thread::sleep_for(std::chrono::milliseconds(10));
         }
         for (int i = 0; i < 200; ++i) ::unlink((folder + "/new" + std::to_string(i)).c_str());
         return size_t{400};
       }},
      {"journal",
       [&] {
         for (int i = 0; i < 10000; ++i) WriteFile(folder + "/.UnDoTovrin.part");
         ::unlink((folder + "/.UnDoTovrin.part").c_str());
         return size_t{10001};
       }},
  };

  std::printf("%zu files in %s, medians of %d runs\n", n, folder.c_str(), runs);
  std::printf("%-9s %9s %9s %6s %11s %11s %12s\n", "job", "changes", "seconds", "told", "re-read s",
              "window s", "last told s");
  for (const auto& job : jobs) {
    std::vector<double> writer, told, reread, window, last;
    size_t changes = 0;
    for (int r = 0; r < runs; ++r) {
      const Run run = Measure(watch, folder, job.changes);
      changes = run.changes;
      writer.push_back(run.writer);
      told.push_back(run.told);
      reread.push_back(run.reread);
      window.push_back(run.windowCpu);
      last.push_back(run.lastTold);
    }
    std::printf("%-9s %9zu %9.3f %6.0f %11.3f %11.3f %12.3f\n", job.what, changes, Median(writer), Median(told),
                Median(reread), Median(window), Median(last));
  }
  if (renamed) {
    for (size_t i = 0; i < n; ++i) Rename(folder + "/" + FileName(i, "~"), folder + "/" + FileName(i));
  }
  return 0;
}
