// SPDX-License-Identifier: GPL-3.0-or-later
// --probe: the list of old and new names, the refused ones marked, and a
// folder left exactly as it was.
#include <algorithm>

#include "tests/cli/cli_fixture.h"
#include "tests/support/id3_builder.h"

namespace tovrin::test {
namespace {

// Runs the tool with --probe on small folders and compares what it prints with what the folder
// then holds. The list is expected on standard output, the German summary and messages on the
// error stream, next to an exit status. One table states these texts literally. Another states
// none: it reads the new names out of the probe's list, then does the real run in the same folder
// and expects exactly that outcome. A third covers names built from MP3 tags, and the closing test
// repeats probes over a folder with a read-only file, a journal and a leftover record.
struct ProbeCase {
  const char* label;
  Names files;
  Names args;
  std::string out;
  std::string err;
  // Stays 0 where a case leaves it out; cases with a refused or missing name give 1, a failing
  // expression 2.
  int status = 0;
};

// GoogleTest finds this through the parameter's namespace and prints the label when a case fails,
// in place of a raw dump of the struct.
std::ostream& operator<<(std::ostream& out, const ProbeCase& c) { return out << c.label; }

// Builds the expected summary. The two counts choose singular or plural separately, and only 1 is
// singular: Summary(2, 1, "c.txt") gives "2 Dateien würden" but "1 Name".
std::string Summary(int renamed, int refused, const std::string& stopAt = "") {
  std::string text = "Probe: " + std::to_string(renamed) +
                     (renamed == 1 ? " Datei w\u00FCrde" : " Dateien w\u00FCrden") +
                     " umbenannt, " + std::to_string(refused) + (refused == 1 ? " Name" : " Namen") +
                     " abgelehnt. Nichts wurde ge\u00E4ndert.\n";
  // The sentence about the stop appears only when a refused name ends the run. stopAt has to be
  // written as the list shows it, with escapes, so a line feed in the name is passed as a
  // backslash and an n.
  if (!stopAt.empty()) {
    text += "Der Lauf w\u00FCrde bei \u201E" + stopAt +
            "\u201C mit \u201EDatei kann leider nicht umbenannt werden.\u201C enden.\n";
  }
  return text;
}

class CliProbeTest : public CliTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(CliProbeTest, ListsTheNamesAndChangesNothing) {
  const ProbeCase& c = GetParam();
  CreateAll(c.files);
  // Taken after the files are created and before the tool starts, so a difference at the end can
  // only come from the probe.
  const auto before = Snapshot();
  Names args = c.args;
  // Goes in front of the command word; the MP3 cases append it instead, so both places are
  // exercised.
  args.insert(args.begin(), "--probe");
  const CliResult result = Run(args);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(Snapshot(), before);
}

// In the second case c.txt is refused because file03.txt exists, and file03.txt itself is never
// reached. It counts on neither side, hence Summary(2, 1) for four files. A name refused after the
// stop still counts, as the two control-character names show with Summary(0, 2). In the position
// case --bis is exclusive: 1 to 2 replaces one character, so 1a.txt and 2a.txt both become za.txt.
// A literal such as "\xC2\x85" "f.txt" is split because a hex escape would otherwise swallow the
// f.
INSTANTIATE_TEST_SUITE_P(
    Marks, CliProbeTest,
    ::testing::Values(
        ProbeCase{"numbering", {"a.JPG", "b.jpeg", "c"}, {"nummer"},
                  "a.JPG \u2192 file01.jpg\nb.jpeg \u2192 file02.jpe\nc \u2192 file03\n",
                  Summary(3, 0)},
        ProbeCase{"a name that exists already; the run would stop there",
                  {"a.txt", "b.txt", "c.txt", "file03.txt"}, {"nummer"},
                  "a.txt \u2192 file01.txt\nb.txt \u2192 file02.txt\n"
                  "c.txt \u2192 file03.txt  [abgelehnt: existiert schon]\n"
                  "file03.txt \u2192 file04.txt  (nicht erreicht)\n",
                  Summary(2, 1, "c.txt"), 1},
        ProbeCase{"a name that an earlier file of the run gave away is free",
                  {"file02.jpg", "file03.jpg"}, {"nummer"},
                  "file02.jpg \u2192 file01.jpg\nfile03.jpg \u2192 file02.jpg\n", Summary(2, 0)},
        ProbeCase{"--umordnen: a name that a later file of the run gives away is free",
                  {"file01.txt", "file02.txt"}, {"--umordnen", "nummer", "--start", "2"},
                  "file01.txt \u2192 file02.txt\nfile02.txt \u2192 file03.txt\n", Summary(2, 0)},
        ProbeCase{"the same new name as another file",
                  {"1a.txt", "2a.txt"}, {"position", "--von", "1", "--bis", "2", "--text", "z"},
                  "1a.txt \u2192 za.txt\n"
                  "2a.txt \u2192 za.txt  [abgelehnt: derselbe neue Name wie f\u00FCr \u201E1a.txt\u201C]\n",
                  Summary(1, 1, "2a.txt"), 1},
        ProbeCase{"an invalid name", {"a.txt", "b.txt"},
                  {"text", "--suchen", "a", "--ersetzen", ":"},
                  "a.txt \u2192 :.txt  [abgelehnt: ung\u00FCltiger Name]\nb.txt  (bleibt)\n",
                  Summary(0, 1, "a.txt"), 1},
        // Regression: a line feed in a name split its line, a carriage return hid its start.
        ProbeCase{"control characters are shown escaped", {"a\nb.txt", "c\rd\x7f.txt"}, {"nummer"},
                  "a\\nb.txt \u2192 file01.txt  [abgelehnt: das Journal kann diesen Namen nicht "
                  "halten]\nc\\rd\\x7f.txt \u2192 file02.txt  [abgelehnt: das Journal kann "
                  "diesen Namen nicht halten]\n",
                  Summary(0, 2, "a\\nb.txt"), 1},
        // Regression: a backslash followed by n read like a line feed.
        ProbeCase{"a backslash is shown doubled", {"a\\nb.txt", "c\\d"}, {"nummer"},
                  "a\\\\nb.txt \u2192 file01.txt\nc\\\\d \u2192 file02\n", Summary(2, 0)},
        // Regression: C1 controls (U+0080-U+009F), as tags once gave them, reached the terminal raw.
        ProbeCase{"C1 controls are shown escaped", {"e\xC2\x85" "f.txt"}, {"nummer"},
                  "e\\x85f.txt \u2192 file01.txt\n", Summary(1, 0)},
        // Regression: the bytes of a name that is not UTF-8 reached the terminal raw.
        ProbeCase{"bytes that are not UTF-8 are shown escaped", {"caf\xE9 \xC3\xA9.txt"}, {"nummer"},
                  "caf\\xE9 \u00E9.txt \u2192 file01.txt\n", Summary(1, 0)},
        // Regression: a name with U+202E showed the rest of its line reversed.
        ProbeCase{"invisible format characters are shown escaped", {"\xE2\x80\xAEgpj.txt"},
                  {"text", "--suchen", "zzz"}, "<U+202E>gpj.txt  (bleibt)\n", Summary(0, 0)},
        ProbeCase{"the joiners stay", {"\xD9\x85\xE2\x80\x8C\xD9\x86\xEF\xBB\xBF.txt"},
                  {"text", "--suchen", "zzz"}, "\u0645\u200C\u0646<U+FEFF>.txt  (bleibt)\n",
                  Summary(0, 0)},
        ProbeCase{"--ganze-extension: compound tar extensions, trailing spaces and dots",
                  {"a.tar.lzma", "b.tar.Z", "c.jpg ", "d.tar.gz ", "e."}, {"nummer", "--ganze-extension"},
                  "a.tar.lzma \u2192 file01.tar.lzma\nb.tar.Z \u2192 file02.tar.z\n"
                  "c.jpg  \u2192 file03.jpg\nd.tar.gz  \u2192 file04.tar.gz\ne. \u2192 file05\n",
                  Summary(5, 0)},
        ProbeCase{"without --ganze-extension a trailing dot or space stays and is refused",
                  {"c.jpg ", "e."}, {"nummer"},
                  "c.jpg  \u2192 file01.jpg\ne. \u2192 file02.  [abgelehnt: ung\u00FCltiger Name]\n",
                  Summary(1, 1, "e."), 1},
        ProbeCase{"an empty name", {"ab"}, {"position", "--bis", "9"},
                  "ab \u2192   [abgelehnt: ung\u00FCltiger Name]\n", Summary(0, 1, "ab"), 1},
        ProbeCase{"a missing named file gets the window's message", {"1.txt"},
                  {"nummer", "2.txt", "1.txt"}, "1.txt \u2192 file01.txt\n2.txt  (fehlt)\n",
                  MissingMessage("2.txt") + Summary(1, 0), 1},
        // An expression that fails on a name is a wrong command line.
        ProbeCase{"an expression PCRE2 fails on while matching", {"ab", "cd"},
                  {"text", "--regex", "--suchen", "(?R)?b"}, "ab  (bleibt)\ncd  (bleibt)\n",
                  Summary(0, 0) +
                      "Der regul\u00E4re Ausdruck scheitert an \u201Eab\u201C: \u201Enested recursion "
                      "at the same subject position\u201C; es wird keine Datei umbenannt.\n",
                  2},
        ProbeCase{"the clean-ups", {"mein%20urlaub.jpg", "Gut.jpg"}, {"diverse"},
                  "Gut.jpg  (bleibt)\nmein%20urlaub.jpg \u2192 Mein Urlaub.jpg\n", Summary(1, 0)},
        ProbeCase{"the risky-file warning answered Nein: nothing would be renamed",
                  {"setup.exe"}, {"nummer"}, "setup.exe  (bleibt)\n",
                  "Diese Dateien sollte man nicht umbenennen!\nIst eigentlich nur f\u00FCr Bilder, "
                  "MP3's oder so etwas gedacht.\n\n         Doch umbenennen?\n"
                  "\u2192 Nein (ohne --ja)\n" +
                      Summary(0, 0),
                  1}));

// Holds no expected text, because the probe's own output is the expectation for the run.
struct PredictCase {
  const char* label;
  Names files;
  Names args;
};

std::ostream& operator<<(std::ostream& out, const PredictCase& c) { return out << c.label; }

class CliProbePredictsTest : public CliTest, public ::testing::WithParamInterface<PredictCase> {};

// Regression: after a refused name the probe counted and showed the later
// files as renamed, though the run ends at the refused one.
TEST_P(CliProbePredictsTest, TheRunRenamesExactlyTheUnmarkedLines) {
  const PredictCase& c = GetParam();
  CreateAll(c.files);
  Names probed = c.args;
  probed.insert(probed.begin(), "--probe");
  const CliResult probe = Run(probed);
  // Maps old to new names as printed. The keys are looked up with real file names later, so a case
  // here must use names that the list shows without escapes and that contain no arrow or marker
  // text.
  std::map<std::string, std::string> renames;
  std::istringstream lines(probe.out);
  for (std::string line; std::getline(lines, line);) {
    const size_t arrow = line.find(" \u2192 ");
    // A refused line carries "  [" and an unreached one "  (" after its new name, so the arrow
    // alone doesn't mean that the file will be renamed. Both markers start with two spaces.
    if (arrow == std::string::npos || line.find("  [") != std::string::npos ||
        line.find("  (") != std::string::npos) {
      continue;
    }
    // The arrow takes three bytes in UTF-8, five with its spaces, so the offset comes from the
    // string's size: in "a.txt → file01.txt" the arrow text starts at 5 and the new name at 10.
    renames[line.substr(0, arrow)] = line.substr(arrow + std::string(" \u2192 ").size());
  }
  Names expected;
  for (const std::string& name : c.files) {
    // A file without an unmarked rename line is expected under its old name.
    expected.push_back(renames.contains(name) ? renames[name] : name);
  }
  if (!renames.empty()) expected.push_back("UnDoTovrin.udo");  // a run that renamed nothing writes none
  // The listing is compared element by element, and the new names and the journal were added out
  // of order. Byte order puts capitals first, so UnDoTovrin.udo comes before file01.txt.
  std::sort(expected.begin(), expected.end());

  // The real run needs the folder as the probe found it, so it must come second; the files are not
  // created again.
  const CliResult run = Run(c.args);
  EXPECT_EQ(run.status, probe.status);
  EXPECT_EQ(folder.Listing(), expected) << probe.out;
  // Cuts the summary just before the noun, leaving for example "Probe: 2". If the expected noun
  // form is missing, find returns npos, the whole text is compared and the check fails.
  const size_t count = probe.err.find(renames.size() == 1 ? " Datei w" : " Dateien w");
  EXPECT_EQ(probe.err.substr(0, count), "Probe: " + std::to_string(renames.size()));
}

// In the last case, an unmarked line for Y.udo would put UnDoTovrin.udo into the expected list
// twice, once as the new name and once as the journal. No folder can match that, so the probe has
// to mark the line.
INSTANTIATE_TEST_SUITE_P(
    Runs, CliProbePredictsTest,
    ::testing::Values(
        PredictCase{"every name free", {"a.txt", "b.txt"}, {"nummer"}},
        PredictCase{"a name that exists already",
                    {"a.txt", "b.txt", "c.txt", "file03.txt", "x.txt"}, {"nummer"}},
        PredictCase{"two files, one new name, files after them",
                    {"Notiz.txt", "notiz.txt", "urlaub_1.jpg"},
                    {"text", "--suchen", "otiz", "--ersetzen", "OTIZ", "--capitalize"}},
        PredictCase{"a new name that is the journal's",
                    {"X.udo", "Y.udo"},
                    {"text", "--suchen", "Y", "--ersetzen", "UnDoTovrin"}}));

struct Mp3ProbeCase {
  const char* label;
  std::string content;  // of x.mp3, beside notes.txt
  Names args;
  // Only the new name; the test adds the line for notes.txt, the old name with its arrow, and the
  // line end.
  std::string out;
};

std::ostream& operator<<(std::ostream& out, const Mp3ProbeCase& c) { return out << c.label; }

class CliMp3ProbeTest : public CliTest, public ::testing::WithParamInterface<Mp3ProbeCase> {};

TEST_P(CliMp3ProbeTest, ReadsTheTags) {
  const Mp3ProbeCase& c = GetParam();
  folder.Create("x.mp3", c.content);
  // Sorts before x.mp3 and has no tags to offer, so its line comes first and says that the name
  // stays.
  folder.Create("notes.txt");
  Names args = c.args;
  args.push_back("--probe");
  const CliResult result = Run(args);
  EXPECT_EQ(result.out, "notes.txt  (bleibt)\nx.mp3 \u2192 " + c.out + "\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(folder.Listing(), (Names{"notes.txt", "x.mp3"}));
}

// The track "7" is padded to 07. The ID3v2.2 and chapter pairs use the same content with and
// without --taglib and expect different names, so the two readers must not be merged. In the last
// case the direction characters and the \x7F are dropped from the tag text, whereas file names on
// disk only have them shown as escapes.
INSTANTIATE_TEST_SUITE_P(
    Tags, CliMp3ProbeTest,
    ::testing::Values(
        Mp3ProbeCase{"start values", Mp3With({"A", "B", "7", "T"}), {"mp3"}, "A - 07 - T.mp3"},
        Mp3ProbeCase{"ID3v2.2", Mp3V22(), {"mp3"}, "Unknown - 01 - Track1.mp3"},
        Mp3ProbeCase{"ID3v2.2 with --taglib", Mp3V22(), {"mp3", "--taglib"}, "Artist - 03 - Title.mp3"},
        Mp3ProbeCase{"chapters", Mp3WithChapters(), {"mp3"}, "Artist - 01 - Contents.mp3"},
        Mp3ProbeCase{"chapters with --taglib", Mp3WithChapters(), {"mp3", "--taglib"},
                     "Artist - 01 - Real title.mp3"},
        Mp3ProbeCase{"a title that turns the name around",
                     Mp3(Id3v2({EncodedFrame("TIT2", 3, "\xE2\x80\xAE" "evil.txt"),
                                EncodedFrame("TPE1", 3, "\xE2\x81\xA6" "A\x7F\xE2\x81\xA9")})),
                     {"mp3"}, "A - 01 - evil.txt.mp3"}));

// A probe with every option that writes: time stamps, --ja for the read-only
// question, a journal file and the record of a killed run in the folder.
TEST_F(CliTest, ProbeTouchesNoTimeNoAttributeNoJournalNoRecord) {
  CreateAll({"a.txt", "b.txt", "c.txt"});
  ::chmod((folder.path() + "/b.txt").c_str(), 0444);
  folder.Create("UnDoTovrin.udo", JournalOf({"x.txt\\y.txt"}));
  // An entry has the new name before the old one, so this record speaks of a.txt, which is present
  // in the folder. The probe must neither act on it nor remove it.
  folder.Create(".UnDoTovrin.udo.part", JournalOf({"a.txt\\z.txt"}));
  // The first entry leaves the access time alone, the second sets a fixed past modification time.
  // A stamp with the current time would therefore differ clearly from it.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {1600000000, 0}};
  ::utimensat(AT_FDCWD, (folder.path() + "/a.txt").c_str(), times, 0);
  // One snapshot serves all the runs below, so it has to follow the whole setup, including the
  // changed mode and time.
  const auto before = Snapshot();
  for (const Names& args :
       {Names{"--zeitstempel", "inkrement", "--ja", "nummer"},
        Names{"--zeitstempel", "jetzt", "--ja", "text", "--suchen", "a", "--ersetzen", "d"},
        Names{"--zeitstempel", "inkrement", "position", "--text", "x"},
        Names{"--ja", "diverse", "--schreibweise", "gross"}, Names{"--ja", "mp3"}}) {
    Names probed = args;
    probed.push_back("--probe");
    const CliResult result = Run(probed);
    // The position run has no --ja and is still expected to give 0, although b.txt is read-only.
    EXPECT_EQ(result.status, 0) << result.err;
    // The last argument differs in each of the five runs, so it tells which one changed the
    // folder.
    EXPECT_EQ(Snapshot(), before) << args.back();
  }
}

}  // namespace
}  // namespace tovrin::test
