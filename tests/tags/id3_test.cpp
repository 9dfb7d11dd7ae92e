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

std::string Bytes(std::initializer_list<int> codes) {
  std::string bytes;
  for (int c : codes) bytes += static_cast<char>(c);
  return bytes;
}

std::string Padded(std::string_view text) {
  std::string bytes(text);
  bytes.resize(30, '\0');
  return bytes;
}

TEST(Id3Reader, ReadsTheFourFramesOfAnId3v2Tag) {
  const std::string file = Mp3(Id3v2({TextFrame("TIT2", "Title"), TextFrame("TALB", "Album"),
                                      TextFrame("TRCK", "7"), TextFrame("TPE1", "Artist")},
                                     32));
  EXPECT_EQ(TagFieldsOfBytes(file), (TagFields{"Title", "Album", "7", "Artist"}));
}

TEST(Id3Reader, Id3v1FillsOnlyWhatId3v2LeftEmpty) {
  // No TALB in the ID3v2 tag: the album comes from ID3v1, padding included.
  const std::string file =
      Mp3(Id3v2({TextFrame("TIT2", "T2"), TextFrame("TRCK", "4"), TextFrame("TPE1", "A2")}),
          Id3v1("T1", "A1", "Album1", 9));
  EXPECT_EQ(TagFieldsOfBytes(file), (TagFields{"T2", Padded("Album1"), "4", "A2"}));

  // A field the ID3v2 tag filled stays, even when it is only a NUL or blanks.
  const std::string blank = Mp3(Id3v2({TextFrame("TIT2", std::string(1, '\0')),
                                       TextFrame("TPE1", "  ")}),
                                Id3v1("T1", "A1", "B1", 9));
  EXPECT_EQ(TagFieldsOfBytes(blank), (TagFields{std::string(1, '\0'), Padded("B1"), "9", "  "}));

  // Without an ID3v2 tag every field comes from ID3v1.
  EXPECT_EQ(TagFieldsOfBytes(Mp3("", Id3v1("T1", "A1", "B1", 3))),
            (TagFields{Padded("T1"), Padded("B1"), "3", Padded("A1")}));
}

TEST(Id3Reader, TrackIsTheFirstRunOfDigits) {
  struct Case { std::string frameText, track; };
  const Case cases[] = {
      {"3/12", "3"}, {"07", "07"}, {"A7", "7"}, {"/5", "5"}, {"CD1-5", "1"},
      // Without digits the ID3v1.1 track byte (here 9) is consulted.
      {"", "9"}, {"ab/", "9"},
  };
  for (const Case& c : cases) {
    const std::string file = Mp3(Id3v2({TextFrame("TRCK", c.frameText)}), Id3v1("", "", "", 9));
    EXPECT_EQ(TagFieldsOfBytes(file).Track, c.track) << c.frameText;
  }
}

TEST(Id3Reader, Id3v1TrackByteCountsFrom1To31) {
  struct Case { unsigned char byte; std::string track; };
  const Case cases[] = {{0, ""}, {1, "1"}, {12, "12"}, {31, "31"}, {32, ""}, {200, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(TagFieldsOfBytes(Mp3("", Id3v1("t", "a", "b", c.byte))).Track, c.track)
        << int(c.byte);
  }
}

TEST(Id3Reader, DecodesOnlyLittleEndianUtf16WithItsMark) {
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
  for (const Case& c : cases) EXPECT_EQ(DecodeFrameText(c.raw), c.decoded);

  // The same through a frame: the encoding byte is skipped, not examined.
  const std::string frame =
      RawFrame("TIT2", Syncsafe(7), Bytes({0x01, 0xFF, 0xFE, 0x41, 0x00, 0x42, 0x00}));
  EXPECT_EQ(TagFieldsOfBytes(Mp3(Id3v2({frame}))).Title, "AB");
}

TEST(Id3Reader, FramesAreFoundByAPlainByteSearch) {
  // "TALB" inside an earlier comment: the bytes after it count as the album.
  const std::string comment = "xx" + RawFrame("TALB", Syncsafe(5), std::string(1, '\0') + "fake");
  const std::string file = Mp3(Id3v2({TextFrame("COMM", comment), TextFrame("TALB", "real")}));
  EXPECT_EQ(TagFieldsOfBytes(file).Album, "fake");

  // Several values in one frame stay together with the NUL between them.
  EXPECT_EQ(TagFieldsOfBytes(Mp3(Id3v2({TextFrame("TPE1", std::string("AC\0DC", 5))}))).Artist,
            std::string("AC\0DC", 5));

  // A version 2.2 tag has three-letter identifiers: nothing is found.
  const std::string v22 = Id3v2({"TT2\0\0\x06\0Title"s}, 0, 2);
  EXPECT_EQ(TagFieldsOfBytes(Mp3(v22)), TagFields());
}

TEST(Id3Reader, SizesUseUnmaskedSevenBitWeights) {
  // A 2.3 frame of 300 bytes (00 00 01 2C) is read as 172: 171 text bytes.
  const std::string text(299, 't');
  const std::string file = Mp3(Id3v2({test::TextFrameV23("TIT2", text)}, 0, 3));
  EXPECT_EQ(TagFieldsOfBytes(file).Title, std::string(171, 't'));

  // The top bit of a size byte is not masked: 00 00 00 80 is 128.
  const std::string big = RawFrame("TIT2", Bytes({0, 0, 0, 0x80}),
                                   std::string(1, '\0') + std::string(200, 'b'));
  EXPECT_EQ(TagFieldsOfBytes(Mp3(Id3v2({big}))).Title, std::string(127, 'b'));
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
    EXPECT_EQ(TagFieldsOfBytes(Mp3(tag)).Title, c.found ? "hit" : "") << c.skip << " " << c.tagSize;
  }
}

