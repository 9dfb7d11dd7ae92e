// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/presets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/fs.h"
#include "tests/support/fakes.h"

namespace tovrin {
namespace {

using test::TempFolder;

// The message of the PresetError that fn raises, or "(none)".
template <typename Fn>
std::string PresetErrorOf(Fn&& fn) {
  // Only a PresetError is turned into text. An exception of another type passes through to
  // GoogleTest and fails the test, so a case cannot take it for a refusal. No PresetError message
  // in these tests reads "(none)", so that word marks input that was accepted.
  try {
    fn();
  } catch (const PresetError& e) {
    return e.what();
  }
  return "(none)";
}

// Names of files can hold any character but "/" and NUL, and bytes that are
// no UTF-8: every text option must come back exactly.
const Text kHardText = U" \\ \"zitiert\"\n\tA\u0001\u007F\u00E9\u202E\U0001F600 \xDCE9\xDC80 - ";

// Each options value is written with PresetFileText, read back with ParsePresetFile and compared
// as a whole. The values sit at the ends of the ranges the reader accepts or hold characters that
// need escaping, since those are the ones a round trip is likeliest to damage.
TEST(PresetFormat, EveryPageComesBackExactly) {
  NumberOptions number;
  number.stem = kHardText;
  // 9, 999999999 and 100 are the upper limits that the reader's messages name for stellen, start
  // and schritt.
  number.digits = 9;
  number.start = 999999999;
  number.step = 100;
  number.replaceExtension = true;
  // Lower case on purpose: the reader turns an extension into lower case, so ".JPEG" would not
  // come back equal. The last character stands for the raw byte FF, which is written as an escape.
  number.extension = U".jpeg \\\xDCFF";
  number.wholeExtension = true;
  number.order = NumberOrder::DateTaken;
  number.datePrefix = true;
  NumberOptions lowest;
  // The empty stem, one digit and start 0 all differ from the defaults, which name a first file
  // "file01". Each therefore has to be written out; a key left out would come back as its default.
  lowest.stem.clear();
  lowest.digits = 1;
  lowest.start = 0;
  // The reader refuses a step that asks for both spaces to underscores and underscores to spaces.
  // No single value can therefore switch everything on, and two values share the settings between
  // them.
  CleanupOptions cleanupAll{false, true, true, false, true, CaseStyle::Upper};
  CleanupOptions cleanupNone{false, false, false, true, false, CaseStyle::Unchanged};
  CleanupOptions cleanupLower;
  cleanupLower.caseStyle = CaseStyle::Lower;
  // The positions have no range of their own, so the limits of long long must survive. A number
  // beyond them, such as 99999999999999999999, is refused rather than cut off.
  const PositionOptions positionLow{LLONG_MIN, LLONG_MAX, kHardText};
  const PositionOptions positionEmpty{0, -5, U""};
  TextOptions textPlain{U" - ", U"", false, false, false};
  // The expression has to be a valid one: the reader checks it when regex is on and refuses
  // something like "(a". Its backslashes and the quotes in the replacement also test the escaping.
  TextOptions textRegex{U"^IMG_(\\d+)\\.", U"Foto $1 \"${x}\"", true, true, true};
  TagOptions tagTyped;
  // The second part holds a comma and quotes, so splitting teile at its commas must skip those
  // inside a quoted text. The empty third part must likewise stay a part of its own, or the reader
  // would not find its four.
  tagTyped.choices = {U"Titel", U"Live, \"2024\"", U"", U"Nichts"};
  tagTyped.separator = U"";
  tagTyped.digits = 5;
  tagTyped.otherFormats = true;
  tagTyped.mp3ByTagLib = true;
  TagOptions tagAlbum;
  tagAlbum.choices = {U"Album", U"Interpret", U"Nummer", U"nichts"};  // a typed word close to a choice
  tagAlbum.separator = kHardText;
  tagAlbum.digits = 1;

  const std::vector<PageOptions> steps = {
      NumberOptions{}, number, lowest, CleanupOptions{}, cleanupAll, cleanupNone, cleanupLower,
      PositionOptions{}, positionLow, positionEmpty, textPlain, textRegex, TagOptions{}, tagTyped, tagAlbum,
  };
  // Each step is first tried alone as [Schritt 1], so a failure names the page at fault. The 15
  // steps then go through together, which also checks the section numbers running up to [Schritt
  // 15].
  for (const PageOptions& step : steps) {
    SCOPED_TRACE(ToUtf8(StepSummary(step)));
    const Chain chain{step};
    const std::string text = PresetFileText(chain);
    EXPECT_EQ(ParsePresetFile(text, U"t"), chain) << text;
  }
  // All of them as one chain, in this order.
  EXPECT_EQ(ParsePresetFile(PresetFileText(steps), U"t"), steps);
}

// The text is compared literally because a round trip alone would still pass if writer and reader
// changed a key together, and presets saved before such a change would no longer load.
TEST(PresetFormat, WritesTheCommandLinesNamesAndWords) {
  NumberOptions number;
  // The backslash is doubled in the file, and U+DCE4, which stands for the raw byte E4, becomes
  // \xE4. The file itself thus stays valid UTF-8, which the reader insists on.
  number.stem = U"Urlaub \\ \xDCE4";
  number.digits = 3;
  number.order = NumberOrder::DateTaken;
  CleanupOptions cleanup;
  // This key has the opposite sense of the field: percentCodes = false is written as
  // ohne-prozent=ja.
  cleanup.percentCodes = false;
  cleanup.umlauts = true;
  cleanup.caseStyle = CaseStyle::Upper;
  TagOptions tag;
  // A part that is free text gets quotes, while the choices stand as bare words. The quotes are
  // needed for reading back, since a bare word that is no known choice is refused.
  tag.choices[1] = U"Live";
  // The number step has no extension= line because its extension is not replaced. The reader takes
  // the mere presence of that key as switching the replacement on, so writing it here would change
  // the rule.
  EXPECT_EQ(PresetFileText({number, cleanup, tag}),
            "[Vorlage]\n"
            "version=1\n"
            "\n[Schritt 1]\n"
            "seite=nummer\n"
            "stamm=\"Urlaub \\\\ \\xE4\"\n"
            "stellen=3\n"
            "start=1\n"
            "schritt=1\n"
            "ganze-extension=nein\n"
            "reihenfolge=aufnahme\n"
            "datum-voran=nein\n"
            "\n[Schritt 2]\n"
            "seite=diverse\n"
            "ohne-prozent=ja\n"
            "joliet=nein\n"
            "leer-zu-unterstrich=nein\n"
            "unterstrich-zu-leer=nein\n"
            "umlaute=ja\n"
            "schreibweise=gross\n"
            "\n[Schritt 3]\n"
            "seite=mp3\n"
            "teile=Interpret,\"Live\",Nummer,Titel\n"
            "trenner=\" - \"\n"
            "stellen=2\n"
            "alle-formate=nein\n"
            "taglib=nein\n");
}

TEST(PresetFormat, ReadsWhatAPersonWrites) {
  // Comments, blank lines, spaces around "=", CR LF line ends, a byte-order
  // mark, lower-case hex; keys left out keep their start values.
  const std::string text =
      "\xEF\xBB\xBF# Fotos vom Urlaub\r\n"
      "[Vorlage]\r\n"
      "version = 1\r\n"
      "\r\n"
      "  [Schritt 1]  \r\n"
      "; umbenennen\r\n"
      "seite=nummer\r\n"
      "stamm = \"Ferien \\xe4\"  \r\n"
      "schritt=10\r\n"
      "extension=\".JPG\"\r\n"
      "[Schritt 2]\n"
      "seite=mp3\n"
      "profil=3\n";
  // Starts from the defaults, so the comparison also covers the keys the text leaves out. With
  // schritt=10 and no stellen, the default of 2 digits becomes 3; with schritt=100 and stellen=2
  // given, as further down, it stays 2.
  NumberOptions number;
  number.stem = U"Ferien \xDCE4";  // a byte that is no UTF-8
  number.step = 10;
  number.digits = 3;  // raised for the step, as the page and the command line do
  number.replaceExtension = true;
  number.extension = U".jpg";  // lower case, as the page's field takes it
  TagOptions tag;
  // profil is a shorthand that is resolved on reading: the options hold the four parts it stands
  // for, not its number. The writer puts out teile instead.
  tag.choices = TagProfile(3);
  // The first lines end in CR LF and the later ones in LF alone; both kinds may be mixed in one
  // file. A CR inside a line is a control character and is refused, as the next test shows.
  EXPECT_EQ(ParsePresetFile(text, U"Urlaub"), (Chain{number, tag}));
  // With stellen given, it stays as given.
  EXPECT_EQ(std::get<NumberOptions>(
                ParsePresetFile("[Vorlage]\nversion=1\n[Schritt 1]\nseite=nummer\nschritt=100\nstellen=2\n", U"t")[0])
                .digits,
            2);
}

TEST(PresetFormat, RefusesAWrongFileNamingTheLine) {
  const std::string head = "[Vorlage]\nversion=1\n[Schritt 1]\n";  // the step starts on line 3
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "Vorlage „Fotos“: Die Datei beginnt nicht mit [Vorlage]."},
      {"version=1\n", "Vorlage „Fotos“, Zeile 1: Die Datei beginnt nicht mit [Vorlage]."},
      {"[Vorlage]\nversion=2\n", "Vorlage „Fotos“, Zeile 2: Version „2“ kennt dieses Programm nicht; es liest Version 1."},
      {"[Vorlage]\n[Schritt 1]\nseite=nummer\n", "Vorlage „Fotos“, Zeile 2: Es fehlt version=1."},
      {"[Vorlage]\nversion=1\n", "Vorlage „Fotos“: Die Vorlage hat keine Schritte."},
      {"[Vorlage]\nversion=1\nname=\"x\"\n", "Vorlage „Fotos“, Zeile 3: Unbekannter Schlüssel „name“ in [Vorlage]."},
      {"[Vorlage]\nversion=1\n[Regeln]\n", "Vorlage „Fotos“, Zeile 3: Unbekannter Abschnitt „[Regeln]“."},
      {"[Vorlage]\nversion=1\n[Schritt 2]\n", "Vorlage „Fotos“, Zeile 3: Hier gehört [Schritt 1] hin."},
      {"[Vorlage]\nversion=1\n[Vorlage]\n", "Vorlage „Fotos“, Zeile 3: [Vorlage] steht zweimal da."},
      {head, "Vorlage „Fotos“, Zeile 3: Dem Schritt fehlt seite=, etwa seite=nummer."},
      {head + "stamm=\"x\"\n", "Vorlage „Fotos“, Zeile 4: Ein Schritt beginnt mit seite=, etwa seite=nummer."},
      {head + "seite=number\n",
       "Vorlage „Fotos“, Zeile 4: seite erwartet nummer, diverse, position, text oder mp3, nicht „number“."},
      {head + "seite=nummer\nstem=\"x\"\n", "Vorlage „Fotos“, Zeile 5: Unbekannter Schlüssel „stem“ für die Seite nummer."},
      {head + "seite=nummer\nstamm=\"a\"\nstamm=\"b\"\n", "Vorlage „Fotos“, Zeile 6: stamm steht zweimal da."},
      {head + "seite=nummer\nseite=text\n", "Vorlage „Fotos“, Zeile 5: seite steht zweimal da."},
      {head + "seite=nummer\nstellen=12\n",
       "Vorlage „Fotos“, Zeile 5: stellen erwartet eine ganze Zahl von 1 bis 9, nicht „12“."},
      {head + "seite=nummer\nstart=-1\n",
       "Vorlage „Fotos“, Zeile 5: start erwartet eine ganze Zahl von 0 bis 999999999, nicht „-1“."},
      {head + "seite=nummer\nschritt=1x\n",
       "Vorlage „Fotos“, Zeile 5: schritt erwartet eine ganze Zahl von 1 bis 100, nicht „1x“."},
      {head + "seite=position\nvon=99999999999999999999\n",
       "Vorlage „Fotos“, Zeile 5: von erwartet eine ganze Zahl, nicht „99999999999999999999“."},
      {head + "seite=mp3\nstellen=6\n",
       "Vorlage „Fotos“, Zeile 5: stellen erwartet eine ganze Zahl von 1 bis 5, nicht „6“."},
      {head + "seite=nummer\ndatum-voran=1\n", "Vorlage „Fotos“, Zeile 5: datum-voran erwartet ja oder nein, nicht „1“."},
      {head + "seite=nummer\nreihenfolge=taken\n",
       "Vorlage „Fotos“, Zeile 5: reihenfolge erwartet liste oder aufnahme, nicht „taken“."},
      {head + "seite=diverse\nschreibweise=groß\n",
       "Vorlage „Fotos“, Zeile 5: schreibweise erwartet unveraendert, capitalize, gross oder klein, nicht „groß“."},
      {head + "seite=nummer\nstamm=Urlaub\n",
       "Vorlage „Fotos“, Zeile 5: stamm erwartet einen Text in Anführungszeichen, etwa stamm=\"Urlaub\"."},
      {head + "seite=nummer\nstamm=\"Urlaub\n", "Vorlage „Fotos“, Zeile 5: Der Text endet ohne Anführungszeichen."},
      {head + "seite=nummer\nstamm=\"a\" \"b\"\n",
       "Vorlage „Fotos“, Zeile 5: Nach dem schließenden Anführungszeichen steht noch etwas."},
      {head + "seite=nummer\nstamm=\"a\\q\"\n",
       "Vorlage „Fotos“, Zeile 5: Im Text steht \\q; erlaubt sind \\\\, \\\", \\n, \\t, \\r und \\xHH."},
      {head + "seite=nummer\nstamm=\"a\\xG0\"\n", "Vorlage „Fotos“, Zeile 5: Nach \\x stehen zwei Hexadezimalziffern."},
      {head + "seite=nummer\nstamm=\"a\\x4\"\n", "Vorlage „Fotos“, Zeile 5: Nach \\x stehen zwei Hexadezimalziffern."},
      {head + "seite=nummer\nstamm=\"a\tb\"\n",
       "Vorlage „Fotos“, Zeile 5: Ein Steuerzeichen steht im Text: als \\n, \\t, \\r oder \\xHH schreiben."},
      {head + "seite=nummer\nstamm=\"a\rb\"\n", "Vorlage „Fotos“, Zeile 5: Die Zeile enthält ein Steuerzeichen."},
      {head + "seite=nummer\nstamm=\"\xE4\"\n", "Vorlage „Fotos“, Zeile 5: Die Zeile ist kein UTF-8."},
      {head + "seite=nummer\nstamm\n",
       "Vorlage „Fotos“, Zeile 5: Eine Zeile ist ein Abschnitt wie [Schritt 1] oder Schlüssel=Wert."},
      {head + "seite=nummer\n[Schritt 2\n", "Vorlage „Fotos“, Zeile 5: Eine Abschnittszeile endet mit ]."},
      {head + "seite=text\nsuchen=\"(a\"\nregex=ja\n", "Vorlage „Fotos“, Zeile 6: "},
      {head + "seite=diverse\nleer-zu-unterstrich=ja\nunterstrich-zu-leer=ja\n",
       "Vorlage „Fotos“, Zeile 6: leer-zu-unterstrich und unterstrich-zu-leer schließen sich aus."},
      {head + "seite=mp3\nprofil=1\nteile=Interpret,Nichts,Nummer,Titel\n",
       "Vorlage „Fotos“, Zeile 6: teile und profil schließen sich aus."},
      {head + "seite=mp3\nprofil=5\n", "Vorlage „Fotos“, Zeile 5: profil erwartet eine ganze Zahl von 1 bis 4, nicht „5“."},
      {head + "seite=mp3\nteile=Interpret,Nummer,Titel\n",
       "Vorlage „Fotos“, Zeile 5: teile erwartet vier Teile mit Komma dazwischen, etwa Interpret,Nichts,Nummer,Titel."},
      {head + "seite=mp3\nteile=Interpret,Nichts,Nummer,Titel,\n",
       "Vorlage „Fotos“, Zeile 5: teile erwartet vier Teile mit Komma dazwischen, etwa Interpret,Nichts,Nummer,Titel."},
      {head + "seite=mp3\nteile=Artist,Nichts,Nummer,Titel\n",
       "Vorlage „Fotos“, Zeile 5: „Artist“ ist kein Teil: Interpret, Album, Nummer, Titel oder Nichts; ein anderer "
       "Text steht in Anführungszeichen."},
  };
  // The expected text is compared as a beginning, so the case with the wrong expression can leave
  // out PCRE2's own wording. A file that is wrongly accepted still fails, because "(none)" does
  // not begin with "Vorlage".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string message = PresetErrorOf([&] { ParsePresetFile(c.text, U"Fotos"); });
    EXPECT_TRUE(message.starts_with(c.message)) << message;
  }
  // A wrong expression names PCRE2's error.
  EXPECT_NE(PresetErrorOf([&] { ParsePresetFile(head + "seite=text\nsuchen=\"(a\"\nregex=ja\n", U"Fotos"); }),
            "Vorlage „Fotos“, Zeile 6: ");
  // The name is shown on one line.
  EXPECT_EQ(PresetErrorOf([] { ParsePresetFile("", U"a\nb"); }),
            "Vorlage „a\\nb“: Die Datei beginnt nicht mit [Vorlage].");
}

