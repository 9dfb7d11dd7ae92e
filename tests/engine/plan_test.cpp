// SPDX-License-Identifier: GPL-3.0-or-later
// The plan of a run (the window's preview, --probe) against the run itself,
// and renumbering in place.
#include "engine/plan.h"

#include <functional>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/chain.h"
#include "engine/error.h"
#include "engine/fs.h"
#include "engine/undo.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/id3_builder.h"
#include "text/name_order.h"

namespace tovrin {
namespace {

using test::Names;

class PlanTest : public test::EngineTest {
 protected:
  RenamePlan Plan(PageOptions page, const Names& selected, bool resolve = false) {
    PlanRequest request;
    request.page = std::move(page);
    request.folder = folder.text();
    for (const std::string& name : selected) request.selected.push_back(FromFsName(name));
    request.resolveConflicts = resolve;
    return PlanRun(request, ReadFolderEntries(folder.text()), cache);
  }
  // Runs the page's real run; gives its error, or "(none)".
  Text RunReal(const PageOptions& page, const Names& selected, bool resolve = false) {
    ctx.resolveConflicts = resolve;
    Select(selected);
    return ErrorOf([&] { RunPage(ctx, page); });
  }
  // The lines as "old>new status reason".
  static std::vector<std::string> Lines(const RenamePlan& plan) {
    static const char* const kStatus[] = {"renamed", "unchanged", "refused", "not reached",
                                          "missing"};
    std::vector<std::string> lines;
    for (const PlanLine& line : plan.lines) {
      std::string shown = ToFsName(line.oldName) + ">" + ToFsName(line.newName) + " " +
                          kStatus[static_cast<int>(line.status)];
      if (!line.reason.empty()) shown += " " + ToFsName(line.reason);
      lines.push_back(shown);
    }
    return lines;
  }
  // Random folders for the plan to predict: a few of the names present,
  // most of them selected, sometimes a selected one gone, and rules that
  // clash with the names.
  int Pick(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
  // Fills the folder anew and gives the selection, in the list's order.
  Names RandomFolder() {
    const std::vector<std::string> pool = {"file01", "file02", "file03", "file04", "a",  "b",
                                           "file1",  "File01", "x y",    "img_2",  "a b", "c"};
    for (const std::string& name : folder.Listing()) folder.Remove(name);
    Names selected;
    for (const std::string& name : pool) {
      if (Pick(3) == 0) continue;
      folder.Create(name, "content of " + name);
      if (Pick(4) != 0) selected.push_back(name);
    }
    if (Pick(6) == 0) selected.push_back("gone");  // a selected file that vanished
    std::vector<Text> sorted;
    for (const std::string& name : selected) sorted.push_back(FromFsName(name));
    std::sort(sorted.begin(), sorted.end(), [](const Text& a, const Text& b) { return NaturalLess(a, b); });
    selected.clear();
    for (const Text& name : sorted) selected.push_back(ToFsName(name));
    return selected;
  }
  PageOptions RandomPage() {
    switch (Pick(4)) {
      case 0:
        return NumberOptions{U"file", 2, 1 + Pick(3)};
      case 1:
        return PositionOptions{1, 1 + Pick(3), Pick(2) ? U"file0" : U""};
      case 2:
        return TextOptions{Pick(2) ? U"file" : U"a", Pick(2) ? U"File" : U"file0"};
      default:
        return CleanupOptions{};
    }
  }
  // The run ended as the plan said, and every file has the name it planned.
  void ExpectThePlan(const RenamePlan& plan, const Text& error) {
    if (plan.firstRefused < plan.lines.size()) {
      const PlanLine& end = plan.lines[plan.firstRefused];
      EXPECT_EQ(error, RenameFailedMessage(end.oldName, end.newName, end.reason));
    } else {
      EXPECT_EQ(error, U"(none)");
    }
    for (const PlanLine& line : plan.lines) {
      if (line.status == PlanStatus::Missing) continue;
      const std::string now =
          ToFsName(line.status == PlanStatus::Renamed ? line.newName : line.oldName);
      EXPECT_EQ(folder.Read(now), "content of " + ToFsName(line.oldName)) << now;
    }
    for (const std::string& name : folder.Listing()) {
      EXPECT_EQ(name.find(".Tovrin-umordnen"), std::string::npos);
    }
  }
  std::mt19937 random{15};
  PlanCache cache;
};


// The plan predicts exactly what the run then does: which file gets which
// name, where the run ends and with which message; on random folders.
TEST_F(PlanTest, PredictsTheRunOnRandomFolders) {
  for (int round = 0; round < 120; ++round) {
    const Names selected = RandomFolder();
    const PageOptions page = RandomPage();
    const bool resolve = Pick(2) == 0;
    SCOPED_TRACE("round " + std::to_string(round) + (resolve ? " resolving" : ""));
    const RenamePlan plan = Plan(page, selected, resolve);
    const Text error = RunReal(page, selected, resolve);
    prompts.shown.clear();
    ExpectThePlan(plan, error);
  }
}

// The same for chains of two and three steps, whose names clash on the
// way and at the end.
TEST_F(PlanTest, PredictsChainsOnRandomFolders) {
  for (int round = 0; round < 120; ++round) {
    const Names selected = RandomFolder();
    std::vector<PageOptions> chain(static_cast<size_t>(2 + Pick(2)));
    for (PageOptions& step : chain) step = RandomPage();
    const bool resolve = Pick(2) == 0;
    SCOPED_TRACE("round " + std::to_string(round) + (resolve ? " resolving" : ""));
    PlanRequest request;
    request.chain = chain;
    request.folder = folder.text();
    for (const std::string& name : selected) request.selected.push_back(FromFsName(name));
    request.resolveConflicts = resolve;
    const RenamePlan plan = PlanRun(request, ReadFolderEntries(folder.text()), cache);
    ctx.resolveConflicts = resolve;
    Select(selected);
    const Text error = ErrorOf([&] { RunChain(ctx, chain); });
    prompts.shown.clear();
    ExpectThePlan(plan, error);
  }
}

TEST_F(PlanTest, MarksEveryFile) {
  CreateAll({"a.txt", "b.txt", "file02.txt", "x.txt"});
  EXPECT_EQ(Lines(Plan(NumberOptions{}, {"a.txt", "b.txt", "gone.txt", "x.txt"})),
            (Names{"a.txt>file01.txt renamed", "b.txt>file02.txt refused existiert schon",
                   "gone.txt>gone.txt missing", "x.txt>file03.txt not reached"}));
  EXPECT_EQ(Lines(Plan(TextOptions{U"a", U"x"}, {"a.txt", "b.txt", "x.txt"})),
            (Names{"a.txt>x.txt refused existiert schon", "b.txt>b.txt unchanged",
                   "x.txt>x.txt unchanged"}));
  const RenamePlan same = Plan(PositionOptions{1, 2, U"z"}, {"a.txt", "b.txt"});
  EXPECT_EQ(Lines(same), (Names{"a.txt>z.txt renamed",
                                "b.txt>z.txt refused derselbe neue Name wie f\u00FCr \u201Ea.txt\u201C"}));
  EXPECT_EQ(same.renamed, 1u);
  EXPECT_EQ(same.refused, 1u);
  EXPECT_EQ(same.firstRefused, 1u);
  EXPECT_EQ(Plan(TextOptions{U"(", U"", false, true}, {"a.txt"}).stopMessage,
            TextRule(TextOptions{U"(", U"", false, true}).Error());
  EXPECT_EQ(folder.Listing(), (Names{"a.txt", "b.txt", "file02.txt", "x.txt"}));
}

// A keystroke's preview must not pop up the warning, disarm it, or lose the
// journal held in memory; nor may it depend on the current folder.
TEST_F(PlanTest, NeedsNeitherTheProgramStateNorTheCurrentFolder) {
  CreateAll({"setup.exe", "b.jpg"});
  ::chmod((folder.path() + "/b.jpg").c_str(), 0444);
  PlanRequest request;
  request.folder = folder.text();
  request.selected = {U"b.jpg", U"setup.exe"};
  request.riskyExtensionSelected = true;
  request.timeStampMode = TimeStampMode::CurrentTime;
  ASSERT_EQ(::chdir("/"), 0);
  const RenamePlan plan = PlanRun(request, ReadFolderEntries(request.folder), cache);
  EXPECT_EQ(CurrentDirectory(), U"/");
  EXPECT_TRUE(plan.riskyWarning);
  EXPECT_EQ(Lines(plan), (Names{"b.jpg>file01.jpg renamed", "setup.exe>file02.exe renamed"}));
  EXPECT_EQ(folder.Listing(), (Names{"b.jpg", "setup.exe"}));
  EXPECT_TRUE(IsReadOnly(folder.text() + U"/b.jpg"));

  const std::atomic<bool> cancel{true};
  EXPECT_TRUE(PlanRun(request, ReadFolderEntries(request.folder), cache, &cancel).cancelled);
}

// What a plan read from a file serves the next plan until the file changes,
// also when the change keeps the size and puts the last-write time back.
TEST_F(PlanTest, ReadsEachFileOnceUntilItChanges) {
  const std::string path = folder.path() + "/a.mp3";
  folder.Create("a.mp3", test::Mp3With({"A", "B", "7", "Erst"}));
  EXPECT_EQ(Lines(Plan(TagOptions{}, {"a.mp3"})), (Names{"a.mp3>A - 07 - Erst.mp3 renamed"}));
  const auto keepTimes = [&](const std::function<void()>& change) {
    struct stat before;
    ::stat(path.c_str(), &before);
    change();
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  };
  const struct {
    const char* what;
    std::function<void()> change;
    std::string title;
  } cases[] = {
      {"rewritten in place, same size, time put back",
       [&] { keepTimes([&] { folder.Create("a.mp3", test::Mp3With({"A", "B", "7", "Dann"})); }); },
       "Dann"},
      {"another file put in its place, same size, time put back",
       [&] {
         keepTimes([&] {
           folder.Create("b.tmp", test::Mp3With({"A", "B", "7", "Neu1"}));
           ::rename((folder.path() + "/b.tmp").c_str(), path.c_str());
         });
       },
       "Neu1"},
      {"another size", [&] { folder.Create("a.mp3", test::Mp3With({"A", "B", "7", "Zuletzt"})); },
       "Zuletzt"},
  };
  for (const auto& c : cases) {
    c.change();
    EXPECT_EQ(Lines(Plan(TagOptions{}, {"a.mp3"})),
              (Names{"a.mp3>A - 07 - " + c.title + ".mp3 renamed"}))
        << c.what;
  }
}

// What one MP3 reader read does not answer for the other: the window's check
// box switched back and forth changes the preview every time.
TEST_F(PlanTest, EachMp3ReaderReadsForItself) {
  folder.Create("a.mp3", test::Mp3V22());
  TagOptions tagLib;
  tagLib.mp3ByTagLib = true;
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Lines(Plan(TagOptions{}, {"a.mp3"})), (Names{"a.mp3>Unknown - 01 - Track1.mp3 renamed"}));
    EXPECT_EQ(Lines(Plan(tagLib, {"a.mp3"})), (Names{"a.mp3>Artist - 03 - Title.mp3 renamed"}));
  }
}

// The table under the folder's entries and the names a run gave: every name
// added is found with its last value and its number, every other one is not,
// across many growths of the table and after it is cleared.
TEST(NameMapTest, FindsWhatWasAddedAndNothingElse) {
  NameMap<int> map;
  std::map<Text, int> expected;
  std::vector<Text> order;
  std::mt19937 random(7);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 20000; ++i) {
      const Text name = U"img_" + ToText(static_cast<long long>(random() % 15000)) +
                        (random() % 2 ? U".jpg" : U"");
      if (!expected.contains(name)) order.push_back(name);
      map[name] = expected[name] = i;
    }
    ASSERT_EQ(map.Size(), expected.size());
    for (size_t number = 0; number < order.size(); ++number) {
      const Text& name = order[number];
      ASSERT_EQ(map.IndexOf(name, HashName(name)), number) << ToFsName(name);
      ASSERT_NE(map.Find(name), nullptr);
      EXPECT_EQ(*map.Find(name), expected[name]);
      EXPECT_EQ(map.ValueAt(number), expected[name]);
    }
    for (const Text& absent : {Text(U"img_15000"), Text(U"img_1.JPG"), Text(), Text(U"x")}) {
      EXPECT_EQ(map.Find(absent), nullptr) << ToFsName(absent);
      EXPECT_EQ(map.IndexOf(absent, HashName(absent)), map.Size());
    }
    map.Clear();
    expected.clear();
    order.clear();
    EXPECT_EQ(map.Find(U"img_1.jpg"), nullptr);
  }
}

