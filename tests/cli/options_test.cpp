// The option table read as the parser reads it: the ways of giving a value.
#include <gtest/gtest.h>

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
    EXPECT_EQ(ParseCommandLine({"diverse", "--schreibweise", value}).diverse.caseStyle, style) << value;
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

}  // namespace
}  // namespace tovrin::cli
