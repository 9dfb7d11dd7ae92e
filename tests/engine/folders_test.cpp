// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/fakes.h"
#include "text/name_order.h"

namespace tovrin {
namespace {

using test::TempFolder;

// Converts back to file-system bytes, so a name holding an invalid byte such as \xE9 is compared
// exactly as mkdir received it.
std::vector<std::string> Names(const std::vector<SubFolder>& entries) {
  std::vector<std::string> names;
  for (const SubFolder& e : entries) names.push_back(ToFsName(e.name));
  return names;
}

// Guards against folder names that are no valid UTF-8 being dropped or
// changed on the way to the tree (QDir drops them).
TEST(ListFolders, KeepsEveryNameAndShowsLinksInNaturalOrder) {
  TempFolder folder;
  for (const char* name : {"b10", "b9", "caf\xE9", "A", ".hidden"}) {
    ASSERT_EQ(::mkdir((folder.path() + "/" + name).c_str(), 0755), 0);
  }
  folder.Create("file.txt");
  // Link targets are relative, so they resolve against the folder that holds the link. Of the
  // three links only this one leads to a folder, and only it may be listed.
  ASSERT_EQ(::symlink("b9", (folder.path() + "/link").c_str()), 0);
  ASSERT_EQ(::symlink("file.txt", (folder.path() + "/to-file").c_str()), 0);
  ASSERT_EQ(::symlink("missing", (folder.path() + "/dangling").c_str()), 0);
  const std::vector<SubFolder> entries = ListFolders(folder.text());
  // Digits compare as numbers: b9 precedes b10, although a bytewise sort would put b10 first.
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"A", "b9", "b10", "caf\xE9", "link"}));
  // Entry 3 is the name with the invalid byte; the joined path must still reach the folder on
  // disk.
  EXPECT_TRUE(IsFolder(JoinPath(folder.text(), entries[3].name)));
  EXPECT_TRUE(entries[4].link);
  EXPECT_FALSE(entries[1].link);
  EXPECT_EQ(Names(ListFolders(folder.text(), true)),
            (std::vector<std::string>{".hidden", "A", "b9", "b10", "caf\xE9", "link"}));
  EXPECT_TRUE(ListFolders(folder.text() + U"/none").empty());
}

// A trailing slash survives, "." yields the base with a slash added, and ".." at the root stays
// there. "../you/" against /home/me drops "me" and gives /home/you/.
TEST(AbsolutePath, ResolvesDotsAgainstTheBase) {
  const struct {
    const char32_t* base;
    const char32_t* path;
    const char32_t* absolute;
  } cases[] = {
      {U"/home/me", U"a.mp3", U"/home/me/a.mp3"},
      {U"/home/me", U"/x//y/./z", U"/x/y/z"},
      {U"/home/me", U"../you/", U"/home/you/"},
      {U"/home/me", U"music/", U"/home/me/music/"},
      {U"/home/me", U".", U"/home/me/"},
      {U"/", U"..", U"/"},
      {U"/home", U"caf\xDCE9/a", U"/home/caf\xDCE9/a"},
  };
  for (const auto& c : cases) EXPECT_EQ(AbsolutePath(c.base, c.path), Text(c.absolute));
}

// A bare prefix test would wrongly put /ab inside /a. A folder counts as inside itself.
TEST(IsInsideFolder, ComparesWholeComponents) {
  EXPECT_TRUE(IsInsideFolder(U"/a/b", U"/a"));
  EXPECT_TRUE(IsInsideFolder(U"/a", U"/a"));
  EXPECT_TRUE(IsInsideFolder(U"/a", U"/"));
  EXPECT_FALSE(IsInsideFolder(U"/ab", U"/a"));
  EXPECT_FALSE(IsInsideFolder(U"/a", U"/a/b"));
}

TEST(ResolvedPath, FollowsLinks) {
  TempFolder folder;
  ASSERT_EQ(::mkdir((folder.path() + "/real").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("real", (folder.path() + "/link").c_str()), 0);
  const Text real = ResolvedPath(folder.text() + U"/real");
  // Failure gives an empty text, so without this check two failed lookups would compare equal
  // below.
  EXPECT_FALSE(real.empty());
  EXPECT_EQ(ResolvedPath(folder.text() + U"/link"), real);
  EXPECT_EQ(ResolvedPath(folder.text() + U"/none"), Text());
}

}  // namespace
}  // namespace tovrin
