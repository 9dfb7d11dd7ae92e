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
  const auto b0 = static_cast<unsigned char>(bytes[i]);
  size_t len;
  char32_t c;
  char32_t min;
  if (b0 < 0x80) {
    out = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > bytes.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(bytes[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  out = c;
  return len;
}

locale_t UnicodeLocale() {
  static const locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!l) l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
    return l;
  }();
  return loc;
}

bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

char32_t Cp1252ToChar(unsigned char code) {
  if (code >= 0x80 && code <= 0x9F) return kHighTable[code - 0x80];
  return code;
}

int CharToCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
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
  Text out;
  out.reserve(bytes.size());
  size_t i = 0;
  // Most names are ASCII: byte for character, without the decoder.
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  out.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(i));
  while (i < bytes.size()) {
    char32_t c;
    const size_t len = DecodeUtf8(bytes, i, c);
    if (len == 0) {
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
  const size_t start = out.size();
  size_t ascii = 0;
  // Most names are ASCII: character for byte, without the encoder.
  while (ascii < text.size() && text[ascii] < 0x80) ++ascii;
  out.resize(start + ascii);
  for (size_t k = 0; k < ascii; ++k) out[start + k] = static_cast<char>(text[k]);
  for (const char32_t c : text.substr(ascii)) {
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
    if (code >= 0xE0 && code <= 0xFE && code != 0xF7) return c - 32;
    switch (code) {
      case 0x9A: return Cp1252ToChar(0x8A);  // š
      case 0x9C: return Cp1252ToChar(0x8C);  // œ
      case 0x9E: return Cp1252ToChar(0x8E);  // ž
      case 0xFF: return Cp1252ToChar(0x9F);  // ÿ
      default: return c;                     // ß, µ and the rest stay
    }
  }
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
  return CharToCp1252(low) >= 0 ? c : low;
}

Text ToUpper(TextView text) {
  Text out(text);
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
  return Text(s.begin(), s.end());
}

int CompareNatural(TextView a, TextView b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsAsciiDigit(a[i]) && IsAsciiDigit(b[j])) {
      // Compare the runs by value: skip leading zeros, then the longer run is
      // the larger number, else the first differing digit decides.
      size_t ia = i, jb = j;
      while (ia < a.size() && a[ia] == U'0') ++ia;
      while (jb < b.size() && b[jb] == U'0') ++jb;
      size_t ea = ia, eb = jb;
      while (ea < a.size() && IsAsciiDigit(a[ea])) ++ea;
      while (eb < b.size() && IsAsciiDigit(b[eb])) ++eb;
      if (ea - ia != eb - jb) return ea - ia < eb - jb ? -1 : 1;
      for (size_t k = 0; k < ea - ia; ++k) {
        if (a[ia + k] != b[jb + k]) return a[ia + k] < b[jb + k] ? -1 : 1;
      }
      // Equal values: fewer leading zeros first, so the order is total.
      if (ia - i != jb - j) return ia - i < jb - j ? -1 : 1;
      i = ea;
      j = eb;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

std::string NaturalKey(TextView text) {
  // Every character as its folded code point in UTF-8's order-keeping form.
  // A run of digits becomes '0' (so it compares with the other characters as
  // any digit does), the number of its digits after the leading zeros, those
  // digits, and the number of leading zeros: the shorter number first, then
  // the smaller, then the one with fewer zeros, as CompareNatural has it.
  std::string key;
  key.reserve(text.size() + 4);
  for (size_t i = 0; i < text.size();) {
    const char32_t c = text[i];
    if (c < 0x80 && !IsAsciiDigit(c)) {  // most names: one byte, no table
      key += static_cast<char>(c >= U'A' && c <= U'Z' ? c + 32 : c);
      ++i;
      continue;
    }
    if (!IsAsciiDigit(c)) {
      AppendUtf8(key, LowerChar(c));
      ++i;
      continue;
    }
    size_t start = i;
    while (start < text.size() && text[start] == U'0') ++start;
    size_t end = start;
    while (end < text.size() && IsAsciiDigit(text[end])) ++end;
    key += '0';
    AppendUtf8(key, static_cast<char32_t>(end - start));
    for (size_t k = start; k < end; ++k) key += static_cast<char>(text[k]);
    AppendUtf8(key, static_cast<char32_t>(start - i));
    i = end;
  }
  return key;
}

std::vector<size_t> NaturalOrder(const std::vector<Text>& names) {
  std::vector<std::string> keys;
  keys.reserve(names.size());
  for (const Text& name : names) keys.push_back(NaturalKey(name));
  std::vector<size_t> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int c = keys[a].compare(keys[b]);
    return c != 0 ? c < 0 : names[a] < names[b];
  });
  return order;
}

void SortNaturally(std::vector<Text>& names) {
  std::vector<Text> sorted;
  sorted.reserve(names.size());
  for (const size_t i : NaturalOrder(names)) sorted.push_back(std::move(names[i]));
  names = std::move(sorted);
}

bool NaturalLess(TextView a, TextView b) {
  const int c = CompareNatural(ToLower(a), ToLower(b));
  if (c != 0) return c < 0;
  return a < b;
}

}  // namespace tovrin
