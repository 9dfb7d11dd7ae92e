// SPDX-License-Identifier: GPL-3.0-or-later
// Date-time values and file time stamps.
//
// A DateTime is local time as a day count from 30 December 1899, the time of
// day as fraction (one second is 1/86400). On disk a stamp passes through the
// MS-DOS date-time format: even seconds, years 1980 to 2107.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace tovrin {

using DateTime = double;
inline constexpr double kOneSecond = 1.0 / 86400.0;

// The current local date and time.
DateTime Now();
DateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                        int second = 0, int millisecond = 0);
struct CivilTime {
  int year, month, day, hour, minute, second, millisecond;
};
// Rounds to whole milliseconds first.
CivilTime DecodeDateTime(DateTime value);

// MS-DOS date (high 16 bits) and time (low 16 bits); 0 when the date lies
// outside 1980 to 2107. Milliseconds are dropped and an odd second is
// rounded down to the even second before it.
std::uint32_t DateTimeToDos(DateTime value);
DateTime DosToDateTime(std::uint32_t dos);

// Seconds east of UTC in force now; every conversion between UTC and local
// time uses this one offset, whatever the date converted.
long LocalOffsetNow();

// The last-write time of a file (not a folder) as local date-time with even
// seconds, or 0 when there is none or it lies outside 1980 to 2107.
DateTime GetFileTimeStamp(const Text& name);
// Sets the last-write time; false when the file is missing, is a folder, is
// read-only (it could not be opened for writing) or the date is out of range.
bool SetFileTimeStamp(const Text& name, DateTime value);

}  // namespace tovrin
