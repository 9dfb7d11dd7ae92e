// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/exif_helper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "engine/exif_protocol.h"
#include "engine/photo_dates.h"
#include "engine/plan.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/exif_jpeg.h"

namespace tovrin {
namespace {

using test::ExifJpeg;
using test::kExifDateTimeOriginal;
using namespace std::chrono_literals;

const LocalTime kJuly14{2024, 7, 14, 10, 22, 33};

// A JPEG's first bytes and what the stand-in helper is to do with it.
std::string Order(const std::string& what) { return "\xFF\xD8\xFF" + what; }

class ExifHelperTest : public test::EngineTest {};

// Every way a helper can fail costs the one photo its date: the helper is
// started again and the photos after it get theirs, also those that were
// handed to it ahead and waited behind the one that failed.
TEST_F(ExifHelperTest, ACrashHangOrBrokenAnswerCostsOnlyThatPhoto) {
  const struct {
    const char* name;
    std::string order;
    std::optional<LocalTime> taken;
  } photos[] = {
      {"1.jpg", Order("date:2024:07:14 10:22:33"), kJuly14},
      {"2.jpg", Order("crash"), std::nullopt},
      {"3.jpg", Order("date:2024:07:14 10:22:33"), kJuly14},
      {"4.jpg", Order("hang"), std::nullopt},
      {"5.jpg", Order("date:2024:07:14 10:22:33"), kJuly14},
      {"6.jpg", Order("broken"), std::nullopt},
      {"7.jpg", Order("other"), std::nullopt},
      {"8.jpg", Order("date:2021:02:30 10:00:00"), std::nullopt},  // an impossible day
      {"9.jpg", Order("none"), std::nullopt},
      {"10.jpg", Order("kill"), std::nullopt},
      {"11.jpg", Order("junk"), std::nullopt},
      {"12.jpg", Order("date:2024:07:14 10:22:33"), kJuly14},
  };
  for (const auto& photo : photos) folder.Create(photo.name, photo.order);
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "handed over ahead" : "one at a time");
    ExifHelper helper(FromFsName(TOVRIN_EXIF_DOUBLE_PATH), 300ms);
    const auto start = std::chrono::steady_clock::now();
    if (ahead) {
      for (const auto& photo : photos) EXPECT_TRUE(helper.ReadAhead(FromFsName(photo.name)));
    }
    for (const auto& photo : photos) {
      EXPECT_EQ(helper.Read(FromFsName(photo.name)), photo.taken) << photo.name;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the hang was waited out";
    // One helper (fewer photos than a batch). One at a time: its first
    // start, and one after each of the crash, the hang, the broken frame,
    // the answer to another request, the kill and the frame that is no
    // answer. Ahead, the helper had held back the answers of the photos it
    // read before failing, so the first photo unanswered is tried again
    // alone before any photo loses its date: a start more for each photo
    // so tried.
    EXPECT_EQ(helper.Helpers(), 1);
    EXPECT_EQ(helper.Starts(), ahead ? 18 : 7);
    // Ahead, the photos waiting behind a failed one are handed over again.
    EXPECT_EQ(helper.Handed(), 12);
  }
}

// Photos read ahead go to several helpers a batch at a time; a helper that
// fails in the middle of a batch costs that one photo its date, and the
// rest of its batch, the other helpers' batches and the photos after them
// get theirs.
TEST_F(ExifHelperTest, HelpersFailingInTheMiddleOfTheirBatches) {
  const std::map<int, std::string> failing = {{5, "crash"},   {17, "kill"}, {20, "hang"},
                                              {21, "crash"},  {30, "junk"}, {40, "broken"},
                                              {41, "other"},  {47, "kill"}, {48, "crash"}};
  constexpr int kPhotos = 3 * static_cast<int>(ExifHelper::kBatch) + 5;
  auto name = [](int i) { return FromFsName(std::to_string(i) + ".jpg"); };
  auto dated = [](int i) { return LocalTime{2024, 7, 1 + i % 28, 10, 0, 0}; };
  for (int i = 0; i < kPhotos; ++i) {
    const auto fails = failing.find(i);
    folder.Create(std::to_string(i) + ".jpg",
                  Order(fails != failing.end() ? fails->second
                                               : "date:2024:07:" + std::string(i % 28 < 9 ? "0" : "") +
                                                     std::to_string(1 + i % 28) + " 10:00:00"));
  }
  ExifHelper helper(FromFsName(TOVRIN_EXIF_DOUBLE_PATH), 300ms, 3);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPhotos; ++i) ASSERT_TRUE(helper.ReadAhead(name(i)));
  for (int i = 0; i < kPhotos; ++i) {
    const std::optional<LocalTime> expected =
        failing.contains(i) ? std::nullopt : std::optional<LocalTime>(dated(i));
    EXPECT_EQ(helper.Read(name(i)), expected) << i;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the hang was waited out";
  EXPECT_GE(helper.Helpers(), 1);
  EXPECT_LE(helper.Helpers(), 3);
  EXPECT_EQ(helper.Handed(), kPhotos);
}

// A helper that hangs holds up only the photos handed to it: the other
// helper answers its batch meanwhile, and the end of the reading (a run
// stopped, say) does not wait for the hang.
TEST_F(ExifHelperTest, AHangingHelperHoldsUpNoOther) {
  const int photos = 2 * static_cast<int>(ExifHelper::kBatch);
  for (int i = 0; i < photos; ++i) {
    folder.Create(std::to_string(i) + ".jpg", Order(i == 0 ? "hang" : "date:2024:07:14 10:22:33"));
  }
  const auto start = std::chrono::steady_clock::now();
  {
    ExifHelper helper(FromFsName(TOVRIN_EXIF_DOUBLE_PATH), 60s, 2);
    for (int i = 0; i < photos; ++i) ASSERT_TRUE(helper.ReadAhead(FromFsName(std::to_string(i) + ".jpg")));
    EXPECT_EQ(helper.Read(FromFsName(std::to_string(photos - 1) + ".jpg")), kJuly14);
    EXPECT_EQ(helper.Helpers(), 2);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << "waited for the hanging helper";
}

// Photos handed over ahead are answered to their own Read whatever order
// the reads come in; a file that is no photo is answered at once.
TEST_F(ExifHelperTest, AnswersGivenAheadGoToTheirOwnPhotos) {
  const int photos = static_cast<int>(ExifHelper::kAhead) + 24;
  for (int i = 0; i < photos; ++i) {
    folder.Create(std::to_string(i) + ".jpg", Order("date:2024:07:" + std::to_string(10 + i % 20) + " 10:00:00"));
  }
  folder.Create("notes.txt", "x");
  ExifHelper helper(FromFsName(TOVRIN_EXIF_DOUBLE_PATH), 1000ms, 3);
  size_t handed = 0;
  for (int i = 0; i < photos; ++i) {
    if (helper.ReadAhead(FromFsName(std::to_string(i) + ".jpg"))) ++handed;
  }
  EXPECT_EQ(handed, ExifHelper::kAhead);
  EXPECT_FALSE(helper.HasRoom());
  EXPECT_EQ(helper.Read(U"notes.txt"), std::nullopt);
  for (const int i : {5, 0, 255, 39, 15, 200, 1, 16, 2, photos - 1}) {
    EXPECT_EQ(helper.Read(FromFsName(std::to_string(i) + ".jpg")),
              (LocalTime{2024, 7, 10 + i % 20, 10, 0, 0}))
        << i;
  }
  EXPECT_TRUE(helper.HasRoom());
  // No helper had to be started again.
  EXPECT_EQ(helper.Starts(), helper.Helpers());
  EXPECT_LE(helper.Helpers(), 3);
}

// What is no photo by extension and first bytes never reaches the helper:
// videos above all, whose parsers crashed and grew without bound.
TEST_F(ExifHelperTest, OnlyPhotosAreHandedOver) {
  const std::string jpeg = Order("date:2024:07:14 10:22:33");
  const std::string quickTime = std::string("\0\0\0\x14" "ftypqt  \0\0\0\0qt  ", 20);
  const std::string mp4 = std::string("\0\0\0\x18" "ftypisom\0\0\0\0isommp42", 24);
  const struct {
    const char* name;
    std::string bytes;
    bool handed;
  } files[] = {
      {"film.mov", quickTime, false},
      {"film.mp4", mp4, false},
      {"film.MOV", jpeg, false},
      {"film.avi", std::string("RIFF\x10\0\0\0" "AVI LIST", 16), false},
      {"film.mkv", "\x1A\x45\xDF\xA3", false},
      {"film.jpg", quickTime, false},
      {"film.heic", mp4, false},
      {"notes.txt", jpeg, false},
      {"empty.jpg", "", false},
      {"photo.jpg", jpeg, true},
      {"photo.heic", std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24), true},
      {"photo.avif", std::string("\0\0\0\x1C" "ftypavif\0\0\0\0avifmif1", 24), true},
      {"photo.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), true},
      {"photo.webp", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), true},
      {"photo.tif", std::string("II*\0\x08\0\0\0", 8), true},
      {"photo.NEF", std::string("MM\0*\0\0\0\x08", 8), true},
      {"photo.orf", "IIRO\x08\0\0\0", true},
      {"photo.rw2", std::string("IIU\0\x08\0\0\0", 8), true},
  };
  for (const auto& file : files) {
    folder.Create(file.name, file.bytes);
    ExifHelper helper(FromFsName(TOVRIN_EXIF_DOUBLE_PATH), 1000ms);
    helper.Read(FromFsName(file.name));
    EXPECT_EQ(helper.Handed(), file.handed ? 1 : 0) << file.name;
    EXPECT_EQ(helper.Starts(), file.handed ? 1 : 0) << file.name;
  }
}

// The real helper: a hostile photo gives no date, and the same helper goes
// on reading the next photos.
TEST_F(ExifHelperTest, TheRealHelperSurvivesHostilePhotos) {
  const std::string jpeg = ExifJpeg({}, {{kExifDateTimeOriginal, "2024:07:14 10:22:33"}});
  const struct {
    const char* name;
    std::string bytes;
    std::optional<LocalTime> taken;
  } photos[] = {
      {"a.jpg", jpeg, kJuly14},
      {"cut short.jpg", jpeg.substr(0, 30), std::nullopt},
      {"b.jpg", jpeg, kJuly14},
      {"garbage.jpg", "\xFF\xD8\xFF\xE1\x10\x00" "Exif\0\0" + std::string(5000, '\xEE'), std::nullopt},
      {"garbage.tif", std::string("II*\0\xF0\xFF\xFF\xFF", 8) + std::string(300, '\x01'), std::nullopt},
      {"garbage.heic", std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24) +
                           std::string("\xFF\xFF\xFF\xFF" "meta", 8) + std::string(64, '\x7F'),
       std::nullopt},
      {"c.jpg", jpeg, kJuly14},
  };
  ExifHelper helper;
  for (const auto& photo : photos) {
    folder.Create(photo.name, photo.bytes);
    EXPECT_EQ(helper.Read(FromFsName(photo.name)), photo.taken) << photo.name;
  }
  EXPECT_EQ(helper.Starts(), 1);
}