// --- Renumbering in place ---------------------------------------------------

struct ReorderCase {
  const char* label;
  Names files;        // all selected, each holding "content of" its name
  NumberOptions options;
  Names renamed;      // the files' names after the run, in the same order
  std::string journal;
};

void PrintTo(const ReorderCase& c, std::ostream* os) { *os << c.label; }

class ReorderTest : public PlanTest, public ::testing::WithParamInterface<ReorderCase> {};

TEST_P(ReorderTest, SucceedsAndUndoGivesEveryNameBack) {
  const ReorderCase& c = GetParam();
  CreateAll(c.files);
  const RenamePlan plan = Plan(c.options, c.files, true);
  EXPECT_EQ(plan.renamed, c.files.size());
  EXPECT_EQ(RunReal(c.options, c.files, true), U"(none)");
  for (size_t i = 0; i < c.files.size(); ++i) {
    EXPECT_EQ(folder.Read(c.renamed[i]), "content of " + c.files[i]);
    EXPECT_EQ(ToFsName(plan.lines[i].newName), c.renamed[i]);
  }
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), c.journal);
  EXPECT_EQ(status.count, ToText(static_cast<long long>(c.files.size())));

  EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
  EXPECT_EQ(folder.Listing(), c.files);
  for (const std::string& name : c.files) EXPECT_EQ(folder.Read(name), "content of " + name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReorderTest,
    ::testing::Values(
        ReorderCase{"file01 to file05 renumbered from 2: done from the far end",
                    {"file01", "file02", "file03", "file04", "file05"},
                    {U"file", 2, 2},
                    {"file02", "file03", "file04", "file05", "file06"},
                    "file06\\file05\r\nfile05\\file04\r\nfile04\\file03\r\nfile03\\file02\r\n"
                    "file02\\file01\r\n"},
        ReorderCase{"two names swapped: through a temporary name",
                    {"file01.jpg", "file02.jpg"},
                    {U"file", 2, 2, -1},
                    {"file02.jpg", "file01.jpg"},
                    ".Tovrin-umordnen-1.tmp\\file01.jpg\r\nfile01.jpg\\file02.jpg\r\n"
                    "file02.jpg\\.Tovrin-umordnen-1.tmp\r\n"}));

