// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the order of names: any bytes a folder may hold as names
// (split at "/" and NUL), in one of a few locales. The order must be a
// permutation, follow the keys and then the exact characters, and come out
// the same from any order of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "text/name_order.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

const tovrin::NameCollation& Collation(std::uint8_t choice) {
  static const tovrin::NameCollation kCollations[] = {
      tovrin::NameCollation(""), tovrin::NameCollation("de_DE"), tovrin::NameCollation("sv_SE"),
      tovrin::NameCollation("ja_JP")};
  return kCollations[choice % 4];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 4096) return 0;
  const tovrin::NameCollation& collation = Collation(data[0]);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<tovrin::Text> names;
  size_t start = 0;
  for (size_t i = 0; i <= bytes.size(); ++i) {
    if (i == bytes.size() || bytes[i] == '/' || bytes[i] == '\0') {
      names.push_back(tovrin::FromFsName(bytes.substr(start, i - start)));
      start = i + 1;
    }
  }
  const std::vector<size_t> order = tovrin::NaturalOrder(names, collation);
  Check(order.size() == names.size());
  std::vector<bool> seen(names.size());
  std::vector<tovrin::Text> sorted;
  std::vector<std::string> keys;
  for (const size_t i : order) {
    Check(i < names.size() && !seen[i]);
    seen[i] = true;
    sorted.push_back(names[i]);
    keys.push_back(collation.Key(names[i]));
  }
  for (size_t i = 1; i < sorted.size(); ++i) {
    const int byKey = keys[i - 1].compare(keys[i]);
    Check(byKey < 0 || (byKey == 0 && sorted[i - 1] <= sorted[i]));
    Check((byKey < 0) == (collation.Compare(sorted[i - 1], sorted[i]) < 0));
  }
  // The same order from the sorted list and from its reverse.
  std::vector<tovrin::Text> again(sorted.rbegin(), sorted.rend());
  tovrin::SortNaturally(again, collation);
  Check(again == sorted);
  tovrin::SortNaturally(again, collation);
  Check(again == sorted);
  return 0;
}
