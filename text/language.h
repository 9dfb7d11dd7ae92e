// SPDX-License-Identifier: GPL-3.0-or-later
// Which language the program speaks. German is its own language and the
// default; English is the one translation. The choice is made once at start,
// from the command line or the environment, and read by every layer.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace tovrin {

enum class Language { German, English };

// The language the environment asks for, read as gettext reads it but without
// needing any locale to be generated: the first non-empty of LC_ALL,
// LC_MESSAGES and LANG is the locale; unless it is C or POSIX (or unset), the
// first entry of the colon-separated LANGUAGE that the program speaks decides;
// else the locale's language does. Anything but English gives German.
// getenv returns nullptr for an unset variable.
Language LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv);
Language LanguageFromEnvironment();  // the process's own environment

// The value of --sprache: "de" or "en"; nullopt for anything else.
std::optional<Language> LanguageNamed(std::string_view name);

// The language of every text from now on; German until it is set.
void SetLanguage(Language language);
Language CurrentLanguage();

}  // namespace tovrin
