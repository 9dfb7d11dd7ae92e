// SPDX-License-Identifier: GPL-3.0-or-later
// The translation of the program's texts outside the window.
//
// A text is written in the code in German, the program's own language, and
// that German sentence is its key: under German it comes back unchanged,
// byte for byte; under English it is looked up in the English catalogue
// (po/en.po, compiled into the program when it is built, so no locale and no
// file at run time are needed). A text missing from the catalogue stays
// German. Sentences with values are whole sentences with the places %1, %2,
// ... filled by Fill, so a translation may put them in another order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "text/language.h"
#include "text/text.h"

namespace tovrin {

// The text in the current language.
std::string Tr(std::string_view german);
Text Tr(TextView german);
inline Text Tr(const char32_t* german) { return Tr(TextView(german)); }

// A sentence that depends on a count: singular is the key, plural the German
// for every other count (n != 1, in German as in English).
std::string TrCount(std::string_view singular, std::string_view plural, long long n);
Text TrCount(TextView singular, TextView plural, long long n);

// Marks a text of a table for translation where it is shown; it is given
// back as it is. The catalogue check finds the texts by this mark.
constexpr std::string_view TrMark(std::string_view german) { return german; }
constexpr const char32_t* TrMark(const char32_t* german) { return german; }

// The text in the quotation marks of the current language: „text“ in German.
std::string Quoted(std::string_view text);
Text Quoted(TextView text);

// The text's translation into a language, nullptr without one.
const std::string_view* Translation(Language language, std::string_view german, size_t form = 0);

// The pattern with %1 to %9 replaced by the values; a value's own "%1" is not
// read again. "%%" gives "%".
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);
std::string Fill(std::string_view pattern, const std::vector<std::string>& values);
Text Fill(TextView pattern, std::initializer_list<TextView> values);

}  // namespace tovrin
