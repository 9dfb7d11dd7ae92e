// SPDX-License-Identifier: GPL-3.0-or-later
// The numbering rule: stem, running number with leading zeros, extension.
#pragma once

#include <compare>
#include <optional>
#include <vector>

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

// The extension as "Extension nicht kürzen" keeps it: ExtensionOf the name
// without its trailing spaces and dots ("x.jpg " gives ".jpg", "name." and
// "name. " none), where .tar.gz, .tar.bz2, .tar.xz, .tar.zst, .tar.lz,
// .tar.lzma, .tar.lz4, .tar.lzo and .tar.Z (in any case) count as one.
Text WholeExtensionOf(const Text& name);

// The new extension: the old name's extension lower-cased, or replacement
// when given; either cut to its first four characters, or with whole kept
// whole (the old one as WholeExtensionOf).
Text NumberedExtension(const Text& oldName, bool replaceExtension, const Text& replacement,
                       bool whole = false);

// "Reihenfolge" of the numbering: the list's order, or by the date taken.
enum class NumberOrder { List, DateTaken };

// A local date and time to the second: a photo's date taken, or a file's
// last-write time.
struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  auto operator<=>(const LocalTime&) const = default;
};

// "Datum voranstellen": the date as "JJJJ-MM-TT " (2024-07-14 and a space).
Text DatePrefix(const LocalTime& time);

// The order in which "Aufnahmedatum" numbers the files: their positions in
// the list, sorted by time; equal times, and files without one (first),
// keep the list's order.
std::vector<size_t> OrderByTime(const std::vector<std::optional<LocalTime>>& times);
// The places of order sorted by their times, equal times in the order given.
std::vector<size_t> OrderByTime(const std::vector<std::optional<LocalTime>>& times,
                                std::vector<size_t> order);

// stem + padded number + extension.
Text NumberedName(const Text& stem, long long number, int digits, const Text& extension);

}  // namespace tovrin
