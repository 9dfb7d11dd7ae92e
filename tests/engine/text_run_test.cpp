// SPDX-License-Identifier: GPL-3.0-or-later
// The "Text" run with a regular expression: what it refuses before the
// first rename, and names that are not UTF-8.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/page_runs.h"
#include "tests/support/engine_fixture.h"

namespace tovrin {
namespace {

using test::Names;

// Runs text renames over files in a test folder and checks the names, the journal file and the
// error text they leave. The fixture first creates an earlier journal and three files; a test then
// selects names and calls RenameByText. A refused run must leave that journal byte for byte, while
// a finished run leaves one with its own lines: new name, backslash, old name.
class TextExpressionRunTest : public test::EngineTest {
 protected:
  void SetUp() override {
    folder.Create("UnDoTovrin.udo", "earlier\\run\r\n");
    // The byte E9 followed by a space is not valid UTF-8, so this name can't be handled as plain
    // UTF-8 text.
    CreateAll({"aaaa", "caf\xE9 01.txt", std::string(40, 'a') + "b"});
  }
  static TextOptions Expression(const Text& search, const Text& replacement) {
    return {search, replacement, false, true, false};
  }
};

TEST_F(TextExpressionRunTest, RefusedRunsRenameNothingAndKeepTheJournalFile) {
  // The final b keeps ^(a+)+$ from matching, so a backtracking search tries the many ways of
  // splitting the 40 a's into groups.
  const Text slowName = Text(40, U'a') + U"b";
  const struct {
    const char* what;
    TextOptions options;
    Text message;
  } cases[] = {
      {"wrong expression", Expression(U"(a", U""),
       U"Fehler im regul\u00E4ren Ausdruck an Stelle 3: \u201Eschlie\u00DFende Klammer fehlt\u201C"},
      // The last name reaches the limit: the first is not renamed either.
      {"match limit", Expression(U"^(a+)+$", U"x"),
       U"Der regul\u00E4re Ausdruck braucht f\u00FCr \u201E" + slowName +
           U"\u201C zu viele Suchschritte; es wird keine Datei umbenannt."},
      {"wrong replacement", Expression(U"a", U"$7"),
       U"Fehler im Ersatztext an Stelle 3: \u201Eunbekannte Gruppe\u201C"},
      {"depth limit", Expression(U"(?:a?){1,65535}", U"x"),
       U"Der regul\u00E4re Ausdruck braucht f\u00FCr \u201Eaaaa\u201C zu viele Suchschritte; es "
       U"wird keine Datei umbenannt."},
      // PCRE2 fails on the last name only: the names before it match.
      {"match error", Expression(U"(?R)?b", U"x"),
       U"Der regul\u00E4re Ausdruck scheitert an \u201E" + slowName +
           U"\u201C: \u201Enested recursion at the same subject position\u201C; es wird keine "
           U"Datei umbenannt."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The slow name comes last, so a failure on it shows that the names before it were searched
    // but not yet renamed.
    Select({"aaaa", "caf\xE9 01.txt", std::string(40, 'a') + "b"});
    EXPECT_EQ(ErrorOf([&] { RenameByText(ctx, c.options); }), c.message);
    // The listing is in byte order: capital U before a, and the shorter run of a's before the
    // longer.
    EXPECT_EQ(folder.Listing(),
              (Names{"UnDoTovrin.udo", "aaaa", std::string(40, 'a') + "b", "caf\xE9 01.txt"}));
    EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "earlier\\run\r\n");
    EXPECT_EQ(refreshes, 0);
  }
}

TEST_F(TextExpressionRunTest, OverTheBudgetNothingIsRenamed) {
  ExpressionBudget none;
  // With both parts zero the budget is spent once the first name is searched, hence "1 der 2"
  // below.
  none.base = std::chrono::milliseconds(0);
  none.perName = std::chrono::microseconds(0);
  Select({"aaaa", "caf\xE9 01.txt"});
  const std::string message =
      ToUtf8(ErrorOf([&] { RenameByText(ctx, Expression(U"a", U"b"), {}, none); }));
  // Just the end is compared, as the text before it holds the seconds.
  EXPECT_TRUE(message.ends_with(" Sekunden sind erst 1 der 2 Namen durchsucht (bis \u201Eaaaa\u201C); "
                                "es wird keine Datei umbenannt."))
      << message;
  EXPECT_EQ(folder.Listing(),
            (Names{"UnDoTovrin.udo", "aaaa", std::string(40, 'a') + "b", "caf\xE9 01.txt"}));
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "earlier\\run\r\n");
}

TEST_F(TextExpressionRunTest, BytesThatAreNotUtf8StayInTheNewName) {
  Select({"caf\xE9 01.txt"});
  // Group 1 takes "caf\xE9" and group 2 "01", so "$2 $1.txt" gives "01 caf\xE9.txt".
  RenameByText(ctx, Expression(U"^(.*) (\\d+)\\.txt$", U"$2 $1.txt"));
  EXPECT_EQ(folder.Read("01 caf\xE9.txt"), "content of caf\xE9 01.txt");
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "01 caf\xE9.txt\\caf\xE9 01.txt\r\n");
  EXPECT_EQ(status.count, U"1");
}

TEST_F(TextExpressionRunTest, AnyCaseWithoutAnExpression) {
  CreateAll({"IMG_1.JPG", "img_2.jpg"});
  Select({"IMG_1.JPG", "img_2.jpg"});
  // "img_" also finds "IMG_", and the rest of the name keeps its case: IMG_1.JPG becomes Bild
  // 1.JPG.
  RenameByText(ctx, {U"img_", U"Bild ", false, false, true});
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "Bild 1.JPG\\IMG_1.JPG\r\nBild 2.jpg\\img_2.jpg\r\n");
}

TEST_F(TextExpressionRunTest, AnyCaseFindsTheCapitalSharpS) {
  // The literal is split because the e would otherwise be read as another hex digit of \x9E.
  CreateAll({"Stra\xE1\xBA\x9E" "e.txt"});  // Straẞe.txt
  Select({"Stra\xE1\xBA\x9E" "e.txt"});
  RenameByText(ctx, {U"\u00DF", U"ss", false, false, true});
  EXPECT_EQ(folder.Read("UnDoTovrin.udo"), "Strasse.txt\\Stra\xE1\xBA\x9E" "e.txt\r\n");
}

}  // namespace
}  // namespace tovrin
