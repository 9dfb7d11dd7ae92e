// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/cleanup.h"

#include "rules/normalise.h"

namespace tovrin {
namespace {

// Runs a file name through the clean-ups switched on in CleanupOptions, each step working on the
// result of the one before. CleanUpName decodes %nn codes first, then shortens, exchanges
// characters and changes case; the text work itself is done by the helpers of rules/normalise.h.
// No state is kept between calls, so the caller passes in the running count that the fallback name
// needs.
constexpr long long kJolietLength = 64;
// The separator search looks no further left than this position.
constexpr long long kJolietSeparatorFrom = 50;

bool IsJolietSeparator(char32_t c) {
  return c == U'.' || c == U' ' || c == U'(' || c == U')' || c == U'-' || c == U'_';
}

}  // namespace

Text ShortenForJoliet(const Text& name) {
  if (static_cast<long long>(name.size()) <= kJolietLength) return name;
  const size_t dot = name.rfind(U'.');
  const Text extension = dot == Text::npos ? Text() : name.substr(dot);
  // The extension's length, dot included, is taken off the limit first. With an extension of 15
  // characters or more k falls below 50 and the name is cut without a separator search.
  long long k = kJolietLength - static_cast<long long>(extension.size());
  if (k <= 0) return extension;
  // Positions count from 1: the character at position p is name[p - 1].
  if (k >= kJolietSeparatorFrom) {
    for (long long p = k; p >= kJolietSeparatorFrom; --p) {
      if (IsJolietSeparator(name[static_cast<size_t>(p - 1)])) {
        // The separator goes too: with ".mp3" k starts at 60, and a space at position 55 makes it
        // 54, giving 58 characters in all.
        k = p - 1;
        break;
      }
    }
  }
  return name.substr(0, static_cast<size_t>(k)) + extension;
}

Text ApplyCaseStyle(const Text& text, CaseStyle style) {
  switch (style) {
    case CaseStyle::Capitalize: return CapitalizeWords(text);
    case CaseStyle::Upper: return ToUpper(text);
    case CaseStyle::Lower: return ToLower(text);
    case CaseStyle::Unchanged: break;
  }
  return text;
}

Text CleanUpName(const Text& name, const CleanupOptions& options, long long renamedSoFar) {
  Text result = name;
  if (options.percentCodes && result.find(U'%') != Text::npos) {
    const DecodedName decoded = DecodePercentCodes(result);
    // Without a code the name skips CleanFileName, so a plain "%" alone triggers no trimming.
    if (decoded.found) {
      result = CleanFileName(decoded.text, U"File" + ToText(renamedSoFar) + decoded.text);
    }
  }
  if (options.joliet) result = ShortenForJoliet(result);
  if (options.spacesToUnderscores) result = ReplaceAll(result, U" ", U"_");
  // With both exchanges on, "a b_c" becomes "a_b_c" and then "a b c".
  if (options.underscoresToSpaces) result = ReplaceAll(result, U"_", U" ");
  if (options.umlauts) result = TranscribeUmlauts(result);
  // Last, so that letters written out above get their case too: "ärger" becomes "aerger", then
  // "Aerger".
  return ApplyCaseStyle(result, options.caseStyle);
}

}  // namespace tovrin
