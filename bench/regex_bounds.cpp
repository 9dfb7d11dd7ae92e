// SPDX-License-Identifier: GPL-3.0-or-later
// What a regular expression of the "Text" page costs per name: everyday
// expressions on everyday names, and the hostile ones that the bounds of
// one name (RegexLimits) cut short. Usage: bench_regex_bounds [NAMES]
// (20000 names per everyday expression). Prints a Markdown table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rules/text_rule.h"

using namespace tovrin;
using Clock = std::chrono::steady_clock;

namespace {

struct Job {
  const char* label;
  Text search;
  Text name;
  bool ignoreCase = false;
};

// The median of five rounds of the rule over count copies of the name, in
// microseconds per name, and how the last name ended.
std::pair<double, std::string> PerName(const TextRule& rule, const Text& name, size_t count) {
  std::vector<double> rounds;
  std::string outcome = "renamed";
  for (int round = 0; round < 5; ++round) {
    const Clock::time_point start = Clock::now();
    for (size_t i = 0; i < count; ++i) {
      try {
        if (rule.NewName(name) == name) outcome = "unchanged";
      } catch (const ExpressionError& error) {
        const std::string message = ToUtf8(error.message());
        outcome = message.find("Suchschritte") != std::string::npos ? "refused: too many steps"
                                                                     : "refused: match error";
      }
    }
    rounds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                     static_cast<double>(count));
  }
  std::sort(rounds.begin(), rounds.end());
  return {rounds[2], outcome};
}

}  // namespace

int main(int argc, char** argv) {
  const size_t names = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20000;
  Text longTail = U".*.*";
  for (int i = 0; i < 10000; ++i) longTail += U"x*";
  longTail += U"[bc]";
  const Text everyday = U"IMG_20240714_093012_Urlaub am Meer.jpg";
  const Job jobs[] = {
      {"^IMG_(\\d+)", U"^IMG_(\\d+)", everyday},
      {"(\\d{4})(\\d{2})(\\d{2})", U"(\\d{4})(\\d{2})(\\d{2})", everyday},
      {"^(.*)_(.*)\\.jpg$", U"^(.*)_(.*)\\.jpg$", everyday},
      {"\\s+", U"\\s+", everyday},
      {"urlaub, any case", U"urlaub", everyday, true},
      {"^(.*)_(.*)_(.*)\\d$ on 239 chars", U"^(.*)_(.*)_(.*)\\d$",
       [] { Text t = U"ab"; for (int i = 0; i < 79; ++i) t += U"_ab"; return t; }()},
      {"^(a+)+$ on 40 a and b", U"^(a+)+$", Text(40, U'a') + U"b"},
      {"(?:a?){1,65535} on aaaa", U"(?:a?){1,65535}", U"aaaa"},
      {"(?:.*){1,65535}[bc] on aaaa", U"(?:.*){1,65535}[bc]", U"aaaa"},
      {"(?:.*){1,6553}[bc] on aaaa", U"(?:.*){1,6553}[bc]", U"aaaa"},
      {".*.* + 10000 x* + [bc] on 250 a", longTail, Text(250, U'a')},
      {"(?R)?b on abc", U"(?R)?b", U"abc"},
  };
  std::printf("| expression and name | us per name | result |\n|---|---|---|\n");
  for (const Job& job : jobs) {
    const TextRule rule({job.search, U"x", false, true, job.ignoreCase});
    // A name that runs into a bound costs up to its limit: a few rounds.
    const auto [first, outcome] = PerName(rule, job.name, 1);
    const size_t count = first > 1000 ? 1 : first > 10 ? names / 100 : names;
    const auto [us, last] = PerName(rule, job.name, std::max<size_t>(count, 1));
    std::printf("| %s | %.2f | %s |\n", job.label, us, last.c_str());
  }
  return 0;
}
