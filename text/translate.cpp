// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/translate.h"

#include <algorithm>

#include "text/catalogue.h"

namespace tovrin {
namespace {

// Looks up German sentences in the English catalogue and puts values into their numbered places.
// Tr and TrCount ask Translation for an entry and fall back to the German they were given when it
// returns nullptr; the Text overloads go through UTF-8 to reach the same lookup. Translation comes
// before Fill, as in Quoted, because the key must still hold its %1.
template <typename Char, typename Values>
std::basic_string<Char> FillWith(std::basic_string_view<Char> pattern, const Values& values) {
  std::basic_string<Char> out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    const Char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size()) {
      const Char next = pattern[i + 1];
      if (next == '%') {
        out += c;
        ++i;
        continue;
      }
      // A place without a value stays as written: with two values, %3 fails the size check and is
      // copied, as is %0.
      if (next >= '1' && next <= '9' && static_cast<size_t>(next - '1') < values.size()) {
        out += *(values.begin() + (next - '1'));
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace

const std::string_view* Translation(Language language, std::string_view german, size_t form) {
  if (language != Language::English) return nullptr;
  const CatalogueEntry* begin = kEnglishCatalogue;
  const CatalogueEntry* end = kEnglishCatalogue + kEnglishCatalogueSize;
  // The binary search needs the catalogue sorted by id in string_view order; an entry out of order
  // could be missed and its text stay German.
  const CatalogueEntry* found = std::lower_bound(
      begin, end, german, [](const CatalogueEntry& entry, std::string_view key) { return entry.id < key; });
  if (found == end || found->id != german) return nullptr;
  const std::string_view* text = form == 0 ? &found->text : &found->plural;
  // An empty translation counts as none, so callers show the German instead of nothing.
  return text->empty() ? nullptr : text;
}

std::string Tr(std::string_view german) {
  const std::string_view* text = Translation(CurrentLanguage(), german);
  return std::string(text != nullptr ? *text : german);
}

Text Tr(TextView german) {
  if (CurrentLanguage() == Language::German) return Text(german);
  return FromUtf8(Tr(ToUtf8(german)));
}

// Both forms are found under the singular: n = 0 gives form 1, the plural of that same entry.
std::string TrCount(std::string_view singular, std::string_view plural, long long n) {
  const size_t form = n == 1 ? 0 : 1;
  const std::string_view* text = Translation(CurrentLanguage(), singular, form);
  return std::string(text != nullptr ? *text : form == 0 ? singular : plural);
}

Text TrCount(TextView singular, TextView plural, long long n) {
  if (CurrentLanguage() == Language::German) return Text(n == 1 ? singular : plural);
  return FromUtf8(TrCount(ToUtf8(singular), ToUtf8(plural), n));
}

std::string Quoted(std::string_view text) { return Fill(Tr("\u201E%1\u201C"), {text}); }
Text Quoted(TextView text) { return Fill(Tr(U"\u201E%1\u201C"), {text}); }

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  return FillWith(pattern, values);
}

std::string Fill(std::string_view pattern, const std::vector<std::string>& values) {
  return FillWith(pattern, values);
}

Text Fill(TextView pattern, std::initializer_list<TextView> values) { return FillWith(pattern, values); }

}  // namespace tovrin
