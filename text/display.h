// SPDX-License-Identifier: GPL-3.0-or-later
// Names as the program shows them on one line: every character that could
// break the line, act on a terminal, hide itself or turn the text around is
// written out, so that every name keeps its own line and no name reads like
// another.
#pragma once

#include "text/text.h"

namespace tovrin {

// The invisible format characters that make a text display other than it
// is: the Arabic letter mark U+061C, the zero-width space U+200B, the
// left-to-right and right-to-left marks U+200E and U+200F, the embeddings
// and overrides U+202A-U+202E, the word joiner and invisible operators
// U+2060-U+2064, the isolates U+2066-U+2069 and the byte-order mark U+FEFF.
// The joiners U+200C and U+200D are not among them: Persian, the Indic
// scripts and emoji need them.
bool IsInvisibleFormatChar(char32_t c);

// A name as one line shows it: a backslash as \\; line feed, carriage
// return and tab as \n, \r and \t; the other C0 controls, DEL and the C1
// controls U+0080-U+009F as \x and two small hex digits (\x7f); a byte of
// the name that is not UTF-8 as \x and two capital hex digits (\xE9); an
// invisible format character, the line and paragraph separators U+2028 and
// U+2029 and a lone surrogate as <U+202E>. Every other character stays.
Text EscapeForDisplay(TextView name);

// A name as a message shows it: written out as above, in the quotation
// marks of the current language („a\nb.txt“).
Text QuotedName(TextView name);

}  // namespace tovrin
