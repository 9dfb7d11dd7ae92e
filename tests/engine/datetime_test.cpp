// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/datetime.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <cmath>

#include "engine/fs.h"
#include "tests/support/fakes.h"

namespace tovrin {
namespace {

// Checks the conversion between calendar dates and day counts, and the file time stamps built on
// it. The value tests encode dates and decode them again without touching a file. The stamp tests
// work in a temporary folder under bare names and pair the functions under test with raw system
// calls: a raw time is set before a stamp is read or refused, and raw seconds are read after one
// is written, so an error made alike in both directions still shows.
constexpr double kTolerance = 0.001 * kOneSecond;

time_t StoredSeconds(const char* name) {
  struct stat st {};
  ::stat(name, &st);
  return st.st_mtim.tv_sec;
}

// Goes straight to the system call, so a test can give a file an odd second or a year before 1980.
// UTIME_OMIT leaves the access time alone; the second entry is the modification time.
void SetRawTime(const char* name, time_t seconds) {
  struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
  if (::utimensat(AT_FDCWD, name, times, 0) != 0) test::StopTest(std::string("no time for ") + name);
}

// Local seconds since 1970 as if local time were UTC.
long long LocalSeconds(DateTime value) {
  // 25569 is the day count of 1970-01-01. Midnight of 2009-09-14, day 40070, gives 14501 * 86400 =
  // 1252886400. Rounding is needed because most times of day have no exact binary fraction.
  return std::llround((value - 25569.0) * 86400.0);
}

TEST(DateTimeValue, CountsDaysFromTheEndOf1899) {
  // The last three rows hold out-of-range parts that carry over: month 13 of 2009 is January 2010,
  // month 0 is December 2008, and 30 February is 2 March.
  const struct {
    int year, month, day;
    double days;
  } cases[] = {
      {1899, 12, 30, 0},      {1900, 3, 1, 61},        {2000, 2, 29, 36585},
      {2009, 9, 14, 40070},   {2107, 12, 31, 75971},   {1600, 3, 1, -109511},
      {2009, 13, 1, 40179},   {2009, 0, 1, 39783},     {2009, 2, 30, 39874},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
    EXPECT_EQ(EncodeDateTime(c.year, c.month, c.day), c.days);
  }
}

TEST(DateTimeValue, DecodesEveryDayItEncodes) {
  // Day by day from 1899 to 2200, with a time of day that needs the
  // millisecond rounding to come back.
  double previous = EncodeDateTime(1899, 12, 29);
  for (int year = 1899; year <= 2200; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 31; ++day) {
        const std::chrono::year_month_day date{std::chrono::year{year},
                                               std::chrono::month{static_cast<unsigned>(month)},
                                               std::chrono::day{static_cast<unsigned>(day)}};
        // Skipping impossible dates keeps the count gapless, and the start at 30 December 1899,
        // day 0, follows the -1 that previous begins with.
        if (!date.ok() || (year == 1899 && (month < 12 || day < 30))) continue;
        const DateTime value = EncodeDateTime(year, month, day, 23, 59, 59, 999);
        ASSERT_EQ(std::floor(value), previous + 1) << year << "-" << month << "-" << day;
        previous = std::floor(value);
        const CivilTime t = DecodeDateTime(value);
        ASSERT_EQ((std::array{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}),
                  (std::array{year, month, day, 23, 59, 59, 999}));
      }
    }
  }
}

