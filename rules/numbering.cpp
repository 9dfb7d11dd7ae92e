// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/numbering.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace tovrin {

// Supplies the parts of a numbered file name and the order in which files get their numbers.
// NumberedName joins a stem, the padded number and an extension, which NumberedExtension derives
// from the old name or a replacement. OrderByTime returns positions into the caller's list and
// leaves the times themselves where they are. HasRiskyExtension stands apart as a plain check on a
// name.
long long FirstNumber(long long start, long long step) { return start == 1 ? step : start; }

namespace {

// Appends the number in decimal, with zeros in front up to digits characters.
void AppendPadded(Text& out, long long number, int digits) {
  // The longest long long, with its minus sign, takes 20 characters, so to_chars cannot run out of
  // room and its error code needs no check.
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
  const auto length = static_cast<long long>(end - buffer);
  // The number 7 with digits 3 gets two zeros, "007"; 1234 stays as it is. A digits value of zero
  // or less adds nothing.
  if (length < digits) out.append(static_cast<size_t>(digits - length), U'0');
  for (const char* c = buffer; c != end; ++c) out += static_cast<char32_t>(*c);
}

}  // namespace

Text PadNumber(long long number, int digits) {
  Text text;
  AppendPadded(text, number, digits);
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
  // The difference counts the dot, so 4 means three characters follow it; the reads up to dot + 3
  // below rely on this.
  if (dot == Text::npos || name.size() - dot < 4) return false;
  const char32_t extension[3] = {UpperChar(name[dot + 1]), UpperChar(name[dot + 2]),
                                 UpperChar(name[dot + 3])};
  return std::any_of(std::begin(kRisky), std::end(kRisky), [&](const char32_t (&risky)[3]) {
    return std::equal(risky, risky + 3, extension);
  });
}

Text WholeExtensionOf(const Text& name) {
  // Entries must be in lower case, because they are compared with the lower-cased name. The result
  // is cut from the trimmed name and keeps its case: "a.TAR.GZ" gives ".TAR.GZ".
  static const Text kCompound[] = {U".tar.gz", U".tar.bz2",  U".tar.xz",  U".tar.zst", U".tar.lz",
                                   U".tar.lzma", U".tar.lz4", U".tar.lzo", U".tar.z"};
  // Spaces and dots at the end belong to no extension: a name cannot end in
  // them, and "x.jpg " keeps ".jpg", "name." none.
  const size_t end = name.find_last_not_of(U" .");
  const Text trimmed = end == Text::npos ? Text() : name.substr(0, end + 1);
  const Text lower = ToLower(trimmed);
  for (const Text& compound : kCompound) {
    if (lower.ends_with(compound)) return trimmed.substr(trimmed.size() - compound.size());
  }
  return ExtensionOf(trimmed);
}

Text NumberedExtension(const Text& oldName, bool replaceExtension, const Text& replacement,
                       bool whole) {
  // Only the old extension is lower-cased; a replacement keeps its case. "pic.JPEG" gives ".jpeg"
  // here and ".jpe" by the short way below.
  if (whole) return replaceExtension ? replacement : ToLower(WholeExtensionOf(oldName));
  if (replaceExtension) return replacement.substr(0, 4);
  const size_t dot = oldName.rfind(U'.');
  if (dot == Text::npos) return Text();
  Text extension = oldName.substr(dot, 4);
  for (char32_t& c : extension) c = LowerChar(c);
  return extension;
}

Text DatePrefix(const LocalTime& time) {
  return PadNumber(time.year, 4) + U"-" + PadNumber(time.month, 2) + U"-" +
         PadNumber(time.day, 2) + U" ";
}

std::vector<size_t> OrderByTime(const std::vector<std::optional<LocalTime>>& times) {
  std::vector<size_t> order(times.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  return OrderByTime(times, std::move(order));
}

std::vector<size_t> OrderByTime(const std::vector<std::optional<LocalTime>>& times,
                                std::vector<size_t> order) {
  // An empty optional compares less than any time, and LocalTime compares its members in
  // declaration order, year first. Each entry of order must be a valid index into times. Times of
  // 12:00, none and 11:00 on one day give 1, 2, 0.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return times[a] < times[b]; });
  return order;
}

Text NumberedName(const Text& stem, long long number, int digits, const Text& extension) {
  Text name;
  // At least 20 is reserved for the number, which also keeps a negative digits from turning into a
  // huge size_t.
  name.reserve(stem.size() + static_cast<size_t>(std::max(digits, 20)) + extension.size());
  name += stem;
  AppendPadded(name, number, digits);
  name += extension;
  return name;
}

}  // namespace tovrin
