#include "rules/numbering.h"

#include <gtest/gtest.h>

#include "tests/support/fakes.h"

namespace tovrin::test {
namespace {

TEST(RiskyExtension, ProgramAndSourceFilesAfterTheCutToFourCharacters) {
  for (const char32_t* name : {U"setup.exe", U"tool.EXE1", U"run.Bat", U"x.dcu", U"a.bat~"}) {
    EXPECT_TRUE(HasRiskyExtension(name)) << Show(name);
  }
  for (const char32_t* name : {U"notes.exe.txt", U"archive.ex", U"README", U"exe"}) {
    EXPECT_FALSE(HasRiskyExtension(name)) << Show(name);
  }
}

}  // namespace
}  // namespace tovrin::test
