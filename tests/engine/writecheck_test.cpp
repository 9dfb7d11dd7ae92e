// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/writecheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/fs.h"
#include "tests/support/engine_fixture.h"

namespace tovrin {
namespace {

using test::Dialog;
using test::Shown;

// Runs EnsureWritable on real files and compares both the dialogs recorded in prompts.shown and
// the mode bits left on disk. Each test sets up its files and the scripted answer first, then
// calls Check in a deliberate order: every call shares the same state, so a question asked for one
// file changes how later files are handled.
class WriteCheckTest : public test::EngineTest {
 protected:
  void CreateReadOnly(const std::string& name) {
    folder.Create(name);
    // The execute bits stay on so that a test can tell adding one bit from resetting the mode:
    // 0544 with 0200 added is 0744.
    if (::chmod(name.c_str(), 0544) != 0) test::StopTest("cannot make " + name + " read-only");
  }
  unsigned Mode(const char* name) {
    // Zeroed because the result of stat is ignored: a file that cannot be read gives mode 0, which
    // matches no expected value.
    struct stat st {};
    ::stat(name, &st);
    // Drops the file type bits, so a regular file's 0100744 compares as 0744.
    return st.st_mode & 07777;
  }
  bool Check(const char* name) { return EnsureWritable(FromFsName(name), state, prompts, ctx.missingFiles); }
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
  // A writable file passes without using up the queued answer, which is left for r1.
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
  // Declining still gives true, although the file stays read-only.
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
  // Comes after the question, so it is neither shown nor collected: the final list holds only
  // "dir".
  EXPECT_FALSE(Check("gone"));
  // The first message at once, the later ones in one list at the command's end.
  ctx.missingFiles.ShowCollected(prompts);
  EXPECT_EQ(prompts.shown,
            (std::vector<Shown>{{Dialog::Message, MissingFileMessage(U"gone")},
                                {Dialog::Confirm, kReadOnlyQuestion},
                                {Dialog::MessageList, kMoreMissingFiles, {U"dir"}}}));
}

// The command-line tool prints every message as it comes.
TEST_F(WriteCheckTest, WithCollectOffEveryMessageComesAtOnce) {
  ctx.missingFiles.collect = false;
  for (const char* name : {"a", "b"}) EXPECT_FALSE(Check(name));
  // Must add no list, since both messages were already shown.
  ctx.missingFiles.ShowCollected(prompts);
  EXPECT_EQ(prompts.shown, (std::vector<Shown>{{Dialog::Message, MissingFileMessage(U"a")},
                                               {Dialog::Message, MissingFileMessage(U"b")}}));
}

}  // namespace
}  // namespace tovrin
