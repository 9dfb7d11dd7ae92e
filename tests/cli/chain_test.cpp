// SPDX-License-Identifier: GPL-3.0-or-later
// Rule chains on the command line (steps joined by --dann) and presets:
// storing a chain, listing it, running it.
#include <cstdlib>

#include "tests/cli/cli_fixture.h"

namespace tovrin::test {
namespace {

class CliChainTest : public CliTest {
 protected:
  void SetUp() override {
    folder.Create("a1.txt", "a");
    folder.Create("b1.txt", "b");
  }
  // The files of the folder without the journal files, each "name=content".
  Names Files() const {
    Names files;
    for (const std::string& name : folder.Listing()) {
      if (name.find("UnDoTovrin") == std::string::npos) files.push_back(name + "=" + folder.Read(name));
    }
    return files;
  }
};

const Names kExample = {"text", "--suchen", "a", "--ersetzen", "z", "--dann", "nummer"};

// The numbering visits the names the text step made: the file holding "b"
// comes first; one journal line per file, and one undo gives both back.
TEST_F(CliChainTest, RunsTheStepsAsOneRun) {
  CliResult result = Run(kExample);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "Umbenannt: 2\n");
  EXPECT_EQ(Files(), (Names{"file01.txt=b", "file02.txt=a"}));
  EXPECT_EQ(Journal(), JournalOf({"file01.txt\\b1.txt", "file02.txt\\a1.txt"}));
  result = Run({"undo"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Files(), (Names{"a1.txt=a", "b1.txt=b"}));
}

// Global options stand anywhere, the files after the last step or after
// "--"; the probe shows the final names.
TEST_F(CliChainTest, GlobalOptionsAnywhereAndTheProbeShowsTheFinalNames) {
  const std::string listing = "a1.txt \u2192 file02.txt\nb1.txt \u2192 file01.txt\n";
  for (const Names& args : {Names{"text", "--probe", "--suchen", "a", "--ersetzen", "z", "--dann", "nummer"},
                            Names{"text", "--suchen", "a", "--ersetzen", "z", "--then", "--dry-run", "number",
                                  "b1.txt", "a1.txt"},
                            Names{"--probe", "text", "--suchen", "a", "--ersetzen", "z", "--dann", "nummer",
                                  "--", "a1.txt", "b1.txt"}}) {
    const CliResult result = Run(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, listing);
    EXPECT_EQ(result.err, "Probe: 2 Dateien w\u00FCrden umbenannt, 0 Namen abgelehnt. Nichts wurde ge\u00E4ndert.\n");
    EXPECT_EQ(Files(), (Names{"a1.txt=a", "b1.txt=b"}));
  }
  // One file named: the chain works on it alone.
  const CliResult result = Run({"text", "--suchen", "a", "--ersetzen", "z", "--dann", "nummer", "--stamm", "x", "a1.txt"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Files(), (Names{"b1.txt=b", "x01.txt=a"}));
}

// Wrong chains: a clear message, status 2, nothing renamed.
TEST_F(CliChainTest, WrongChainsRenameNothing) {
  const struct {
    Names args;
    std::string message;
  } cases[] = {
      {{"nummer", "--dann"}, "Nach --dann fehlt ein Befehl."},
      {{"--dann", "nummer"}, "Vor --dann fehlt ein Befehl."},
      {{"nummer", "--dann", "--then", "diverse"}, "Zwischen zwei --then fehlt ein Befehl."},
      {{"nummer", "a1.txt", "--dann", "diverse"}, "Die Dateien stehen nach dem letzten Befehl, nicht vor --dann."},
      {{"nummer", "--dann", "undo"}, "undo kann kein Schritt einer Regelkette sein."},
      {{"undo", "--dann", "nummer"}, "undo kann kein Schritt einer Regelkette sein."},
      {{"nummer", "--stellen", "12", "--dann", "diverse"},
       "--stellen erwartet eine ganze Zahl von 1 bis 9, nicht \u201E12\u201C."},
      {{"diverse", "--dann", "text", "--regex", "--suchen", "(a"},
       "Fehler im regul\u00E4ren Ausdruck an Stelle 3: \u201Eschlie\u00DFende Klammer fehlt\u201C"},
      {{"nummer", "--dann", "text", "--ersetzen", "x"}, "text braucht --suchen."},
      {{"text", "--suchen", "a", "--dann", "nummer", "--suchen", "b"},
       "Unbekannte Option \u201E--suchen\u201C f\u00FCr nummer."},
      {{"nummer", "--dann=diverse"}, "--dann hat keinen Wert."},
      {{"--vorlage", "Urlaub", "nummer"}, "--vorlage nimmt keinen Befehl dazu."},
      {{"--als-vorlage", "Urlaub", "undo"}, "--als-vorlage braucht einen Umbenennungsbefehl."},
      {{"--als-vorlage", "Urlaub", "nummer", "a1.txt"},
       "--als-vorlage speichert nur die Schritte: ohne Dateien und ohne --probe."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const CliResult result = Run(c.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.starts_with("tovrin-cli: " + c.message + "\n")) << result.err;
    EXPECT_EQ(Files(), (Names{"a1.txt=a", "b1.txt=b"}));
    EXPECT_FALSE(Exists("UnDoTovrin.udo"));
  }
}

// An expression that fails on a name the step before made: status 2 and
// nothing renamed, as for a single text command.
TEST_F(CliChainTest, AnExpressionFailingOnAStepsNameRenamesNothing) {
  const CliResult result = Run({"text", "--suchen", "1", "--ersetzen", std::string(40, 'a') + "b", "--dann", "text",
                                "--regex", "--suchen", "^(a+)+$", "--ersetzen", "x"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("zu viele Suchschritte; es wird keine Datei umbenannt."), std::string::npos)
      << result.err;
  EXPECT_EQ(Files(), (Names{"a1.txt=a", "b1.txt=b"}));
}

// Presets live in a folder of their own under XDG_CONFIG_HOME.
class CliPresetTest : public CliChainTest {
 protected:
  void SetUp() override {
    CliChainTest::SetUp();
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  }
  void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }
  TempFolder config;  // the current folder while the test runs
};

// A chain stored by --als-vorlage runs by --vorlage with the result of the
// chain typed out; vorlagen lists it with a summary of each step.
TEST_F(CliPresetTest, AStoredChainRunsAsTypedOut) {
  Names save = kExample;
  save.insert(save.begin(), {"--als-vorlage", "Erst z, dann Nummern"});
  CliResult result = Run(save);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "Vorlage \u201EErst z, dann Nummern\u201C mit 2 Schritten gespeichert.\n");
  EXPECT_EQ(Files(), (Names{"a1.txt=a", "b1.txt=b"}));

  result = RunCli({"vorlagen"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(result.out.starts_with("Erst z, dann Nummern\n  1. Text: ")) << result.out;
  EXPECT_NE(result.out.find("\n  2. Nummer"), std::string::npos) << result.out;

  // A second save under the same name needs --ja.
  result = Run(save);
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.err.ends_with("\nMit --ja wird sie ersetzt.\n")) << result.err;
  save.push_back("--ja");
  EXPECT_EQ(Run(save).status, 0);

  result = Run({"--probe", "--vorlage", "Erst z, dann Nummern"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "a1.txt \u2192 file02.txt\nb1.txt \u2192 file01.txt\n");
  result = Run({"--vorlage", "Erst z, dann Nummern"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Files(), (Names{"file01.txt=b", "file02.txt=a"}));
  EXPECT_EQ(Journal(), JournalOf({"file01.txt\\b1.txt", "file02.txt\\a1.txt"}));
}

// A preset of one step runs as its command does.
TEST_F(CliPresetTest, APresetOfOneStepIsItsCommand) {
  ASSERT_EQ(Run({"--als-vorlage", "Nur Nummern", "nummer", "--stamm", "n"}).status, 0);
  const CliResult result = Run({"--vorlage", "Nur Nummern"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Files(), (Names{"n01.txt=a", "n02.txt=b"}));
}

TEST_F(CliPresetTest, WrongPresetsRenameNothing) {
  for (const Names& args : {Names{"--vorlage", "Gibt es nicht"}, Names{"--vorlage", "a/b"},
                            Names{"--als-vorlage", "a/b", "nummer"}, Names{"--als-vorlage", ".versteckt", "nummer"},
                            Names{"--vorlage", ".versteckt"}}) {
    SCOPED_TRACE(args.back());
    const CliResult result = Run(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.starts_with("tovrin-cli: ")) << result.err;
    EXPECT_GT(result.err.find('\n'), std::string("tovrin-cli: ").size());
    EXPECT_EQ(Files(), (Names{"a1.txt=a", "b1.txt=b"}));
  }
  EXPECT_TRUE(config.Listing().empty());
}

}  // namespace
}  // namespace tovrin::test
