// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the %nn decoder and the file-name cleaning, which take the
// names of downloaded files as they lie on disk (any bytes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rules/normalise.h"
#include "text/text.h"

namespace {

bool IsSpaceOrDot(char32_t c) { return c == U' ' || c == U'.'; }

bool MayStayInFileName(char32_t c) {
  const int code = tovrin::CharToCp1252(c);
  if (code < 0) return true;
  if (code < 32 || code > 253) return false;
  return tovrin::Text(U"\"*/:<>?\\|").find(c) == tovrin::Text::npos;
}

bool IsSubsequence(const tovrin::Text& part, const tovrin::Text& whole) {
  size_t i = 0;
  for (const char32_t c : whole) {
    if (i < part.size() && part[i] == c) ++i;
  }
  return i == part.size();
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tovrin::Text;
  const Text name =
      tovrin::FromFsName(std::string_view(reinterpret_cast<const char*>(data), size));

  const tovrin::DecodedName decoded = tovrin::DecodePercentCodes(name);
  if (!decoded.found) {
    Check(decoded.text == name);
  } else {
    // Every code turns three characters into one, and at least one was found.
    Check(decoded.text.size() + 2 <= name.size());
  }

  const Text fallback = U"\x01<fallback>";
  const Text cleaned = tovrin::CleanFileName(decoded.text, fallback);
  if (cleaned != fallback) {
    Check(!cleaned.empty());
    Check(IsSubsequence(cleaned, decoded.text));
    for (const char32_t c : cleaned) Check(MayStayInFileName(c));
    Check(!IsSpaceOrDot(cleaned.back()));
    Check(cleaned.size() == 1 || !IsSpaceOrDot(cleaned.front()));
  }
  // Cleaning what is already clean changes nothing.
  Check(tovrin::CleanFileName(cleaned, fallback) == cleaned || cleaned == fallback);
  return 0;
}
