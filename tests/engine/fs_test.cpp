// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/fs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "engine/error.h"
#include "engine/name_checks.h"
#include "tests/support/engine_fixture.h"
#include "text/name_order.h"

namespace tovrin {
namespace {

using test::Names;

TEST(ValidFileName, FollowsTheWindowsRules) {
  const struct {
    const char* name;
    bool valid;
  } cases[] = {
      {"a.txt", true},         {"Ärger über Öl.mp3", true},
      {"x.con", true},         {"COM0", true},
      {"LPT10.txt", true},     {"console", true},
      {"\xE4.txt", true},      // a Latin-1 byte: not UTF-8, still a name
      {".hidden", true},
      {"", false},             {".", false},
      {"..", false},           {".???", false},
      {"a?b", false},          {"a*b", false},
      {"a/b", false},          {"a\\b", false},
      {"a:b", false},          {"a|b", false},
      {"a<b", false},          {"a>b", false},
      {"a\"b", false},         {"a\tb", false},
      {"a\rb", false},         {"a\nb", false},
      {"name ", false},        {"name.", false},
      {"CON", false},          {"con.txt", false},
      {"Nul.tar.gz", false},   {"prn", false},
      {"aux.mp3", false},      {"COM1", false},
      {"com9.jpg", false},     {"LPT1", false},
      {"lpt9.doc", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidFileName(FromFsName(c.name)), c.valid) << c.name;
  }
  EXPECT_FALSE(IsValidFileName(Text(U"a") + char32_t{1}));
}

// The undo checks the bytes of its journal lines, a run the text of its
// names: both views of one name get the same answer.
TEST(NameChecksTest, ABareNameIsOneEntryInBothViews) {
  const struct {
    std::string name;
    bool bare;
  } cases[] = {
      {"a", true},           {".a", true},       {"...", true},
      {"12:30.txt", true},   {"notes.", true},   {"\xC3\x9C", true},
      {"", false},           {".", false},       {"..", false},
      {"a/b", false},        {"/", false},       {std::string("a\0b", 3), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsBareName(TextView(FromFsName(c.name))), c.bare);
    EXPECT_EQ(IsBareName(std::string_view(c.name)), c.bare);
  }
}

// The words after "„old“ → „new“: " in a refused rename's message and in
// the preview.
TEST(NameChecksTest, EachRefusalHasItsWords) {
  const struct {
    Refusal refusal;
    Text words;
  } cases[] = {
      {Refusal::None, U""},
      {Refusal::InvalidName, U"ung\u00FCltiger Name"},
      {Refusal::JournalCannotHold, U"das Journal kann diesen Namen nicht halten"},
      {Refusal::JournalName, U"Name einer Journaldatei"},
      {Refusal::GivenBefore, U"derselbe neue Name wie f\u00FCr \u201Ea.txt\u201C"},
      {Refusal::TooLong, U"Name zu lang"},
      {Refusal::Exists, U"existiert schon"},
      {Refusal::FileSystem, U"das Dateisystem lehnt ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(RefusalText(c.refusal, U"a.txt"), c.words);
}

class RenameTest : public test::EngineTest {
 protected:
  void TearDown() override { testing::ResetRenameCalls(); }
  ino_t Inode(const std::string& name) const {
    struct stat st {};
    ::lstat((folder.path() + "/" + name).c_str(), &st);
    return st.st_ino;
  }
};

TEST_F(RenameTest, NeverOverwritesAndRefusesInvalidNames) {
  CreateAll({"a.jpg", "b.jpg"});
  for (const char* target : {"b.jpg", ".???", "con.txt", "x/y", "", "..", "b "}) {
    EXPECT_FALSE(RenameFile(U"a.jpg", FromFsName(target))) << target;
  }
  EXPECT_EQ(folder.Listing(), (Names{"a.jpg", "b.jpg"}));
  EXPECT_EQ(folder.Read("b.jpg"), "content of b.jpg");
  EXPECT_FALSE(RenameFile(U"missing", U"c.jpg"));
  EXPECT_FALSE(RenameFile(U"../a.jpg", U"c.jpg"));
}

TEST_F(RenameTest, IdenticalNameSucceedsAndTouchesNothing) {
  folder.Create("a.jpg");
  const ino_t before = Inode("a.jpg");
  EXPECT_TRUE(RenameFile(U"a.jpg", U"a.jpg"));
  EXPECT_EQ(Inode("a.jpg"), before);
  EXPECT_FALSE(RenameFile(U"gone", U"gone"));
}

TEST_F(RenameTest, CaseChangeAndOrdinaryRename) {
  CreateAll({"a.JPG", "b"});
  EXPECT_TRUE(RenameFile(U"a.JPG", U"a.jpg"));
  EXPECT_TRUE(RenameFile(U"b", FromUtf8("bär")));
  EXPECT_EQ(folder.Listing(), (Names{"a.jpg", "bär"}));
  EXPECT_EQ(folder.Read("a.jpg"), "content of a.JPG");
}

// Two hard links of one file are two names, not one name in two cases: the
// rename must not treat the target as "the same file" and drop a name.
TEST_F(RenameTest, HardLinkUnderTheNewNameIsNotReplaced) {
  folder.Create("a");
  ASSERT_EQ(::link("a", "b"), 0);
  EXPECT_FALSE(RenameFile(U"a", U"b"));
  EXPECT_EQ(folder.Listing(), (Names{"a", "b"}));
}

TEST_F(RenameTest, BareNameRenameAcceptsNamesThisProgramWouldNotGive) {
  CreateAll({"a", "b", "c", "taken"});
  EXPECT_TRUE(RenameFileToBareName(U"a", U"12:30 notes."));
  EXPECT_TRUE(RenameFileToBareName(U"b", U"con"));
  for (const char* target : {"taken", "../c", "sub/c", ".", "..", ""}) {
    EXPECT_FALSE(RenameFileToBareName(U"c", FromFsName(target))) << target;
  }
  EXPECT_FALSE(RenameFileToBareName(U"../c", U"d"));
  EXPECT_EQ(folder.Listing(), (Names{"12:30 notes.", "c", "con", "taken"}));
}

// File systems without RENAME_NOREPLACE answer EINVAL; then the rename links
// and unlinks, and where links are refused too it checks and renames.
int g_renameCalls = 0;
int g_linkCalls = 0;
int NoFlagSupport(int, const char*, int, const char*, unsigned) {
  ++g_renameCalls;
  errno = EINVAL;
  return -1;
}
int NoLinks(const char*, const char*) {
  ++g_linkCalls;
  errno = EPERM;
  return -1;
}
int CountedLink(const char* from, const char* to) {
  ++g_linkCalls;
  return ::link(from, to);
}

TEST_F(RenameTest, FallbacksRenameButNeverOverwrite) {
  const struct {
    const char* path;
    testing::LinkFn link;
  } cases[] = {{"link and unlink", CountedLink}, {"check and rename", NoLinks}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    g_renameCalls = g_linkCalls = 0;
    testing::SetRenameCalls(NoFlagSupport, c.link);
    CreateAll({"a", "b"});
    EXPECT_TRUE(RenameFile(U"a", U"c"));
    EXPECT_FALSE(RenameFile(U"b", U"c"));
    EXPECT_FALSE(RenameFile(U"gone", U"d"));
    EXPECT_EQ(folder.Listing(), (Names{"b", "c"}));
    EXPECT_EQ(folder.Read("c"), "content of a");
    EXPECT_EQ(g_renameCalls, 3);
    EXPECT_EQ(g_linkCalls, 2);
    folder.Remove("b");
    folder.Remove("c");
  }
}

// Hard links whose names differ only in case are still two names: the rename
// once took the taken target for the file's own name in another case and
// reported a rename that never happened.
TEST_F(RenameTest, HardLinkUnderTheNewNameInAnotherCaseIsNotTheSameName) {
  const struct {
    const char* path;
    testing::Renameat2Fn renameat2;
    testing::LinkFn link;
  } cases[] = {{"no-replace flag", nullptr, nullptr},
               {"link and unlink", NoFlagSupport, nullptr},
               {"check and rename", NoFlagSupport, NoLinks}};
  folder.Create("a.jpg");
  ASSERT_EQ(::link("a.jpg", "A.jpg"), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    testing::SetRenameCalls(c.renameat2, c.link);
    EXPECT_FALSE(RenameFile(U"a.jpg", U"A.jpg"));
    EXPECT_FALSE(RenameFileToBareName(U"A.jpg", U"a.jpg"));
    EXPECT_EQ(folder.Listing(), (Names{"A.jpg", "a.jpg"}));
  }
}

TEST(FileAttributes, ReadOnlyExistsDelete) {
  test::TempFolder folder;
  folder.Create("f");
  ASSERT_EQ(::mkdir("dir", 0755), 0);
  ASSERT_EQ(::chmod("f", 02550), 0);
  EXPECT_TRUE(IsReadOnly(U"f"));
  EXPECT_TRUE(ClearReadOnly(U"f"));
  struct stat st {};
  ::stat("f", &st);
  EXPECT_EQ(st.st_mode & 07777, 02750u);  // only the owner's write bit changed
  EXPECT_FALSE(IsReadOnly(U"f"));

  EXPECT_TRUE(FileExists(U"f"));
  EXPECT_FALSE(FileExists(U"dir"));
  EXPECT_FALSE(FileExists(U"missing"));
  EXPECT_FALSE(DeleteFile(U"dir"));
  EXPECT_FALSE(DeleteFile(U"missing"));
  EXPECT_TRUE(DeleteFile(U"f"));
  EXPECT_EQ(folder.Listing(), (Names{"dir"}));
}

TEST(CurrentFolder, SetAndFailure) {
  test::TempFolder folder;
  ASSERT_EQ(::mkdir("sub", 0755), 0);
  SetCurrentDirectory(folder.text() + U"/sub");
  EXPECT_EQ(CurrentDirectory(), folder.text() + U"/sub");
  try {
    SetCurrentDirectory(U"/no/such/folder");
    ADD_FAILURE() << "no error";
  } catch (const TovrinError& e) {
    EXPECT_EQ(e.message(),
              U"Das Verzeichnis /no/such/folder kann nicht geöffnet werden. "
              U"Datei oder Verzeichnis nicht gefunden");
  }
  EXPECT_EQ(CurrentDirectory(), folder.text() + U"/sub");
}

TEST(ListFiles, FilesOnlyInNaturalOrder) {
  test::TempFolder folder;
  for (const char* name : {"b10", "b9", "B1", "a", "\xC3\xA4", "A", ".hidden", "b9.txt"}) {
    folder.Create(name);
  }
  ASSERT_EQ(::mkdir("b5", 0755), 0);
  Names listed;
  for (const Text& n : ListFiles(folder.text())) listed.push_back(ToFsName(n));
  // The collation's order (the tests run with the root collation): "ä" beside "a".
  EXPECT_EQ(listed, (Names{"a", "A", "\xC3\xA4", "B1", "b9", "b9.txt", "b10"}));
}

// A folder of many files whose names take several hundred kilobytes, of every
// length up to the longest a name can have: every one is listed, once.
TEST(ListFiles, EveryFileOfALargeFolder) {
  test::TempFolder folder;
  std::vector<Text> made;
  for (int i = 0; i < 3000; ++i) {
    std::string name = "f" + std::to_string(i * 7919 % 3000) + (i % 2 ? "\xE9" : "") + "_";
    name.resize(std::max<size_t>(name.size(), static_cast<size_t>(i * 37 % 256)), 'x');
    folder.Create(name, "");
    made.push_back(FromFsName(name));
  }
  SortNaturally(made);
  EXPECT_EQ(ListFiles(folder.text()), made);
}

}  // namespace
}  // namespace tovrin