// Regression: renumbering in place did all its moves in one go, so the
// window's "Abbrechen" could not stop it and its progress stood still.
TEST_F(PlanTest, ReorderingStopsBetweenTwoMovesWhenCancelled) {
  const Names files = {"file01", "file02", "file03", "file04", "file05"};
  CreateAll(files);
  std::atomic<bool> cancel{false};
  ctx.cancel = &cancel;
  ctx.betweenFiles = [&] {
    if (::access((folder.path() + "/file06").c_str(), F_OK) == 0) cancel = true;  // after the first move
  };
  EXPECT_EQ(RunReal(NumberOptions{U"file", 2, 2}, files, true), U"Der Lauf wurde abgebrochen.");
  EXPECT_EQ(folder.Listing(), (Names{"UnDoTovrin.udo", "file01", "file02", "file03", "file04", "file06"}));
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "file06\\file05\r\n");
  ctx.cancel = nullptr;
  ctx.betweenFiles = nullptr;
  EXPECT_TRUE(UndoLastRun(ctx, folder.text()));
  EXPECT_EQ(folder.Listing(), files);
}

TEST_F(PlanTest, ReorderingEndsAtANameHeldByAFileOutsideTheRun) {
  CreateAll({"file01", "file02", "zzz", "file04"});
  const Names selected = {"file01", "file02", "zzz"};
  const NumberOptions options{U"file", 2, 2};
  EXPECT_EQ(Lines(Plan(options, selected, true)),
            (Names{"file01>file02 renamed", "file02>file03 renamed",
                   "zzz>file04 refused existiert schon"}));
  EXPECT_EQ(RunReal(options, selected, true),
            RenameFailedMessage(U"zzz", U"file04", U"existiert schon"));
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "file03\\file02\r\nfile02\\file01\r\n");
  EXPECT_EQ(folder.Read("file02"), "content of file01");
  EXPECT_EQ(folder.Read("file03"), "content of file02");
  EXPECT_EQ(folder.Read("zzz"), "content of zzz");

  // Without the option the run ends at its first file, as it always did.
  for (const std::string& name : folder.Listing()) folder.Remove(name);
  CreateAll({"file01", "file02"});
  EXPECT_EQ(RunReal(options, {"file01", "file02"}),
            RenameFailedMessage(U"file01", U"file02", U"existiert schon"));
  EXPECT_EQ(folder.Listing(), (Names{"file01", "file02"}));
}

