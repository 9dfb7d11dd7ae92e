#include "rules/numbering.h"

#include <algorithm>
#include <iterator>

namespace tovrin {

long long FirstNumber(long long start, long long step) { return start == 1 ? step : start; }

Text PadNumber(long long number, int digits) {
  Text text = ToText(number);
  if (static_cast<long long>(text.size()) < digits) {
    text.insert(0, static_cast<size_t>(digits) - text.size(), U'0');
  }
  return text;
}

Text ExtensionOf(const Text& name) {
  const size_t dot = name.rfind(U'.');
  return dot == Text::npos ? Text() : name.substr(dot);
}

bool HasRiskyExtension(const Text& name) {
  static constexpr char32_t kRisky[][3] = {{'E', 'X', 'E'}, {'C', 'O', 'M'}, {'D', 'L', 'L'},
                                           {'D', 'P', 'R'}, {'C', 'M', 'D'}, {'P', 'A', 'S'},
                                           {'D', 'F', 'M'}, {'D', 'C', 'U'}, {'B', 'A', 'T'}};
  // The extension upper-cased and cut to four characters, compared in place:
  // a selection of many names is looked at name by name without a copy.
  const size_t dot = name.rfind(U'.');
  if (dot == Text::npos || name.size() - dot < 4) return false;
  const char32_t extension[3] = {UpperChar(name[dot + 1]), UpperChar(name[dot + 2]),
                                 UpperChar(name[dot + 3])};
  return std::any_of(std::begin(kRisky), std::end(kRisky), [&](const char32_t (&risky)[3]) {
    return std::equal(risky, risky + 3, extension);
  });
}

Text WholeExtensionOf(const Text& name) {
  static const Text kCompound[] = {U".tar.gz", U".tar.bz2", U".tar.xz", U".tar.zst"};
  const Text lower = ToLower(name);
  for (const Text& compound : kCompound) {
    if (lower.ends_with(compound)) return name.substr(name.size() - compound.size());
  }
  return ExtensionOf(name);
}

Text NumberedExtension(const Text& oldName, bool replaceExtension, const Text& replacement,
                       bool whole) {
  if (whole) return replaceExtension ? replacement : ToLower(WholeExtensionOf(oldName));
  const Text extension = replaceExtension ? replacement : ToLower(ExtensionOf(oldName));
  return extension.substr(0, 4);
}

Text DatePrefix(const LocalTime& time) {
  return PadNumber(time.year, 4) + U"-" + PadNumber(time.month, 2) + U"-" +
         PadNumber(time.day, 2) + U" ";
}

std::vector<size_t> OrderByTime(const std::vector<std::optional<LocalTime>>& times) {
  std::vector<size_t> order(times.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return times[a] < times[b]; });
  return order;
}

Text NumberedName(const Text& stem, long long number, int digits, const Text& extension) {
  return stem + PadNumber(number, digits) + extension;
}

}  // namespace tovrin
