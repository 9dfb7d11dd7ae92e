// SPDX-License-Identifier: GPL-3.0-or-later
// tovrin-cli in English: chosen by --sprache/--language or the environment,
// with the English names of commands, options and values beside the German
// ones in every language.
#include <cstdlib>
#include <optional>

#include "tests/cli/cli_fixture.h"

namespace tovrin::test {
namespace {

// The locale variables of the program for one test; the test's own come back after it.
class ScopedLocale {
 public:
  // A name missing from env is unset rather than left alone, so the shell that started the tests
  // cannot influence the result. The program inherits these variables at fork and execv, so the
  // object has to live until Run returns.
  explicit ScopedLocale(const std::map<std::string, std::string>& env) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
      const char* value = std::getenv(name);
      // The value is copied before the calls below change the environment, since they may
      // invalidate the pointer from getenv. An unset variable is kept as nullopt, apart from one
      // set to an empty string.
      saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
      const auto it = env.find(name);
      if (it == env.end()) {
        ::unsetenv(name);
      } else {
        ::setenv(name, it->second.c_str(), 1);
      }
    }
  }
  // Unsets what was unset before, because restoring it as an empty string would leave the variable
  // present.
  ~ScopedLocale() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(CliTest, RunsAndUndoesInEnglish) {
  // Created in reverse, so the numbering expected below (x01 for a.jpg) cannot come from the order
  // of creation.
  folder.Create("b.jpg");
  folder.Create("a.jpg");
  CliResult result = Run({"--sprache", "en", "number", "--stem", "x"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "Renamed: 2\n");
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "x01.jpg", "x02.jpg"}));
  // The journal is the same in every language.
  EXPECT_EQ(Journal(), JournalOf({"x01.jpg\\a.jpg", "x02.jpg\\b.jpg"}));
  result = Run({"--language=en", "undo"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "Undone: 2\n");
  // The whole listing is compared, so this also checks that a complete undo leaves no journal
  // behind.
  EXPECT_EQ(folder.Listing(), (Names{"a.jpg", "b.jpg"}));
}