// A read-only file and time stamps wait with the renames: a file after the
// end of the run keeps its attribute and its time.
TEST_F(PlanTest, ReorderingTouchesNoFileItDoesNotRename) {
  CreateAll({"a", "b", "file03"});
  ::chmod((folder.path() + "/b").c_str(), 0444);
  state.timeStampMode = TimeStampMode::CurrentTime;
  const DateTime before = GetFileTimeStamp(U"b");
  prompts.Answer(true);  // the read-only question
  const NumberOptions options{U"file", 2, 2};
  EXPECT_EQ(RunReal(options, {"a", "b"}, true),
            RenameFailedMessage(U"b", U"file03", U"existiert schon"));
  EXPECT_TRUE(IsReadOnly(U"b"));
  EXPECT_EQ(GetFileTimeStamp(U"b"), before);
  EXPECT_EQ(folder.Read("file02"), "content of a");
}

// The window's rows hold each new name as its file-system bytes: every name
// comes back as it was given, also those whose bytes alone would read as
// another text (lone surrogates, codes beyond Unicode).
TEST(PlanRows, EveryNewNameComesBackAsItWasGiven) {
  const std::vector<Text> names = {
      U"img_000001.jpg",
      U"Größe – 日本.txt",
      FromFsName("bad\xFF\xFE.txt"),        // bytes that are no UTF-8
      Text{U'a', 0xDCC3, 0xDCA4},           // two such bytes that together read as "ä"
      Text{U'x', 0xD800, U'y'},             // a lone high surrogate
      Text{U'z', static_cast<char32_t>(0x110000)},  // beyond Unicode
      Text(),
  };
  const auto selected = std::make_shared<const std::vector<Text>>(names.size() + 1, U"old");
  PlanRows rows(selected);
  for (const Text& name : names) {
    rows.AddLine(rows.AddName(name), PlanStatus::Renamed, PlanRows::kNoReason, 0, true, false);
  }
  rows.AddLine({}, PlanStatus::Unchanged, rows.AddReason(U"keine MP3-Datei"), PlanRows::kNoStep, true, false);
  rows.Seal();
  ASSERT_EQ(rows.Size(), names.size() + 1);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(rows.NewName(i), names[i]) << i;
    EXPECT_EQ(rows.Line(i).newName, names[i]) << i;
    EXPECT_EQ(rows.Line(i).oldName, U"old") << i;
  }
  const PlanLine kept = rows.Line(names.size());
  EXPECT_EQ(kept.newName, U"old");
  EXPECT_EQ(kept.reason, U"keine MP3-Datei");
  EXPECT_EQ(kept.step, -1);
}

