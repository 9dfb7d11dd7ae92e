// SPDX-License-Identifier: GPL-3.0-or-later
// How the program holds names and messages.
//
// Text is a string of Unicode characters, one char32_t per character, so that
// positions and lengths count characters. Wherever the program speaks of a
// "character code" it means the character with that code in Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin {

using Text = std::u32string;
using TextView = std::u32string_view;

// Windows-1252: codes 0-127 and 160-255 are the same code points; 128-159 map
// through the table (0x80 is the euro sign; the five unassigned codes map to
// the C1 controls U+0081, U+008D, U+008F, U+0090 and U+009D).
char32_t Cp1252ToChar(unsigned char code);
// The Windows-1252 code of a character, or -1 when it has none.
int CharToCp1252(char32_t c);
// Bytes read as Windows-1252 (tag texts, for instance).
Text FromCp1252(std::string_view bytes);

// File names cross between disk and Text without loss: bytes are decoded as
// UTF-8, and every byte that is not part of valid UTF-8 becomes the lone
// surrogate U+DC00 + byte. ToFsName reverses both.
Text FromFsName(std::string_view bytes);
std::string ToFsName(TextView text);
// ToFsName's bytes added to out: a buffer used again needs no new memory.
void AppendFsName(std::string& out, TextView text);

// UTF-8 for literals and messages; the same mapping as the file names.
inline Text FromUtf8(std::string_view bytes) { return FromFsName(bytes); }
inline std::string ToUtf8(TextView text) { return ToFsName(text); }

// Letter case as the Windows locale maps Windows-1252 (a-z, the accented
// letters, š œ ž ÿ; ß, µ and ƒ stay), and between two letters beyond
// Windows-1252 the C library's simple one-to-one mapping (ω and Ω). A
// mapping into or out of Windows-1252 is left out, so that every mapping
// goes back: ẞ, the Kelvin sign K, the Ångström sign Å and ſ keep their
// case too. Never changes the length of a text. The search without regard
// to case compares by FoldCase (text/fold.h) instead.
char32_t UpperChar(char32_t c);
char32_t LowerChar(char32_t c);
Text ToUpper(TextView text);
Text ToLower(TextView text);

// A whole number written in decimal.
Text ToText(long long value);

}  // namespace tovrin
