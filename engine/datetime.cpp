// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/datetime.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <cmath>

#include "engine/fs.h"

namespace tovrin {
namespace {

constexpr long long kMsPerDay = 86400000LL;
// Days from 1899-12-30 to 1970-01-01.
constexpr long long kUnixEpochDays = 25569;

namespace chr = std::chrono;

// Days since 1970-01-01 of a civil date (proleptic Gregorian). A month or
// day beyond its calendar counts on into the next ones (month 13 is January
// of the year after), as a DOS date with a wrong field needs.
long long DaysFromCivil(int y, int m, int d) {
  const chr::year_month month = chr::year{y} / chr::January + chr::months{m - 1};
  return (chr::sys_days{month / 1} + chr::days{d - 1}).time_since_epoch().count();
}

chr::year_month_day CivilFromDays(long long days) {
  return chr::year_month_day{chr::sys_days{chr::days{days}}};
}

// A date-time as whole milliseconds since 1899-12-30, rounded to the nearest
// (a day count holds no more exactly than that).
long long RoundedMilliseconds(DateTime value) {
  return std::llround(value * static_cast<double>(kMsPerDay));
}

// The years an MS-DOS date can hold: seven bits counted from 1980.
bool InDosYearRange(int year) { return year >= 1980 && year <= 2107; }

// Local seconds since 1970 (as if local time were UTC) of a date-time.
DateTime FromLocalSeconds(long long seconds) {
  return static_cast<double>(seconds) / 86400.0 + static_cast<double>(kUnixEpochDays);
}

}  // namespace

DateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                        int millisecond) {
  const long long days = DaysFromCivil(year, month, day) + kUnixEpochDays;
  const long long ms = ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond;
  return static_cast<double>(days) + static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

CivilTime DecodeDateTime(DateTime value) {
  const long long total = RoundedMilliseconds(value);
  long long days = total / kMsPerDay;
  long long ms = total % kMsPerDay;
  if (ms < 0) {
    ms += kMsPerDay;
    --days;
  }
  CivilTime t{};
  const chr::year_month_day date = CivilFromDays(days - kUnixEpochDays);
  t.year = static_cast<int>(date.year());
  t.month = static_cast<int>(static_cast<unsigned>(date.month()));
  t.day = static_cast<int>(static_cast<unsigned>(date.day()));
  t.hour = static_cast<int>(ms / 3600000);
  t.minute = static_cast<int>(ms / 60000 % 60);
  t.second = static_cast<int>(ms / 1000 % 60);
  t.millisecond = static_cast<int>(ms % 1000);
  return t;
}

long LocalOffsetNow() {
  const time_t now = ::time(nullptr);
  struct tm local;
  ::localtime_r(&now, &local);
  return local.tm_gmtoff;
}

DateTime Now() {
  struct timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  const double seconds = static_cast<double>(ts.tv_sec + LocalOffsetNow()) +
                         static_cast<double>(ts.tv_nsec) / 1e9;
  return seconds / 86400.0 + static_cast<double>(kUnixEpochDays);
}

std::uint32_t DateTimeToDos(DateTime value) {
  if (!std::isfinite(value) || value < 0 || value > 1e7) return 0;
  const CivilTime t = DecodeDateTime(value);
  if (!InDosYearRange(t.year)) return 0;
  const std::uint32_t date = (static_cast<std::uint32_t>(t.year - 1980) << 9) |
                             (static_cast<std::uint32_t>(t.month) << 5) |
                             static_cast<std::uint32_t>(t.day);
  const std::uint32_t time = (static_cast<std::uint32_t>(t.hour) << 11) |
                             (static_cast<std::uint32_t>(t.minute) << 5) |
                             static_cast<std::uint32_t>(t.second / 2);  // two-second steps
  return (date << 16) | time;
}

DateTime DosToDateTime(std::uint32_t dos) {
  const std::uint32_t date = dos >> 16;
  const std::uint32_t time = dos & 0xFFFF;
  return EncodeDateTime(static_cast<int>((date >> 9) + 1980), static_cast<int>((date >> 5) & 15),
                        static_cast<int>(date & 31), static_cast<int>(time >> 11),
                        static_cast<int>((time >> 5) & 63), static_cast<int>((time & 31) * 2));
}

DateTime GetFileTimeStamp(const Text& name) {
  struct stat st;
  if (::stat(ToFsName(name).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return 0;
  const DateTime local = FromLocalSeconds(static_cast<long long>(st.st_mtim.tv_sec) +
                                          LocalOffsetNow());
  const std::uint32_t dos = DateTimeToDos(local);
  return dos == 0 ? 0 : DosToDateTime(dos);
}

bool SetFileTimeStamp(const Text& name, DateTime value) {
  // The file must be one that could be opened for writing: it exists, is no
  // folder, and its read-only attribute is clear.
  if (!FileExists(name) || IsReadOnly(name)) return false;
  const std::uint32_t dos = DateTimeToDos(value);
  if (dos == 0) return false;
  const DateTime stamp = DosToDateTime(dos);
  const long long localSeconds =
      std::llround((stamp - static_cast<double>(kUnixEpochDays)) * 86400.0);
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(localSeconds - LocalOffsetNow());
  times[1].tv_nsec = 0;
  // The entry's own time: a link swapped in after the check never leads the
  // change to a file outside the folder.
  return ::utimensat(AT_FDCWD, ToFsName(name).c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace tovrin
