// SPDX-License-Identifier: GPL-3.0-or-later
// The system's limit for a rename run: renameat2(RENAME_NOREPLACE) for each
// pair of a pairs file ("old\tnew\n" per line), in its order, and nothing else.
//
//   limit_rename DIR PAIRS
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: limit_rename DIR PAIRS\n");
    return 2;
  }
  std::ifstream in(argv[2]);
  std::vector<std::pair<std::string, std::string>> pairs;
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    pairs.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  const int dir = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    std::perror(argv[1]);
    return 1;
  }
  for (const auto& [from, to] : pairs) {
    if (::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) != 0) {
      std::perror(from.c_str());
      return 1;
    }
  }
  return 0;
}
