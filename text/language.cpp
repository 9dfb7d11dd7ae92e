// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/language.h"

#include <atomic>
#include <cstdlib>
#include <string>

namespace tovrin {
namespace {

// Initialised at compile time, so code that runs during static initialisation already reads
// German.
std::atomic<Language> current{Language::German};

// "en_GB.UTF-8@euro" -> "en"
std::string_view LanguagePart(std::string_view locale) {
  // Without a separator find_first_of returns npos and substr keeps the whole name, so "de" stays
  // "de".
  return locale.substr(0, locale.find_first_of("_.@"));
}

// The language a name of a locale or a LANGUAGE entry names, where the
// program speaks it.
std::optional<Language> Spoken(std::string_view locale) {
  const std::string_view language = LanguagePart(locale);
  if (language == "en") return Language::English;
  if (language == "de") return Language::German;
  return std::nullopt;
}

bool IsPlainLocale(std::string_view locale) {
  // Cutting at the dot makes "C.UTF-8" count as C; "POSIX" has to match as a whole.
  return locale.empty() || locale == "POSIX" || LanguagePart(locale) == "C";
}

}  // namespace

Language LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv) {
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    // A variable set to nothing counts as unset, so an empty LC_ALL lets LANG decide.
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  // Tested before LANGUAGE is read: with LANG=C, even LANGUAGE=en gives German.
  if (IsPlainLocale(locale)) return Language::German;
  if (const char* languages = getenv("LANGUAGE"); languages != nullptr) {
    std::string_view rest = languages;
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      // Entries in other languages are passed over: "fr:en_GB:de" skips fr and returns English at
      // en_GB. For the last entry colon is npos, and substr takes all that is left.
      if (const auto spoken = Spoken(rest.substr(0, colon))) return *spoken;
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  return Spoken(locale).value_or(Language::German);
}

Language LanguageFromEnvironment() {
  return LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
}

// Compares the whole name, unlike Spoken: "en_GB" gives nullopt here.
std::optional<Language> LanguageNamed(std::string_view name) {
  if (name == "de") return Language::German;
  if (name == "en") return Language::English;
  return std::nullopt;
}

// Relaxed order is enough because the value stands alone: no other data is published through it.
void SetLanguage(Language language) { current.store(language, std::memory_order_relaxed); }
Language CurrentLanguage() { return current.load(std::memory_order_relaxed); }

}  // namespace tovrin