TEST_F(ExifHelperTest, AMissingHelperIsAClearErrorOnlyWhenAPhotoNeedsIt) {
  folder.Create("a.jpg", Order("x"));
  folder.Create("notes.txt", "x");
  ExifHelper helper(U"/nonexistent/tovrin-exif");
  EXPECT_EQ(helper.Read(U"notes.txt"), std::nullopt);
  EXPECT_EQ(ErrorOf([&] { helper.Read(U"a.jpg"); }),
            U"Das Hilfsprogramm f\u00FCr das Aufnahmedatum kann nicht gestartet werden: "
            U"\u201E/nonexistent/tovrin-exif\u201C. Datei oder Verzeichnis nicht gefunden");
}

TEST(ExifHelperProgram, FromTheEnvironmentElseBesideOrInstalled) {
  const std::string chosen = std::getenv("TOVRIN_EXIF_HELPER");
  EXPECT_EQ(ExifHelperProgram(), FromFsName(chosen));
  ::unsetenv("TOVRIN_EXIF_HELPER");
  // No helper beside the test program: the installed place, counted from it.
  const Text found = ExifHelperProgram();
  ::setenv("TOVRIN_EXIF_HELPER", chosen.c_str(), 1);
  EXPECT_TRUE(found.ends_with(U"/../libexec/tovrin/tovrin-exif")) << ToUtf8(found);
}

