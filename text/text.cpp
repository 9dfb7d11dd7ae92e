// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/text.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <locale.h>

namespace tovrin {
namespace {

// Code points of the Windows-1252 codes 0x80 to 0x9F.
constexpr char32_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Does not check c: the caller has to keep out surrogates and values above 0x10FFFF. U+20AC takes
// the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one valid UTF-8 sequence at bytes[i]; returns its length, or 0 when
// the bytes there are not valid UTF-8 (overlong forms, encoded surrogates and
// code points above U+10FFFF are not valid).
size_t DecodeUtf8(std::string_view bytes, size_t i, char32_t& out) {
  // The index i has to be below bytes.size(). The cast matters where char is signed: a byte such
  // as 0xE9 would otherwise be negative and fail the comparisons below.
  const auto b0 = static_cast<unsigned char>(bytes[i]);
  size_t len;
  char32_t c;
  char32_t min;
  if (b0 < 0x80) {
    out = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    // min is the smallest code point that needs this length; a smaller result means an overlong
    // form.
    len = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    // A continuation byte (0x80 to 0xBF) or 0xF8 and above cannot begin a sequence.
    return 0;
  }
  // Checked before the loop, which would otherwise read past the end when a name stops in the
  // middle of a sequence.
  if (i + len > bytes.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(bytes[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  // C0 AF decodes to 0x2F, below min 0x80, and is refused. ED B3 A9 would give U+DCE9, the very
  // escape FromFsName uses for a lone byte E9; taking it as valid would make ToFsName write one
  // byte in place of three.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  out = c;
  return len;
}

// Created on the first call and kept until the process ends. Null when the system has neither
// locale, which the callers have to test for.
locale_t UnicodeLocale() {
  static const locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!l) l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
    return l;
  }();
  return loc;
}

}  // namespace

char32_t Cp1252ToChar(unsigned char code) {
  // The other codes equal their code points; only these 32 need the table, as 0x80 for U+20AC.
  if (code >= 0x80 && code <= 0x9F) return kHighTable[code - 0x80];
  return code;
}

int CharToCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  // Searches the table backwards from character to code: U+20AC is at k = 0 and gives 0x80. U+0080
  // itself is not in the table and gives -1.
  for (int k = 0; k < 32; ++k) {
    if (kHighTable[k] == c) return 0x80 + k;
  }
  return -1;
}

Text FromCp1252(std::string_view bytes) {
  Text out;
  out.reserve(bytes.size());
  for (char b : bytes) out += Cp1252ToChar(static_cast<unsigned char>(b));
  return out;
}

Text FromFsName(std::string_view bytes) {
  size_t i = 0;
  // Most names are ASCII: byte for character, without the decoder. (Text's
  // assign from a range of bytes would build the text twice.)
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  // All bytes are below 0x80 here, so widening a possibly signed char cannot change a value.
  if (i == bytes.size()) return Text(bytes.begin(), bytes.end());
  Text out;
  out.reserve(bytes.size());
  out.resize(i);
  for (size_t k = 0; k < i; ++k) out[k] = static_cast<unsigned char>(bytes[k]);
  while (i < bytes.size()) {
    char32_t c;
    const size_t len = DecodeUtf8(bytes, i, c);
    if (len == 0) {
      // Only one byte is escaped, then decoding tries again at the next: E2 82 41 becomes U+DCE2,
      // U+DC82 and "A". A byte that fails is at least 0x80, so the escapes stay within U+DC80 to
      // U+DCFF, the range AppendFsName turns back into bytes.
      out += static_cast<char32_t>(0xDC00 + static_cast<unsigned char>(bytes[i]));
      ++i;
    } else {
      out += c;
      i += len;
    }
  }
  return out;
}

std::string ToFsName(TextView text) {
  std::string out;
  out.reserve(text.size());
  AppendFsName(out, text);
  return out;
}

void AppendFsName(std::string& out, TextView text) {
  // What out already holds is kept; the name is written behind it.
  const size_t start = out.size();
  size_t ascii = 0;
  // Most names are ASCII: character for byte, without the encoder.
  while (ascii < text.size() && text[ascii] < 0x80) ++ascii;
  out.resize(start + ascii);
  for (size_t k = 0; k < ascii; ++k) out[start + k] = static_cast<char>(text[k]);
  for (const char32_t c : text.substr(ascii)) {
    // Has to come before the surrogate test, whose range includes these escapes; otherwise the
    // original bytes would be lost to U+FFFD.
    if (c >= 0xDC80 && c <= 0xDCFF) {
      out += static_cast<char>(c - 0xDC00);
    } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      AppendUtf8(out, 0xFFFD);  // cannot be written as UTF-8
    } else {
      AppendUtf8(out, c);
    }
  }
}

char32_t UpperChar(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c < 0x80) return c;
  const int code = CharToCp1252(c);
  if (code >= 0) {
    // In this range capital and small letter are 32 apart: ä is 0xE4 and Ä 0xC4. 0xF7 is the
    // division sign, and 0xFF is left to the switch because 32 less would be ß.
    if (code >= 0xE0 && code <= 0xFE && code != 0xF7) return c - 32;
    switch (code) {
      case 0x9A: return Cp1252ToChar(0x8A);  // š
      case 0x9C: return Cp1252ToChar(0x8C);  // œ
      case 0x9E: return Cp1252ToChar(0x8E);  // ž
      case 0xFF: return Cp1252ToChar(0x9F);  // ÿ
      default: return c;                     // ß, µ and the rest stay
    }
  }
  // Surrogates include the escaped bytes of a file name; they stay unchanged so that the name can
  // still be written back.
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  const locale_t loc = UnicodeLocale();
  if (!loc) return c;
  const auto up = static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc));
  // Keep the two worlds apart: a character beyond Windows-1252 never turns
  // into one of its letters, which would not map back.
  return CharToCp1252(up) >= 0 ? c : up;
}

char32_t LowerChar(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c < 0x80) return c;
  const int code = CharToCp1252(c);
  if (code >= 0) {
    // 0xD7 is the multiplication sign, not a letter; the range ends before 0xDF, ß, which is
    // already small.
    if (code >= 0xC0 && code <= 0xDE && code != 0xD7) return c + 32;
    switch (code) {
      case 0x8A: return Cp1252ToChar(0x9A);
      case 0x8C: return Cp1252ToChar(0x9C);
      case 0x8E: return Cp1252ToChar(0x9E);
      case 0x9F: return Cp1252ToChar(0xFF);
      default: return c;
    }
  }
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  const locale_t loc = UnicodeLocale();
  if (!loc) return c;
  const auto low = static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc));
  // The same barrier as in UpperChar: the Kelvin sign U+212A would become k and therefore stays.
  return CharToCp1252(low) >= 0 ? c : low;
}

Text ToUpper(TextView text) {
  Text out(text);
  // One character for one character, so length and positions are kept: ß stays ß and does not
  // become SS.
  for (char32_t& c : out) c = UpperChar(c);
  return out;
}

Text ToLower(TextView text) {
  Text out(text);
  for (char32_t& c : out) c = LowerChar(c);
  return out;
}

Text ToText(long long value) {
  const std::string s = std::to_string(value);
  // to_string yields only ASCII digits and perhaps a minus sign, so each char widens directly to
  // its code point.
  return Text(s.begin(), s.end());
}

}  // namespace tovrin
