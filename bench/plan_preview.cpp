// SPDX-License-Identifier: GPL-3.0-or-later
// The window's preview of a run: the time of one plan of every selected file
// on the pages that read nothing from the files, and of reading the folder's
// entries once. Usage: bench_plan_preview FOLDER [FILES]; FOLDER is filled
// with FILES files (100000) named img_1.jpg ... unless it holds them already.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/fs.h"
#include "engine/plan.h"

using namespace tovrin;

namespace {

double Seconds(const std::function<void()>& fn) {
  std::vector<double> times;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];  // the median of five
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "Aufruf: bench_plan_preview ORDNER [DATEIEN]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const long files = argc > 2 ? std::atol(argv[2]) : 100000;
  for (long i = 1; i <= files; ++i) {
    const std::string path = folder + "/img_" + std::to_string(i) + ".jpg";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) ::close(fd);
  }
  const Text path = FromFsName(folder);
  const std::vector<Text> selected = ListFiles(path);
  FolderEntries entries;
  const double read = Seconds([&] { entries = ReadFolderEntries(path); });
  std::printf("%zu Dateien; Eintr\u00E4ge lesen: %.3f s\n", selected.size(), read);
  PlanCache cache;
  const struct {
    const char* page;
    PageOptions options;
  } pages[] = {
      {"Nummer", NumberOptions{}},
      {"Diverse", CleanupOptions{}},
      {"Position", PositionOptions{1, 4, U"IMG"}},
      {"Text", TextOptions{U"img_", U"Foto "}},
  };
  for (const auto& page : pages) {
    PlanRequest request;
    request.page = page.options;
    request.folder = path;
    request.selected = selected;
    size_t renamed = 0;
    const double seconds = Seconds([&] { renamed = PlanRun(request, entries, cache).renamed; });
    std::printf("%-9s %.3f s (%zu umbenannt)\n", page.page, seconds, renamed);
  }
  return 0;
}
