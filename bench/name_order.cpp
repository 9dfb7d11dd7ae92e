// SPDX-License-Identifier: GPL-3.0-or-later
// The order of names on a large folder: listing N files (read, decode, sort)
// and sorting N names in memory, each the median of several runs.
//
//   bench_name_order FOLDER [N] [RUNS]
//
// FOLDER is made and filled with N empty files (numbered names, German words
// with umlauts, mixed case) unless it already holds them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/fs.h"
#include "text/name_order.h"
#include "text/text.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> MakeNames(size_t n) {
  static const char* const kWords[] = {"apfel", "\xC3\x84pfel", "Birne", "Zebra", "\xC3\x96konomie",
                                       "Obst", "\xC3\xA9" "cole", "Urlaub", "IMG_", "Stra\xC3\x9F" "e"};
  std::mt19937 random(7);
  std::vector<std::string> names;
  names.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    std::string name = kWords[random() % std::size(kWords)];
    name += random() % 2 ? " " : "";
    name += std::to_string(random() % (n * 4));
    name += random() % 3 ? ".jpg" : ".txt";
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_name_order FOLDER [N] [RUNS]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const size_t n = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100000;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
  const std::vector<std::string> names = MakeNames(n);
  ::mkdir(folder.c_str(), 0755);
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) ::close(fd);
  }

  std::vector<tovrin::Text> texts;
  for (const std::string& name : names) texts.push_back(tovrin::FromFsName(name));
  std::shuffle(texts.begin(), texts.end(), std::mt19937(11));

  std::vector<double> listing, sorting;
  size_t listed = 0;
  for (int r = 0; r < runs; ++r) {
    Clock::time_point start = Clock::now();
    listed = tovrin::ListFiles(tovrin::FromFsName(folder)).size();
    listing.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    std::vector<tovrin::Text> copy = texts;
    start = Clock::now();
    tovrin::SortNaturally(copy);
    sorting.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::printf("%zu files listed: %.3f s; %zu names sorted in memory: %.3f s (median of %d)\n",
              listed, Median(listing), texts.size(), Median(sorting), runs);
  return 0;
}
