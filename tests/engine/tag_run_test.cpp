// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/tag_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/datetime.h"
#include "engine/error.h"
#include "engine/fs.h"
#include "engine/undo.h"
#include "tags/id3.h"
#include "tests/support/audio_builder.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/id3_builder.h"

namespace tovrin {
namespace {

using test::Names;
using test::Mp3Tags;
using test::Mp3With;

// The defaults give artist, number and title joined by " - ", with the number padded to two digits
// and only MP3 files taking part.
const TagOptions kDefault;

TagOptions WithChoices(TagChoices choices, Text separator = U" - ") {
  TagOptions options;
  options.choices = std::move(choices);
  options.separator = std::move(separator);
  return options;
}

// Adds a record of events to the engine fixture. The list refresh and, in the hourglass test, the
// busy callback write to the same vector, so their order can be compared.
class TagRunTest : public test::EngineTest {
 protected:
  TagRunTest() {
    ctx.refreshList = [this] { events.push_back("refresh"); };
  }
  // The message of the error the run stops with, or "(none)".
  Text RunAndCatch(const TagOptions& options) {
    return ErrorOf([&] { RenameByTag(ctx, options); });
  }
  std::vector<std::string> events;
};

// song.txt holds the same tagged bytes as SONG.MP3, so only its extension can keep it out. The
// extension is matched without regard to case, and track 7 is padded to 07.
TEST_F(TagRunTest, RenamesOnlyMp3FilesAndKeepsTheExtensionAsWritten) {
  folder.Create("song.txt", Mp3With({"Artist", "Album", "7", "Title"}));
  folder.Create("SONG.MP3", Mp3With({"Artist", "Album", "7", "Title"}));
  Select({"song.txt", "SONG.MP3"});
  RenameByTag(ctx, kDefault);
  EXPECT_EQ(folder.Listing(), (Names{"Artist - 07 - Title.MP3", "UnDoTovrin.udo", "song.txt"}));
  // A journal line is the new name, a backslash, the old name and CR LF.
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "Artist - 07 - Title.MP3\\SONG.MP3\r\n");
  EXPECT_EQ(status.count, U"1");
  EXPECT_EQ(status.name, U"Artist - 07 - Title.MP3");
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(TagRunTest, RunningNumberFillsMissingTracksAndTitles) {
  struct Case { const char* what; std::vector<Mp3Tags> files; Names renamed; };
  // A file without a track takes the running number, and a track sets it for the files that
  // follow: after track 5 the next file gets 06 and Track6. Track 00 counts as missing and becomes
  // 01. Track 007 keeps its three digits, and the untagged file after it gets 08.
  const Case cases[] = {
      {"untagged", {{}, {}}, {"Unknown - 01 - Track1.mp3", "Unknown - 02 - Track2.mp3"}},
      // The first title falls back before the track 5 is taken over.
      {"track then none",
       {{"", "", "5", ""}, {}},
       {"Unknown - 05 - Track1.mp3", "Unknown - 06 - Track6.mp3"}},
      {"track 00 and 007",
       {{"A", "", "00", "T"}, {"A", "", "007", "U"}, {}},
       {"A - 01 - T.mp3", "A - 007 - U.mp3", "Unknown - 08 - Track8.mp3"}},
  };
  for (const Case& c : cases) {
    Names selected;
    for (size_t i = 0; i < c.files.size(); ++i) {
      selected.push_back(std::string(1, char('a' + i)) + ".mp3");
      folder.Create(selected.back(), Mp3With(c.files[i]));
    }
    Select(selected);
    RenameByTag(ctx, kDefault);
    Names expected = c.renamed;
    // The table lists the names in run order, but the folder listing comes sorted, so the journal
    // is added and the whole list sorted before the comparison.
    expected.push_back("UnDoTovrin.udo");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Listing(), expected) << c.what;
    for (const std::string& name : c.renamed) folder.Remove(name);
    // A journal left behind would be kept as Old_UnDoTovrin.udo by the next case's run and spoil
    // its listing.
    folder.Remove("UnDoTovrin.udo");
  }
}

TEST_F(TagRunTest, TypedChoicesAndSeparatorsShapeTheName) {
  struct Case { TagOptions options; std::string name; };
  // The test tags hold no year, so Jahr yields an empty part that still keeps its separators,
  // giving two spaces between the hyphens. Nichts drops out together with its separator. The colon
  // and the semicolon each become a hyphen.
  const Case cases[] = {
      {WithChoices({U"Interpret", U"Jahr", U"Nichts", U"Titel"}), "A -  - T.mp3"},
      // The run cleans the separator itself.
      {WithChoices({U"Interpret", U"Nichts", U"Nichts", U"Titel"}, U" : "), "A - T.mp3"},
      {WithChoices({U"Interpret", U"Nichts", U"Nichts", U"Titel"}, U";"), "A-T.mp3"},
      {WithChoices({U"Interpret", U"Nichts", U"Nichts", U"Titel"}, U""), "AT.mp3"},
  };
  for (const Case& c : cases) {
    folder.Create("x.mp3", Mp3With({"A", "B", "7", "T"}));
    Select({"x.mp3"});
    RenameByTag(ctx, c.options);
    EXPECT_EQ(folder.Listing(), (Names{c.name, "UnDoTovrin.udo"}));
    folder.Remove(c.name);
    folder.Remove("UnDoTovrin.udo");
  }
}

// a.txt is passed over without a complaint; the choices are rejected only when b.mp3 takes its
// turn.
TEST_F(TagRunTest, AllNothingStopsAtTheFirstMp3BeforeAnyRename) {
  folder.Create("a.txt");
  folder.Create("b.mp3", Mp3With({"A", "B", "7", "T"}));
  folder.Create("c.mp3", Mp3With({"C", "D", "8", "U"}));
  Select({"a.txt", "b.mp3", "c.mp3"});
  EXPECT_EQ(RunAndCatch(WithChoices({U"Nichts", U"Nichts", U"Nichts", U"Nichts"})), kAllNothing);
  EXPECT_EQ(folder.Listing(), (Names{"a.txt", "b.mp3", "c.mp3"}));
  // The count stays empty because the run was stopped; a finished run that renamed nothing shows
  // 0, as the next test checks. The list is refreshed even so.
  EXPECT_EQ(status.count, U"");
  EXPECT_EQ(events, (std::vector<std::string>{"refresh"}));
}

// The same four Nichts cause no error here, since no file gets as far as needing a name. No
// journal is written either.
TEST_F(TagRunTest, NoMp3SelectedRenamesNothingAndCountsZero) {
  folder.Create("a.txt");
  Select({"a.txt"});
  RenameByTag(ctx, WithChoices({U"Nichts", U"Nichts", U"Nichts", U"Nichts"}));
  EXPECT_EQ(status.count, U"0");
  EXPECT_EQ(folder.Listing(), (Names{"a.txt"}));
  EXPECT_TRUE(prompts.shown.empty());
}

// Both files lead to A - 07 - T.mp3. The message names a.mp3 as the file of this run that took the
// name first, whereas a name already on disk before the run is reported as "existiert schon".
TEST_F(TagRunTest, IdenticalTagsStopAtTheSecondFileAndJournalTheFirst) {
  folder.Create("a.mp3", Mp3With({"A", "B", "7", "T"}));
  folder.Create("b.mp3", Mp3With({"A", "B", "7", "T"}));
  Select({"a.mp3", "b.mp3"});
  EXPECT_EQ(RunAndCatch(kDefault),
            U"Datei kann leider nicht umbenannt werden.\n\u201Eb.mp3\u201C \u2192 \u201EA - 07 - "
            U"T.mp3\u201C: derselbe neue Name wie f\u00FCr \u201Ea.mp3\u201C");
  EXPECT_EQ(folder.Listing(), (Names{"A - 07 - T.mp3", "UnDoTovrin.udo", "b.mp3"}));
  EXPECT_EQ(folder.Read("A - 07 - T.mp3"), Mp3With({"A", "B", "7", "T"}));
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "A - 07 - T.mp3\\a.mp3\r\n");
  EXPECT_EQ(status.count, U"");
}

