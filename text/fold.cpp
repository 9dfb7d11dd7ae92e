// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/fold.h"

#include <unicode/uchar.h>

namespace tovrin {

char32_t FoldCase(char32_t c) {
  if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + 32 : c;
  // The escapes of bytes that are not UTF-8 (lone surrogates) and anything
  // beyond Unicode fold to themselves.
  if (c > 0x10FFFF) return c;
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

Text FoldCase(TextView text) {
  Text folded(text);
  for (char32_t& c : folded) c = FoldCase(c);
  return folded;
}

}  // namespace tovrin
