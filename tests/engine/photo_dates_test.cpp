// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/photo_dates.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/number_run.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/exif_jpeg.h"

namespace tovrin {

void PrintTo(const LocalTime& t, std::ostream* out) {
  *out << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":"
       << t.second;
}

namespace {

using test::ExifJpeg;
using test::kExifDateTime;
using test::kExifDateTimeOriginal;
using test::Names;

// The last-write time of a file, given in UTC.
void SetModified(const std::string& name, int year, int month, int day, int hour) {
  struct tm utc {};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  const struct timespec times[2] = {{0, UTIME_OMIT}, {::timegm(&utc), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << name;
}

// The bytes of a literal, its zero bytes included.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

// A JPEG's segment: its marker, its length and its payload.
std::string Segment(unsigned char marker, const std::string& payload) {
  const size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         payload;
}

TEST(ParseExifDateTime, ExifDatesAndTheEmptyOnes) {
  const struct {
    const char* text;
    std::optional<LocalTime> date;
  } cases[] = {
      {"2024:07:14 10:22:33", LocalTime{2024, 7, 14, 10, 22, 33}},
      {"2024-07-14 10:22:33", LocalTime{2024, 7, 14, 10, 22, 33}},
      {"1999:12:31 23:59:60", LocalTime{1999, 12, 31, 23, 59, 60}},
      {"0000:00:00 00:00:00", std::nullopt},
      {"    :  :     :  :  ", std::nullopt},
      {"2024:13:01 10:00:00", std::nullopt},
      {"2024:07:14 24:00:00", std::nullopt},
      {"2024:07:14", std::nullopt},
      // Days the calendar does not have; 29 February only in a leap year.
      {"2021:02:30 10:00:00", std::nullopt},
      {"2021:04:31 10:00:00", std::nullopt},
      {"2021:02:29 10:00:00", std::nullopt},
      {"1900:02:29 10:00:00", std::nullopt},
      {"2024:02:29 10:00:00", LocalTime{2024, 2, 29, 10, 0, 0}},
      {"2000:02:29 10:00:00", LocalTime{2000, 2, 29, 10, 0, 0}},
      {"2021:04:30 10:00:00", LocalTime{2021, 4, 30, 10, 0, 0}},
      {"2021:12:32 10:00:00", std::nullopt},
      {"2021:12:00 10:00:00", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseExifDateTime(c.text), c.date) << c.text;
}

class PhotoDatesTest : public test::EngineTest {};

TEST_F(PhotoDatesTest, DateTakenFromExifOnly) {
  const std::string date = "2024:07:14 10:22:33";
  const std::string jpeg = ExifJpeg({{0x010F, "Kamera"}}, {{kExifDateTimeOriginal, date}});
  const struct {
    const char* name;
    std::string bytes;
    std::optional<LocalTime> taken;
  } cases[] = {
      {"intel.jpg", jpeg, LocalTime{2024, 7, 14, 10, 22, 33}},
      {"motorola.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, date}}, true),
       LocalTime{2024, 7, 14, 10, 22, 33}},
      {"upper case.JPEG", jpeg, LocalTime{2024, 7, 14, 10, 22, 33}},
      // Both the extension and the first bytes must be a photo's.
      {"photo.dat", jpeg, std::nullopt},
      {"film.mov", jpeg, std::nullopt},
      {"film.jpg", std::string("\0\0\0\x14" "ftypqt  \0\0\0\0qt  ", 20) + jpeg, std::nullopt},
      {"clip.heic", std::string("\0\0\0\x18" "ftypmp42\0\0\0\0", 16) + jpeg, std::nullopt},
      // Hostile photos: a JPEG's first bytes and garbage, or an Exif block
      // whose directory points far outside the file.
      {"garbage.jpg", "\xFF\xD8\xFF\xE1\xFF\xFF" + std::string(4000, '\xA5'), std::nullopt},
      {"far out.jpg", jpeg.substr(0, 20) + std::string("\xFF\xFF\xFF\x7F", 4) + jpeg.substr(24),
       std::nullopt},
      {"changed only.jpg", ExifJpeg({{kExifDateTime, date}}, {}), std::nullopt},
      {"blank date.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, "    :  :     :  :  "}}),
       std::nullopt},
      {"no exif.jpg", "\xFF\xD8\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x55\x55\xFF\xD9", std::nullopt},
      {"cut short.jpg", jpeg.substr(0, 40), std::nullopt},
      {"empty.jpg", "", std::nullopt},
      {"notes.txt", "Einkaufen: Brot, Milch", std::nullopt},
      // exiv2 would read "-" from stdin; it gets an open file instead.
      {"-", jpeg, std::nullopt},
      {"-.jpg", jpeg, LocalTime{2024, 7, 14, 10, 22, 33}},
      // The Exif block behind other segments; a TIFF file, which is all
      // Exif block, read by exiv2 from the file.
      {"jfif first.jpg",
       "\xFF\xD8" + Segment(0xE0, Bytes("JFIF\0\x01\x02\0\0\x01\0\x01\0\0")) + jpeg.substr(2),
       LocalTime{2024, 7, 14, 10, 22, 33}},
      {"photo.tif", jpeg.substr(12, (static_cast<unsigned char>(jpeg[4]) << 8 | static_cast<unsigned char>(jpeg[5])) - 8),
       LocalTime{2024, 7, 14, 10, 22, 33}},
  };
  for (const auto& c : cases) {
    folder.Create(c.name, c.bytes);
    EXPECT_EQ(ReadDateTaken(FromFsName(c.name)), c.taken) << c.name;
  }
  // The plan reads by the path in the folder; "./" before it once made every
  // date unknown there, so photos were planned in the list's order.
  EXPECT_EQ(ReadDateTaken(folder.text() + U"/-.jpg"), (LocalTime{2024, 7, 14, 10, 22, 33}));
  EXPECT_EQ(ReadDateTaken(U"missing.jpg"), std::nullopt);
  // A pipe is not read at all (opening it would wait for a writer), and a
  // link is not followed.
  ASSERT_EQ(::mkfifo("pipe.jpg", 0600), 0);
  EXPECT_EQ(ReadDateTaken(U"pipe.jpg"), std::nullopt);
  ASSERT_EQ(::symlink("intel.jpg", "link.jpg"), 0);
  EXPECT_EQ(ReadDateTaken(U"link.jpg"), std::nullopt);
}

// The Exif block is found where exiv2 finds it, and only the bytes up to
// it and the block itself are read: never the segments passed over, never
// beyond the bounds.
TEST(FindJpegExif, TheFirstExifBlockBeforeThePictureData) {
  const std::string jpeg = ExifJpeg({}, {{kExifDateTimeOriginal, "2024:07:14 10:22:33"}});
  const size_t app1Length = static_cast<unsigned char>(jpeg[4]) << 8 | static_cast<unsigned char>(jpeg[5]);
  const std::string exif = jpeg.substr(6, app1Length - 2);  // "Exif\0\0" and the TIFF data
  const std::string tiff = exif.substr(6);
  const std::string soi = "\xFF\xD8";
  const std::string sos = Segment(0xDA, Bytes("\x01\x01\x00\x00\x3F\x00")) + std::string(64, 'U');
  const std::string jfif = Segment(0xE0, Bytes("JFIF\0\x01\x02\0\0\x01\0\x01\0\0"));
  const std::string xmp = Segment(0xE1, Bytes("http://ns.adobe.com/xap/1.0/\0<x/>"));
  const std::string big = Segment(0xE2, std::string(65000, 'I'));
  auto repeated = [](const std::string& part, size_t times) {
    std::string all;
    for (size_t i = 0; i < times; ++i) all += part;
    return all;
  };
  const struct {
    const char* what;
    std::string bytes;
    bool found;
  } cases[] = {
      {"the Exif block first", soi + Segment(0xE1, exif) + sos, true},
      {"after JFIF and XMP", soi + jfif + xmp + Segment(0xE1, exif) + sos, true},
      {"fill bytes before a marker", soi + "\xFF\xFF\xFF" + Segment(0xE1, exif).substr(1) + sos, true},
      {"bytes between segments", soi + jfif + "garbage" + Segment(0xE1, exif) + sos, true},
      {"a marker without length", soi + "\xFF\xD0" + Segment(0xE1, exif) + sos, true},
      {"the first of two", soi + Segment(0xE1, exif) + Segment(0xE1, exif.substr(0, 6) + Bytes("II*\0")) + sos,
       true},
      {"after large segments, within the first MiB", soi + repeated(big, 15) + Segment(0xE1, exif) + sos,
       true},
      {"beyond the first MiB", soi + repeated(big, 17) + Segment(0xE1, exif) + sos, false},
      {"after the 63rd segment", soi + repeated(Segment(0xFE, "x"), 63) + Segment(0xE1, exif) + sos, true},
      {"after the 64th segment", soi + repeated(Segment(0xFE, "x"), 64) + Segment(0xE1, exif) + sos, false},
      {"after the picture data", soi + jfif + sos + Segment(0xE1, exif), false},
      {"after the end", soi + "\xFF\xD9" + Segment(0xE1, exif), false},
      {"no Exif block", soi + jfif + xmp + sos, false},
      {"cut short", (soi + Segment(0xE1, exif)).substr(0, 40), false},
      {"a length of 1", soi + Bytes("\xFF\xE0\x00\x01") + Segment(0xE1, exif) + sos, false},
      {"shorter than its name", soi + Bytes("\xFF\xE1\x00\x07" "Exif\0\0") + Segment(0xE1, exif) + sos,
       false},
      {"a file that ends in fill bytes", soi + jfif + std::string(100, '\xFF'), false},
      {"no JPEG", Bytes("II*\0") + tiff, false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    size_t bytesRead = 0;
    const ReadAt read = [&](std::uint64_t offset, char* into, size_t size) -> size_t {
      if (offset >= c.bytes.size()) return 0;
      const size_t count = std::min<size_t>(size, c.bytes.size() - offset);
      std::memcpy(into, c.bytes.data() + offset, count);
      bytesRead += count;
      return count;
    };
    const std::optional<std::string> block = FindJpegExif(read);
    EXPECT_EQ(block.has_value(), c.found) << c.what;
    if (block) {
      EXPECT_EQ(*block, tiff) << c.what;
    }
    // The segments passed over are not read: a few pages at most, however
    // large they are.
    EXPECT_LE(bytesRead, 20 * 4096u) << c.what;
  }
}

TEST_F(PhotoDatesTest, LastWriteTimeIsLocalTimeOfItsDay) {
  CreateAll({"summer", "winter"});
  SetModified("summer", 2024, 7, 14, 8);  // CEST, two hours ahead
  SetModified("winter", 2024, 1, 10, 8);  // CET, one hour ahead
  EXPECT_EQ(LastWriteLocalTime(U"summer"), (LocalTime{2024, 7, 14, 10, 0, 0}));
  EXPECT_EQ(LastWriteLocalTime(U"winter"), (LocalTime{2024, 1, 10, 9, 0, 0}));
  EXPECT_EQ(LastWriteLocalTime(U"missing"), std::nullopt);
}

class NumberByDateTest : public test::EngineTest {
 protected:
  // a and c were taken at the same time, b and d carry no date taken and
  // count with their last-write times.
  void SetUp() override {
    CreateAll({"a.jpg", "b.jpg", "c.JPG", "d.txt"});
    SetModified("a.jpg", 2020, 1, 1, 0);
    SetModified("b.jpg", 2024, 7, 14, 7);   // 09:00 local
    SetModified("c.JPG", 2020, 1, 1, 0);
    SetModified("d.txt", 2024, 7, 13, 20);  // 22:00 local, the day before
    Select({"a.jpg", "b.jpg", "c.JPG", "d.txt"});
  }
  DateTakenReader reader = [](const Text& name) -> std::optional<LocalTime> {
    if (name == U"a.jpg" || name == U"c.JPG") return LocalTime{2024, 7, 14, 12, 0, 0};
    return std::nullopt;
  };
};

TEST_F(NumberByDateTest, OrderAndPrefix) {
  const struct {
    const char* what;
    NumberOrder order;
    bool prefix;
    std::string journal;
  } cases[] = {
      {"by date, ties in list order", NumberOrder::DateTaken, false,
       "file01.txt\\d.txt\r\nfile02.jpg\\b.jpg\r\nfile03.jpg\\a.jpg\r\nfile04.jpg\\c.JPG\r\n"},
      {"list order with the date before the stem", NumberOrder::List, true,
       "2024-07-14 file01.jpg\\a.jpg\r\n2024-07-14 file02.jpg\\b.jpg\r\n"
       "2024-07-14 file03.jpg\\c.JPG\r\n2024-07-13 file04.txt\\d.txt\r\n"},
      {"both", NumberOrder::DateTaken, true,
       "2024-07-13 file01.txt\\d.txt\r\n2024-07-14 file02.jpg\\b.jpg\r\n"
       "2024-07-14 file03.jpg\\a.jpg\r\n2024-07-14 file04.jpg\\c.JPG\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    NumberOptions options;
    options.order = c.order;
    options.datePrefix = c.prefix;
    RenameByNumber(ctx, options, reader);
    EXPECT_EQ(folder.Read("UnDoTovrin.udo"), c.journal);
    EXPECT_EQ(status.count, U"4");
    for (const std::string& name : folder.Listing()) folder.Remove(name);
  }
}

// A file that vanished before the run uses up no number in date order either.
TEST_F(NumberByDateTest, VanishedFileIsPassedOver) {
  folder.Remove("b.jpg");
  NumberOptions options;
  options.order = NumberOrder::DateTaken;
  RenameByNumber(ctx, options, reader);
  EXPECT_EQ(prompts.shown, Messages({"b.jpg"}));
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"),
            "file01.txt\\d.txt\r\nfile02.jpg\\a.jpg\r\nfile03.jpg\\c.JPG\r\n");
}

TEST_F(PhotoDatesTest, PhotosFromTwoCamerasInTheOrderTheyWereTaken) {
  folder.Create("IMG_0002.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, "2024:07:14 15:00:00"}}));
  folder.Create("DSC_0001.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, "2024:07:14 14:00:00"}}));
  folder.Create("IMG_0001.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, "2024:07:14 09:30:00"}}));
  Select({"DSC_0001.jpg", "IMG_0001.jpg", "IMG_0002.jpg"});
  NumberOptions options;
  options.stem = U"Urlaub";
  options.order = NumberOrder::DateTaken;
  options.datePrefix = true;
  RenameByNumber(ctx, options);
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"),
            "2024-07-14 Urlaub01.jpg\\IMG_0001.jpg\r\n2024-07-14 Urlaub02.jpg\\DSC_0001.jpg\r\n"
            "2024-07-14 Urlaub03.jpg\\IMG_0002.jpg\r\n");
}

TEST(NumberPreview, ShowsWhereTheDateGoes) {
  NumberOptions options;
  EXPECT_EQ(NumberPreview(options), U"file01.???");
  options.datePrefix = true;
  options.wholeExtension = true;
  options.extension = U".jpeg";
  EXPECT_EQ(NumberPreview(options), U"JJJJ-MM-TT file01.jpeg");
}

}  // namespace
}  // namespace tovrin