// A numbering run skips a missing file with a message. Here the name depends on the tags, so a
// file that cannot be opened ends the run, while a.mp3 before it keeps its new name and its
// journal.
TEST_F(TagRunTest, AVanishedFileStopsTheRunWithTheReadersError) {
  folder.Create("a.mp3", Mp3With({"A", "B", "1", "T"}));
  Select({"a.mp3", "gone.mp3"});
  // The reader's error, not the write check's message.
  EXPECT_EQ(RunAndCatch(kDefault),
            U"Datei " + folder.text() +
                U"/gone.mp3 kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden");
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(folder.Listing(), (Names{"A - 01 - T.mp3", "UnDoTovrin.udo"}));
}

TEST_F(TagRunTest, OtherFormatsTakePartOnlyWhenAskedAndKeepTheirExtension) {
  using test::AudioFormat;
  // The bare names land in the test folder because it is the current directory during the test.
  ASSERT_TRUE(test::WriteTaggedAudio("a.FLAC", AudioFormat::Flac, {"Die Ärzte", "", "3", "Zu spät"}));
  ASSERT_TRUE(test::WriteTaggedAudio("b.ogg", AudioFormat::OggVorbis, {"Кино", "", "", "Звезда"}));
  ASSERT_TRUE(test::WriteTaggedAudio("c.m4a", AudioFormat::Mp4, {"B", "", "9", "T"}));
  folder.Create("d.opus", "not an Opus file");  // counts as a file without tags
  folder.Create("e.mp3", Mp3With({"A", "", "", "T"}));
  folder.Create("f.wav", "x");
  const Names all = {"a.FLAC", "b.ogg", "c.m4a", "d.opus", "e.mp3", "f.wav"};

  Select(all);
  RenameByTag(ctx, kDefault);
  EXPECT_EQ(folder.Listing(),
            (Names{"A - 01 - T.mp3", "UnDoTovrin.udo", "a.FLAC", "b.ogg", "c.m4a", "d.opus", "f.wav"}));
  folder.Remove("A - 01 - T.mp3");
  // Puts e.mp3 back so that the second run starts from the same six files as the first.
  folder.Create("e.mp3", Mp3With({"A", "", "", "T"}));

  TagOptions options;
  options.otherFormats = true;
  Select(all);
  RenameByTag(ctx, options);
  // The running number across formats: track 3 gives 03, b.ogg has none and gets 04, track 9 gives
  // 09, then d.opus gets 10 for number and title, and e.mp3 gets 11. The journal holds this run
  // alone, not the earlier one.
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"),
            "Die Ärzte - 03 - Zu spät.FLAC\\a.FLAC\r\n"
            "Кино - 04 - Звезда.ogg\\b.ogg\r\n"
            "B - 09 - T.m4a\\c.m4a\r\n"
            "Unknown - 10 - Track10.opus\\d.opus\r\n"
            "A - 11 - T.mp3\\e.mp3\r\n");
  EXPECT_EQ(status.count, U"5");
  // No file of this name exists, so the answer comes from the extension and the options alone.
  EXPECT_TRUE(TakesPartInTagRun(U"x.Opus", options));
  EXPECT_FALSE(TakesPartInTagRun(U"x.Opus", kDefault));
  EXPECT_FALSE(TakesPartInTagRun(U"x.wav", options));
}

