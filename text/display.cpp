// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/display.h"

#include "text/translate.h"

namespace tovrin {
namespace {

// Writes the digits from the highest place down: for 0xE9 and two digits, shift 4 gives E and
// shift 0 gives 9. Bits above the last asked-for digit are dropped without notice, so value has to
// fit into digits.
void AppendHex(Text& out, unsigned value, int digits, const char* hex) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    out += static_cast<char32_t>(hex[(value >> shift) & 0xF]);
  }
}

}  // namespace

bool IsInvisibleFormatChar(char32_t c) {
  return c == 0x061C || c == 0x200B || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

Text EscapeForDisplay(TextView name) {
  static const char kSmall[] = "0123456789abcdef";
  static const char kCapital[] = "0123456789ABCDEF";
  Text shown;
  shown.reserve(name.size());
  for (const char32_t c : name) {
    if (c == U'\\') {
      // Doubled so that a name holding a real backslash followed by n stays distinct from a name
      // holding a line feed.
      shown += U"\\\\";
    } else if (c == U'\n') {
      shown += U"\\n";
    } else if (c == U'\r') {
      shown += U"\\r";
    } else if (c == U'\t') {
      shown += U"\\t";
    } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {  // C0, DEL and C1 controls
      shown += U"\\x";
      AppendHex(shown, c, 2, kSmall);
    } else if (c >= 0xDC80 && c <= 0xDCFF) {  // a byte that is not UTF-8, as FromFsName keeps it
      shown += U"\\x";
      AppendHex(shown, c - 0xDC00, 2, kCapital);
    } else if (IsInvisibleFormatChar(c) || c == 0x2028 || c == 0x2029 ||
               (c >= 0xD800 && c <= 0xDFFF)) {
      shown += U"<U+";
      // Four digits suffice: the highest character that comes here is U+FEFF.
      AppendHex(shown, c, 4, kCapital);
      shown += U'>';
    } else {
      shown += c;
    }
  }
  return shown;
}

// Escaping comes before quoting, so Quoted gets text that is already free of line breaks and
// control characters.
Text QuotedName(TextView name) { return Quoted(EscapeForDisplay(name)); }

}  // namespace tovrin
