// SPDX-License-Identifier: GPL-3.0-or-later
// The rule chain: several pages' rules as one run, against the same pages
// run one after another, and its plan against its run.
#include "engine/chain.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/datetime.h"
#include "engine/fs.h"
#include "engine/journal.h"
#include "engine/plan.h"
#include "engine/undo.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/id3_builder.h"
#include "text/name_order.h"

namespace tovrin {
namespace {

using test::Dialog;
using test::Mp3With;
using test::Names;

NumberOptions Numbering(Text stem = U"file") {
  NumberOptions options;
  options.stem = std::move(stem);
  return options;
}
NumberOptions ByDate(Text stem) {
  NumberOptions options = Numbering(std::move(stem));
  options.order = NumberOrder::DateTaken;
  return options;
}
TextOptions Replace(Text search, Text replacement) { return {std::move(search), std::move(replacement)}; }
TextOptions Expression(Text search, Text replacement) {
  return {std::move(search), std::move(replacement), false, true, false};
}
CleanupOptions Umlauts() {
  CleanupOptions options;
  options.umlauts = true;
  options.spacesToUnderscores = true;
  options.caseStyle = CaseStyle::Unchanged;
  return options;
}
PositionOptions Insert(long long at, Text text) { return {at, at, std::move(text)}; }
TagOptions TrackAndTitle() {
  TagOptions options;
  options.choices = {U"Nummer", U"Titel", U"Nichts", U"Nichts"};
  return options;
}

// The dates taken of the photos, by what the file holds: its first name
// (a plan asks by path, a run by name).
std::optional<LocalTime> DateOf(const Text& path) {
  static const std::map<std::string, LocalTime> kTaken = {
      {"Bild 2.jpg", {2021, 5, 1, 10, 0, 0}},
      {"\xC3\x84pfel 10.jpg", {2020, 1, 1, 9, 0, 0}},
      {"a1.txt", {2021, 5, 1, 10, 0, 0}},  // the same time as "Bild 2.jpg"
  };
  std::ifstream file(ToFsName(path), std::ios::binary);
  const std::string held((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto found = kTaken.find(held);
  if (found == kTaken.end()) return std::nullopt;
  return found->second;
}

class ChainTest : public test::EngineTest {
 protected:
  // A small folder: each file holds its first name.
  const Names kFiles = {"a1.txt", "b1.txt", "Bild 2.jpg", "Äpfel 10.jpg", "Song b.mp3", "Song a.mp3"};

  void Fill() {
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    for (const std::string& name : kFiles) {
      if (name == "Song a.mp3") {
        folder.Create(name, Mp3With({"", "", "7", "Ahoi"}));
      } else if (name == "Song b.mp3") {
        folder.Create(name, Mp3With({"", "", "", "Bahn"}));  // no track: the running number
      } else {
        folder.Create(name, name);
      }
      // One last-write time: the files without a date taken tie.
      ASSERT_TRUE(SetFileTimeStamp(FromFsName(name), EncodeDateTime(2022, 1, 1)));
    }
  }
  // The files of the folder as "name=what it held at first", journal files
  // left out.
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    for (const std::string& name : folder.Listing()) {
      if (IsJournalName(FromFsName(name))) continue;
      std::string content = folder.Read(name);
      if (content.starts_with("ID3")) content = content.find("Ahoi") != std::string::npos ? "Song a" : "Song b";
      files.push_back(name + "=" + content);
    }
    return files;
  }
  // The folder's files as the list shows them after a refresh.
  void SelectTheList() {
    std::vector<Text> names = ListFiles(folder.text());
    PassOverJournalFiles(names);
    SortNaturally(names);
    Names selected;
    for (const Text& name : names) selected.push_back(ToFsName(name));
    Select(selected);
  }
  Text RunTheChain(const Chain& steps) {
    SelectTheList();
    return ErrorOf([&] { RunChain(ctx, steps, DateOf); });
  }
  // Each page on the list as the page before left it, each its own run.
  Text RunOneByOne(const Chain& steps) {
    for (const PageOptions& step : steps) {
      SelectTheList();
      const Text error = ErrorOf([&] { RunPage(ctx, step, DateOf); });
      if (error != U"(none)") return error;
    }
    return U"(none)";
  }
  RenamePlan Plan(const Chain& steps) {
    PlanRequest request;
    request.chain = steps;
    request.folder = folder.text();
    request.selected = ListFiles(folder.text());
    PassOverJournalFiles(request.selected);
    SortNaturally(request.selected);
    request.readDateTaken = DateOf;
    return PlanRun(request, ReadFolderEntries(folder.text()), cache);
  }
  std::vector<std::string> JournalLines() const {
    std::vector<std::string> lines;
    for (const Text& line : ReadJournalFile(kJournalFileName)) lines.push_back(ToFsName(line));
    return lines;
  }
  PlanCache cache;
};

// The worked example of the help: the numbering visits the names as the
// text step left them, so the file that holds "b" comes first.
TEST_F(ChainTest, NumberingFollowsTheNamesOfTheStepBefore) {
  folder.Create("a1.txt", "a");
  folder.Create("b1.txt", "b");
  Select({"a1.txt", "b1.txt"});
  RunChain(ctx, Chain{Replace(U"a", U"z"), Numbering()});
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "file01.txt", "file02.txt"}));
  EXPECT_EQ(folder.Read("file01.txt"), "b");
  EXPECT_EQ(folder.Read("file02.txt"), "a");
  // One line per file, in the run's order, and one undo gives both back.
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "file01.txt\\b1.txt\r\nfile02.txt\\a1.txt\r\n");
  EXPECT_EQ(status.count, U"2");
  UndoLastRun(ctx, folder.text());
  EXPECT_EQ(folder.Read("a1.txt"), "a");
  EXPECT_EQ(folder.Read("b1.txt"), "b");
}