// A missing file must not pass for one without tags, as the unreadable d.opus does above.
TEST_F(TagRunTest, AVanishedFlacFileStopsTheRunAsAnMp3FileDoes) {
  TagOptions options;
  options.otherFormats = true;
  Select({"gone.flac"});
  EXPECT_EQ(RunAndCatch(options), U"Datei " + folder.text() +
                                      U"/gone.flac kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden");
}

// Removes b.mp3 while its tags are read (its first read is the third of the
// run), so that the write check after the reading rejects it.
int g_reads = 0;
// Stands in for pread with the same arguments and result. Unlinking removes only the name: the
// descriptor already open still delivers the data, so the tags are read in full and the loss shows
// up only at the write check.
long RemoveSecondFileWhileReading(int fd, void* buffer, std::size_t count, std::int64_t offset) {
  if (++g_reads == 3) ::unlink("b.mp3");
  return static_cast<long>(::pread(fd, buffer, count, static_cast<off_t>(offset)));
}

// b.mp3 would have become 02. As it is rejected, c.mp3 gets 02 and the numbers stay without a gap.
TEST_F(TagRunTest, AFileTheWriteCheckRejectsDoesNotAdvanceTheRunningNumber) {
  for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) folder.Create(name, Mp3With({}));
  Select({"a.mp3", "b.mp3", "c.mp3"});
  g_reads = 0;
  testing::SetTagReadCall(RemoveSecondFileWhileReading);
  RenameByTag(ctx, kDefault);
  // The replaced read call would otherwise stay in force for the tests that follow.
  testing::ResetTagReadCall();
  EXPECT_EQ(folder.Listing(),
            (Names{"UnDoTovrin.udo", "Unknown - 01 - Track1.mp3", "Unknown - 02 - Track2.mp3"}));
  const std::vector<test::Shown> shown = {
      {test::Dialog::Message,
       U"Keine Rechte für Datei \"b.mp3\"\n oder Datei existiert nicht (mehr)."}};
  EXPECT_EQ(prompts.shown, shown);
  EXPECT_EQ(status.count, U"2");
}

