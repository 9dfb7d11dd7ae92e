// SPDX-License-Identifier: GPL-3.0-or-later
// DATEI given as a path: taken when it leads into the folder the tool works
// in, counted from the folder the tool was started in; refused otherwise.
#include <dirent.h>

#include <algorithm>
#include <cstdlib>

#include "tests/cli/cli_fixture.h"

namespace tovrin::test {
namespace {

// In the fixture's folder (the working folder): sub/ with two files, the
// link to_sub pointing at it, and an empty folder other/.
class CliPathTest : public CliTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkdir((folder.path() + "/sub").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((folder.path() + "/other").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("sub", (folder.path() + "/to_sub").c_str()), 0);
    folder.Create("sub/IMG_1.JPG");
    folder.Create("sub/IMG_2.JPG");
  }
  // The program started in the folder below the fixture's folder.
  CliResult RunIn(const std::string& below, const Names& args) const {
    EXPECT_EQ(::chdir((folder.path() + "/" + below).c_str()), 0);
    const CliResult result = RunCli(args);
    EXPECT_EQ(::chdir(folder.path().c_str()), 0);
    return result;
  }
  Names SubListing() const {
    Names names;
    if (DIR* dir = ::opendir((folder.path() + "/sub").c_str())) {
      while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] != '.') names.push_back(e->d_name);
      }
      ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

struct PathCase {
  std::string startedIn;  // below the fixture's folder
  Names args;
  std::string result;     // the probe's list, or the first line of the error
};

TEST_F(CliPathTest, PathsIntoTheFolderAreTakenAndOthersRefused) {
  const std::string one = "IMG_1.JPG \u2192 file01.jpg\n";
  const PathCase taken[] = {
      {".", {"-C", "sub", "--probe", "nummer", "sub/IMG_2.JPG", "sub/IMG_1.JPG"},
       one + "IMG_2.JPG \u2192 file02.jpg\n"},
      {"sub", {"--probe", "nummer", "./IMG_1.JPG"}, one},
      {".", {"-C", "sub", "--probe", "nummer", folder.path() + "/sub/IMG_1.JPG"}, one},
      {".", {"-C", "sub", "--probe", "nummer", "other/../sub/IMG_1.JPG"}, one},
      // The folders are the same by their real paths.
      {".", {"-C", "to_sub", "--probe", "nummer", "sub/IMG_1.JPG"}, one},
      {"other", {"-C", "../sub", "--probe", "nummer", "../to_sub/IMG_1.JPG"}, one},
      {".", {"-C", "sub", "--probe", "nummer", "IMG_1.JPG"}, one},
  };
  for (const PathCase& c : taken) {
    const CliResult result = RunIn(c.startedIn, c.args);
    EXPECT_EQ(result.status, 0) << c.args.back() << ": " << result.err;
    EXPECT_EQ(result.out, c.result) << c.args.back();
  }

  const PathCase refused[] = {
      {".", {"nummer", "sub/IMG_1.JPG"}, "\u201Esub/IMG_1.JPG\u201C liegt nicht im aktuellen Ordner."},
      // Relative paths count from where the tool was started, not from -C.
      {".", {"-C", "sub", "nummer", "../sub/IMG_1.JPG"},
       "\u201E../sub/IMG_1.JPG\u201C liegt nicht im Ordner \u201Esub\u201C."},
      {".", {"-C", "sub", "nummer", "IMG_1.JPG", "other/IMG_1.JPG"},
       "\u201Eother/IMG_1.JPG\u201C liegt nicht im Ordner \u201Esub\u201C."},
      {".", {"-C", "sub", "nummer", "fehlt/IMG_1.JPG"},
       "\u201Efehlt/IMG_1.JPG\u201C liegt nicht im Ordner \u201Esub\u201C."},
      {".", {"-C", "sub", "nummer", "sub/"}, "\u201Esub/\u201C nennt keine Datei."},
      {".", {"-C", "sub", "nummer", "sub/.."}, "\u201Esub/..\u201C nennt keine Datei."},
      {".", {"-C", "sub", "nummer", ".."}, "\u201E..\u201C nennt keine Datei."},
      // A path is written out as the list shows names: its line feed cannot split the message.
      {".", {"nummer", "a\nb/\xE9.txt"}, "\u201Ea\\nb/\\xE9.txt\u201C liegt nicht im aktuellen Ordner."},
  };
  for (const PathCase& c : refused) {
    const CliResult result = RunIn(c.startedIn, c.args);
    EXPECT_EQ(result.status, 2) << c.args.back();
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), "tovrin-cli: " + c.result);
    EXPECT_EQ(result.out, "");
  }
  EXPECT_EQ(SubListing(), (Names{"IMG_1.JPG", "IMG_2.JPG"}));
}

TEST_F(CliPathTest, ANameThatIsNotUtf8KeepsItsBytes) {
  folder.Create("sub/\xE9t\xE9.txt");
  const CliResult result = RunCli({"-C", "sub", "nummer", "--stamm", "neu", "sub/\xE9t\xE9.txt"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(SubListing(), (Names{"IMG_1.JPG", "IMG_2.JPG", "UnDoTovrin.udo", "neu01.txt"}));
  EXPECT_EQ(folder.Read("sub/UnDoTovrin.udo"), JournalOf({"neu01.txt\\\xE9t\xE9.txt"}));
}

TEST_F(CliPathTest, FindExecWithManyPaths) {
  const std::string command = "cd sub && find . -name '*.JPG' -exec " TOVRIN_CLI_PATH
                              " nummer {} + 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(SubListing(), (Names{"UnDoTovrin.udo", "file01.jpg", "file02.jpg"}));
}

}  // namespace
}  // namespace tovrin::test
