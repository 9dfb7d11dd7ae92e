// SPDX-License-Identifier: GPL-3.0-or-later
// Letters compared without regard to case, as Unicode's simple case folding
// compares them: every character has one folded form, of the same length,
// so a position in the folded text is the same position in the text.
//
// This is not the program's case table (UpperChar, LowerChar), which keeps
// the letters of Windows-1252 apart from those beyond it: folding pairs ẞ
// with ß, the Kelvin sign with k, the Ångström sign with å, µ with Μ and μ,
// ſ with s, ƒ with Ƒ, ς with σ. İ and ı have no simple folding and stay
// apart from i and I, as in PCRE2's any-case matching.
#pragma once

#include "text/text.h"

namespace tovrin {

char32_t FoldCase(char32_t c);
Text FoldCase(TextView text);

}  // namespace tovrin
