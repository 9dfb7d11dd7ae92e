// SPDX-License-Identifier: GPL-3.0-or-later
// The option table read as the parser reads it: the ways of giving a value.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/command_line.h"

namespace tovrin::cli {
namespace {

TEST(OptionTable, AValueAfterEqualsOrAttachedToALetter) {
  const CommandLine inlineValues =
      ParseCommandLine({"-C/tmp/ordner", "nummer", "--stamm=a=b", "--stellen=3", "--extension", "X"});
  EXPECT_EQ(inlineValues.folder, U"/tmp/ordner");
  EXPECT_EQ(inlineValues.number.stem, U"a=b");
  EXPECT_EQ(inlineValues.number.digits, 3);
  EXPECT_EQ(inlineValues.number.extension, U"x");
  EXPECT_TRUE(inlineValues.number.replaceExtension);
}

TEST(OptionTable, CaseStylesAlsoWithUmlautAndSharpS) {
  const std::pair<std::string, CaseStyle> cases[] = {
      {"unveraendert", CaseStyle::Unchanged}, {"unver\u00E4ndert", CaseStyle::Unchanged},
      {"capitalize", CaseStyle::Capitalize},  {"gross", CaseStyle::Upper},
      {"gro\u00DF", CaseStyle::Upper},        {"klein", CaseStyle::Lower}};
  for (const auto& [value, style] : cases) {
    EXPECT_EQ(ParseCommandLine({"diverse", "--schreibweise", value}).cleanup.caseStyle, style) << value;
  }
}

// The window starts each page with its options struct's defaults; every
// command of the tool starts from the same, and names its page.
TEST(OptionTable, EachRenameCommandStartsWithItsPagesStartValues) {
  const std::pair<std::vector<std::string>, Page> commands[] = {
      {{"nummer"}, Page::Number},     {{"diverse"}, Page::Cleanup},
      {{"position"}, Page::Position}, {{"text", "--suchen", ""}, Page::Text},
      {{"mp3"}, Page::Tags},
  };
  for (const auto& [args, page] : commands) {
    const CommandLine line = ParseCommandLine(args);
    ASSERT_EQ(line.page, page) << args.front();
    EXPECT_EQ(line.Of(page), StartOptions(page)) << args.front();
  }
  EXPECT_EQ(ParseCommandLine({"undo"}).page, std::nullopt);
}

// A list of files as find, ls or a script writes it: every name kept byte
// for byte (a carriage return too), empty lines left out, the last name with
// or without its end, and after the DATEI arguments.
TEST(OptionTable, FilesFromAList) {
  const struct {
    const char* label;
    std::string bytes;
    bool nul;
    std::vector<Text> expected;
  } cases[] = {
      {"lines", "b.txt\n\na.txt\n", false, {U"x.txt", U"b.txt", U"a.txt"}},
      {"last line without its end", "b.txt\na.txt", false, {U"x.txt", U"b.txt", U"a.txt"}},
      {"a carriage return stays", "b.txt\r\n", false, {U"x.txt", U"b.txt\r"}},
      {"NUL-separated, a line end inside a name", std::string("b\nc\0\0a\0", 7), true,
       {U"x.txt", U"b\nc", U"a"}},
      {"bytes that are not UTF-8", "q\xE4.txt\n", false,
       {U"x.txt", Text(U"q") + char32_t(0xDCE4) + U".txt"}},
      {"an empty list", "", false, {U"x.txt"}},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.bytes);
    std::vector<std::string> args = {"--dateien-aus", "-", "nummer", "x.txt"};
    if (c.nul) args.push_back("-0");
    EXPECT_EQ(ParseCommandLine(args, in).files, c.expected) << c.label;
  }
}

// Each step of a chain has the options given after its command, starting
// from its page's start values; the raise of the digits by a large step
// is the step's own; the global options and the files belong to the whole.
TEST(OptionTable, EachStepOfAChainHasItsOwnOptions) {
  const CommandLine line =
      ParseCommandLine({"nummer", "--schritt", "10", "--dann", "--probe", "nummer", "--stamm", "x", "--then",
                        "diverse", "--umlaute", "a.txt", "--", "--b.txt"});
  EXPECT_EQ(line.command, Command::Chain);
  EXPECT_EQ(line.page, std::nullopt);
  EXPECT_TRUE(line.probe);
  EXPECT_EQ(line.files, (std::vector<Text>{U"a.txt", U"--b.txt"}));
  NumberOptions first;
  first.step = 10;
  first.digits = 3;
  NumberOptions second;
  second.stem = U"x";
  CleanupOptions third;
  third.umlauts = true;
  EXPECT_EQ(line.steps, (std::vector<PageOptions>{first, second, third}));
  // A single command is one step, its options also where they always were.
  const CommandLine single = ParseCommandLine({"nummer", "--stamm", "y"});
  EXPECT_EQ(single.page, Page::Number);
  EXPECT_EQ(single.steps, (std::vector<PageOptions>{single.Of(Page::Number)}));
  EXPECT_EQ(single.number.stem, U"y");
}

}  // namespace
}  // namespace tovrin::cli