// The names of a run are made ahead of its renames, batch by batch: a file
// the write check rejects within a batch keeps the running number that its
// own track left, and the files after it count on from there.
TEST_F(TagRunTest, ARejectedFileInABatchLeavesTheRunningNumberItsTrackSet) {
  struct Case { const char* what; std::string secondTrack; std::string third; };
  // Track 5 of a.mp3 leaves the running number at 6. A rejected b.mp3 without a track does not use
  // it up, so c.mp3 gets 06. With track 9 the number is set to 9 but not moved on to 10, so c.mp3
  // gets 09.
  const Case cases[] = {
      {"no track", "", "Unknown - 06 - Track6.mp3"},
      {"track 9", "9", "Unknown - 09 - Track9.mp3"},
  };
  for (const Case& c : cases) {
    folder.Create("a.mp3", Mp3With({"", "", "5", ""}));
    folder.Create("b.mp3", Mp3With({"", "", c.secondTrack, ""}));
    folder.Create("c.mp3", Mp3With({}));
    Select({"a.mp3", "b.mp3", "c.mp3"});
    // The hook acts only when the count is exactly 3, so without this reset b.mp3 would survive in
    // the second case.
    g_reads = 0;
    testing::SetTagReadCall(RemoveSecondFileWhileReading);
    RenameByTag(ctx, kDefault);
    testing::ResetTagReadCall();
    EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "Unknown - 05 - Track1.mp3", c.third}))
        << c.what;
    EXPECT_EQ(folder.Read("UnDoTovrin.udo"),
              "Unknown - 05 - Track1.mp3\\a.mp3\r\n" + c.third + "\\c.mp3\r\n")
        << c.what;
    EXPECT_EQ(status.count, U"2") << c.what;
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    prompts.shown.clear();
  }
}

// A file whose tags cannot be read in the middle of a batch ends the run at
// its turn: the files before it are renamed and journalled, the record holds
// no line of it or of the files after it, and the undo gives the names back.
TEST_F(TagRunTest, ATagReadThatFailsInABatchEndsTheRunAtItsTurn) {
  folder.Create("a.mp3", Mp3With({"A", "", "1", "T"}));
  folder.Create("b.mp3", Mp3With({"B", "", "2", "T"}));
  folder.Create("d.mp3", Mp3With({"D", "", "4", "T"}));
  // c.mp3 is selected but was never created, which makes its tag read fail between files that can
  // be read.
  Select({"a.mp3", "b.mp3", "c.mp3", "d.mp3"});
  EXPECT_EQ(RunAndCatch(kDefault),
            U"Datei " + folder.text() +
                U"/c.mp3 kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden");
  EXPECT_EQ(folder.Listing(), (Names{"A - 01 - T.mp3", "B - 02 - T.mp3", "UnDoTovrin.udo", "d.mp3"}));
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "A - 01 - T.mp3\\a.mp3\r\nB - 02 - T.mp3\\b.mp3\r\n");
  EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
  // The undo also takes away the journal, and d.mp3 was never touched.
  EXPECT_EQ(folder.Listing(), (Names{"a.mp3", "b.mp3", "d.mp3"}));
}

TEST_F(TagRunTest, SetsNoTimeStampAndAsksNothingAboutRiskyFiles) {
  const DateTime ten = EncodeDateTime(2020, 5, 4, 10, 0, 0);
  // Runs with two time stamp modes set, to show that a tag run heeds neither. The mode doubles as
  // the track, so the new names A - 01 and A - 02 do not collide.
  for (const std::uint8_t mode : {1, 2}) {
    const std::string name = "song" + std::to_string(mode) + ".mp3";
    folder.Create(name, Mp3With({"A", "B", std::to_string(mode), "T"}));
    ASSERT_TRUE(SetFileTimeStamp(FromFsName(name), ten));
    Select({name});
    state.timeStampMode = static_cast<TimeStampMode>(mode);
    state.riskyExtensionSelected = true;  // a question would fail the test
    RenameByTag(ctx, kDefault);
    // The stamp is compared with a tolerance of a tenth of a second, not for equality.
    EXPECT_NEAR(GetFileTimeStamp(U"A - 0" + ToText(mode) + U" - T.mp3"), ten, 0.1 * kOneSecond);
  }
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(TagRunTest, TheHourglassEndsBeforeTheClosingSteps) {
  folder.Create("a.mp3", Mp3With({"A", "B", "7", "T"}));
  folder.Create("b.mp3", Mp3With({"A", "B", "7", "T"}));
  const BusyCallback busy = [this](bool on) { events.push_back(on ? "busy" : "idle"); };
  // a.mp3 is renamed; b.mp3 then fails, as its new name is taken.
  for (const char* name : {"a.mp3", "b.mp3"}) {
    events.clear();
    Select({name});
    // RunAndCatch passes no busy callback, so the error is caught here by hand.
    const Text error = [&]() -> Text {
      try {
        RenameByTag(ctx, kDefault, busy);
      } catch (const TovrinError& e) {
        return e.message();
      }
      return U"(none)";
    }();
    // Wrapping the literal in std::string compares the text; two char pointers would compare
    // addresses.
    EXPECT_EQ(error, name == std::string("a.mp3")
                         ? Text(U"(none)")
                         : RenameFailedMessage(U"b.mp3", U"A - 07 - T.mp3", U"existiert schon"));
    // The same order holds for the finished run and the failed one: the busy state is ended before
    // the list refresh, also when an error leaves the run.
    EXPECT_EQ(events, (std::vector<std::string>{"busy", "idle", "refresh"}));
  }
}

}  // namespace
}  // namespace tovrin
