// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/position.h"

namespace tovrin {

// Joins the front of a name, a new text and the name's tail, with both cut points clamped so that
// the substr and append calls stay in range.
Text ReplaceAtPosition(const Text& name, long long from, long long before, const Text& text) {
  const long long length = static_cast<long long>(name.size());
  const long long headLength = from <= 1 ? 0 : (from - 1 >= length ? length : from - 1);
  // For "abcdef", from 3 and before 5 give headLength 2 and tailStart 4, so "X" makes "abXef".
  const long long tailStart = before <= 1 ? 0 : (before > length ? length : before - 1);
  Text result = name.substr(0, static_cast<size_t>(headLength));
  result += text;
  result.append(name, static_cast<size_t>(tailStart), Text::npos);
  return result;
}

}  // namespace tovrin
