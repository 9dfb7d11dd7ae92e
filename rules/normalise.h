// SPDX-License-Identifier: GPL-3.0-or-later
// Text functions that the name rules share: %nn codes, characters a file name
// cannot hold, German umlauts and the capitals of words. All of them work on
// characters; a "code" is the Windows-1252 code of a character.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace tovrin {

// 0..15 for 0-9, a-f, A-F; raises TovrinError
// "Can not convert "G" to hex - not in range from "0" to "F"!" otherwise
// (the character as given, not upper-cased).
int HexDigitValue(char32_t c);
std::int64_t HexToInt(const Text& digits);

struct DecodedName {
  Text text;
  bool found = false;  // at least one code was found
};
// A code is % and two decimal digits, read as hexadecimal (%20 is a space).
// Distinct codes are replaced in ascending order, each on the result of the
// ones before it.
DecodedName DecodePercentCodes(const Text& name);

// Drops the codes 0-31, " * / : < > ? \ | and the codes 254 and 255, trims
// spaces and dots (a single remaining character stays at the front), and
// gives the fallback when nothing is left.
Text CleanFileName(const Text& text, const Text& fallback);

// Ä Ö Ü ä ö ü ß written out as Ae Oe Ue ae oe ue ss.
Text TranscribeUmlauts(const Text& text);

// ä ö ü and a-z to their capitals; everything else unchanged.
char32_t UpperCaseLetter(char32_t c);

// The first character and every character after a space ( ) - or _ through
// UpperCaseLetter; nothing is ever made small.
Text CapitalizeWords(const Text& text);

// Every occurrence of search replaced, left to right, without overlaps; the
// inserted text is never searched again; an empty search changes nothing.
Text ReplaceAll(const Text& text, const Text& search, const Text& replacement);

}  // namespace tovrin
