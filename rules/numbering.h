// The numbering rule: stem, running number with leading zeros, extension.
#pragma once

#include "text/text.h"

namespace tovrin {

// The first number of a run: the step when the start value is 1, otherwise
// the start value (start 1, step 5 numbers 5, 10, 15).
long long FirstNumber(long long start, long long step);

// The number in decimal, padded with "0" to at least digits characters;
// never cut.
Text PadNumber(long long number, int digits);

// The part of a name from its last dot on, dot included; empty without a dot.
Text ExtensionOf(const Text& name);

// A program or source file, which a numbering run warns about: the extension,
// upper-cased and cut to four characters, is one of .EXE .COM .DLL .DPR .CMD
// .PAS .DFM .DCU .BAT (so tool.EXE1 counts, archive.ex does not).
bool HasRiskyExtension(const Text& name);

// The new extension: the old name's extension lower-cased, or replacement
// when given; either cut to its first four characters.
Text NumberedExtension(const Text& oldName, bool replaceExtension, const Text& replacement);

// stem + padded number + extension.
Text NumberedName(const Text& stem, long long number, int digits, const Text& extension);

}  // namespace tovrin
