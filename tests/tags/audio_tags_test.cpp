#include "tags/audio_tags.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/audio_builder.h"
#include "tests/support/fakes.h"
#include "text/error.h"

namespace tovrin {
namespace {

using test::AudioFormat;

class AudioTagsTest : public ::testing::Test {
 protected:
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
    ASSERT_TRUE(test::WriteTaggedAudio(c.name, c.format,
                                       {"Motörhead", "Ace of Spades", "07/12", "Ace – 𝄞"}))
        << c.name;
    EXPECT_EQ(ReadTagLibFields(FromUtf8(c.name)),
              (TagFields{U"Ace – 𝄞", U"Ace of Spades", c.track, U"Motörhead"}))
        << c.name;
  }
}

TEST_F(AudioTagsTest, AnyOggCodecUnderAnyOggExtension) {
  ASSERT_TRUE(test::WriteTaggedAudio("x.opus", AudioFormat::Opus, {"A", "", "", "T"}));
  ASSERT_TRUE(test::WriteTaggedAudio("x.ogg", AudioFormat::OggVorbis, {"B", "", "", "U"}));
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
  EXPECT_EQ(ReadTagLibFields(U"pipe.flac"), TagFields());
  ::alarm(0);
}

TEST_F(AudioTagsTest, AFileThatCannotBeOpenedRaisesTheFileOpenError) {
  try {
    ReadTagLibFields(U"gone.flac");
    FAIL() << "no error";
  } catch (const TovrinError& e) {
    EXPECT_EQ(e.message(), U"Datei " + folder.text() +
                               U"/gone.flac kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden");
  }
}

TEST(AudioTagsExtensions, TheSixExtensionsInAnyCase) {
  for (const Text ext : {U".flac", U".ogg", U".oga", U".opus", U".m4a", U".mp4", U".FLAC", U".Opus"}) {
    EXPECT_TRUE(IsTagLibAudioExtension(ext)) << ToUtf8(ext);
  }
  for (const Text ext : {U".mp3", U".wav", U".flac2", U"flac", U""}) {
    EXPECT_FALSE(IsTagLibAudioExtension(ext)) << ToUtf8(ext);
  }
}

}  // namespace
}  // namespace tovrin