TEST(ExifProtocol, FramesInAnyPiecesAndNothingOutOfBounds) {
  const std::string stream = EncodeExifRequest(7) + EncodeExifReply(7, "2024:07:14 10:22:33") +
                             EncodeExifReply(8, std::nullopt);
  for (size_t piece = 1; piece <= stream.size(); ++piece) {
    ExifFrameReader frames;
    std::vector<std::string> payloads;
    std::string payload;
    for (size_t at = 0; at < stream.size(); at += piece) {
      frames.Append(std::string_view(stream).substr(at, piece));
      while (frames.Next(payload) == ExifFrameReader::Result::Frame) payloads.push_back(payload);
    }
    ASSERT_EQ(payloads.size(), 3u) << piece;
    EXPECT_EQ(ParseExifRequest(payloads[0]), 7u);
    EXPECT_EQ(ParseExifReply(payloads[1])->dateText, "2024:07:14 10:22:33");
    EXPECT_EQ(ParseExifReply(payloads[2])->number, 8u);
    EXPECT_EQ(ParseExifReply(payloads[2])->dateText, std::nullopt);
  }
  const struct {
    const char* what;
    std::string bytes;
    ExifFrameReader::Result result;
  } frames[] = {
      {"empty frame", std::string("\0\0\0\0", 4), ExifFrameReader::Result::Broken},
      {"too long", std::string("\x81\0\0\0", 4), ExifFrameReader::Result::Broken},
      {"huge", std::string("\xFF\xFF\xFF\xFF", 4), ExifFrameReader::Result::Broken},
      {"cut short", std::string("\x05\0\0\0Q\1", 6), ExifFrameReader::Result::NeedMore},
  };
  for (const auto& f : frames) {
    ExifFrameReader reader;
    reader.Append(f.bytes);
    std::string payload;
    EXPECT_EQ(reader.Next(payload), f.result) << f.what;
  }
  const struct {
    const char* what;
    std::string payload;
    bool request, reply;
  } payloads[] = {
      {"request", std::string("Q\1\0\0\0", 5), true, false},
      {"request too long", std::string("Q\1\0\0\0\0", 6), false, false},
      {"reply without date", std::string("A\1\0\0\0\0", 6), false, true},
      {"no date but a text", std::string("A\1\0\0\0\0x", 7), false, false},
      {"date without text", std::string("A\1\0\0\0\1", 6), false, false},
      {"unknown status", std::string("A\1\0\0\0\2x", 7), false, false},
      {"date too long", std::string("A\1\0\0\0\1", 6) + std::string(65, '1'), false, false},
      {"other kind", std::string("X\1\0\0\0\0", 6), false, false},
  };
  for (const auto& p : payloads) {
    EXPECT_EQ(ParseExifRequest(p.payload).has_value(), p.request) << p.what;
    EXPECT_EQ(ParseExifReply(p.payload).has_value(), p.reply) << p.what;
  }
}

