// SPDX-License-Identifier: GPL-3.0-or-later
// Each command of tovrin-cli on real folders: the folder and the journal
// file afterwards, the messages and the exit status.
#include <algorithm>

#include "cli/cli_run.h"
#include "tests/cli/cli_fixture.h"
#include "tests/support/audio_builder.h"
#include "tests/support/exif_jpeg.h"
#include "tests/support/id3_builder.h"

namespace tovrin::test {
namespace {

using namespace std::string_literals;

// First line of the message for a rename that was refused. The rows append the old name, an arrow,
// the new name and the reason, as in c.txt to file03.txt, which exists already.
const std::string kRenameFailed = "Datei kann leider nicht umbenannt werden.\n";
// The question asked when the selection holds a program file. The tool never waits for an answer
// here, so the rows append the line that tells which answer was taken: Nein without --ja, with
// status 1 and nothing renamed, or Ja with it.
const std::string kRiskyWarning =
    "Diese Dateien sollte man nicht umbenennen!\nIst eigentlich nur f\u00FCr Bilder, MP3's oder "
    "so etwas gedacht.\n\n         Doch umbenennen?\n";

// One file to put into the folder before the run. Tag and date rows give real bytes in content;
// rows that only look at names leave it empty.
struct File {
  std::string name;
  std::string content;  // empty: some content of its own
};

// One run of the tool with all that can be seen of it from outside. Rows fill the fields by
// position, so a new field has to go at the end with a default, or every row must change.
struct RunCase {
  const char* label;
  std::vector<File> files;
  Names args;
  // The rows may list these in any order, since the test sorts them. Files that should stay
  // untouched must be listed as well, because the whole folder is compared.
  Names after;    // the folder's entries afterwards, without the journal file
  // Each line is the new name, a backslash and the old name, so a.txt becoming file01.txt gives
  // file01.txt\a.txt. The order is that of the moves, not of the names: renumbering file01 and
  // file02 from 2 with --umordnen moves file02.txt to file03.txt first, as file01.txt can take the
  // name file02.txt only once it is free.
  Names journal;  // lines of UnDoTovrin.udo; none: no journal file
  // Compared as a whole, so a row has to spell out the closing count too, and any further message
  // in the order it is printed.
  std::string err;
  // 0 in rows that succeed and may then be left out. The rows expect 1 for a refused rename, a
  // missing named file, a warning answered Nein or a selection of parts that makes no name, and 2
  // when a regular expression cannot be carried through.
  int status = 0;
};

// GoogleTest prints a parameter through this operator when a row fails. Without it the report
// would show the raw bytes of the struct instead of the label.
std::ostream& operator<<(std::ostream& out, const RunCase& c) { return out << c.label; }

// Takes the folder and the helpers that run the tool from CliTest and adds the row as parameter.
// The tables below are separate instantiations of the same test, so one body checks every command.
class CliRunTest : public CliTest, public ::testing::WithParamInterface<RunCase> {};

// Builds the folder of the row, runs the tool once and compares the folder, the journal, both
// output streams and the status. These are EXPECT checks, so one failing row shows all its
// differences at once.
TEST_P(CliRunTest, FolderJournalAndMessages) {
  const RunCase& c = GetParam();
  for (const File& file : c.files) {
    // The filler text holds the file's name, so files without content of their own differ from
    // each other. It is no valid picture or audio file, so rows that depend on dates or tags have
    // to bring their bytes.
    folder.Create(file.name, file.content.empty() ? "content of " + file.name : file.content);
  }
  const CliResult result = Run(c.args);
  Names expected = c.after;
  // The journal is itself an entry of the folder. Adding it here, and only if the row expects
  // lines, turns the listing check into a check for its absence too: with --keine-udo an unwanted
  // UnDoTovrin.udo would be one entry too many.
  if (!c.journal.empty()) expected.push_back("UnDoTovrin.udo");
  // Needed because the journal was appended at the end and the rows follow the run's order. The
  // sort compares bytes, so capitals come first: UnDoTovrin.udo stands before file01.jpg, and a
  // listing must use the same order to be equal.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Listing(), expected);
  // Without expected lines there is no file to read; the listing above has already shown that it
  // is not there.
  if (!c.journal.empty()) {
    EXPECT_EQ(Journal(), JournalOf(c.journal));
  }
  EXPECT_EQ(result.err, c.err);
  // A real run writes its count and its messages to stderr. Stdout stays empty, which leaves it to
  // the output of the probe.
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.status, c.status);
}

// Turns plain names into File entries with empty content, which the test body then fills. An entry
// with bytes of its own has to be written out as a pair instead.
std::vector<File> Files(const Names& names) {
  std::vector<File> files;
  for (const std::string& name : names) files.push_back({name, ""});
  return files;
}

// One row for the start values and one for each option of each command:
// how the tool binds them. The rules' worked examples live in the rules'
// own tables; the rows here only show that each option reaches its rule.
INSTANTIATE_TEST_SUITE_P(
    Nummer, CliRunTest,
    ::testing::Values(
        RunCase{"start values", Files({"a.JPG", "b.jpeg", "c"}), {"nummer"},
                {"file01.jpg", "file02.jpe", "file03"},
                {"file01.jpg\\a.JPG", "file02.jpe\\b.jpeg", "file03\\c"}, "Umbenannt: 3\n"},
        RunCase{"--stamm", Files({"a.png"}), {"nummer", "--stamm", "img"}, {"img01.png"},
                {"img01.png\\a.png"}, "Umbenannt: 1\n"},
        RunCase{"--stamm empty", Files({"a.png"}), {"nummer", "--stamm", ""}, {"01.png"},
                {"01.png\\a.png"}, "Umbenannt: 1\n"},
        RunCase{"--stellen", Files({"a.png"}), {"nummer", "--stellen", "3"}, {"file001.png"},
                {"file001.png\\a.png"}, "Umbenannt: 1\n"},
        RunCase{"--start", Files({"a.png", "b.png"}), {"nummer", "--start", "8"},
                {"file08.png", "file09.png"}, {"file08.png\\a.png", "file09.png\\b.png"},
                "Umbenannt: 2\n"},
        RunCase{"--schritt, above 9 it raises the digits to 3 as in the window",
                Files({"a.png", "b.png"}), {"nummer", "--schritt=10"},
                {"file010.png", "file020.png"}, {"file010.png\\a.png", "file020.png\\b.png"},
                "Umbenannt: 2\n"},
        RunCase{"--extension, taken in lower case as the edit does", Files({"a.png", "b.gif"}),
                {"nummer", "--extension", ".JPG"},
                {"file01.jpg", "file02.jpg"}, {"file01.jpg\\a.png", "file02.jpg\\b.gif"},
                "Umbenannt: 2\n"},
        RunCase{"--extension empty leaves none", Files({"a.png"}),
                {"nummer", "--extension", ""}, {"file01"}, {"file01\\a.png"}, "Umbenannt: 1\n"},
        RunCase{"the edit's start text .??? is no valid name: nothing is renamed",
                Files({"a.png", "b.png"}), {"nummer", "--extension", ".???"},
                {"a.png", "b.png"}, {},
                kRenameFailed + "\u201Ea.png\u201C \u2192 \u201Efile01.???\u201C: ung\u00FCltiger Name\n", 1},
        RunCase{"named files in any order are visited in natural order",
                Files({"b10.txt", "b9.txt", "a.txt", "z.txt"}),
                {"nummer", "b10.txt", "a.txt", "b9.txt", "a.txt"},
                {"file01.txt", "file02.txt", "file03.txt", "z.txt"},
                {"file01.txt\\a.txt", "file02.txt\\b9.txt", "file03.txt\\b10.txt"},
                "Umbenannt: 3\n"},
        RunCase{"a named file that is missing gets the window's message and no number",
                Files({"1.txt", "3.txt"}), {"nummer", "3.txt", "2.txt", "1.txt"},
                {"file01.txt", "file02.txt"}, {"file01.txt\\1.txt", "file02.txt\\3.txt"},
                MissingMessage("2.txt") + "Umbenannt: 2\n", 1},
        RunCase{"the third rename is refused: the first two stay renamed and journalled",
                Files({"a.txt", "b.txt", "c.txt", "file03.txt"}),
                {"nummer", "a.txt", "b.txt", "c.txt"},
                {"c.txt", "file01.txt", "file02.txt", "file03.txt"},
                {"file01.txt\\a.txt", "file02.txt\\b.txt"},
                kRenameFailed + "\u201Ec.txt\u201C \u2192 \u201Efile03.txt\u201C: existiert schon\n", 1},
        RunCase{"--umordnen renumbers in place, the journal in the order of the moves",
                Files({"file01.txt", "file02.txt"}), {"--umordnen", "nummer", "--start", "2"},
                {"file02.txt", "file03.txt"}, {"file03.txt\\file02.txt", "file02.txt\\file01.txt"},
                "Umbenannt: 2\n"},
        RunCase{"a program file: the warning is answered Nein without --ja",
                Files({"photo.jpg", "setup.exe"}), {"nummer"}, {"photo.jpg", "setup.exe"}, {},
                kRiskyWarning + "\u2192 Nein (ohne --ja)\n", 1},
        RunCase{"a program file with --ja: the warning is answered Ja",
                Files({"photo.jpg", "tool.Exe1"}), {"--ja", "nummer"},
                {"file01.jpg", "file02.exe"}, {"file01.jpg\\photo.jpg", "file02.exe\\tool.Exe1"},
                kRiskyWarning + "\u2192 Ja (--ja)\n" + "Umbenannt: 2\n"},
        RunCase{"--keine-udo writes no journal file", Files({"a.txt"}),
                {"--keine-udo", "nummer"}, {"file01.txt"}, {}, "Umbenannt: 1\n"},
        RunCase{"hidden files are not part of the folder's selection",
                Files({".hidden", "a.txt"}), {"nummer"}, {".hidden", "file01.txt"},
                {"file01.txt\\a.txt"}, "Umbenannt: 1\n"},
        RunCase{"--ganze-extension keeps the extension whole",
                Files({"x.webp", "e.TAR.GZ", "a.docx"}), {"nummer", "--ganze-extension"},
                {"file01.docx", "file02.tar.gz", "file03.webp"},
                {"file01.docx\\a.docx", "file02.tar.gz\\e.TAR.GZ", "file03.webp\\x.webp"},
                "Umbenannt: 3\n"},
        RunCase{"--ganze-extension: the compound tar extensions, trailing spaces and dots",
                Files({"a.tar.lz", "b.tar.LZMA", "c.tar.lz4", "d.tar.lzo", "e.tar.Z", "f.jpg ",
                       "g.tar.gz ", "h."}),
                {"nummer", "--ganze-extension"},
                {"file01.tar.lz", "file02.tar.lzma", "file03.tar.lz4", "file04.tar.lzo", "file05.tar.z",
                 "file06.jpg", "file07.tar.gz", "file08"},
                {"file01.tar.lz\\a.tar.lz", "file02.tar.lzma\\b.tar.LZMA", "file03.tar.lz4\\c.tar.lz4",
                 "file04.tar.lzo\\d.tar.lzo", "file05.tar.z\\e.tar.Z", "file06.jpg\\f.jpg ",
                 "file07.tar.gz\\g.tar.gz ", "file08\\h."},
                "Umbenannt: 8\n"},
        RunCase{"--reihenfolge aufnahme numbers by the date taken",
                {{"b.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, "2024:07:14 09:00:00"}})},
                 {"a.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, "2024:07:14 18:00:00"}})}},
                {"nummer", "--reihenfolge", "aufnahme"}, {"file01.jpg", "file02.jpg"},
                {"file01.jpg\\b.jpg", "file02.jpg\\a.jpg"}, "Umbenannt: 2\n"},
        RunCase{"--datum-voran puts the date taken before the stem",
                {{"a.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, "2024:07:14 09:00:00"}})}},
                {"nummer", "--stamm", "Urlaub", "--datum-voran"}, {"2024-07-14 Urlaub01.jpg"},
                {"2024-07-14 Urlaub01.jpg\\a.jpg"}, "Umbenannt: 1\n"},
        // 30 February is no date: a.jpg counts with its last-write time,
        // which is now, and comes after the photo of 2024; the message says so.
        RunCase{"an impossible date taken falls back to the last-write time, and is named",
                {{"a.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, "2021:02:30 10:00:00"}})},
                 {"b.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, "2024:07:14 09:00:00"}})}},
                {"nummer", "--reihenfolge", "aufnahme"}, {"file01.jpg", "file02.jpg"},
                {"file01.jpg\\b.jpg", "file02.jpg\\a.jpg"},
                "Umbenannt: 2\nOhne lesbares Aufnahmedatum, nach der \u00C4nderungszeit: 1 Datei "
                "(\u201Ea.jpg\u201C)\n"}));

// No row here expects a journal, so the listing check fails if diverse writes one. With the start
// values, mein%20urlaub_x.jpg has %20 turned into a space and each word capitalised: Mein
// Urlaub_X.jpg. With --ohne-prozent the %20 stays, and urlaub stays small because no word starts
// after the 0. The Joliet row cuts 70 letters to 60, which makes 64 characters with .txt; it asks
// for klein so that the first letter is not capitalised.
INSTANTIATE_TEST_SUITE_P(
    Cleanup, CliRunTest,
    ::testing::Values(
        RunCase{"start values", Files({"mein%20urlaub_x.jpg"}), {"diverse"},
                {"Mein Urlaub_X.jpg"}, {}, "Umbenannt: 1\n"},
        RunCase{"--ohne-prozent", Files({"mein%20urlaub_x.jpg"}), {"diverse", "--ohne-prozent"},
                {"Mein%20urlaub_X.jpg"}, {}, "Umbenannt: 1\n"},
        RunCase{"--leer-zu-unterstrich", Files({"mein%20urlaub_x.jpg"}),
                {"diverse", "--leer-zu-unterstrich"}, {"Mein_Urlaub_X.jpg"}, {},
                "Umbenannt: 1\n"},
        RunCase{"--unterstrich-zu-leer", Files({"mein%20urlaub_x.jpg"}),
                {"diverse", "--unterstrich-zu-leer"}, {"Mein Urlaub X.jpg"}, {},
                "Umbenannt: 1\n"},
        RunCase{"--umlaute", Files({"gr\u00FC\u00DFe.txt"}), {"diverse", "--umlaute"},
                {"Gruesse.txt"}, {}, "Umbenannt: 1\n"},
        RunCase{"--joliet", Files({std::string(70, 'a') + ".txt"}),
                {"diverse", "--joliet", "--schreibweise", "klein"},
                {std::string(60, 'a') + ".txt"}, {}, "Umbenannt: 1\n"},
        RunCase{"--schreibweise gross", Files({"mein%20urlaub_x.jpg"}),
                {"diverse", "--schreibweise", "gross"}, {"MEIN URLAUB_X.JPG"}, {},
                "Umbenannt: 1\n"},
        RunCase{"--schreibweise klein", Files({"Mein URLAUB.JPG"}),
                {"diverse", "--schreibweise", "klein"}, {"mein urlaub.jpg"}, {},
                "Umbenannt: 1\n"},
        RunCase{"--schreibweise unveraendert", Files({"mein%20URLAUB.jpg"}),
                {"diverse", "--schreibweise", "unveraendert"}, {"mein URLAUB.jpg"}, {},
                "Umbenannt: 1\n"}));

// Positions count from 1, and --bis names the first character that stays. In "Beispiel
// DateiName.ext" the D is character 10 and the N is character 15, so --von 10 --bis 15 removes the
// five characters "Datei" and leaves "Beispiel Name.ext". With the start values nothing is cut or
// inserted, yet the file counts as renamed and gets a journal line with the same name on both
// sides.
INSTANTIATE_TEST_SUITE_P(
    Position, CliRunTest,
    ::testing::Values(
        RunCase{"start values rename every file to itself and journal it",
                Files({"Beispiel DateiName.ext"}), {"position"}, {"Beispiel DateiName.ext"},
                {"Beispiel DateiName.ext\\Beispiel DateiName.ext"}, "Umbenannt: 1\n"},
        RunCase{"--text", Files({"Beispiel DateiName.ext"}), {"position", "--text", "2009_"},
                {"2009_Beispiel DateiName.ext"},
                {"2009_Beispiel DateiName.ext\\Beispiel DateiName.ext"}, "Umbenannt: 1\n"},
        RunCase{"--von and --bis", Files({"Beispiel DateiName.ext"}),
                {"position", "--von", "10", "--bis", "15"}, {"Beispiel Name.ext"},
                {"Beispiel Name.ext\\Beispiel DateiName.ext"}, "Umbenannt: 1\n"}));

// The rows with status 2 show that an expression is tried on the names before the first rename. In
// the match-limit row "aaaa" alone would match at once, but forty a's and a b make ^(a+)+$ try a
// huge number of splits, and so "aaaa" keeps its name too. (?R)?b calls itself without having
// consumed a character, which PCRE2 reports as an error of its own, so that message differs. An
// empty --suchen replaces nothing and leaves only the capitals to --capitalize.
INSTANTIATE_TEST_SUITE_P(
    Text, CliRunTest,
    ::testing::Values(
        RunCase{"--suchen and --ersetzen", Files({"foto_foto.jpg"}),
                {"text", "--suchen", "foto", "--ersetzen", "bild"}, {"bild_bild.jpg"},
                {"bild_bild.jpg\\foto_foto.jpg"}, "Umbenannt: 1\n"},
        RunCase{"--ersetzen left out deletes", Files({"foto_foto.jpg"}),
                {"text", "--suchen", "foto"}, {"_.jpg"}, {"_.jpg\\foto_foto.jpg"},
                "Umbenannt: 1\n"},
        RunCase{"--suchen empty", Files({"track 01 - intro.mp3"}),
                {"text", "--suchen", "", "--capitalize"}, {"Track 01 - Intro.mp3"},
                {"Track 01 - Intro.mp3\\track 01 - intro.mp3"}, "Umbenannt: 1\n"},
        RunCase{"--capitalize", Files({"foto_foto.jpg"}),
                {"text", "--suchen", "foto", "--ersetzen", "bild", "--capitalize"},
                {"Bild_Bild.jpg"}, {"Bild_Bild.jpg\\foto_foto.jpg"}, "Umbenannt: 1\n"},
        RunCase{"--regex with groups", Files({"IMG_0042.jpg"}),
                {"text", "--regex", "--suchen", "^IMG_(\\d+)", "--ersetzen", "Foto $1"},
                {"Foto 0042.jpg"}, {"Foto 0042.jpg\\IMG_0042.jpg"}, "Umbenannt: 1\n"},
        RunCase{"--ignoriere-gross finds any case", Files({"IMG_1.jpg", "img_2.jpg"}),
                {"text", "--ignoriere-gross", "--suchen", "img_", "--ersetzen", "Bild "},
                {"Bild 1.jpg", "Bild 2.jpg"}, {"Bild 1.jpg\\IMG_1.jpg", "Bild 2.jpg\\img_2.jpg"},
                "Umbenannt: 2\n"},
        RunCase{"a name that reaches the match limit: nothing is renamed",
                Files({"aaaa", std::string(40, 'a') + "b"}),
                {"text", "--regex", "--suchen", "^(a+)+$", "--ersetzen", "x"},
                {"aaaa", std::string(40, 'a') + "b"}, {},
                "Der regul\u00E4re Ausdruck braucht f\u00FCr \u201E" + std::string(40, 'a') +
                    "b\u201C zu viele Suchschritte; es wird keine Datei umbenannt.\n",
                2},
        RunCase{"a repeat too deep for any name: nothing is renamed", Files({"aaaa", "b"}),
                {"text", "--regex", "--suchen", "(?:a?){1,65535}", "--ersetzen", "x"},
                {"aaaa", "b"}, {},
                "Der regul\u00E4re Ausdruck braucht f\u00FCr \u201Eaaaa\u201C zu viele "
                "Suchschritte; es wird keine Datei umbenannt.\n",
                2},
        RunCase{"an expression PCRE2 fails on while matching: nothing is renamed",
                Files({"ab", "cd"}), {"text", "--regex", "--suchen", "(?R)?b", "--ersetzen", "x"},
                {"ab", "cd"}, {},
                "Der regul\u00E4re Ausdruck scheitert an \u201Eab\u201C: \u201Enested recursion at "
                "the same subject position\u201C; es wird keine Datei umbenannt.\n",
                2},
        RunCase{"--ignoriere-gross: sharp s finds the capital sharp s",
                Files({"Stra\u1E9Ee.txt"}),
                {"text", "--ignoriere-gross", "--suchen", "\u00DF", "--ersetzen", "ss"},
                {"Strasse.txt"}, {"Strasse.txt\\Stra\u1E9Ee.txt"}, "Umbenannt: 1\n"}));

// The MP3 files of the MP3 table carry these tags.
const std::string kTagged = Mp3With({"A", "B", "7", "T"});
// The values are artist, album, track and title, in the same order as for kTagged. The album is
// empty, which does not show in the expected name because the start values leave the album out: C
// - 03 - U.flac.
const std::string kFlac = TaggedAudioBytes(AudioFormat::Flac, {"C", "", "3", "U"});

// Nichts drops a part together with its separator, while a part that yields no text keeps it:
// Interpret,Jahr,Nichts,Titel gives "A -  - T". A file without tags becomes Unknown with a made-up
// title; z.ogg gets 04, one above the 3 of y.flac before it, although it is the third file. The s
// suffix on "Pavel Dobes\0..." keeps the bytes after the NUL, which the row without --taglib
// expects in the name. Hex escapes before a letter are split into two literals, as "\xAE" "evil"
// would otherwise read the e as a digit.
INSTANTIATE_TEST_SUITE_P(
    Tags, CliRunTest,
    ::testing::Values(
        RunCase{"start values", {{"x.mp3", kTagged}}, {"mp3"}, {"A - 07 - T.mp3"},
                {"A - 07 - T.mp3\\x.mp3"}, "Umbenannt: 1\n"},
        RunCase{"--profil", {{"x.mp3", kTagged}}, {"mp3", "--profil", "4"},
                {"A - B - 07 - T.mp3"}, {"A - B - 07 - T.mp3\\x.mp3"}, "Umbenannt: 1\n"},
        RunCase{"--teile", {{"x.mp3", kTagged}}, {"mp3", "--teile", "Interpret,Album,Nichts,Nichts"},
                {"A - B.mp3"}, {"A - B.mp3\\x.mp3"}, "Umbenannt: 1\n"},
        RunCase{"--teile takes a typed part as the editable box does", {{"x.mp3", kTagged}},
                {"mp3", "--teile", "Interpret,Jahr,Nichts,Titel"}, {"A -  - T.mp3"},
                {"A -  - T.mp3\\x.mp3"}, "Umbenannt: 1\n"},
        RunCase{"--stellen", {{"x.mp3", kTagged}}, {"mp3", "--stellen", "5"},
                {"A - 00007 - T.mp3"}, {"A - 00007 - T.mp3\\x.mp3"}, "Umbenannt: 1\n"},
        RunCase{"--trenner", {{"x.mp3", kTagged}}, {"mp3", "--profil", "3", "--trenner", "_"},
                {"A_T.mp3"}, {"A_T.mp3\\x.mp3"}, "Umbenannt: 1\n"},
        RunCase{"--trenner empty", {{"x.mp3", kTagged}},
                {"mp3", "--profil", "3", "--trenner", ""}, {"AT.mp3"}, {"AT.mp3\\x.mp3"},
                "Umbenannt: 1\n"},
        RunCase{"without --alle-formate only the MP3 file",
                {{"x.mp3", kTagged}, {"y.flac", kFlac}, {"z.ogg", "no Ogg"}}, {"mp3"},
                {"A - 07 - T.mp3", "y.flac", "z.ogg"}, {"A - 07 - T.mp3\\x.mp3"}, "Umbenannt: 1\n"},
        RunCase{"--alle-formate",
                {{"x.mp3", kTagged}, {"y.flac", kFlac}, {"z.ogg", "no Ogg"}},
                {"mp3", "--alle-formate"},
                {"A - 07 - T.mp3", "C - 03 - U.flac", "Unknown - 04 - Track4.ogg"},
                {"A - 07 - T.mp3\\x.mp3", "C - 03 - U.flac\\y.flac", "Unknown - 04 - Track4.ogg\\z.ogg"},
                "Umbenannt: 3\n"},
        RunCase{"an ID3v2.2 tag: the reader's rules find nothing", {{"x.mp3", Mp3V22()}}, {"mp3"},
                {"Unknown - 01 - Track1.mp3"}, {"Unknown - 01 - Track1.mp3\\x.mp3"}, "Umbenannt: 1\n"},
        RunCase{"an ID3v2.2 tag with --taglib", {{"x.mp3", Mp3V22()}}, {"mp3", "--taglib"},
                {"Artist - 03 - Title.mp3"}, {"Artist - 03 - Title.mp3\\x.mp3"}, "Umbenannt: 1\n"},
        RunCase{"chapter titles come first by the reader's rules", {{"x.mp3", Mp3WithChapters()}},
                {"mp3"}, {"Artist - 01 - Contents.mp3"}, {"Artist - 01 - Contents.mp3\\x.mp3"},
                "Umbenannt: 1\n"},
        RunCase{"chapters with --taglib: the tag's own title", {{"x.mp3", Mp3WithChapters()}},
                {"mp3", "--taglib"}, {"Artist - 01 - Real title.mp3"},
                {"Artist - 01 - Real title.mp3\\x.mp3"}, "Umbenannt: 1\n"},
        RunCase{"--taglib joins two artists; ID3v1 in Windows-1252 up to its NUL",
                {{"x.mp3", Mp3(Id3v2({TextFrame("TPE1", "Simon"), TextFrame("TPE1", "Garfunkel")}, 0, 3),
                               Id3v1("Pavel Dobes\0\xF0\xA6QQ"s, "", "", 5))},
                 {"y.mp3", Mp3("", Id3v1("T", "\x80uro", "", 6))}},
                {"mp3", "--taglib"}, {"Simon, Garfunkel - 05 - Pavel Dobes.mp3", "\u20ACuro - 06 - T.mp3"},
                {"Simon, Garfunkel - 05 - Pavel Dobes.mp3\\x.mp3", "\u20ACuro - 06 - T.mp3\\y.mp3"},
                "Umbenannt: 2\n"},
        RunCase{"the same without --taglib: the first artist, the bytes after the NUL",
                {{"x.mp3", Mp3(Id3v2({TextFrame("TPE1", "Simon"), TextFrame("TPE1", "Garfunkel")}, 0, 3),
                               Id3v1("Pavel Dobes\0\xF0\xA6QQ"s, "", "", 5))}},
                {"mp3"}, {"Simon - 05 - Pavel Dobes\u00F0\u00A6QQ.mp3"},
                {"Simon - 05 - Pavel Dobes\u00F0\u00A6QQ.mp3\\x.mp3"}, "Umbenannt: 1\n"},
        RunCase{"invisible characters of a tag stay out of the name",
                {{"x.mp3", Mp3(Id3v2({EncodedFrame("TIT2", 3, "\xE2\x80\xAE" "evil.txt\x7F"),
                                     EncodedFrame("TPE1", 3, "\xEF\xBB\xBF" "A\xE2\x80\x8B" "B")}))}},
                {"mp3"}, {"AB - 01 - evil.txt.mp3"}, {"AB - 01 - evil.txt.mp3\\x.mp3"}, "Umbenannt: 1\n"},
        RunCase{"all parts Nichts stops with status 1", {{"x.mp3", kTagged}},
                {"mp3", "--teile", "Nichts,Nichts,Nichts,Nichts"}, {"x.mp3"}, {},
                "Alles Nichts macht keinen Sinn.\n", 1}));

// Regression: a run over the whole folder must not rename the journal files
// themselves (the earlier journal would be lost under a numbered name).
// The date reader is found beside the program; when it is missing, a run
// that needs it stops before its first rename and says why.
TEST_F(CliTest, TheDateReaderBesideTheProgramOrAClearError) {
  // Copied because the variable is overwritten below and the pointer from getenv may not survive
  // that. The variable has to be set when the test starts, since a std::string cannot be made from
  // a null pointer. It is put back right after the second run, so that later tests in this process
  // find their helper again.
  const std::string chosen = std::getenv("TOVRIN_EXIF_HELPER");
  // The later photo is created first. The dates put a.jpg, taken at 09:00, before b.jpg, taken at
  // 18:00, and the probe has to list them that way.
  folder.Create("b.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, "2024:07:14 18:00:00"}}));
  folder.Create("a.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, "2024:07:14 09:00:00"}}));
  ::unsetenv("TOVRIN_EXIF_HELPER");
  // Without the variable the tool has to find the helper on its own. As a probe this run renames
  // nothing, so the next run meets the same two files.
  const CliResult beside = Run({"--probe", "nummer", "--reihenfolge", "aufnahme"});
  ::setenv("TOVRIN_EXIF_HELPER", "/nonexistent/tovrin-exif", 1);
  // A real run, not a probe, so that the listing at the end can prove that it stopped before its
  // first rename. The path does not exist, which gives the system's text for a missing file at the
  // end of the message.
  const CliResult missing = Run({"nummer", "--reihenfolge", "aufnahme"});
  ::setenv("TOVRIN_EXIF_HELPER", chosen.c_str(), 1);
  EXPECT_EQ(beside.status, 0) << beside.err;
  EXPECT_EQ(beside.out, "a.jpg \u2192 file01.jpg\nb.jpg \u2192 file02.jpg\n");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "Das Hilfsprogramm f\u00FCr das Aufnahmedatum kann nicht gestartet werden: "
            "\u201E/nonexistent/tovrin-exif\u201C. Datei oder Verzeichnis nicht gefunden\n");
  // Neither numbered names nor a journal file: the probe changed nothing and the failed run left
  // no trace.
  EXPECT_EQ(folder.Listing(), (Names{"a.jpg", "b.jpg"}));
}

// Two generations of journal lie in the folder before the run. The run must skip both when it
// numbers, and must then move the current one to the Old_ name before it writes its own.
TEST_F(CliTest, TheJournalFilesAreNoPartOfTheFolderSelection) {
  // The two journals hold different lines, so that the checks below can tell which of them ends up
  // under which name.
  folder.Create("UnDoTovrin.udo", JournalOf({"b.txt\\a.txt"}));
  folder.Create("Old_UnDoTovrin.udo", JournalOf({"d.txt\\c.txt"}));
  folder.Create("b.txt");
  const CliResult result = Run({"nummer"});
  EXPECT_EQ(result.status, 0);
  // Only b.txt was numbered. If a journal had been taken into the selection, there would be a
  // file02 as well.
  EXPECT_EQ(folder.Listing(), (Names{"Old_UnDoTovrin.udo", "UnDoTovrin.udo", "file01.txt"}));
  EXPECT_EQ(Journal(), JournalOf({"file01.txt\\b.txt"}));
  // The former current journal now has the Old_ name. The line d.txt\c.txt that stood there before
  // is gone, as only one earlier generation is kept.
  EXPECT_EQ(folder.Read("Old_UnDoTovrin.udo"), JournalOf({"b.txt\\a.txt"}));
}

// The question concerns the write protection alone. Both answers rename the file, since a rename
// on POSIX systems needs write permission for the directory and not for the file.
TEST_F(CliTest, ReadOnlyFilesAreClearedOnlyWithJa) {
  const std::string question =
      "Die Datei ist schreibgesch\u00FCtzt.\nSoll der Schreibschutz f\u00FCr alle Dateien "
      "entfernt werden?\n";
  // Both rounds use the same folder, so each one has to clean up after itself at the end of the
  // loop body.
  for (const bool yes : {false, true}) {
    folder.Create("a.txt");
    ::chmod((folder.path() + "/a.txt").c_str(), 0444);
    Names args = {"text", "--suchen", "a", "--ersetzen", "b"};
    // --ja is an option of the tool and goes before the command, so it is inserted at the front.
    if (yes) args.insert(args.begin(), "--ja");
    const CliResult result = Run(args);
    EXPECT_EQ(result.err, question + (yes ? "\u2192 Ja (--ja)\n" : "\u2192 Nein (ohne --ja)\n") +
                              "Umbenannt: 1\n");
    struct stat st;
    // ASSERT rather than EXPECT, because st is read in the next line and would hold nothing useful
    // if the file were missing.
    ASSERT_EQ(::stat((folder.path() + "/b.txt").c_str(), &st), 0);
    // After 0444 the owner's write bit is clear. It may be set again only in the round with --ja;
    // after Nein the renamed file must still be read-only.
    EXPECT_EQ((st.st_mode & S_IWUSR) != 0, yes);
    // A b.txt left behind would get in the way of the second round, which renames a.txt to that
    // name again.
    folder.Remove("b.txt");
    folder.Remove("UnDoTovrin.udo");
    folder.Remove("Old_UnDoTovrin.udo");
  }
}

// Only a.txt gets a known time. The other two carry the time of their creation, so their results
// show that the run counts up from the first file and ignores their own stamps.
TEST_F(CliTest, IncrementedTimeStampsStartAtTheFirstFile) {
  CreateAll({"a.txt", "b.txt", "c.txt"});
  // The first entry is the access time, which UTIME_OMIT leaves alone; the second is the
  // modification time. An even start value matters: an odd one would itself be rounded down and
  // shift the expected values.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 0}};  // an even second
  ::utimensat(AT_FDCWD, (folder.path() + "/a.txt").c_str(), times, 0);
  // Stops here if the run fails, as the times below are read from files that exist only after the
  // rename.
  ASSERT_EQ(Run({"--zeitstempel", "inkrement", "nummer"}).status, 0);
  auto mtime = [&](const std::string& name) {
    struct stat st;
    ::stat((folder.path() + "/" + name).c_str(), &st);
    return st.st_mtim.tv_sec;
  };
  // Two-second resolution: base, base + 1 s (stored as base), base + 2 s.
  EXPECT_EQ(mtime("file01.txt"), 1700000000);
  // 1700000001 is odd and is stored as the even second below it, so the second file shows the same
  // time as the first.
  EXPECT_EQ(mtime("file02.txt"), 1700000000);
  // 1700000002 is even and is kept as it is. This shows that the count goes on from the exact
  // value and not from the rounded one, which would give 1700000001 and again 1700000000.
  EXPECT_EQ(mtime("file03.txt"), 1700000002);
}

TEST_F(CliTest, CurrentTimeStampsWithJetzt) {
  CreateAll({"a.txt"});
  // Far enough back that a stamp left unchanged by the run cannot fall within the tolerance at the
  // end.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};  // in 2001
  ::utimensat(AT_FDCWD, (folder.path() + "/a.txt").c_str(), times, 0);
  // Taken before the run, so a stamp set by the run can lie a little later, by the time the run
  // takes.
  const time_t before = ::time(nullptr);
  ASSERT_EQ(Run({"--zeitstempel", "jetzt", "nummer"}).status, 0);
  struct stat st {};
  ASSERT_EQ(::stat((folder.path() + "/file01.txt").c_str(), &st), 0);
  // The margin goes both ways. The run may take a moment, and a stamp rounded down to an even
  // second can lie just before the time taken above: if that ends in 1, the stored one may end in
  // 0.
  EXPECT_NEAR(static_cast<double>(st.st_mtim.tv_sec), static_cast<double>(before), 3.0);
}

}  // namespace
}  // namespace tovrin::test