TEST(TimeStamp, StoresEvenSecondsWithinTheDosYears) {
  test::TempFolder folder;
  // 27.6 s loses its milliseconds and then its odd second, giving 26; 27.9996 s rounds up to
  // 28.000 first and so stays 28.
  const struct {
    DateTime given;
    DateTime stored;  // 0: refused, the file keeps its time
  } cases[] = {
      {EncodeDateTime(2009, 9, 14, 14, 3, 27, 600), EncodeDateTime(2009, 9, 14, 14, 3, 26)},
      {EncodeDateTime(2009, 9, 14, 14, 3, 28), EncodeDateTime(2009, 9, 14, 14, 3, 28)},
      // Rounded to whole milliseconds before the milliseconds are dropped.
      {EncodeDateTime(2009, 9, 14, 14, 3, 27, 999) + 0.6 / 86400000.0,
       EncodeDateTime(2009, 9, 14, 14, 3, 28)},
      {EncodeDateTime(2009, 1, 10, 23, 59, 59), EncodeDateTime(2009, 1, 10, 23, 59, 58)},
      {EncodeDateTime(1980, 1, 1), EncodeDateTime(1980, 1, 1)},
      {EncodeDateTime(2107, 12, 31, 23, 59, 59), EncodeDateTime(2107, 12, 31, 23, 59, 58)},
      {EncodeDateTime(1979, 12, 31, 23, 59, 59), 0},
      {EncodeDateTime(2108, 1, 1), 0},
      {0, 0},
  };
  for (const auto& c : cases) {
    folder.Create("f");
    // A known time inside the DOS years, so a refused stamp shows as this value unchanged.
    SetRawTime("f", 1000000000);
    EXPECT_EQ(SetFileTimeStamp(U"f", c.given), c.stored != 0) << c.given;
    if (c.stored != 0) {
      EXPECT_NEAR(GetFileTimeStamp(U"f"), c.stored, kTolerance) << c.given;
    } else {
      EXPECT_EQ(StoredSeconds("f"), 1000000000) << c.given;
    }
  }
}

// A stamp is read as local time and turned into UTC with the offset in force
// now, whether or not its own date lies in summer time.
TEST(TimeStamp, ConvertsWithTheOffsetInForceNow) {
  test::TempFolder folder;
  folder.Create("f");
  // Where summer time is observed, one of the two dates has another offset than today, so using
  // the date's own offset would fail here.
  for (DateTime stamp : {EncodeDateTime(2020, 1, 15, 12), EncodeDateTime(2020, 7, 15, 12)}) {
    ASSERT_TRUE(SetFileTimeStamp(U"f", stamp));
    // With an offset of 3600, local noon must be stored as 11:00 UTC.
    EXPECT_EQ(StoredSeconds("f"), LocalSeconds(stamp) - LocalOffsetNow());
    EXPECT_NEAR(GetFileTimeStamp(U"f"), stamp, kTolerance);
  }
}

TEST(TimeStamp, RefusesWhatCouldNotBeOpenedForWriting) {
  test::TempFolder folder;
  const DateTime stamp = EncodeDateTime(2020, 5, 4, 10);
  folder.Create("ro");
  SetRawTime("ro", 1000000000);
  // The owner may set times on a file without write permission, so the system call alone would not
  // refuse this one.
  ASSERT_EQ(::chmod("ro", 0444), 0);
  ASSERT_EQ(::mkdir("dir", 0755), 0);
  EXPECT_FALSE(SetFileTimeStamp(U"ro", stamp));
  EXPECT_EQ(StoredSeconds("ro"), 1000000000);
  EXPECT_FALSE(SetFileTimeStamp(U"dir", stamp));
  EXPECT_FALSE(SetFileTimeStamp(U"missing", stamp));
  EXPECT_EQ(folder.Listing(), (std::vector<std::string>{"dir", "ro"}));  // nothing created
}

TEST(TimeStamp, ReadsZeroWhereThereIsNoDosTime) {
  test::TempFolder folder;
  ASSERT_EQ(::mkdir("dir", 0755), 0);
  folder.Create("old");
  // Years away from 1980, so no local offset can move it into the DOS range.
  SetRawTime("old", 157766400);  // 1975-01-01
  EXPECT_EQ(GetFileTimeStamp(U"missing"), 0);
  EXPECT_EQ(GetFileTimeStamp(U"dir"), 0);
  EXPECT_EQ(GetFileTimeStamp(U"old"), 0);
}

TEST(TimeStamp, ReadsAnOddSecondAsTheEvenOneBefore) {
  test::TempFolder folder;
  folder.Create("f");
  const DateTime stamp = EncodeDateTime(2021, 3, 1, 8, 15, 30);
  // One second past the even stamp, 31 instead of 30, set raw because SetFileTimeStamp would store
  // an even second.
  SetRawTime("f", static_cast<time_t>(LocalSeconds(stamp) - LocalOffsetNow() + 1));
  EXPECT_NEAR(GetFileTimeStamp(U"f"), stamp, kTolerance);
  EXPECT_NEAR(GetFileTimeStamp(folder.text() + U"/f"), stamp, kTolerance);  // absolute name
}

}  // namespace
}  // namespace tovrin