// A chain does what its pages do one after another, on the list as each
// left it; its plan shows exactly the names its run gives.
TEST_F(ChainTest, EqualsItsStepsRunOneByOneAndItsPlan) {
  const struct {
    const char* what;
    Chain steps;
  } cases[] = {
      {"text, then numbering", {Replace(U"a", U"z"), Numbering()}},
      {"clean-up, numbering by date taken, text",
       {Umlauts(), ByDate(U"Urlaub"), Replace(U"Urlaub", U"Ferien")}},
      {"numbering by date with the date before the stem, then position",
       {[] {
          NumberOptions options = ByDate(U"x");
          options.datePrefix = true;
          return options;
        }(),
        Insert(1, U"_")}},
      {"tags (read from the files under their new names), then clean-up",
       {Replace(U"Song", U"Lied"), TrackAndTitle(), Umlauts()}},
      {"numbering twice", {Numbering(U"n"), Numbering(U"m")}},
      {"an expression, then numbering", {Expression(U"^(\\w)\\w*", U"$1"), Numbering(U"p")}},
      {"one step", {Numbering()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fill();
    ASSERT_EQ(RunOneByOne(c.steps), U"(none)");
    const std::vector<std::string> oneByOne = Files();

    Fill();
    const RenamePlan plan = Plan(c.steps);
    EXPECT_TRUE(plan.stopMessage.empty()) << ToFsName(plan.stopMessage);
    ASSERT_EQ(RunTheChain(c.steps), U"(none)");
    EXPECT_EQ(Files(), oneByOne);
    // Every file renamed once: one journal line per changed name.
    std::vector<std::string> planned;
    size_t renamed = 0;
    for (const PlanLine& line : plan.lines) {
      std::string held = ToFsName(line.oldName);
      if (held.starts_with("Song")) held = held.substr(0, 6);
      planned.push_back(ToFsName(line.newName) + "=" + held);
      renamed += line.status == PlanStatus::Renamed;
    }
    std::sort(planned.begin(), planned.end());
    EXPECT_EQ(planned, Files());
    EXPECT_EQ(JournalLines().size(), renamed);
    EXPECT_EQ(status.count, ToText(static_cast<long long>(renamed)));
  }
}

// The counters of a step count the files it visits in its own order; the
// tag step counts only the audio files, read by their names on disk.
TEST_F(ChainTest, CountersAdvanceOncePerVisitedFile) {
  Fill();
  SelectTheList();
  RunChain(ctx, Chain{Replace(U"Song a", U"Zug"), TrackAndTitle(), Numbering(U"x")}, DateOf);
  // The tag step visits "Song b" (no track: the running number 1), then
  // "Zug" (the file "Song a", track 7); the numbering then visits the names
  // as the tag step left them, digits first.
  std::vector<std::string> files = Files();
  const Names expected = {"x01.mp3=Song b", "x02.mp3=Song a", "x03.txt=a1.txt",
                          "x04.jpg=\xC3\x84pfel 10.jpg", "x05.txt=b1.txt", "x06.jpg=Bild 2.jpg"};
  EXPECT_EQ(files, expected);
  // The tag step's own names, in the plan of the first two steps: "Song b"
  // has no track and takes the running number 1, before "Zug" (track 7).
  Fill();
  const RenamePlan plan = Plan(Chain{Replace(U"Song a", U"Zug"), TrackAndTitle()});
  std::map<std::string, std::string> named;
  for (const PlanLine& line : plan.lines) named[ToFsName(line.oldName)] = ToFsName(line.newName);
  EXPECT_EQ(named["Song b.mp3"], "01 - Bahn.mp3");
  EXPECT_EQ(named["Song a.mp3"], "07 - Ahoi.mp3");
  EXPECT_EQ(named["a1.txt"], "a1.txt");
}

// Refusals are judged on the final names only: a name taken on the way
// is no conflict, one taken at the end is, with today's reasons.
TEST_F(ChainTest, RefusalsAreJudgedOnTheFinalNames) {
  folder.Create("a", "a");
  folder.Create("b", "b");
  Select({"a", "b"});
  // One by one the text page would stop at "b" → "a": "existiert schon".
  RunChain(ctx, Chain{Replace(U"b", U"a"), Numbering()});
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "file01", "file02"}));
  EXPECT_EQ(folder.Read("file01"), "a");

  for (const std::string& name : folder.Listing()) folder.Remove(name);
  CreateAll({"a", "b", "za"});
  Select({"a", "b"});
  EXPECT_EQ(ErrorOf([&] { RunChain(ctx, Chain{Replace(U"b", U"a"), Insert(1, U"z")}); }),
            RenameFailedMessage(U"a", U"za", RefusalText(Refusal::Exists)));
  EXPECT_EQ(folder.Listing(), (Names{"a", "b", "za"}));

  Select({"a", "b"});
  EXPECT_EQ(ErrorOf([&] { RunChain(ctx, Chain{Replace(U"b", U"a"), Insert(1, U"y")}); }),
            RenameFailedMessage(U"b", U"ya", RefusalText(Refusal::GivenBefore, U"a")));
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "b", "ya", "za"}));
}