// The list's one reading of a folder gives its files as ListFiles does and
// every entry as ReadFolderEntries does: a plan on them sees the same folder.
TEST(FolderListing, OneReadingGivesTheListAndEveryEntry) {
  test::TempFolder folder;
  const Names files = {"b10", "a.txt", "B2", ".hidden", "\xC3\xA4", "bad\xFF", "ro"};
  for (const std::string& name : files) folder.Create(name);
  ASSERT_EQ(::chmod("ro", 0444), 0);
  ASSERT_EQ(::mkdir("dir", 0755), 0);
  ASSERT_EQ(::mkdir(".hdir", 0755), 0);
  ASSERT_EQ(::symlink("a.txt", "to_file"), 0);
  ASSERT_EQ(::symlink("dir", "to_dir"), 0);
  ASSERT_EQ(::symlink("none", "dangling"), 0);
  ASSERT_EQ(::mkfifo("pipe", 0644), 0);
  const Names others = {"dir", ".hdir", "to_file", "to_dir", "dangling", "pipe", "missing"};

  const FolderListing listing = ReadFolderListing(folder.text());
  EXPECT_EQ(listing.files, ListFiles(folder.text()));
  const FolderEntries read = ReadFolderEntries(folder.text());
  const FolderEntries made = EntriesOfListing(listing.files, listing.others);
  EXPECT_EQ(made.Size(), read.Size());
  Names all = files;
  all.insert(all.end(), others.begin(), others.end());
  for (const std::string& name : all) {
    const FolderEntry* want = read.Find(FromFsName(name));
    const FolderEntry* got = made.Find(FromFsName(name));
    ASSERT_EQ(got == nullptr, want == nullptr) << name;
    if (!want) continue;
    EXPECT_EQ(got->kind, want->kind) << name;
    EXPECT_EQ(got->isFile, want->isFile) << name;
    EXPECT_EQ(got->readOnly, want->readOnly) << name;
  }
}

}  // namespace
}  // namespace tovrin