// The plan tells which files are numbered by their last-write time.
TEST_F(ExifHelperTest, ThePlanMarksTheFilesWithoutADateTaken) {
  folder.Create("a.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, "2024:07:14 10:22:33"}}));
  folder.Create("b.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, "2021:02:30 10:00:00"}}));
  folder.Create("c.txt", "x");
  folder.Create("d.mov", "x");
  PlanRequest request;
  NumberOptions options;
  options.order = NumberOrder::DateTaken;
  request.page = options;
  request.folder = folder.text();
  request.selected = {U"a.jpg", U"b.jpg", U"c.txt", U"d.mov"};
  PlanCache cache;
  const RenamePlan plan = PlanRun(request, ReadFolderEntries(folder.text()), cache);
  ASSERT_EQ(plan.lines.size(), 4u);
  EXPECT_EQ(plan.undatedFiles, (std::vector<Text>{U"b.jpg", U"c.txt", U"d.mov"}));
  EXPECT_FALSE(plan.lines[0].undated);
  EXPECT_TRUE(plan.lines[1].undated);
  EXPECT_TRUE(plan.lines[3].undated);
  EXPECT_EQ(UndatedFilesLine(plan.undatedFiles),
            U"Ohne lesbares Aufnahmedatum, nach der \u00C4nderungszeit: 3 Dateien "
            U"(\u201Eb.jpg\u201C, \u201Ec.txt\u201C, \u201Ed.mov\u201C)");
  EXPECT_EQ(UndatedFilesLine({U"a", U"b", U"c", U"d"}),
            U"Ohne lesbares Aufnahmedatum, nach der \u00C4nderungszeit: 4 Dateien "
            U"(\u201Ea\u201C, \u201Eb\u201C, \u201Ec\u201C, \u2026)");
  EXPECT_EQ(UndatedFilesLine({U"a"}),
            U"Ohne lesbares Aufnahmedatum, nach der \u00C4nderungszeit: 1 Datei (\u201Ea\u201C)");
}

}  // namespace
}  // namespace tovrin
