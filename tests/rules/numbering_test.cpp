// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/numbering.h"

#include <gtest/gtest.h>

#include "tests/support/fakes.h"

namespace tovrin::test {
namespace {

TEST(RiskyExtension, ProgramAndSourceFilesAfterTheCutToFourCharacters) {
  for (const char32_t* name : {U"setup.exe", U"tool.EXE1", U"run.Bat", U"x.dcu", U"a.bat~",
                               U".cmd", U"a.b.PaS"}) {
    EXPECT_TRUE(HasRiskyExtension(name)) << Show(name);
  }
  // Letters beyond ASCII never count as the ASCII ones (dotless i, long s,
  // full-width e), nor does a name that ends in the dot.
  for (const char32_t* name : {U"notes.exe.txt", U"archive.ex", U"README", U"exe", U"exe.",
                               U"x.d\u0131l", U"x.pa\u017F", U"x.\uFF45xe", U"x.ex\u00C9"}) {
    EXPECT_FALSE(HasRiskyExtension(name)) << Show(name);
  }
}

TEST(NumberedExtension, CutToFourOrKeptWhole) {
  const struct {
    Text name, cut, whole;
  } cases[] = {
      {U"x.webp", U".web", U".webp"},
      {U"a.DOCX", U".doc", U".docx"},
      {U"b.flac", U".fla", U".flac"},
      {U"e.tar.gz", U".gz", U".tar.gz"},
      {U"e.TAR.BZ2", U".bz2", U".tar.bz2"},
      {U"backup.tar.xz", U".xz", U".tar.xz"},
      {U"backup.tar.zst", U".zst", U".tar.zst"},
      {U"a.tar.lz", U".lz", U".tar.lz"},
      {U"a.tar.lzma", U".lzm", U".tar.lzma"},
      {U"a.tar.lz4", U".lz4", U".tar.lz4"},
      {U"a.tar.lzo", U".lzo", U".tar.lzo"},
      {U"old.tar.Z", U".z", U".tar.z"},
      {U"a.tar.lzip", U".lzi", U".lzip"},
      // Trailing spaces and dots belong to no extension when it is kept
      // whole; cut to four, the present names stay (and are refused).
      {U"x.jpg ", U".jpg", U".jpg"},
      {U"x.JPEG. ", U". ", U".jpeg"},
      {U"name.", U".", U""},
      {U"name. .", U".", U""},
      {U"e.tar.gz ", U".gz ", U".tar.gz"},
      {U"e.tar.gz..", U".", U".tar.gz"},
      {U"tar.gz", U".gz", U".gz"},
      {U"notes.tar.txt", U".txt", U".txt"},
      {U"app.desktop", U".des", U".desktop"},
      {U"README", U"", U""},
      {U".bashrc", U".bas", U".bashrc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberedExtension(c.name, false, U"", false), c.cut) << Show(c.name);
    EXPECT_EQ(NumberedExtension(c.name, false, U"", true), c.whole) << Show(c.name);
  }
  // The typed extension: cut, or whole.
  EXPECT_EQ(NumberedExtension(U"a.jpg", true, U".jpeg", false), U".jpe");
  EXPECT_EQ(NumberedExtension(U"a.jpg", true, U".jpeg", true), U".jpeg");
}

TEST(DateOrder, ByTimeWithTiesAndFilesWithoutOneInListOrder) {
  const LocalTime morning{2024, 7, 14, 9, 0, 0};
  const LocalTime noon{2024, 7, 14, 12, 0, 0};
  const LocalTime newYear{2025, 1, 1, 0, 0, 0};
  const std::vector<std::optional<LocalTime>> times = {noon,    newYear, std::nullopt, morning,
                                                       noon,    std::nullopt, morning};
  EXPECT_EQ(OrderByTime(times), (std::vector<size_t>{2, 5, 3, 6, 0, 4, 1}));
  EXPECT_EQ(OrderByTime({}), std::vector<size_t>{});
}

TEST(DatePrefix, YearMonthDayAndASpace) {
  EXPECT_EQ(DatePrefix({2024, 7, 14, 23, 59, 59}), U"2024-07-14 ");
  EXPECT_EQ(DatePrefix({987, 12, 1, 0, 0, 0}), U"0987-12-01 ");
}

}  // namespace
}  // namespace tovrin::test
