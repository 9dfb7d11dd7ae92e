#include "engine/writecheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/fs.h"
#include "tests/engine/engine_fixture.h"

namespace tovrin {
namespace {

using test::Dialog;
using test::Shown;

class WriteCheckTest : public test::EngineTest {
 protected:
  void CreateReadOnly(const std::string& name) {
    folder.Create(name);
    ASSERT_EQ(::chmod(name.c_str(), 0544), 0);
  }
  unsigned Mode(const char* name) {
    struct stat st {};
    ::stat(name, &st);
    return st.st_mode & 07777;
  }
  bool Check(const char* name) { return EnsureWritable(FromFsName(name), state, prompts); }
};

TEST_F(WriteCheckTest, Texts) {
  EXPECT_EQ(Text(kReadOnlyQuestion),
            U"Die Datei ist schreibgeschützt.\nSoll der Schreibschutz für alle Dateien entfernt "
            U"werden?");
  EXPECT_EQ(MissingFileMessage(U"a b.jpg"),
            U"Keine Rechte für Datei \"a b.jpg\"\n oder Datei existiert nicht (mehr).");
}

TEST_F(WriteCheckTest, YesClearsEveryReadOnlyFileAndSilencesMissingFiles) {
  CreateReadOnly("r1");
  CreateReadOnly("r2");
  folder.Create("w");
  prompts.Answer(true);
  EXPECT_TRUE(Check("w"));
  EXPECT_TRUE(Check("r1"));
  EXPECT_TRUE(Check("r2"));
  EXPECT_FALSE(Check("missing"));
  EXPECT_EQ(prompts.shown, (std::vector<Shown>{{Dialog::Confirm, kReadOnlyQuestion}}));
  EXPECT_EQ(Mode("r1"), 0744u);  // the owner's write bit set, the rest kept
  EXPECT_EQ(Mode("r2"), 0744u);
  EXPECT_TRUE(state.clearReadOnlyForAll);
  EXPECT_TRUE(state.readOnlyQuestionAsked);
}

TEST_F(WriteCheckTest, NoKeepsTheAttributeAndAsksOnlyOnce) {
  CreateReadOnly("r1");
  CreateReadOnly("r2");
  prompts.Answer(false);
  EXPECT_TRUE(Check("r1"));
  EXPECT_TRUE(Check("r2"));
  EXPECT_FALSE(Check("missing"));
  EXPECT_EQ(prompts.shown, (std::vector<Shown>{{Dialog::Confirm, kReadOnlyQuestion}}));
  EXPECT_EQ(Mode("r1"), 0544u);
  EXPECT_FALSE(state.clearReadOnlyForAll);
}

TEST_F(WriteCheckTest, MissingFilesAreReportedUntilTheQuestionWasAsked) {
  CreateReadOnly("r");
  ASSERT_EQ(::mkdir("dir", 0755), 0);
  prompts.Answer(true);
  EXPECT_FALSE(Check("gone"));
  EXPECT_FALSE(Check("dir"));  // a folder is not a file
  EXPECT_TRUE(Check("r"));
  EXPECT_FALSE(Check("gone"));
  auto expected = Messages({"gone", "dir"});
  expected.push_back({Dialog::Confirm, kReadOnlyQuestion});
  EXPECT_EQ(prompts.shown, expected);
}

}  // namespace
}  // namespace tovrin
