// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/normalise.h"

#include <cstdint>
#include <set>

#include "text/error.h"
#include "text/translate.h"

namespace tovrin {
namespace {

// Character-level helpers for changing names, each building a new text and leaving its input
// alone. DecodePercentCodes collects the codes present, turns each into a character through
// HexToInt and puts it in with ReplaceAll. Its result can hold characters a file name cannot,
// which is why CleanUpName passes it on to CleanFileName. The umlaut and capital functions work
// independently of that path.
bool IsDecimalDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The characters a file name cannot hold, by their Windows-1252 code.
bool IsDroppedFromFileName(char32_t c) {
  const int code = CharToCp1252(c);
  if (code < 0) return false;  // beyond Windows-1252: kept
  if (code < 32 || code == 254 || code == 255) return true;
  switch (code) {
    case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '\\': case '|':
      return true;
    default:
      return false;
  }
}

bool IsSpaceOrDot(char32_t c) { return c == U' ' || c == U'.'; }

bool IsWordSeparator(char32_t c) {
  return c == U' ' || c == U'(' || c == U')' || c == U'-' || c == U'_';
}

}  // namespace

int HexDigitValue(char32_t c) {
  const char32_t u = (c >= U'a' && c <= U'z') ? c - (U'a' - U'A') : c;
  if (IsDecimalDigit(u)) return static_cast<int>(u - U'0');
  if (u >= U'A' && u <= U'F') return static_cast<int>(u - U'A') + 10;
  throw TovrinError(Fill(Tr(U"Can not convert \"%1\" to hex - not in range from \"0\" to \"F\"!"), {Text(1, c)}));
}

std::int64_t HexToInt(const Text& digits) {
  // Unsigned arithmetic: texts longer than 16 digits wrap around instead of
  // overflowing; the program itself only ever passes two digits.
  std::uint64_t value = 0;
  std::uint64_t weight = 1;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    // Digits are read from the right, so "20" adds 0 * 1 and then 2 * 16, giving 32.
    value += static_cast<std::uint64_t>(HexDigitValue(*it)) * weight;
    weight *= 16;
  }
  return static_cast<std::int64_t>(value);
}

DecodedName DecodePercentCodes(const Text& name) {
  // The distinct codes, ordered by their two digits.
  std::set<Text> codes;
  const size_t length = name.size();
  size_t j = 0;
  while (j + 1 < length) {
    // The bound j + 2 < length lets a code end exactly at the end of the name, while a final "%2"
    // is none. A match skips its three characters; otherwise the scan moves on by one, so "%%20"
    // still yields "%20".
    if (name[j] == U'%' && j + 2 < length && IsDecimalDigit(name[j + 1]) &&
        IsDecimalDigit(name[j + 2])) {
      codes.insert(name.substr(j, 3));
      j += 3;
    } else {
      ++j;
    }
  }
  // found = false tells CleanUpName to leave the name uncleaned.
  if (codes.empty()) return {name, false};

  Text text = name;
  for (const Text& code : codes) {
    // Both digits were checked as decimal during the scan, so HexToInt cannot throw here, and the
    // largest value, 0x99, fits the unsigned char.
    const auto value = static_cast<unsigned char>(HexToInt(code.substr(1)));  // 0..153
    // A "%" put in by one pass can complete a code for a later one: "%2541 %41" holds %25 and %41,
    // becomes "%41 %41" and then "A A". "%2541" alone stops at "%41", as that code was not in the
    // set.
    text = ReplaceAll(text, code, Text(1, Cp1252ToChar(value)));
  }
  return {std::move(text), true};
}

Text CleanFileName(const Text& text, const Text& fallback) {
  Text kept;
  kept.reserve(text.size());
  for (const char32_t c : text) {
    if (!IsDroppedFromFileName(c)) kept.push_back(c);
  }
  // The front loop always leaves one character, but the back loop may take it. So ".." ends with
  // first and end both 1 and gives the fallback, while " a. " gives "a".
  size_t first = 0;
  while (kept.size() - first > 1 && IsSpaceOrDot(kept[first])) ++first;
  size_t end = kept.size();
  while (end > first && IsSpaceOrDot(kept[end - 1])) --end;
  if (end == first) return fallback;
  return kept.substr(first, end - first);
}

Text TranscribeUmlauts(const Text& text) {
  Text out;
  out.reserve(text.size());
  for (const char32_t c : text) {
    switch (c) {
      case U'Ä': out += U"Ae"; break;
      case U'Ö': out += U"Oe"; break;
      case U'Ü': out += U"Ue"; break;
      case U'ä': out += U"ae"; break;
      case U'ö': out += U"oe"; break;
      case U'ü': out += U"ue"; break;
      case U'ß': out += U"ss"; break;
      default: out.push_back(c); break;
    }
  }
  return out;
}

char32_t UpperCaseLetter(char32_t c) {
  switch (c) {
    case U'ä': return U'Ä';
    case U'ö': return U'Ö';
    case U'ü': return U'Ü';
    default: break;
  }
  if (c >= U'a' && c <= U'z') return c - (U'a' - U'A');
  return c;
}

Text CapitalizeWords(const Text& text) {
  Text out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    // The dot is no word separator, so an extension keeps its small letters: "my song-live.mp3"
    // becomes "My Song-Live.mp3".
    if (i == 0 || IsWordSeparator(text[i - 1])) out[i] = UpperCaseLetter(out[i]);
  }
  return out;
}

Text ReplaceAll(const Text& text, const Text& search, const Text& replacement) {
  // An empty search would match at the same place for ever, since from would never advance.
  if (search.empty()) return text;
  Text out;
  size_t from = 0;
  for (size_t at = text.find(search); at != Text::npos; at = text.find(search, from)) {
    out.append(text, from, at - from);
    out += replacement;
    // Searching resumes behind the match in the original text: "aa" replaced by "b" in "aaa" gives
    // "ba", the last "a" coming from the append after the loop.
    from = at + search.size();
  }
  out.append(text, from, Text::npos);
  return out;
}

}  // namespace tovrin