// A chain journals its clean-up steps too: a name the journal cannot hold
// is refused in a chain, while the clean-up page alone renames it.
TEST_F(ChainTest, CleanUpStepsAreJournalled) {
  CreateAll({"x%20y", "z\n%41"});
  CleanupOptions cleanup;
  cleanup.caseStyle = CaseStyle::Unchanged;
  Select({"x%20y", "z\n%41"});
  EXPECT_EQ(ErrorOf([&] { RunChain(ctx, Chain{cleanup}); }),
            RenameFailedMessage(U"z\n%41", U"zA", RefusalText(Refusal::JournalCannotHold)));
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "x y\\x%20y\r\n");
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "x y", "z\n%41"}));

  Select({"z\n%41"});
  RenameByCleanup(ctx, cleanup);
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "x y", "zA"}));
}

// The checks of every step are made for every file before the first rename.
TEST_F(ChainTest, ChecksEveryStepBeforeTheFirstRename) {
  CreateAll({"x1", "x2"});
  folder.Create("a.mp3", Mp3With({"Artist", "Album", "1", "Title"}));
  folder.Create("b.mp3", Mp3With({"Artist", "Album", "2", "Title"}));
  TagOptions nothing;
  nothing.choices = {U"Nichts", U"Nichts", U"Nichts", U"Nichts"};
  const Text slow = Text(40, U'a') + U"b";
  const struct {
    const char* what;
    Chain steps;
    Text message;
  } cases[] = {
      {"a tag name of nothing after a numbering", {Numbering(), nothing}, kAllNothing},
      {"an expression that fails on a name the step before made",
       {Replace(U"x", slow), Expression(U"^(a+)+$", U"x")},
       U"Der regul\u00E4re Ausdruck braucht f\u00FCr \u201E" + slow +
           U"1\u201C zu viele Suchschritte; es wird keine Datei umbenannt."},
      {"an expression that does not compile", {Numbering(), Expression(U"(a", U"")},
       U"Fehler im regul\u00E4ren Ausdruck an Stelle 3: \u201Eschlie\u00DFende Klammer fehlt\u201C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Select({"a.mp3", "b.mp3", "x1", "x2"});
    EXPECT_EQ(ErrorOf([&] { RunChain(ctx, c.steps); }), c.message);
    EXPECT_EQ(folder.Listing(), (Names{"a.mp3", "b.mp3", "x1", "x2"}));
    // The plan stops with the same words and renames nothing.
    const RenamePlan plan = Plan(c.steps);
    EXPECT_EQ(plan.stopMessage, c.message);
    EXPECT_EQ(plan.renamed, 0u);
  }
}

// The risky-file warning comes once, before anything, when a step numbers.
TEST_F(ChainTest, RiskyWarningOnceWhenAStepNumbers) {
  CreateAll({"a.exe", "b.exe"});
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    Select({"a.exe", "b.exe"});
    state.riskyExtensionSelected = true;
    prompts.shown.clear();
    prompts.Answer(yes);
    RunChain(ctx, Chain{Numbering(U"n"), Replace(U"n", U"m"), Numbering(U"k")});
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, Dialog::Warn);
    EXPECT_FALSE(yes && state.riskyExtensionSelected);
    EXPECT_EQ(folder.Listing(),
              (yes ? Names{"UnDoTovrin.udo", "k01.exe", "k02.exe"} : Names{"a.exe", "b.exe"}));
  }
  // Without a numbering step nothing is asked.
  Select({"k01.exe", "k02.exe"});
  state.riskyExtensionSelected = true;
  prompts.shown.clear();
  RunChain(ctx, Chain{Replace(U"k", U"j")});
  EXPECT_TRUE(prompts.shown.empty());
}

