#include "text/text.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <locale.h>

#include <array>
#include <limits>
#include <memory>
#include <stdexcept>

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

// UTF-8 of c at out (at most four bytes); returns the end.
char* PutUtf8(char* out, char32_t c) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// NaturalKey's bytes written at out; returns their end. Every character as
// its folded code point in UTF-8's order-keeping form. A run of digits
// becomes '0' (so it compares with the other characters as any digit does),
// the number of its digits after the leading zeros, those digits, and the
// number of leading zeros: the shorter number first, then the smaller, then
// the one with fewer zeros, as CompareNatural has it.
//
// At most four bytes per character: a character takes up to four, and a run
// of n digits at most n + 3 bytes below 128 digits, n + 9 above.
constexpr size_t kKeyBytesPerChar = 4;
char* PutNaturalKey(char* out, TextView text) {
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    const char32_t c = text[i];
    if (c < 0x80 && !IsAsciiDigit(c)) {  // most names: one byte, no table
      *out++ = static_cast<char>(c >= U'A' && c <= U'Z' ? c + 32 : c);
      ++i;
      continue;
    }
    if (!IsAsciiDigit(c)) {
      out = PutUtf8(out, LowerChar(c));
      ++i;
      continue;
    }
    size_t start = i;
    while (start < size && text[start] == U'0') ++start;
    size_t end = start;
    while (end < size && IsAsciiDigit(text[end])) ++end;
    *out++ = '0';
    out = PutUtf8(out, static_cast<char32_t>(end - start));
    for (size_t k = start; k < end; ++k) *out++ = static_cast<char>(text[k]);
    out = PutUtf8(out, static_cast<char32_t>(start - i));
    i = end;
  }
  return out;
}

// The natural order of a list: the keys of all names in one buffer, and per
// name an entry with its first 12 key bytes as two numbers, so that most
// comparisons are integer compares that touch neither memcmp nor the keys.
// Ties of the keys go to the exact characters, and equal names to their
// positions: the order is total, and for every input the order of
// (NaturalKey, name) that a sort of the names with their keys gives.
class NaturalSort {
 public:
  explicit NaturalSort(const std::vector<Text>& names) : names_(names) {
    size_t chars = 0;
    for (const Text& name : names) chars += name.size();
    // Positions are 32 bits: an entry of 16 bytes, less memory to touch.
    if (names.size() >= std::numeric_limits<uint32_t>::max()) {
      throw std::length_error("NaturalSort: too many names");
    }
    // Room for the longest keys; only the bytes written are ever touched.
    keys_.reset(new char[chars * kKeyBytesPerChar + 1]);
    starts_.resize(names.size() + 1);
    entries_.resize(names.size());
    char* end = keys_.get();
    for (size_t i = 0; i < names.size(); ++i) {
      char* const key = end;
      starts_[i] = static_cast<size_t>(key - keys_.get());
      end = PutNaturalKey(key, names[i]);
      unsigned char head[kHead] = {};
      std::copy_n(key, std::min(static_cast<size_t>(end - key), kHead), head);
      uint64_t first = 0;
      uint32_t second = 0;
      for (size_t k = 0; k < 8; ++k) first = (first << 8) | head[k];
      for (size_t k = 8; k < kHead; ++k) second = (second << 8) | head[k];
      entries_[i] = {first, second, static_cast<uint32_t>(i)};
    }
    starts_[names.size()] = static_cast<size_t>(end - keys_.get());
  }

