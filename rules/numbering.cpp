#include "rules/numbering.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace tovrin {

long long FirstNumber(long long start, long long step) { return start == 1 ? step : start; }

namespace {

// Appends the number in decimal, with zeros in front up to digits characters.
void AppendPadded(Text& out, long long number, int digits) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
  const auto length = static_cast<long long>(end - buffer);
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
  static const Text kRisky[] = {U".EXE", U".COM", U".DLL", U".DPR", U".CMD",
                                U".PAS", U".DFM", U".DCU", U".BAT"};
  const Text extension = ToUpper(ExtensionOf(name)).substr(0, 4);
  return std::find(std::begin(kRisky), std::end(kRisky), extension) != std::end(kRisky);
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
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return times[a] < times[b]; });
  return order;
}

Text NumberedName(const Text& stem, long long number, int digits, const Text& extension) {
  Text name;
  name.reserve(stem.size() + static_cast<size_t>(std::max(digits, 20)) + extension.size());
  name += stem;
  AppendPadded(name, number, digits);
  name += extension;
  return name;
}

}  // namespace tovrin