TEST_F(CliTest, ARefusalInEnglishKeepsItsCode) {
  folder.Create("a.jpg");
  folder.Create("x01.jpg");
  folder.Create("b.jpg");
  // Numbering gives a.jpg the name x01.jpg, which belongs to a file outside the arguments and so
  // does not move out of the way.
  CliResult result = Run({"--sprache", "en", "--dry-run", "number", "--stem", "x", "a.jpg", "b.jpg"});
  EXPECT_EQ(result.status, 1);
  // x02.jpg is free, but the run would already have ended at a.jpg, so b.jpg is marked as not
  // reached instead of refused.
  EXPECT_EQ(result.out, "a.jpg \u2192 x01.jpg  [refused: exists already]\nb.jpg \u2192 x02.jpg  (not reached)\n");
  // b.jpg is counted neither as renamed nor as refused, hence 0 and 1 for two files.
  EXPECT_EQ(result.err,
            "Dry run: 0 files would be renamed, 1 name refused. Nothing was changed.\n"
            "The run would end at \u201Ca.jpg\u201D with \u201CSorry, the file cannot be renamed.\u201D.\n");
  result = Run({"--sprache", "en", "--dry-run", "--json", "number", "--stem", "x", "a.jpg"});
  EXPECT_NE(result.out.find("\"reason\": \"exists already\", \"code\": \"exists\""), std::string::npos)
      << result.out;
  // The run itself stops with the English message and renames nothing.
  result = Run({"--sprache", "en", "number", "--stem", "x", "a.jpg"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "Sorry, the file cannot be renamed.\n\u201Ca.jpg\u201D \u2192 \u201Cx01.jpg\u201D: exists already\n");
  EXPECT_TRUE(Exists("a.jpg"));
}

TEST_F(CliTest, TheSameNewNameIsKnownInEnglishToo) {
  folder.Create("a.txt");
  folder.Create("b.txt");
  // From 1 to 2 covers just the first character, the end not included, so a.txt and b.txt both
  // become c.txt. The second one is refused with the first one's name in the reason.
  const CliResult result =
      Run({"--sprache", "en", "--dry-run", "--json", "position", "--from", "1", "--to", "2", "--text", "c"});
  EXPECT_NE(result.out.find("\"reason\": \"the same new name as for \u201Ca.txt\u201D\", \"code\": \"same-new-name\""),
            std::string::npos)
      << result.out;
}

TEST_F(CliTest, HelpAndUsageInEnglish) {
  CliResult result = Run({"--language", "en", "--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.out.starts_with("Usage: tovrin-cli [-C FOLDER] [--no-journal]")) << result.out;
  // The leading line break ties each text to the start of a line, indentation included. Entries
  // without a closing one check only how the line begins.
  for (const char* line : {"\n  number      stem, running number and extension\n",
                           "\n    --stem, --stamm TEXT    stem of the file names (file)\n",
                           "\n  --timestamp, --zeitstempel now\n",
                           "\n  --language, --sprache de  German",
                           "\n  --help, --hilfe, -h       this help\n",
                           "\n  --dry-run, --probe        change nothing",
                           "\nExit status: 0 the command ran to its end;"}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line;
  }
  // The version's labels, lined up as in German.
  result = Run({"--language", "en", "--version"});
  EXPECT_EQ(result.status, 0);
  // Each label is padded to ten characters, so the values start in the same column.
  EXPECT_NE(result.out.find("\nAuthor:   "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\nContact:  "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\nHomepage: "), std::string::npos) << result.out;
  result = Run({"--sprache", "en", "number", "--digits", "12"});
  // A wrong command line ends with 2, whereas a refused rename ends with 1.
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(result.err.starts_with("tovrin-cli: --digits expects a whole number from 1 to 9, not \u201C12\u201D.\n"
                                     "Usage: tovrin-cli"))
      << result.err;
  EXPECT_NE(result.err.find("Commands: number, cleanup, position, text, tags, undo, delete-journal, presets\n"
                            "More with: tovrin-cli --help\n"),
            std::string::npos);
  // A wrong language is a wrong command line, told in the environment's language.
  result = Run({"--sprache", "fr", "undo"});
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(result.err.starts_with("tovrin-cli: --sprache erwartet de oder en, nicht \u201Efr\u201C.\n"))
      << result.err;
}

TEST_F(CliTest, TheEnvironmentChoosesTheLanguage) {
  // LANGUAGE goes before LANG: fr_FR with LANGUAGE=en gives English, en_US with LANGUAGE=de gives
  // German. Under the C locale LANGUAGE does not count, so the LC_ALL row stays German, as does an
  // empty environment.
  const struct {
    std::map<std::string, std::string> env;
    const char* err;
  } cases[] = {
      {{}, "Umbenannt: 1\n"},
      {{{"LANG", "de_DE.UTF-8"}}, "Umbenannt: 1\n"},
      {{{"LANG", "en_US.UTF-8"}}, "Renamed: 1\n"},
      {{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "en"}}, "Renamed: 1\n"},
      {{{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "en"}}, "Umbenannt: 1\n"},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de"}}, "Umbenannt: 1\n"},
  };
  for (const auto& c : cases) {
    folder.Create("a.jpg");
    // Destroyed at the end of each pass, so the next case saves the test's own values and not
    // those of this case.
    const ScopedLocale locale(c.env);
    // Without a journal x01.jpg is the one file left, and removing it empties the folder. If it
    // stayed, the next case would be refused because the name exists.
    const CliResult result = Run({"--keine-udo", "nummer", "--stamm", "x", "a.jpg"});
    EXPECT_EQ(result.err, c.err);
    EXPECT_TRUE(Exists("x01.jpg"));
    ::unlink((folder.path() + "/x01.jpg").c_str());
  }
  // --sprache wins over the environment, both ways.
  folder.Create("a.jpg");
  {
    const ScopedLocale locale(std::map<std::string, std::string>{{"LANG", "en_US.UTF-8"}});
    // LANG alone would give "Renamed: 1", as in the table above.
    EXPECT_EQ(Run({"--sprache", "de", "--keine-udo", "nummer", "a.jpg"}).err, "Umbenannt: 1\n");
  }
}

// Every English name does what its German one does, in any language, so a
// script runs the same everywhere.
TEST_F(CliTest, EnglishNamesWorkInEveryLanguage) {
  // Each row starts from the single file "a b.txt". In the first, three digits and a step of 2
  // give x002, as the first number is here the step and not 1. The second shows the default of two
  // digits counted from 1. Changing the case reaches the extension too, hence .TXT.
  const struct {
    Names args;
    Names listing;
  } cases[] = {
      {{"number", "--stem", "x", "--digits", "3", "--step", "2", "--order", "list"}, {"x002.txt"}},
      {{"nummer", "--stamm", "x", "--reihenfolge", "list"}, {"x01.txt"}},
      {{"cleanup", "--case", "upper"}, {"A B.TXT"}},
      {{"diverse", "--schreibweise", "upper", "--spaces-to-underscores"}, {"A_B.TXT"}},
      {{"position", "--from", "1", "--to", "2", "--text", "z"}, {"z b.txt"}},
      {{"text", "--search", "b", "--replace", "c"}, {"a c.txt"}},
      {{"--timestamp", "now", "--no-journal", "number", "--stem", "y"}, {"y01.txt"}},
  };
  for (const char* language : {"de", "en"}) {
    for (const auto& c : cases) {
      folder.Create("a b.txt");
      Names args{"--sprache", language};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const CliResult result = Run(args);
      // EXPECT rather than ASSERT lets a failed row still reach the cleanup below, so the next row
      // finds an empty folder.
      EXPECT_EQ(result.status, 0) << c.args.front() << ": " << result.err;
      Names listing = folder.Listing();
      // Most rows write a journal; it is dropped here so that the table needs to list only the
      // renamed file.
      std::erase_if(listing, [](const std::string& name) { return name.find("UnDoTovrin") != std::string::npos; });
      EXPECT_EQ(listing, c.listing) << c.args.front();
      // Lists the folder afresh, without the filter, so the journal goes as well and no later row
      // meets the record of an earlier run.
      for (const std::string& name : folder.Listing()) ::unlink((folder.path() + "/" + name).c_str());
    }
  }
}

}  // namespace
}  // namespace tovrin::test