  // The positions of the names in the natural order.
  std::vector<uint32_t> Order() {
    Entry* const first = entries_.data();
    Entry* const last = first + entries_.size();
    // A folder often lists its names in the order they were made, which for
    // numbered names is the natural order or its reverse: no sort then.
    bool ascending = true, descending = true;
    for (Entry* e = first + 1; e < last && (ascending || descending); ++e) {
      (Less(e[0], e[-1]) ? ascending : descending) = false;
    }
    if (ascending) {
      // as they are
    } else if (descending) {
      std::reverse(first, last);
    } else {
      std::unique_ptr<Entry[]> spare(new Entry[entries_.size()]);
      SortFrom(first, last, spare.get(), 0);
    }
    std::vector<uint32_t> order(entries_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = entries_[i].index;
    return order;
  }

 private:
  static constexpr size_t kHead = 12;
  struct Entry {
    uint64_t head0;  // the key's bytes 0 to 7, zeros after its end
    uint32_t head1;  // bytes 8 to 11
    uint32_t index;
  };

  // Sorts the entries whose keys agree before byte `at`: by that byte into
  // buckets (spare holds as many entries), each bucket then by the next
  // byte; small buckets, and those whose heads agree throughout, by
  // comparison. A comparison sort of the whole list mostly waits on
  // branches that cannot be predicted.
  void SortFrom(Entry* first, Entry* last, Entry* spare, size_t at) const {
    constexpr ptrdiff_t kSmall = 48;
    while (true) {
      const ptrdiff_t count = last - first;
      if (count < kSmall || at == kHead) {
        std::sort(first, last, [this](const Entry& a, const Entry& b) { return Less(a, b); });
        return;
      }
      std::array<uint32_t, 257> starts{};
      for (const Entry* e = first; e != last; ++e) ++starts[ByteAt(*e, at) + 1];
      if (std::find(starts.begin() + 1, starts.end(), static_cast<uint32_t>(count)) !=
          starts.end()) {
        ++at;  // one bucket holds all: nothing to move
        continue;
      }
      for (size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
      std::array<uint32_t, 256> next;
      std::copy_n(starts.begin(), next.size(), next.begin());
      for (const Entry* e = first; e != last; ++e) spare[next[ByteAt(*e, at)]++] = *e;
      std::copy(spare, spare + count, first);
      for (size_t b = 0; b < 256; ++b) {
        if (starts[b + 1] - starts[b] > 1) {
          SortFrom(first + starts[b], first + starts[b + 1], spare, at + 1);
        }
      }
      return;
    }
  }

  static unsigned ByteAt(const Entry& e, size_t at) {
    if (at < 8) return static_cast<unsigned>(e.head0 >> (56 - 8 * at)) & 0xFF;
    return static_cast<unsigned>(e.head1 >> (24 - 8 * (at - 8))) & 0xFF;
  }

  std::string_view Key(size_t i) const {
    return std::string_view(keys_.get() + starts_[i], starts_[i + 1] - starts_[i]);
  }

  bool Less(const Entry& a, const Entry& b) const {
    if (a.head0 != b.head0) return a.head0 < b.head0;
    if (a.head1 != b.head1) return a.head1 < b.head1;
    // The heads agree on the keys' first 12 bytes (up to the end of the
    // shorter key, the longer one has zeros there): the rest decides, then
    // the length.
    const std::string_view ka = Key(a.index), kb = Key(b.index);
    const size_t same = std::min({kHead, ka.size(), kb.size()});
    const int byKey = ka.substr(same).compare(kb.substr(same));
    if (byKey != 0) return byKey < 0;
    const int exact = names_[a.index].compare(names_[b.index]);
    return exact != 0 ? exact < 0 : a.index < b.index;
  }

  const std::vector<Text>& names_;
  std::unique_ptr<char[]> keys_;
  std::vector<size_t> starts_;  // where each key begins, and the end
  std::vector<Entry> entries_;
};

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
  size_t i = 0;
  // Most names are ASCII: byte for character, without the decoder. (Text's
  // assign from a range of bytes would build the text twice.)
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  if (i == bytes.size()) return Text(bytes.begin(), bytes.end());
  Text out;
  out.reserve(bytes.size());
  out.resize(i);
  for (size_t k = 0; k < i; ++k) out[k] = static_cast<unsigned char>(bytes[k]);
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
  std::string key(text.size() * kKeyBytesPerChar, '\0');
  key.resize(static_cast<size_t>(PutNaturalKey(key.data(), text) - key.data()));
  return key;
}

std::vector<size_t> NaturalOrder(const std::vector<Text>& names) {
  const std::vector<uint32_t> order = NaturalSort(names).Order();
  return std::vector<size_t>(order.begin(), order.end());
}

void SortNaturally(std::vector<Text>& names) {
  std::vector<uint32_t> order = NaturalSort(names).Order();
  // The names moved along the cycles of the order, in place: position j
  // takes the name at order[j]; a position done points at itself.
  for (uint32_t i = 0; i < order.size(); ++i) {
    if (order[i] == i) continue;
    Text held = std::move(names[i]);
    uint32_t j = i;
    while (order[j] != i) {
      const uint32_t from = order[j];
      names[j] = std::move(names[from]);
      order[j] = j;
      j = from;
    }
    names[j] = std::move(held);
    order[j] = j;
  }
}

bool NaturalLess(TextView a, TextView b) {
  const int c = CompareNatural(ToLower(a), ToLower(b));
  if (c != 0) return c < 0;
  return a < b;
}

}  // namespace tovrin
