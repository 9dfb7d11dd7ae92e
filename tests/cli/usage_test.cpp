// SPDX-License-Identifier: GPL-3.0-or-later
// The command line itself: wrong ones give status 2 and the short usage,
// the help goes to stdout, a folder that cannot be opened stops with 1.
#include "tests/cli/cli_fixture.h"

namespace tovrin::test {
namespace {

// Compared whole, after the message, by every case of the Wrong suite, so a changed space, command
// or line break in the tool's short usage fails all of them until this text follows.
const std::string kShortUsage =
    "Aufruf: tovrin-cli [-C ORDNER] [--keine-udo] [--zeitstempel jetzt|inkrement] [--ja]\n"
    "                  [--probe [--json]] [--dateien-aus DATEI [-0]] BEFEHL [OPTIONEN]\n"
    "                  [--dann BEFEHL [OPTIONEN] ...] [--als-vorlage NAME] [DATEI ...]\n"
    "       tovrin-cli [OPTIONEN] --vorlage NAME [DATEI ...]\n"
    "Befehle: nummer, diverse, position, text, mp3, undo, udo-loeschen, vorlagen\n"
    "Mehr mit: tovrin-cli --hilfe\n";

// The message is the bare sentence: the test puts "tovrin-cli: " before it and a line break and
// the usage after it, so a case holds none of these.
struct UsageCase {
  Names args;
  std::string message;
};

// GoogleTest prints a failing parameter through this operator. The test for an empty list must
// come first, because front() of an empty container is undefined. Cases that begin with the same
// word print alike; the index in the test's name tells them apart.
std::ostream& operator<<(std::ostream& out, const UsageCase& c) {
  return out << (c.args.empty() ? "(none)" : c.args.front());
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one CliTest already has.
class CliUsageTest : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsageTest, StatusTwoWithTheShortUsage) {
  // Gives a command that ran in spite of the wrong line something to rename; the listing at the
  // end would then show a new name or a journal file.
  folder.Create("a.txt");
  const CliResult result = Run(GetParam().args);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "tovrin-cli: " + GetParam().message + "\n" + kShortUsage);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(folder.Listing(), Names{"a.txt"});
}

// Limits belong to the command: 6 is refused for --stellen by mp3 (1 to 5), while nummer allows up
// to 9. The expression "(a" has two characters, so position 3 is the one just past its end,
// counted from 1. The list /dev/null can be read, so the refusal there comes from undo taking no
// files; /etc exists but is a directory, and /tovrin/keine-liste must not exist on the machine.
// --dry-run is answered under the name --probe.
INSTANTIATE_TEST_SUITE_P(
    Wrong, CliUsageTest,
    ::testing::Values(
        UsageCase{{}, "Es fehlt der Befehl."},
        UsageCase{{"umbenennen"}, "Unbekannter Befehl \u201Eumbenennen\u201C."},
        UsageCase{{"--schnell", "nummer"}, "Unbekannte Option \u201E--schnell\u201C vor dem Befehl."},
        UsageCase{{"nummer", "--suchen", "a"},
                  "Unbekannte Option \u201E--suchen\u201C f\u00FCr nummer."},
        UsageCase{{"nummer", "--stellen", "0"},
                  "--stellen erwartet eine ganze Zahl von 1 bis 9, nicht \u201E0\u201C."},
        UsageCase{{"nummer", "--schritt", "zehn"},
                  "--schritt erwartet eine ganze Zahl von 1 bis 100, nicht \u201Ezehn\u201C."},
        UsageCase{{"position", "--von", "1x"}, "--von erwartet eine ganze Zahl, nicht \u201E1x\u201C."},
        UsageCase{{"mp3", "--stellen", "6"},
                  "--stellen erwartet eine ganze Zahl von 1 bis 5, nicht \u201E6\u201C."},
        UsageCase{{"nummer", "--stamm"}, "--stamm braucht einen Wert."},
        UsageCase{{"--ja=1", "nummer"}, "--ja hat keinen Wert."},
        UsageCase{{"--zeitstempel", "morgen", "nummer"},
                  "--zeitstempel erwartet jetzt oder inkrement, nicht \u201Emorgen\u201C."},
        UsageCase{{"text", "--ersetzen", "b"}, "text braucht --suchen."},
        UsageCase{{"text", "--regex", "--suchen", "(a"},
                  "Fehler im regul\u00E4ren Ausdruck an Stelle 3: \u201Eschlie\u00DFende "
                  "Klammer fehlt\u201C"},
        UsageCase{{"nummer", "--reihenfolge", "datum"},
                  "--reihenfolge erwartet liste oder aufnahme, nicht \u201Edatum\u201C."},
        UsageCase{{"diverse", "--leer-zu-unterstrich", "--unterstrich-zu-leer"},
                  "--leer-zu-unterstrich und --unterstrich-zu-leer schlie\u00DFen sich aus."},
        UsageCase{{"diverse", "--schreibweise", "fett"},
                  "--schreibweise erwartet unveraendert, capitalize, gross oder klein, nicht "
                  "\u201Efett\u201C."},
        UsageCase{{"mp3", "--teile", "Interpret,Titel"},
                  "--teile erwartet vier Teile mit Komma dazwischen, etwa "
                  "Interpret,Nichts,Nummer,Titel."},
        UsageCase{{"mp3", "--profil", "1", "--teile", "Interpret,Nichts,Nichts,Titel"},
                  "--teile und --profil schlie\u00DFen sich aus."},
        UsageCase{{"undo", "a.txt"}, "Dieser Befehl nimmt keine Dateien."},
        UsageCase{{"undo", "--probe"}, "--probe gibt es nur f\u00FCr die Umbenennungsbefehle."},
        UsageCase{{"undo", "--dry-run"}, "--probe gibt es nur f\u00FCr die Umbenennungsbefehle."},
        UsageCase{{"nummer", "--json"}, "--json gibt es nur mit --probe."},
        UsageCase{{"nummer", "-0"}, "-0 gibt es nur mit --dateien-aus."},
        UsageCase{{"undo", "--dateien-aus", "/dev/null"}, "Dieser Befehl nimmt keine Dateien."},
        UsageCase{{"nummer", "--dateien-aus", "/tovrin/keine-liste"},
                  "Die Liste \u201E/tovrin/keine-liste\u201C kann nicht gelesen werden: Datei oder "
                  "Verzeichnis nicht gefunden."},
        UsageCase{{"nummer", "--dateien-aus", "/etc"},
                  "Die Liste \u201E/etc\u201C kann nicht gelesen werden."},
        UsageCase{{"nummer", "--dateien-aus="}, "--dateien-aus braucht eine Datei."}));

TEST_F(CliTest, HelpGoesToStdoutWithStatusZero) {
  // Help wins wherever it stands: alone, after a command with its options, or before a command
  // that then does not run.
  for (const Names& args : {Names{"--hilfe"}, Names{"nummer", "--stamm", "x", "--hilfe"},
                            Names{"--help"}, Names{"-h", "undo"}}) {
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.status, 0);
    // rfind with position 0 can match only at the start, so this means "begins with".
    EXPECT_EQ(result.out.rfind("Aufruf: tovrin-cli [-C ORDNER]", 0), 0u);
    // The short usage opens with the same words; the command's description is what shows that this
    // is the long help.
    EXPECT_NE(result.out.find("  udo-loeschen  die Datei UnDoTovrin.udo des Ordners l\u00F6schen\n"),
              std::string::npos);
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(CliTest, VersionGoesToStdoutWithStatusZero) {
  for (const Names& args : {Names{"--version"}, Names{"-V"}, Names{"nummer", "--version"}}) {
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.status, 0);
    // The version, then the About box's settings of the build.
    EXPECT_EQ(result.out.rfind("tovrin-cli (Tovrin) ", 0), 0u);
    // The leading line break ties each label to the start of a line, and the padding brings all
    // three values to the same column. The values themselves are left open.
    EXPECT_NE(result.out.find("\nAutor:    "), std::string::npos);
    EXPECT_NE(result.out.find("\nKontakt:  "), std::string::npos);
    EXPECT_NE(result.out.find("\nHomepage: "), std::string::npos);
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(CliTest, AFolderThatCannotBeOpenedStopsWithStatusOne) {
  const std::string missing = folder.path() + "/fehlt";
  // In a folder that opens, undo and udo-loeschen end with 0 even when there is no journal, so
  // status 1 here can't be mistaken for "nothing to do".
  for (const char* command : {"nummer", "undo", "udo-loeschen"}) {
    const CliResult result = RunCli({"-C", missing, command});
    EXPECT_EQ(result.status, 1) << command;
    EXPECT_EQ(result.err, "Das Verzeichnis " + missing +
                              " kann nicht ge\u00F6ffnet werden. Datei oder Verzeichnis nicht gefunden\n");
  }
}

// Regression: in a working folder that had been deleted the tool took "/" for it.
TEST_F(CliTest, AWorkingFolderThatIsGoneStopsWithStatusOne) {
  const std::string gone = folder.path() + "/weg";
  ASSERT_EQ(::mkdir(gone.c_str(), 0755), 0);
  // The order matters: the process must be inside the folder before it is removed. Linux then
  // keeps it in a folder without a name, where relative paths no longer resolve.
  ASSERT_EQ(::chdir(gone.c_str()), 0);
  ASSERT_EQ(::rmdir(gone.c_str()), 0);
  // With --probe, a tool that did pick a wrong folder would only plan there and rename nothing.
  const CliResult here = RunCli({"--probe", "nummer"});
  const CliResult below = RunCli({"-C", "tovrin-unter-weg", "--probe", "nummer"});
  // The working folder belongs to the whole process, so it is set back before the results are
  // judged.
  ASSERT_EQ(::chdir(folder.path().c_str()), 0);
  EXPECT_EQ(here.status, 1);
  EXPECT_EQ(here.out, "");
  EXPECT_EQ(here.err,
            "Das Verzeichnis . kann nicht ge\u00F6ffnet werden. Datei oder Verzeichnis nicht gefunden\n");
  EXPECT_EQ(below.status, 1);
  EXPECT_EQ(below.out, "");
  EXPECT_EQ(below.err, "Das Verzeichnis tovrin-unter-weg kann nicht ge\u00F6ffnet werden. Datei "
                       "oder Verzeichnis nicht gefunden\n");
}

TEST_F(CliTest, WithoutFolderOptionTheWorkingFolder) {
  folder.Create("a.txt");  // the fixture made the folder the working folder
  // The "--" ends the options, so a.txt is taken as a file name. Without --stamm the stem is
  // "file", which gives file01.txt.
  const CliResult result = RunCli({"nummer", "--", "a.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "file01.txt"}));
}

}  // namespace
}  // namespace tovrin::test
