// SPDX-License-Identifier: GPL-3.0-or-later
// What scripts rely on: the order of the names in the user's locale, the
// probe as JSON, the files from a list or stdin, and the exit statuses.
#include <cstdlib>

#include "tests/cli/cli_fixture.h"

namespace tovrin::test {
namespace {

// Sets an environment variable for the programs started while it lives.
class ScopedEnv {
 public:
  // Copies the old value before setenv, since the pointer from getenv may become invalid with the
  // change. had_ keeps an unset variable apart from one that was set to the empty string.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
      had_ = true;
    }
    ::setenv(name, value, 1);
  }
  // Sets the old value again, or removes the variable if there was none. Leaving an empty value
  // behind instead would not be the same state.
  ~ScopedEnv() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name has to outlive the object. The tests here pass string
  // literals.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// Given in an order that matches none of the expected ones, so a run that just keeps the order of
// its arguments fails.
const Names kFruit = {"apfel.txt", "\u00C4pfel.txt", "Birne.txt", "Zebra.txt", "\u00D6konomie.txt",
                      "Obst 10.txt", "Obst 9.txt"};

// The probe's old names, in the order the run numbers them.
Names OldNames(const std::string& out) {
  Names names;
  std::istringstream lines(out);
  // Takes the part before the arrow. A line without an arrow is kept whole, because find then
  // gives npos and substr runs to the end.
  for (std::string line; std::getline(lines, line);) names.push_back(line.substr(0, line.find(" \u2192 ")));
  return names;
}

// The locale is read from LC_ALL, LC_COLLATE and LANG themselves: sv_SE and
// de_DE need not be generated on the machine.
TEST_F(CliTest, NumbersInTheOrderOfTheLocale) {
  for (const std::string& name : kFruit) folder.Create(name);
  // The umlauts sort with their base letters: Ä next to a, and Ökonomie after Obst because k
  // follows b. Obst 9 comes before Obst 10, as digits are compared by their value.
  const Names german = {"apfel.txt", "\u00C4pfel.txt", "Birne.txt", "Obst 9.txt", "Obst 10.txt",
                        "\u00D6konomie.txt", "Zebra.txt"};
  // In Swedish Ä and Ö are letters of their own after Z, so just these two names move compared
  // with the German order.
  const Names swedish = {"apfel.txt", "Birne.txt", "Obst 9.txt", "Obst 10.txt", "Zebra.txt",
                         "\u00C4pfel.txt", "\u00D6konomie.txt"};
  // LC_ALL wins over LANG, but an empty LC_ALL counts as not set. That is why the second row is
  // Swedish in spite of a German LANG, and the third takes its order from LANG.
  const struct {
    const char* lcAll;
    const char* lang;
    Names expected;
  } cases[] = {
      {"", "de_DE.UTF-8", german},
      {"sv_SE.UTF-8", "de_DE.UTF-8", swedish},
      {"", "sv_SE.UTF-8", swedish},
      {"C.UTF-8", "sv_SE.UTF-8", german},  // the root collation
      {"POSIX", "", german},
  };
  for (const auto& c : cases) {
    // Declared inside the loop, so both variables are back to their former values before the next
    // row sets them.
    const ScopedEnv all("LC_ALL", c.lcAll), lang("LANG", c.lang);
    // The probe renames nothing, so all rows can work on the same files.
    const CliResult result = Run({"--probe", "nummer"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(OldNames(result.out), c.expected) << c.lcAll << " " << c.lang;
    // Named files go in the same order, however they are given.
    Names args = {"--probe", "nummer"};
    // The names follow the command as file arguments, in the mixed order of kFruit. The result has
    // to be the same as for the whole folder.
    args.insert(args.end(), kFruit.begin(), kFruit.end());
    EXPECT_EQ(OldNames(Run(args).out), c.expected) << c.lcAll << " " << c.lang;
  }
  // The loop compared the old names only. This run checks the full lines, with the numbers given
  // in the German order.
  const ScopedEnv lang("LANG", "de_DE.UTF-8");
  EXPECT_EQ(Run({"--probe", "nummer"}).out,
            "apfel.txt \u2192 file01.txt\n\u00C4pfel.txt \u2192 file02.txt\nBirne.txt \u2192 file03.txt\n"
            "Obst 9.txt \u2192 file04.txt\nObst 10.txt \u2192 file05.txt\n\u00D6konomie.txt \u2192 "
            "file06.txt\nZebra.txt \u2192 file07.txt\n");
}

// One probe with its complete JSON text. The reason and code of an entry are part of that text, so
// rows build it with Object.
struct JsonCase {
  const char* label;
  Names files;
  Names args;
  std::string out;
  int status = 0;
};

std::ostream& operator<<(std::ostream& out, const JsonCase& c) { return out << c.label; }

class CliJsonTest : public CliTest, public ::testing::WithParamInterface<JsonCase> {};

// The names, the reason and the code must come as finished JSON, with quotes and escapes, so that
// null can be passed without quotes. Only the status is quoted here. Object("\"a\"", "null",
// "missing") gives an entry whose new name, reason and code are all null.
std::string Object(const std::string& oldName, const std::string& newName, const std::string& status,
                   const std::string& reason = "null", const std::string& code = "null") {
  return "  {\"old\": " + oldName + ", \"new\": " + newName + ", \"status\": \"" + status +
         "\", \"reason\": " + reason + ", \"code\": " + code + "}";
}

// Runs each row twice, once under each name of the option, and compares the folder with its state
// before.
TEST_P(CliJsonTest, OneArrayInRunOrderAndNothingChanges) {
  for (const std::string& name : GetParam().files) folder.Create(name);
  const auto before = Snapshot();
  // --probe has to stay the first element, as the second run replaces it by index.
  Names args = {"--probe", "--json"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const CliResult result = Run(args);
  EXPECT_EQ(result.out, GetParam().out);
  EXPECT_EQ(result.status, GetParam().status);
  // Checked before the second run, so a change can be put down to --probe.
  EXPECT_EQ(Snapshot(), before);
  // --dry-run is the same probe.
  args[0] = "--dry-run";
  const CliResult dry = Run(args);
  EXPECT_EQ(dry.out, result.out);
  EXPECT_EQ(dry.err, result.err);
  EXPECT_EQ(dry.status, result.status);
}

INSTANTIATE_TEST_SUITE_P(
    Probe, CliJsonTest,
    ::testing::Values(
        JsonCase{"an empty folder", {}, {"nummer"}, "[]\n"},
        JsonCase{"renamed and unchanged",
                 {"Gut.jpg", "mein%20urlaub.jpg"},
                 {"diverse"},
                 "[\n" + Object("\"Gut.jpg\"", "\"Gut.jpg\"", "unchanged") + ",\n" +
                     Object("\"mein%20urlaub.jpg\"", "\"Mein Urlaub.jpg\"", "renamed") + "\n]\n"},
        JsonCase{"refused, then not reached, and a missing file",
                 {"a.txt", "b.txt", "c.txt", "file02.txt"},
                 {"nummer", "a.txt", "b.txt", "c.txt", "fehlt.txt"},
                 "[\n" + Object("\"a.txt\"", "\"file01.txt\"", "renamed") + ",\n" +
                     Object("\"b.txt\"", "\"file02.txt\"", "refused", "\"existiert schon\"",
                            "\"exists\"") +
                     ",\n" + Object("\"c.txt\"", "\"file03.txt\"", "not-reached") + ",\n" +
                     Object("\"fehlt.txt\"", "null", "missing") + "\n]\n",
                 1},
        JsonCase{"the same new name twice",
                 {"a1.txt", "a2.txt"},
                 {"position", "--von", "2", "--bis", "3"},
                 "[\n" + Object("\"a1.txt\"", "\"a.txt\"", "renamed") + ",\n" +
                     Object("\"a2.txt\"", "\"a.txt\"", "refused",
                            "\"derselbe neue Name wie f\u00FCr \u201Ea1.txt\u201C\"",
                            "\"same-new-name\"") +
                     "\n]\n",
                 1},
        JsonCase{"an invalid name",
                 {"ab"},
                 {"position", "--bis", "9"},
                 "[\n" + Object("\"ab\"", "\"\"", "refused", "\"ung\u00FCltiger Name\"", "\"invalid-name\"") +
                     "\n]\n",
                 1},
        JsonCase{"a journal file's name",
                 {"x.udo"},
                 {"text", "--suchen", "x", "--ersetzen", "UnDoTovrin"},
                 "[\n" + Object("\"x.udo\"", "\"UnDoTovrin.udo\"", "refused",
                                "\"Name einer Journaldatei\"", "\"journal-name\"") +
                     "\n]\n",
                 1},
        JsonCase{"an old name the journal cannot hold",
                 {"zeile\nzwei.txt"},
                 {"nummer"},
                 "[\n" + Object("\"zeile\\nzwei.txt\"", "\"file01.txt\"", "refused",
                                "\"das Journal kann diesen Namen nicht halten\"",
                                "\"journal-cannot-hold\"") +
                     "\n]\n",
                 1},
        JsonCase{"a backslash is no valid name",
                 {"a.txt"},
                 {"text", "--suchen", "a", "--ersetzen", "b\\"},
                 "[\n" + Object("\"a.txt\"", "\"b\\\\.txt\"", "refused", "\"ung\u00FCltiger Name\"",
                                "\"invalid-name\"") +
                     "\n]\n",
                 1},
        JsonCase{"too long",
                 {"a.txt"},
                 {"text", "--suchen", "a", "--ersetzen", std::string(300, 'b')},
                 "[\n" + Object("\"a.txt\"", "\"" + std::string(300, 'b') + ".txt\"", "refused",
                                "\"Name zu lang\"", "\"too-long\"") +
                     "\n]\n",
                 1},
        // Bytes that are not UTF-8 as Python's surrogateescape reads them;
        // quotes, backslashes and control characters escaped as JSON has it.
        JsonCase{"names that need escapes",
                 {"q\xE4.txt", "say \"hi\"\t\x01.txt", "\xF0\x9F\x98\x80.txt"},
                 {"text", "--suchen", "txt", "--ersetzen", "dat"},
                 "[\n" + Object("\"\xF0\x9F\x98\x80.txt\"", "\"\xF0\x9F\x98\x80.dat\"", "renamed") +
                     ",\n" + Object("\"q\\udce4.txt\"", "\"q\\udce4.dat\"", "renamed") + ",\n" +
                     Object("\"say \\\"hi\\\"\\t\\u0001.txt\"", "\"say \\\"hi\\\"\\t\\u0001.dat\"",
                            "refused", "\"ung\u00FCltiger Name\"", "\"invalid-name\"") +
                     "\n]\n",
                 1}));

// The files of --dateien-aus go as DATEI arguments do.
TEST_F(CliTest, FilesFromAListOrStdin) {
  for (const char* name : {"a.txt", "b.txt", "c.txt", "zeile\nzwei.txt"}) folder.Create(name);
  // Beside the folder and not in it, so the list is neither part of the selection nor of the
  // snapshots.
  const std::string list = folder.path() + "/../tovrin-liste";
  // The second row gives the length 21, since a std::string made from the literal alone would end
  // at the first NUL: 14 bytes for the first name, one NUL, 5 for b.txt and one more NUL. The
  // first row shows that an empty line is skipped and a leading ./ is dropped.
  const struct {
    const char* label;
    std::string bytes;
    Names extra;  // after the list's option
    std::string out;
    int status;
  } cases[] = {
      {"one per line, the last without its line end", "c.txt\n\n./a.txt", {},
       "a.txt \u2192 file01.txt\nc.txt \u2192 file02.txt\n", 0},
      {"NUL-separated, a name with a line end", std::string("zeile\nzwei.txt\0b.txt\0", 21), {"-0"},
       "b.txt \u2192 file01.txt\nzeile\\nzwei.txt \u2192 file02.txt  [abgelehnt: das Journal kann "
       "diesen Namen nicht halten]\n", 1},
      {"with a DATEI argument too", "a.txt\n", {"b.txt"},
       "a.txt \u2192 file01.txt\nb.txt \u2192 file02.txt\n", 0},
      {"an empty list selects no file", "", {}, "", 0},
      {"a file that is not there", "a.txt\nfehlt.txt\n", {},
       "a.txt \u2192 file01.txt\nfehlt.txt  (fehlt)\n", 1},
  };
  for (const auto& c : cases) {
    {
      // The block closes the stream, and so writes out its buffer, before the tool reads the file.
      std::ofstream out(list, std::ios::binary);
      out << c.bytes;
    }
    const auto before = Snapshot();
    // Each list is read once by its path and once through stdin, where - stands in place of the
    // path. Both ways must give the same lines and status.
    for (const bool fromStdin : {false, true}) {
      Names args = {"--probe", "--dateien-aus", fromStdin ? "-" : list, "nummer"};
      args.insert(args.end(), c.extra.begin(), c.extra.end());
      // RunCli is called directly here because it takes the file for stdin, so the folder is named
      // with -C at the front.
      args.insert(args.begin(), {"-C", folder.path()});
      const CliResult result = RunCli(args, fromStdin ? list : "/dev/null");
      EXPECT_EQ(result.out, c.out) << c.label << (fromStdin ? " (stdin)" : "");
      EXPECT_EQ(result.status, c.status) << c.label << (fromStdin ? " (stdin)" : "");
    }
    EXPECT_EQ(Snapshot(), before) << c.label;
  }
  // The run itself: the listed files only, in the list's order.
  {
    std::ofstream out(list, std::ios::binary);
    out << "c.txt\na.txt\n";
  }
  // The list names c.txt first, yet a.txt gets number 1 in the journal below: listed files are put
  // in natural order like named ones.
  const CliResult run = Run({"--dateien-aus", list, "nummer"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "b.txt", "file01.txt", "file02.txt", "zeile\nzwei.txt"}));
  EXPECT_EQ(Journal(), JournalOf({"file01.txt\\a.txt", "file02.txt\\c.txt"}));
  // An empty list renames nothing, rather than every file of the folder.
  {
    // Opening the stream is enough to cut the old list down to no bytes.
    std::ofstream out(list, std::ios::binary);
  }
  const auto before = Snapshot();
  // Without a journal file the snapshot has to match exactly, so even one renamed file would show.
  EXPECT_EQ(Run({"--dateien-aus", list, "--keine-udo", "nummer"}).status, 0);
  EXPECT_EQ(Snapshot(), before);
  ::unlink(list.c_str());
}

// A named file that is missing is reported and passed over; the status says so.
TEST_F(CliTest, AMissingNamedFileGivesStatusOne) {
  folder.Create("a.txt");
  // The missing file takes no number and does not stop the run: a.txt still becomes file01.txt,
  // and only the status tells a script that something was wrong.
  const CliResult result = Run({"nummer", "a.txt", "fehlt.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, MissingMessage("fehlt.txt") + "Umbenannt: 1\n");
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "file01.txt"}));
}

TEST_F(CliTest, HelpNamesTheScriptOptions) {
  const CliResult result = RunCli({"--hilfe"});
  // The spaces around the options make the search find them as entries of their own, so that -0,
  // for example, is not found inside a longer word.
  for (const char* text : {"  --probe, --dry-run ", "  --json ", "  --dateien-aus DATEI ", "  -0 ",
                           "eine genannte Datei\nfehlt"}) {
    EXPECT_NE(result.out.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace tovrin::test
