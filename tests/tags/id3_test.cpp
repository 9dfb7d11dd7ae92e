// SPDX-License-Identifier: GPL-3.0-or-later
#include "tags/id3.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/fakes.h"
#include "tests/support/id3_builder.h"
#include "tags/tag_names.h"
#include "text/error.h"

namespace tovrin {
namespace {

using namespace std::string_literals;

using test::Audio;
using test::Id3v1;
using test::Id3v2;
using test::Id3v2Header;
using test::Mp3;
using test::RawFrame;
using test::Syncsafe;
using test::TextFrame;
using test::TextFrameV23;

std::string Bytes(std::initializer_list<int> codes) {
  std::string bytes;
  for (int c : codes) bytes += static_cast<char>(c);
  return bytes;
}

// An ID3v1 field as the reader gives it: 30 bytes, NUL padded.
Text Padded(std::string_view text) {
  std::string bytes(text);
  bytes.resize(30, '\0');
  return FromCp1252(bytes);
}

TEST(Id3Reader, ReadsTheFourFramesOfAnId3v2Tag) {
  const std::string file = Mp3(Id3v2({TextFrame("TIT2", "Title"), TextFrame("TALB", "Album"),
                                      TextFrame("TRCK", "7"), TextFrame("TPE1", "Artist")},
                                     32));
  EXPECT_EQ(TagFieldsOfBytes(file), (TagFields{U"Title", U"Album", U"7", U"Artist"}));
}

TEST(Id3Reader, Id3v1FillsOnlyWhatId3v2LeftEmpty) {
  // No TALB in the ID3v2 tag: the album comes from ID3v1, padding included.
  const std::string file =
      Mp3(Id3v2({TextFrame("TIT2", "T2"), TextFrame("TRCK", "4"), TextFrame("TPE1", "A2")}),
          Id3v1("T1", "A1", "Album1", 9));
  EXPECT_EQ(TagFieldsOfBytes(file), (TagFields{U"T2", Padded("Album1"), U"4", U"A2"}));

  // A field the ID3v2 tag filled stays, even when it is only a NUL or blanks.
  const std::string blank = Mp3(Id3v2({TextFrame("TIT2", std::string(1, '\0')),
                                       TextFrame("TPE1", "  ")}),
                                Id3v1("T1", "A1", "B1", 9));
  EXPECT_EQ(TagFieldsOfBytes(blank), (TagFields{Text(1, U'\0'), Padded("B1"), U"9", U"  "}));

  // Without an ID3v2 tag every field comes from ID3v1.
  EXPECT_EQ(TagFieldsOfBytes(Mp3("", Id3v1("T1", "A1", "B1", 3))),
            (TagFields{Padded("T1"), Padded("B1"), U"3", Padded("A1")}));
}

TEST(Id3Reader, TrackIsTheFirstRunOfDigits) {
  struct Case { std::string frameText; Text track; };
  const Case cases[] = {
      {"3/12", U"3"}, {"07", U"07"}, {"A7", U"7"}, {"/5", U"5"}, {"CD1-5", U"1"},
      // Without digits the ID3v1.1 track byte (here 9) is consulted.
      {"", U"9"}, {"ab/", U"9"},
  };
  for (const Case& c : cases) {
    const std::string file = Mp3(Id3v2({TextFrame("TRCK", c.frameText)}), Id3v1("", "", "", 9));
    EXPECT_EQ(TagFieldsOfBytes(file).Track, c.track) << c.frameText;
  }
}

TEST(Id3Reader, Id3v1TrackByteCountsFrom1To31) {
  struct Case { unsigned char byte; Text track; };
  const Case cases[] = {{0, U""}, {1, U"1"}, {12, U"12"}, {31, U"31"}, {32, U""}, {200, U""}};
  for (const Case& c : cases) {
    EXPECT_EQ(TagFieldsOfBytes(Mp3("", Id3v1("t", "a", "b", c.byte))).Track, c.track)
        << int(c.byte);
  }
}

TEST(Id3Reader, Latin1TextsKeepTheRuleForAnFfFeMark) {
  struct Case { std::string raw, decoded; };
  const Case cases[] = {
      {Bytes({0xFF, 0xFE, 0x41, 0x00, 0x42, 0x00}), "AB"},
      {Bytes({0xFF, 0xFE, 0x41, 0x00, 0x42}), "A"},              // odd byte dropped
      {Bytes({0xFF, 0xFE, 0xE4, 0x00, 0x3A, 0x04}), "\xE4\x3A"},  // low bytes only
      {Bytes({0xFE, 0xFF, 0x00, 0x41}), Bytes({0xFE, 0xFF, 0x00, 0x41})},
      {Bytes({0xFF, 0xFE, 0x41}), Bytes({0xFF, 0xFE, 0x41})},    // too short for the rule
      {"caf\xE9", "caf\xE9"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Latin1FrameBytes(c.raw), c.decoded);
    // Encoding 0 and the encodings ID3 does not define read the text so.
    for (const unsigned char encoding : {0, 4, 255}) {
      EXPECT_EQ(DecodeFrameText(encoding, c.raw), FromCp1252(c.decoded));
    }
  }
}

// The name the default profile gives the only file of a run.
Text DefaultName(const std::string& file) {
  long long runningNumber = 1;
  const TagParts parts = CompleteTagParts(TagFieldsOfBytes(file), runningNumber, 2);
  return ComposeTagName(TagProfile(1), U" - ", parts);
}

TEST(Id3Reader, TextsAreDecodedByTheirEncodingByte) {
  using test::EncodedFrame;
  using test::MarkedUtf16;
  using test::Utf16;
  constexpr bool kLe = false, kBe = true;
  auto tag = [](std::string artist, std::string title, std::string track = TextFrame("TRCK", "1")) {
    return Mp3(Id3v2({artist, title, track}, 16));
  };
  // A 200 KiB picture frame that comes before the text frames, as eyeD3 writes it.
  const std::string picture =
      TextFrameV23("APIC", "image/jpeg" + std::string(1, '\0') + '\3' + std::string(200 * 1024, '\x55'));
  struct Case { const char* what; std::string file; Text name; };
  const Case cases[] = {
      {"UTF-8 (3)",
       tag(EncodedFrame("TPE1", 3, "Mot\xC3\xB6rhead"), EncodedFrame("TIT2", 3, "Ace")),
       U"Motörhead - 01 - Ace"},
      {"UTF-16, FF FE (1)",
       tag(EncodedFrame("TPE1", 1, MarkedUtf16(U"Кино", kLe)),
           EncodedFrame("TIT2", 1, MarkedUtf16(U"Группа крови", kLe)), TextFrame("TRCK", "2")),
       U"Кино - 02 - Группа крови"},
      {"UTF-16, FE FF (1)",
       tag(EncodedFrame("TPE1", 1, MarkedUtf16(U"宇多田ヒカル", kBe)),
           EncodedFrame("TIT2", 1, MarkedUtf16(U"桜", kBe))),
       U"宇多田ヒカル - 01 - 桜"},
      {"UTF-16BE (2), track 06/12",
       tag(EncodedFrame("TPE1", 2, Utf16(U"Die Ärzte", kBe)),
           EncodedFrame("TIT2", 2, Utf16(U"Über Grün", kBe)),
           EncodedFrame("TRCK", 2, Utf16(U"06/12", kBe))),
       U"Die Ärzte - 06 - Über Grün"},
      {"en dash and a surrogate pair",
       tag(EncodedFrame("TPE1", 1, MarkedUtf16(U"A – B", kLe)),
           EncodedFrame("TIT2", 1, MarkedUtf16(U"𝄞 Clef", kLe))),
       U"A – B - 01 - 𝄞 Clef"},
      {"a mark before each of two values",
       tag(EncodedFrame("TPE1", 1,
                        MarkedUtf16(U"Simon", kLe) + Bytes({0, 0}) + MarkedUtf16(U"Garfunkel", kBe)),
           EncodedFrame("TIT2", 1, MarkedUtf16(U"Ç", kLe))),
       U"SimonGarfunkel - 01 - Ç"},
      {"ISO-8859-1 (0), as before",
       tag(EncodedFrame("TPE1", 0, "Bj\xF6rk"), EncodedFrame("TIT2", 0, "\x80 f\xFCr")),
       U"Björk - 01 - € für"},
      // Texts not valid in their encoding are read as ISO-8859-1, as before.
      {"bytes that are not UTF-8",
       tag(EncodedFrame("TPE1", 3, "Caf\xE9"), EncodedFrame("TIT2", 3, "\xC3")), U"Café - 01 - Ã"},
      {"UTF-16 without its mark",
       tag(EncodedFrame("TPE1", 1, Utf16(U"AB", kLe)), EncodedFrame("TIT2", 1, "x")),
       U"AB - 01 - x"},
      {"a lone surrogate",
       tag(EncodedFrame("TPE1", 1, MarkedUtf16(U"A", kLe) + Bytes({0x00, 0xD8}) + Utf16(U"Bé", kLe)),
           EncodedFrame("TIT2", 2, Bytes({0xDC, 0x00, 0x00, 0x43}))),
       U"ABé - 01 - ÜC"},
      // C1 controls never reach a name, from whichever encoding.
      {"C1 controls",
       tag(EncodedFrame("TPE1", 3, "Ki\xC2\x85no"), EncodedFrame("TIT2", 0, "Gr\x81u\x9Dp")),
       U"Kino - 01 - Grup"},
      {"v2.3 with a 200 KiB picture before the title",
       Mp3(Id3v2({picture, TextFrameV23("TIT2", MarkedUtf16(U"Über Grün", kLe), 1),
                  TextFrameV23("TPE1", "Die \xC4rzte"), TextFrameV23("TRCK", "7")},
                 64, 3)),
       U"Die Ärzte - 07 - Über Grün"},
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultName(c.file), c.name) << c.what;
}

TEST(Id3Reader, FramesAreFoundByAPlainByteSearch) {
  // "TALB" inside an earlier comment: the bytes after it count as the album.
  const std::string comment = "xx" + RawFrame("TALB", Syncsafe(5), std::string(1, '\0') + "fake");
  const std::string file = Mp3(Id3v2({TextFrame("COMM", comment), TextFrame("TALB", "real")}));
  EXPECT_EQ(TagFieldsOfBytes(file).Album, U"fake");

  // Several values in one frame stay together with the NUL between them.
  EXPECT_EQ(TagFieldsOfBytes(Mp3(Id3v2({TextFrame("TPE1", "AC\0DC"s)}))).Artist, U"AC\0DC"s);

  // A version 2.2 tag has three-letter identifiers: nothing is found.
  const std::string v22 = Id3v2({"TT2\0\0\x06\0Title"s}, 0, 2);
  EXPECT_EQ(TagFieldsOfBytes(Mp3(v22)), TagFields());
}

TEST(Id3Reader, SizesUseUnmaskedSevenBitWeights) {
  // A 2.3 frame of 300 bytes (00 00 01 2C) is read as 172: 171 text bytes.
  const std::string text(299, 't');
  const std::string file = Mp3(Id3v2({TextFrameV23("TIT2", text)}, 0, 3));
  EXPECT_EQ(TagFieldsOfBytes(file).Title, Text(171, U't'));

  // The top bit of a size byte is not masked: 00 00 00 80 is 128.
  const std::string big = RawFrame("TIT2", Bytes({0, 0, 0, 0x80}),
                                   std::string(1, '\0') + std::string(200, 'b'));
  EXPECT_EQ(TagFieldsOfBytes(Mp3(Id3v2({big}))).Title, Text(127, U'b'));
}

TEST(Id3Reader, SearchEndsAtTagSizeMinusTwoButAlwaysLooksAtOffset10) {
  // TIT2 at offset 10 + skip, the declared tag size decides whether it is seen.
  struct Case { std::size_t skip; std::uint32_t tagSize; bool found; };
  const Case cases[] = {
      {0, 0, true},     // a declared size of 0 still examines offset 10
      {1, 0, false},
      {20, 32, true},   // offset 30 = S - 2
      {20, 31, false},  // offset 30 > S - 2
  };
  for (const Case& c : cases) {
    const std::string tag =
        Id3v2Header(c.tagSize) + std::string(c.skip, '\0') + TextFrame("TIT2", "hit");
    EXPECT_EQ(TagFieldsOfBytes(Mp3(tag)).Title, c.found ? U"hit" : U"") << c.skip << " " << c.tagSize;
  }
}

// A file whose ID3v2 tag declares tagSize and holds a title frame at offset.
std::string TitleAt(std::uint32_t tagSize, std::size_t offset, std::size_t textSize = 100) {
  return Id3v2Header(tagSize) + std::string(offset - 10, '\0') +
         TextFrame("TIT2", std::string(textSize, 'x')) + Audio(1000);
}

TEST(Id3Reader, ATagWithin128KiBIsSearchedInTheFirst131072BytesOnly) {
  // The tag's size ends the search; a text that runs on is cut at 128 KiB.
  constexpr std::uint32_t kSize = kTagReadSize - 10;
  EXPECT_EQ(TagFieldsOfBytes(TitleAt(kSize, kTagReadSize - 20)).Title, Text(9, U'x'));
  EXPECT_EQ(TagFieldsOfBytes(TitleAt(kSize, kTagReadSize - 12)).Title, Text(1, U'x'));
  EXPECT_EQ(TagFieldsOfBytes(TitleAt(kSize, kTagReadSize - 11)).Title, U"");  // past S - 2
  EXPECT_EQ(TagFieldsOfBytes(TitleAt(1000, 500, 200000)).Title, Text(kTagReadSize - 511, U'x'));

  const std::string edge = TitleAt(0x0FFFFFFF, kTagReadSize - 4);
  EXPECT_EQ(FindFrame(reinterpret_cast<const unsigned char*>(edge.data()), kTagReadSize,
                      0x0FFFFFFF, "TIT2"),
            kTagReadSize - 4);
}

TEST(Id3Reader, ALargerTagIsReadUpToItsDeclaredSizeAtMost16MiB) {
  EXPECT_EQ(TagReadSize(Id3v2Header(kTagReadSize - 10)), kTagReadSize);
  EXPECT_EQ(TagReadSize(Id3v2Header(kTagReadSize - 9)), kTagReadSize + 1);
  EXPECT_EQ(TagReadSize(Id3v2Header(0x0FFFFFFF)), kLargestTagRead);
  EXPECT_EQ(TagReadSize("TAG"), kTagReadSize);

  EXPECT_EQ(TagFieldsOfBytes(TitleAt(300000, kTagReadSize + 10)).Title, Text(100, U'x'));
  EXPECT_EQ(TagFieldsOfBytes(TitleAt(300000, 299998)).Title, Text(1, U'x'));  // S - 2
  EXPECT_EQ(TagFieldsOfBytes(TitleAt(300000, 299999)).Title, U"");
  // A text that runs past the declared tag is cut at its end.
  EXPECT_EQ(TagFieldsOfBytes(TitleAt(300000, 299900)).Title, Text(99, U'x'));
  // A tag that claims more than 16 MiB is searched in its first 16 MiB.
  EXPECT_EQ(TagFieldsOfBytes(TitleAt(0x0FFFFFFF, kLargestTagRead - 20)).Title, Text(9, U'x'));
  EXPECT_EQ(TagFieldsOfBytes(TitleAt(0x0FFFFFFF, kLargestTagRead - 3)).Title, U"");
}

TEST(Id3Reader, DamagedFramesGiveEmptyOrShortTexts) {
  struct Case { std::string name, head; Text title; };
  const std::string header = Id3v2Header(1000);
  const Case cases[] = {
      {"size 0", header + RawFrame("TIT2", Syncsafe(0), "\0abc"s), U""},
      {"size 1", header + RawFrame("TIT2", Syncsafe(1), "\0abc"s), U""},
      {"size past the data", header + RawFrame("TIT2", Syncsafe(5000), std::string(1, '\0') + "abc"),
       U"abc"},
      {"header ends at the text", header + "TIT2" + Syncsafe(5) + "\0\0\0"s, U""},
      {"identifier cut", header + "TIT", U""},
      {"header shorter than 10 bytes", "ID3\x04", U""},
      {"UTF-16 cut in a surrogate pair",
       header + test::EncodedFrame("TIT2", 1, test::MarkedUtf16(U"a𝄞", false)).substr(0, 17),
       U"a4"},
  };
  for (const Case& c : cases) {
    // An exactly sized copy, so that the sanitizers see any read past it.
    const std::unique_ptr<char[]> head(new char[c.head.size()]);
    std::memcpy(head.get(), c.head.data(), c.head.size());
    EXPECT_EQ(ParseTagFields(std::string_view(head.get(), c.head.size()), "").Title, c.title)
        << c.name;
  }
}

class TagFile : public ::testing::Test {
 protected:
  test::TempFolder folder;
};

TEST_F(TagFile, SmallFilesAreNotRead) {
  // A file of exactly 128 bytes is a valid ID3v1 block, yet gives nothing.
  folder.Create("v1.mp3", Id3v1("Title", "Artist", "Album", 5));
  EXPECT_EQ(ReadTagFields(U"v1.mp3"), TagFields());
  // One byte more and the block is read.
  folder.Create("v1b.mp3", "x" + Id3v1("Title", "Artist", "Album", 5));
  EXPECT_EQ(ReadTagFields(U"v1b.mp3"),
            (TagFields{Padded("Title"), Padded("Album"), U"5", Padded("Artist")}));
}

TEST_F(TagFile, APipeUnderAnMp3NameDoesNotBlock) {
  // Opening a FIFO for reading waits for a writer unless asked not to.
  ASSERT_EQ(::mkfifo("pipe.mp3", 0644), 0);
  ::alarm(10);  // a blocked reader ends the test program instead of hanging
  EXPECT_EQ(ReadTagFields(U"pipe.mp3"), TagFields());
  ::alarm(0);
}

TEST_F(TagFile, ReadsAFileLikeItsBytes) {
  // Reading only what the parse looks at gives what the whole buffer gives.
  const std::string full = Id3v2({TextFrame("TIT2", "a"), TextFrame("TALB", "l"),
                                  TextFrame("TRCK", "2"), TextFrame("TPE1", "b")});
  const std::string files[] = {
      Mp3(Id3v2({TextFrame("TIT2", "a"), TextFrame("TPE1", "b")}), Id3v1("t", "r", "l", 3)),
      Mp3(full, Id3v1("t", "r", "l", 3)),
      Id3v1("t", "r", "l", 3) + Id3v1("t", "r", "l", 3),
      "ID3" + Audio(200),
      // Frames at and across the end of the first page, and past the tag.
      Mp3(Id3v2({std::string(4090, 'p'), TextFrame("TIT2", std::string(50, 't'))}, 100)),
      Id3v2Header(4000) + std::string(3990, '\0') + TextFrame("TALB", std::string(9000, 'l')) +
          Audio(5000),
      Id3v2Header(0) + TextFrame("TIT2", "at ten") + Audio(),
      // Tags within 128 KiB with a text cut at its end, and larger ones.
      TitleAt(kTagReadSize - 10, kTagReadSize - 20),
      TitleAt(1000, 500, 200000),
      TitleAt(300000, kTagReadSize + 10),
      TitleAt(300000, 299900),
      Id3v2Header(0x0FFFFFFF) + std::string(kTagReadSize - 60, '\0') +
          TextFrame("TALB", std::string(100, 'x')) + Audio(5000),
  };
  for (const std::string& bytes : files) {
    folder.Create("song.mp3", bytes);
    EXPECT_EQ(ReadTagFields(U"song.mp3"), TagFieldsOfBytes(bytes)) << bytes.size();
  }
}

struct ReadCall {
  int fd;
  std::size_t count;
  std::int64_t offset;
};
std::vector<ReadCall> g_reads;

long CountingRead(int fd, void* buffer, std::size_t count, std::int64_t offset) {
  g_reads.push_back({fd, count, offset});
  return static_cast<long>(::pread(fd, buffer, count, static_cast<off_t>(offset)));
}

TEST_F(TagFile, ReadsTheFirstPageTheTagAndTheLast128BytesOnlyWhenNeededThenCloses) {
  const std::string all = Id3v2({TextFrame("TIT2", "t"), TextFrame("TALB", "l"),
                                 TextFrame("TRCK", "2"), TextFrame("TPE1", "b")});
  const std::string title = Id3v2({TextFrame("TIT2", "t")});
  struct Case {
    const char* what;
    std::string start;
    std::size_t size;
    std::vector<std::pair<std::size_t, std::int64_t>> reads;
  };
  const Case cases[] = {
      {"128 bytes", title, 128, {}},
      {"129 bytes", title, 129, {{129, 0}, {128, 1}}},
      {"no ID3v2 tag", "", 300000, {{4096, 0}, {128, 300000 - 128}}},
      {"a field left empty", title, 300000, {{4096, 0}, {128, 300000 - 128}}},
      // Four fields from the ID3v2 tag: the ID3v1 block could change nothing.
      {"every field", all, 300000, {{4096, 0}}},
      {"a tag of 10000 bytes",
       Id3v2({TextFrame("TIT2", "t")}, 10000 - 12), 300000,
       {{4096, 0}, {10010 - 4096, 4096}, {128, 300000 - 128}}},
      {"a text that runs past the tag",
       Id3v2Header(100) + TextFrame("TIT2", std::string(8000, 't')), 300000,
       {{4096, 0}, {8021 - 4096, 4096}, {128, 300000 - 128}}},
      {"a tag of 200 KiB", Id3v2({TextFrame("TIT2", "t")}, 200 * 1024), 300000,
       {{4096, 0}, {200 * 1024 + 22 - 4096, 4096}, {128, 300000 - 128}}},
  };
  testing::SetTagReadCall(CountingRead);
  for (const Case& c : cases) {
    std::string bytes = c.start;
    bytes.resize(c.size, '\0');
    folder.Create("song.mp3", bytes);
    g_reads.clear();
    ReadTagFields(U"song.mp3");
    ASSERT_EQ(g_reads.size(), c.reads.size()) << c.what;
    for (std::size_t i = 0; i < g_reads.size(); ++i) {
      EXPECT_EQ(g_reads[i].count, c.reads[i].first) << c.what;
      EXPECT_EQ(g_reads[i].offset, c.reads[i].second) << c.what;
      EXPECT_EQ(::fcntl(g_reads[i].fd, F_GETFD), -1) << "file left open";
    }
  }
  testing::ResetTagReadCall();
}

TEST_F(TagFile, AFileThatCannotBeOpenedRaisesWithItsFullPath) {
  // "100%s.mp3": the path's own "%s" once took the place of the system's reason.
  for (const Text name : {U"gone.mp3", U"100%s.mp3"}) {
    try {
      ReadTagFields(name);
      FAIL() << "no error";
    } catch (const TovrinError& e) {
      EXPECT_EQ(e.message(), U"Datei " + folder.text() + U"/" + name +
                                 U" kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden");
    }
  }
}

}  // namespace
}  // namespace tovrin
