// SPDX-License-Identifier: GPL-3.0-or-later
#include "tags/audio_tags.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/audio_builder.h"
#include "tests/support/id3_builder.h"
#include "tests/support/fakes.h"
#include "text/error.h"

namespace tovrin {

// Checks which title, album, track and artist come back from audio files, through TagLib and
// through the program's own MP3 reader. The fixture tests write real files into a temporary
// folder, read them by relative name and compare the whole TagFields or a single field. One table
// often drives a test, with the case's name or offset added to a failure. Files that hold no
// readable tags must give empty fields, while a file that cannot be opened must raise an error.
// GoogleTest calls PrintTo to show differing fields in its messages.
void PrintTo(const TagFields& f, std::ostream* os) {
  *os << "{" << test::Show(f.Title) << ", " << test::Show(f.Album) << ", " << test::Show(f.Track)
      << ", " << test::Show(f.Artist) << "}";
}

namespace {

using test::AudioFormat;
using namespace std::string_literals;

class AudioTagsTest : public ::testing::Test {
 protected:
  // Files are made through this member and also by plain calls such as open, rename and mkfifo on
  // relative names, so the folder has to be the working directory while a test runs.
  test::TempFolder folder;
};

TEST_F(AudioTagsTest, ReadsTheFourFieldsTagLibWrote) {
  struct Case { const char* name; AudioFormat format; Text track; };
  const Case cases[] = {
      {"a.flac", AudioFormat::Flac, U"07"},
      {"b.ogg", AudioFormat::OggVorbis, U"07"},
      {"c.opus", AudioFormat::Opus, U"07"},
      // MP4 stores the track as a number: the leading zero is gone.
      {"d.m4a", AudioFormat::Mp4, U"7"},
  };
  for (const Case& c : cases) {
    // The values go in as artist, album, track, title, but TagFields lists title, album, track,
    // artist, so the outer two swap places in the expectation. The total after the slash is
    // dropped: "07/12" gives "07".
    ASSERT_TRUE(test::WriteTaggedAudio(c.name, c.format,
                                       {"Motörhead", "Ace of Spades", "07/12", "Ace – 𝄞"}))
        << c.name;
    EXPECT_EQ(ReadTagLibFields(FromUtf8(c.name)),
              (TagFields{U"Ace – 𝄞", U"Ace of Spades", c.track, U"Motörhead"}))
        << c.name;
  }
}

// MP3 files as the program's own reader and as TagLib read them: the same
// bytes, the default rules and the opt-in.
TEST_F(AudioTagsTest, Mp3FilesByTheOwnReaderAndByTagLib) {
  using test::Id3v1;
  using test::Id3v2;
  using test::Mp3;
  using test::TextFrame;
  // The own reader returns an ID3v1 field at its full 30 bytes, NULs included. The 20 bytes of
  // junkTitle therefore gain 10 NULs and keep their junk, where TagLib stops at the first NUL.
  auto padded = [](std::string bytes) {
    bytes.resize(30, '\0');
    return FromCp1252(bytes);
  };
  // An ID3v1 field with the junk a tagger left after its NUL.
  const std::string junkTitle = "Pavel Dobes\0\xF0\xA6QQ\xF8Q\xF0\xAF"s;
  struct Case {
    const char* what;
    std::string bytes;
    // The expectations differ by design: of two TPE1 frames the own reader takes the first, while
    // TagLib joins both with a comma.
    TagFields own, tagLib;
  };
  const Case cases[] = {
      {"ID3v2.4", Mp3(Id3v2({TextFrame("TIT2", "T"), TextFrame("TALB", "B"), TextFrame("TRCK", "07/12"),
                             TextFrame("TPE1", "A")})),
       {U"T", U"B", U"07", U"A"}, {U"T", U"B", U"07", U"A"}},
      {"ID3v2.2, as older ripping software writes it", test::Mp3V22(), {},
       {U"Title", U"Album", U"3", U"Artist"}},
      {"chapters with titles of their own before the real TIT2", test::Mp3WithChapters(),
       {U"Contents", U"", U"", U"Artist"}, {U"Real title", U"", U"", U"Artist"}},
      {"two TPE1 frames", Mp3(Id3v2({TextFrame("TPE1", "Simon"), TextFrame("TPE1", "Garfunkel")}, 0, 3)),
       {U"", U"", U"", U"Simon"}, {U"", U"", U"", U"Simon, Garfunkel"}},
      {"two values in one frame", Mp3(Id3v2({TextFrame("TPE1", "AC\0DC"s)})),
       {U"", U"", U"", U"AC\0DC"s}, {U"", U"", U"", U"AC, DC"}},
      {"ID3v1 with junk after the NUL, and Windows-1252",
       Mp3("", Id3v1(junkTitle, "\x80uro \x8A" "a\x9F", "Album", 5)),
       {padded(junkTitle), padded("Album"), U"5", padded("\x80uro \x8A" "a\x9F")},
       {U"Pavel Dobes", U"Album", U"5", U"\u20ACuro \u0160a\u0178"}},
      {"ID3v1 fills what ID3v2 lacks",
       Mp3(Id3v2({TextFrame("TIT2", "T2")}), Id3v1("T1", "A1", "B1", 9)),
       {U"T2", padded("B1"), U"9", padded("A1")}, {U"T2", U"B1", U"9", U"A1"}},
      {"no tags", Mp3(""), {}, {}},
  };
  for (const Case& c : cases) {
    // Each case reuses the same name, so both readers see exactly this case's bytes.
    folder.Create("song.mp3", c.bytes);
    EXPECT_EQ(ReadAudioTagFields(U"song.mp3", Mp3Reader::Own), c.own) << c.what;
    EXPECT_EQ(ReadAudioTagFields(U"song.mp3", Mp3Reader::TagLib), c.tagLib) << c.what;
  }
}

// TagLib looks at both ends of a large MP3 file only: the first 16 MiB of
// one that starts with an ID3v2 tag, the first 64 KiB of any other (where
// it looks for a tag behind other bytes), and the last 16 MiB.
TEST_F(AudioTagsTest, TagLibReadsOnlyBothEndsOfALargeMp3File) {
  // With 40 MiB the two 16 MiB ends leave a gap from 16 to 24 MiB, and the tag placed at 20 MiB
  // falls into it.
  const long long size = 40LL << 20;
  const std::string title = test::TextFrame("TIT2", "found");
  struct Case {
    long long at;
    std::string bytes;
    Text title;
  };
  const Case cases[] = {
      {1000, test::Id3v2({title}), U"found"},
      {100 * 1024, test::Id3v2({title}), U""},
      {20LL << 20, test::Id3v2({title}), U""},
      // A tag of 12 MiB (a large picture), its title at its end.
      {0, test::Id3v2({test::RawFrame("PRIV", test::Syncsafe(12 << 20), std::string(12 << 20, 'p')), title}),
       U"found"},
      {size - 128, test::Id3v1("end", "", ""), U"end"},
  };
  for (const Case& c : cases) {
    // Emptying the file first matters: ftruncate to a size the file already has would leave the
    // previous case's tag in place.
    folder.Create("big.mp3", "");
    const int fd = ::open("big.mp3", O_WRONLY);
    ASSERT_GE(fd, 0);
    // Growing the file fills it with zero bytes, so only the case at offset 0 starts with an ID3v2
    // tag. The write that follows stays within this size; the ID3v1 block ends exactly at it.
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ASSERT_EQ(::pwrite(fd, c.bytes.data(), c.bytes.size(), c.at), static_cast<ssize_t>(c.bytes.size()));
    ::close(fd);
    EXPECT_EQ(ReadMp3TagLibFields(U"big.mp3").Title, c.title) << c.at;
  }
}

TEST_F(AudioTagsTest, AnyOggCodecUnderAnyOggExtension) {
  ASSERT_TRUE(test::WriteTaggedAudio("x.opus", AudioFormat::Opus, {"A", "", "", "T"}));
  ASSERT_TRUE(test::WriteTaggedAudio("x.ogg", AudioFormat::OggVorbis, {"B", "", "", "U"}));
  // The swapped names show that the codec is found from the content, whatever the Ogg extension or
  // its case.
  ASSERT_EQ(::rename("x.opus", "opus.OGA"), 0);
  ASSERT_EQ(::rename("x.ogg", "vorbis.opus"), 0);
  EXPECT_EQ(ReadTagLibFields(U"opus.OGA"), (TagFields{U"T", U"", U"", U"A"}));
  EXPECT_EQ(ReadTagLibFields(U"vorbis.opus"), (TagFields{U"U", U"", U"", U"B"}));
}

TEST_F(AudioTagsTest, ContentTagLibCannotParseHasNoTags) {
  ASSERT_TRUE(test::WriteTaggedAudio("real.flac", AudioFormat::Flac, {"A", "B", "1", "T"}));
  ASSERT_EQ(::rename("real.flac", "flac.m4a"), 0);  // FLAC bytes under an MP4 name
  folder.Create("text.flac", "no audio here");
  folder.Create("empty.ogg", "");
  for (const Text name : {U"flac.m4a", U"text.flac", U"empty.ogg"}) {
    EXPECT_EQ(ReadTagLibFields(name), TagFields()) << ToUtf8(name);
  }
  // A FIFO has no content to parse and must not hang the run.
  ASSERT_EQ(::mkfifo("pipe.flac", 0644), 0);
  ::alarm(10);
  // The alarm covers both pipe reads: a reader waiting for a writer would be ended by SIGALRM
  // after 10 seconds. It is cancelled afterwards so that it cannot strike a later test.
  EXPECT_EQ(ReadTagLibFields(U"pipe.flac"), TagFields());
  ASSERT_EQ(::mkfifo("pipe.mp3", 0644), 0);
  EXPECT_EQ(ReadMp3TagLibFields(U"pipe.mp3"), TagFields());
  ::alarm(0);
}

TEST_F(AudioTagsTest, AFileThatCannotBeOpenedRaisesTheFileOpenError) {
  const struct {
    TagFields (*read)(const Text&);
    Text name;
  } cases[] = {{ReadTagLibFields, U"gone.flac"}, {ReadMp3TagLibFields, U"gone.mp3"}};
  for (const auto& c : cases) {
    try {
      c.read(c.name);
      // ADD_FAILURE lets the loop go on to the next reader, where FAIL would leave the test.
      ADD_FAILURE() << "no error for " << ToUtf8(c.name);
    } catch (const TovrinError& e) {
      // The file is opened by its bare name, yet the message must give the folder's path too,
      // followed by the system's reason in German.
      EXPECT_EQ(e.message(), U"Datei " + folder.text() + U"/" + c.name +
                                 U" kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden");
    }
  }
}

TEST(AudioTagsExtensions, TheSixExtensionsInAnyCase) {
  for (const Text ext : {U".flac", U".ogg", U".oga", U".opus", U".m4a", U".mp4", U".FLAC", U".Opus"}) {
    EXPECT_TRUE(IsTagLibAudioExtension(ext)) << ToUtf8(ext);
  }
  // The leading dot is required and the whole extension must match, so "flac" and ".flac2" both
  // fail.
  for (const Text ext : {U".mp3", U".wav", U".flac2", U"flac", U""}) {
    EXPECT_FALSE(IsTagLibAudioExtension(ext)) << ToUtf8(ext);
  }
}

}  // namespace
}  // namespace tovrin