TEST(PresetFormat, IsBounded) {
  std::string steps = "[Vorlage]\nversion=1\n";
  for (size_t i = 1; i <= kMaxPresetSteps + 1; ++i) {
    steps += "[Schritt " + std::to_string(i) + "]\nseite=position\n";
  }
  EXPECT_EQ(PresetErrorOf([&] { ParsePresetFile(steps, U"v"); }),
            "Vorlage „v“, Zeile " + std::to_string(3 + 2 * kMaxPresetSteps) + ": Eine Vorlage hat höchstens 64 Schritte.");
  // The bulk is a comment line in an otherwise valid preset, so size is the only ground for
  // refusing it. The message has no line number because it concerns the whole file.
  const std::string large = "[Vorlage]\nversion=1\n[Schritt 1]\nseite=nummer\n#" + std::string(kMaxPresetBytes, 'x');
  EXPECT_EQ(PresetErrorOf([&] { ParsePresetFile(large, U"v"); }), "Vorlage „v“: Die Datei ist größer als 64 KiB.");
  // What cannot be read back is not written either.
  EXPECT_EQ(PresetErrorOf([] { PresetFileText({}); }), "Die Regelkette hat keine Schritte.");
  // The writer's messages name no preset: PresetFileText is given a chain and no name. The same
  // limit holds on both sides, and exactly kMaxPresetSteps steps must still pass through both.
  EXPECT_EQ(PresetErrorOf([] { PresetFileText(Chain(kMaxPresetSteps + 1, PositionOptions{})); }),
            "Eine Vorlage hat höchstens 64 Schritte.");
  EXPECT_NO_THROW(ParsePresetFile(PresetFileText(Chain(kMaxPresetSteps, PositionOptions{})), U"v"));
  NumberOptions huge;
  // The stem alone is as long as the limit, so the section lines and keys around it push the text
  // over.
  huge.stem = Text(kMaxPresetBytes, U'x');
  EXPECT_EQ(PresetErrorOf([&] { PresetFileText({huge}); }), "Die Vorlage wäre größer als 64 KiB.");
}