TEST(Id3Reader, NothingBeyondTheFirst131072BytesIsSeen) {
  // The identifier must lie wholly within the bytes read.
  auto fileWithTitleAt = [](std::size_t offset) {
    std::string file = Id3v2Header(0x0FFFFFFF) + std::string(offset - 10, '\0') +
                       TextFrame("TIT2", std::string(100, 'x'));
    return file + Audio(1000);
  };
  EXPECT_EQ(TagFieldsOfBytes(fileWithTitleAt(kTagReadSize - 4)).Title, "");  // text cut off
  EXPECT_EQ(TagFieldsOfBytes(fileWithTitleAt(kTagReadSize - 3)).Title, "");
  EXPECT_EQ(TagFieldsOfBytes(fileWithTitleAt(kTagReadSize - 20)).Title, std::string(9, 'x'));
  EXPECT_EQ(TagFieldsOfBytes(fileWithTitleAt(kTagReadSize + 10)), TagFields());

  const std::string edge = fileWithTitleAt(kTagReadSize - 4);
  EXPECT_EQ(FindFrame(reinterpret_cast<const unsigned char*>(edge.data()), kTagReadSize,
                      0x0FFFFFFF, "TIT2"),
            kTagReadSize - 4);
}

TEST(Id3Reader, DamagedFramesGiveEmptyOrShortTexts) {
  struct Case { std::string name, head, title; };
  const std::string header = Id3v2Header(1000);
  const Case cases[] = {
      {"size 0", header + RawFrame("TIT2", Syncsafe(0), "\0abc"s), ""},
      {"size 1", header + RawFrame("TIT2", Syncsafe(1), "\0abc"s), ""},
      {"size past the data", header + RawFrame("TIT2", Syncsafe(5000), std::string(1, '\0') + "abc"),
       "abc"},
      {"header ends at the text", header + "TIT2" + Syncsafe(5) + "\0\0\0"s, ""},
      {"identifier cut", header + "TIT", ""},
      {"header shorter than 10 bytes", "ID3\x04", ""},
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
            (TagFields{Padded("Title"), Padded("Album"), "5", Padded("Artist")}));
}

TEST_F(TagFile, APipeUnderAnMp3NameDoesNotBlock) {
  // Opening a FIFO for reading waits for a writer unless asked not to.
  ASSERT_EQ(::mkfifo("pipe.mp3", 0644), 0);
  ::alarm(10);  // a blocked reader ends the test program instead of hanging
  EXPECT_EQ(ReadTagFields(U"pipe.mp3"), TagFields());
  ::alarm(0);
}

TEST_F(TagFile, ReadsAFileLikeItsBytes) {
  const std::string files[] = {
      Mp3(Id3v2({TextFrame("TIT2", "a"), TextFrame("TPE1", "b")}), Id3v1("t", "r", "l", 3)),
      Id3v2Header(0x0FFFFFFF) + std::string(kTagReadSize - 60, '\0') +
          TextFrame("TALB", std::string(100, 'x')) + Audio(5000),
  };
  for (const std::string& bytes : files) {
    folder.Create("song.mp3", bytes);
    EXPECT_EQ(ReadTagFields(U"song.mp3"), TagFieldsOfBytes(bytes));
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

TEST_F(TagFile, ReadsExactlyTheStartAndTheLast128BytesThenCloses) {
  struct Case { std::size_t size; std::vector<std::pair<std::size_t, std::int64_t>> reads; };
  const Case cases[] = {
      {128, {}},
      {129, {{129, 0}, {128, 1}}},
      {1000, {{1000, 0}, {128, 872}}},
      {300000, {{kTagReadSize, 0}, {128, 300000 - 128}}},
  };
  testing::SetTagReadCall(CountingRead);
  for (const Case& c : cases) {
    std::string bytes = Mp3(Id3v2({TextFrame("TIT2", "t")}));
    bytes.resize(c.size, '\0');
    folder.Create("song.mp3", bytes);
    g_reads.clear();
    ReadTagFields(U"song.mp3");
    ASSERT_EQ(g_reads.size(), c.reads.size()) << c.size;
    for (std::size_t i = 0; i < g_reads.size(); ++i) {
      EXPECT_EQ(g_reads[i].count, c.reads[i].first) << c.size;
      EXPECT_EQ(g_reads[i].offset, c.reads[i].second) << c.size;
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