// Rising time stamps go by the count of each renamed file in the run's
// order, as the numbering page sets them; a file whose final name is its
// own is passed over and not counted.
TEST_F(ChainTest, StampsByCountInTheRunsOrder) {
  const DateTime ten = EncodeDateTime(2020, 5, 4, 10, 0, 0);
  for (const std::string name : {"a01.txt", "b1.txt", "c1.txt", "d1.txt"}) folder.Create(name, name);
  ASSERT_TRUE(SetFileTimeStamp(U"a01.txt", ten));
  state.timeStampMode = TimeStampMode::Rising;
  Select({"a01.txt", "b1.txt", "c1.txt", "d1.txt"});
  RunChain(ctx, Chain{Replace(U"b", U"y"), Numbering(U"a")});
  // The numbering visits a01, c1, d1 and y1 (the file b1).
  EXPECT_EQ(folder.Read("a04.txt"), "b1.txt");
  EXPECT_EQ(JournalLines(), (std::vector<std::string>{"a02.txt\\c1.txt", "a03.txt\\d1.txt",
                                                       "a04.txt\\b1.txt"}));
  // Counts 0, 1 and 2 from the base, kept in two-second steps.
  const DateTime stored[] = {ten, ten, ten + 2 * kOneSecond};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(GetFileTimeStamp(U"a0" + ToText(i + 2) + U".txt"), stored[i], 0.001 * kOneSecond) << i;
  }
}

// Two steps that swap two names: with the conflicts resolved the swap goes
// through a temporary name, each move journalled, and one undo takes it back.
TEST_F(ChainTest, SwapResolvedAndUndoneAtOnce) {
  folder.Create("a", "held by a");
  folder.Create("b", "held by b");
  ctx.resolveConflicts = true;
  Select({"a", "b"});
  RunChain(ctx, Chain{Replace(U"a", U"x"), Replace(U"b", U"a"), Replace(U"x", U"b")});
  EXPECT_EQ(folder.Read("a"), "held by b");
  EXPECT_EQ(folder.Read("b"), "held by a");
  EXPECT_EQ(JournalLines().size(), 3u);
  UndoLastRun(ctx, folder.text());
  EXPECT_EQ(folder.Read("a"), "held by a");
  EXPECT_EQ(folder.Read("b"), "held by b");
}

TEST_F(ChainTest, AChainOfNoStepsIsAnError) {
  CreateAll({"a"});
  Select({"a"});
  EXPECT_EQ(ErrorOf([&] { RunChain(ctx, Chain{}); }), Text(kChainEmptyMessage));
  EXPECT_EQ(folder.Listing(), (Names{"a"}));
}

}  // namespace
}  // namespace tovrin