// The limit of 251 bytes leaves room for ".ini": 251 + 4 = 255, the longest file name that common
// Linux file systems take. The limit counts bytes, so a name with umlauts reaches it with fewer
// characters.
TEST(PresetName, RefusesWhatCannotBeAFile) {
  // A null message marks the name that is one byte too long, whose message is checked by its
  // beginning and end instead of in full. The name with a NUL is built with an explicit length,
  // since the literal alone would end at the NUL. Raw bytes that are no UTF-8 and a dot at the end
  // are accepted.
  const struct {
    Text name;
    const char* message;
  } cases[] = {
      {U"", "Eine Vorlage braucht einen Namen."},
      {U"Fotos/Urlaub", "Der Name einer Vorlage darf kein „/“ enthalten: „Fotos/Urlaub“."},
      {U"..", "Der Name „..“ beginnt mit einem Punkt; so heißt keine Vorlage."},
      {U".versteckt", "Der Name „.versteckt“ beginnt mit einem Punkt; so heißt keine Vorlage."},
      {Text(U"a\0b", 3), "Der Name einer Vorlage darf kein Steuerzeichen enthalten: „a\\x00b“."},
      {U"a\nb", "Der Name einer Vorlage darf kein Steuerzeichen enthalten: „a\\nb“."},
      {Text(kMaxPresetNameBytes + 1, U'x'), nullptr},
      {Text(kMaxPresetNameBytes, U'x'), "(none)"},
      {U"Fotos 2024 \u00E4 \xDCE4 - Urlaub.", "(none)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    const std::string message = PresetErrorOf([&] { CheckPresetName(c.name); });
    if (c.message != nullptr) {
      EXPECT_EQ(message, c.message);
    } else {
      EXPECT_TRUE(message.starts_with("Der Name „xxx")) << message;
      EXPECT_TRUE(message.ends_with("ist zu lang für eine Vorlage: höchstens 251 Bytes.")) << message;
    }
  }
}

// The helpers go to the directory directly instead of through the preset functions, so a test can
// place files that those functions would not make and see entries that ListPresets leaves out.
class PresetFiles : public ::testing::Test {
 protected:
  std::string Path(const std::string& file) const { return folder + "/" + file; }
  // The stream is a temporary that is flushed and closed at the end of the statement, so the bytes
  // are there for the next call. It makes no folder and reports no failure: a SavePreset has to
  // come first.
  void Write(const std::string& file, const std::string& bytes) const {
    std::ofstream(Path(file), std::ios::binary) << bytes;
  }
  // Hidden entries are included, so a temporary file left behind by a save would show up. The
  // result is sorted because directory_iterator promises no order.
  std::vector<std::string> Entries() const {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) entries.push_back(entry.path().filename());
    std::sort(entries.begin(), entries.end());
    return entries;
  }
  // A missing file reads as an empty string, not as an error.
  std::string Read(const std::string& file) const {
    std::ifstream in(Path(file), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Must stay above folder: members are initialized in the order of their declaration, and
  // folder's initializer calls temp.path().
  TempFolder temp;
  // Made by the first save, with the folders above it.
  std::string folder = temp.path() + "/config/tovrin/vorlagen";
  const Chain chain{NumberOptions{U"Urlaub"}, TextOptions{U"a", U"z"}};
};

TEST_F(PresetFiles, SavesListsLoadsRenamesAndDeletes) {
  // A missing folder counts as having no presets and is not an error, which is the state before
  // the first save.
  EXPECT_TRUE(ListPresets(folder).empty());  // no folder yet
  SavePreset(folder, U"Fotos 10", chain, false);
  struct stat st;
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The parent made on the way is as private as the preset folder itself, so its mode is checked
  // too.
  ASSERT_EQ(::stat((temp.path() + "/config").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(Read("Fotos 10.ini"), PresetFileText(chain));
  SavePreset(folder, U"Fotos 9", {PositionOptions{}}, false);
  SavePreset(folder, U"\xDCE4lter", {CleanupOptions{}}, false);
  // Left out: hidden files (a temporary one), other extensions, folders, links.
  Write(".Fotos 1.ini", "x");
  Write("notiz.txt", "x");
  Write(".ini", "x");
  ASSERT_EQ(::mkdir(Path("Ordner.ini").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("Fotos 9.ini", Path("Verweis.ini").c_str()), 0);
  // Numbers in names are compared by value: "Fotos 9" comes before "Fotos 10", although '1' sorts
  // before '9' as a character.
  EXPECT_EQ(ListPresets(folder), (std::vector<Text>{U"Fotos 9", U"Fotos 10", U"\xDCE4lter"}));
  EXPECT_EQ(LoadPreset(folder, U"Fotos 10"), chain);

  RenamePreset(folder, U"Fotos 10", U"Urlaub");
  EXPECT_EQ(LoadPreset(folder, U"Urlaub"), chain);
  // Renaming does not overwrite an existing preset. The load after it confirms that "Fotos 9"
  // still holds its own chain.
  EXPECT_EQ(PresetErrorOf([&] { RenamePreset(folder, U"Urlaub", U"Fotos 9"); }), "Die Vorlage „Fotos 9“ gibt es schon.");
  EXPECT_EQ(LoadPreset(folder, U"Fotos 9"), Chain{PositionOptions{}});
  EXPECT_EQ(PresetErrorOf([&] { RenamePreset(folder, U"fehlt", U"neu"); }), "Die Vorlage „fehlt“ gibt es nicht.");
  EXPECT_EQ(PresetErrorOf([&] { RenamePreset(folder, U"Urlaub", U".neu"); }),
            "Der Name „.neu“ beginnt mit einem Punkt; so heißt keine Vorlage.");
  RenamePreset(folder, U"Urlaub", U"Urlaub");  // to itself: nothing happens
  DeletePreset(folder, U"Urlaub");
  EXPECT_EQ(PresetErrorOf([&] { DeletePreset(folder, U"Urlaub"); }), "Die Vorlage „Urlaub“ gibt es nicht.");
  // Deleting follows the same rule as listing: a link is not a preset, so it is reported as
  // missing and stays where it is.
  EXPECT_EQ(PresetErrorOf([&] { DeletePreset(folder, U"Verweis"); }), "Die Vorlage „Verweis“ gibt es nicht.");
  EXPECT_EQ(ListPresets(folder), (std::vector<Text>{U"Fotos 9", U"\xDCE4lter"}));
  EXPECT_EQ(Read("Fotos 9.ini"), PresetFileText({PositionOptions{}}));  // the link's target is untouched
}

TEST_F(PresetFiles, NeverReplacesUnlessAsked) {
  SavePreset(folder, U"Fotos", chain, false);
  const Chain other{CleanupOptions{}};
  EXPECT_EQ(PresetErrorOf([&] { SavePreset(folder, U"Fotos", other, false); }), "Die Vorlage „Fotos“ gibt es schon.");
  EXPECT_EQ(LoadPreset(folder, U"Fotos"), chain);
  // Also where the file system has no RENAME_NOREPLACE (the link is made instead).
  testing::SetRenameCalls([](int, const char*, int, const char*, unsigned) -> int {
    errno = EINVAL;
    return -1;
  }, nullptr);
  EXPECT_EQ(PresetErrorOf([&] { SavePreset(folder, U"Fotos", other, false); }), "Die Vorlage „Fotos“ gibt es schon.");
  SavePreset(folder, U"Neu", other, false);
  testing::ResetRenameCalls();
  EXPECT_EQ(LoadPreset(folder, U"Neu"), other);
  SavePreset(folder, U"Fotos", other, true);
  EXPECT_EQ(LoadPreset(folder, U"Fotos"), other);
  // No temporary file is left behind.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Fotos.ini", "Neu.ini"}));
}

TEST_F(PresetFiles, RefusesWhatIsNoPresetFile) {
  SavePreset(folder, U"Ziel", chain, false);
  const std::string target = Read("Ziel.ini");
  ASSERT_EQ(::symlink(Path("Ziel.ini").c_str(), Path("Verweis.ini").c_str()), 0);
  EXPECT_EQ(PresetErrorOf([&] { LoadPreset(folder, U"Verweis"); }),
            "Die Vorlage „Verweis“ wird nicht gelesen: ihre Datei ist keine gewöhnliche Datei.");
  // Replacing a link replaces the link, never the file it points to.
  SavePreset(folder, U"Verweis", {PositionOptions{}}, true);
  EXPECT_EQ(Read("Ziel.ini"), target);
  // Loading refuses links, so a successful load shows that a regular file has taken the link's
  // place.
  EXPECT_EQ(LoadPreset(folder, U"Verweis"), Chain{PositionOptions{}});

  ASSERT_EQ(::mkfifo(Path("Rohr.ini").c_str(), 0600), 0);  // opening it must not wait for a writer
  EXPECT_EQ(PresetErrorOf([&] { LoadPreset(folder, U"Rohr"); }),
            "Die Vorlage „Rohr“ wird nicht gelesen: ihre Datei ist keine gewöhnliche Datei.");
  // A valid preset made too large by a comment, so nothing but its size can be the reason for the
  // refusal.
  Write("Gross.ini", PresetFileText(chain) + "#" + std::string(kMaxPresetBytes, 'x'));
  EXPECT_EQ(PresetErrorOf([&] { LoadPreset(folder, U"Gross"); }),
            "Die Vorlage „Gross“ wird nicht gelesen: ihre Datei ist größer als 64 KiB.");
  // A fault in the content gets the parser's message, with the preset's name and the line. The
  // refusals above concern the file itself and name no line.
  Write("Falsch.ini", "[Vorlage]\nversion=1\n[Schritt 1]\nseite=nummer\nstellen=12\n");
  EXPECT_EQ(PresetErrorOf([&] { LoadPreset(folder, U"Falsch"); }),
            "Vorlage „Falsch“, Zeile 5: stellen erwartet eine ganze Zahl von 1 bis 9, nicht „12“.");
  EXPECT_EQ(PresetErrorOf([&] { LoadPreset(folder, U"Fehlt"); }), "Die Vorlage „Fehlt“ gibt es nicht.");
  EXPECT_EQ(PresetErrorOf([&] { LoadPreset(temp.path() + "/nirgends", U"Fehlt"); }),
            "Die Vorlage „Fehlt“ gibt es nicht.");
  // A name that would reach out of the folder is refused before any look.
  EXPECT_EQ(PresetErrorOf([&] { LoadPreset(folder, U"x/../Ziel"); }),
            "Der Name einer Vorlage darf kein „/“ enthalten: „x/../Ziel“.");
  // Permission to replace does not get round the name rules; they hold for saving just as for
  // loading.
  EXPECT_EQ(PresetErrorOf([&] { SavePreset(folder, U".Ziel", chain, true); }),
            "Der Name „.Ziel“ beginnt mit einem Punkt; so heißt keine Vorlage.");
}

TEST(PresetFolder, FollowsTheConfigHome) {
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  // The values are copied because the setenv calls below may invalidate the pointers from getenv.
  // The optional keeps an unset variable apart from an empty one, so that each can be put back as
  // it was.
  const std::optional<std::string> config = savedConfig ? std::optional<std::string>(savedConfig) : std::nullopt;
  const std::optional<std::string> home = savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
  // A null config means that the variable is unset, while "" means set but empty. Both lead to
  // .config under the home folder, as does a relative path.
  const struct {
    const char* config;
    const char* home;
    const char* folder;
  } cases[] = {
      {"/etc/xdg-me", "/home/ich", "/etc/xdg-me/tovrin/vorlagen"},
      {"", "/home/ich", "/home/ich/.config/tovrin/vorlagen"},
      {nullptr, "/home/\xE4", "/home/\xE4/.config/tovrin/vorlagen"},
      {"relativ", "/home/ich", "/home/ich/.config/tovrin/vorlagen"},  // not absolute: not taken
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    if (c.config) {
      ::setenv("XDG_CONFIG_HOME", c.config, 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    ::setenv("HOME", c.home, 1);
    // The environment changes between the cases, so PresetFolder has to look at it on each call; a
    // remembered first answer would fail the second case.
    EXPECT_EQ(PresetFolder(), c.folder);
  }
  // The environment belongs to the whole process, so tests that run later in it would otherwise
  // see the last case's values.
  config ? ::setenv("XDG_CONFIG_HOME", config->c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
  home ? ::setenv("HOME", home->c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace tovrin
