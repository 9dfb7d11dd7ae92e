#include "rules/text_rule.h"

#include <gtest/gtest.h>

#include "tests/support/fakes.h"

namespace tovrin {
namespace {

struct TextCase {
  Text name, search, replacement;
  bool capitalize;
  Text result;
};

TEST(ReplaceText, WorkedExamples) {
  const TextCase cases[] = {
      {U"Urlaub 2009 urlaub.jpg", U"urlaub", U"Ferien", false, U"Urlaub 2009 Ferien.jpg"},
      {U"foto_foto_foto.jpg", U"foto", U"bild", false, U"bild_bild_bild.jpg"},
      {U"foto_foto_foto.jpg", U"foto", U"bild", true, U"Bild_Bild_Bild.jpg"},
      {U"aaa", U"aa", U"a", false, U"aa"},
      {U"abab", U"ab", U"ba", false, U"baba"},
      {U"Track 01 - intro (live).mp3", U"", U"", true, U"Track 01 - Intro (Live).mp3"},
      // The inserted text is never searched again.
      {U"banana", U"a", U"aa", false, U"baanaanaa"},
      // Matching is case-sensitive.
      {U"Urlaub.jpg", U"urlaub", U"Ferien", false, U"Urlaub.jpg"},
      // A dot is no word separator: the extension keeps its case.
      {U"mein bild.jpg", U"", U"", true, U"Mein Bild.jpg"},
      {U"name.jpg", U"name.jpg", U"", true, U""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceText(c.name, c.search, c.replacement, c.capitalize), c.result)
        << test::Show(c.name);
  }
}

TEST(ReplaceFirstText, ReplacesOnlyTheFirstOccurrence) {
  const TextCase cases[] = {
      {U"foto_foto_foto.jpg", U"foto", U"bild", false, U"bild_foto_foto.jpg"},
      {U"foto foto.jpg", U"foto", U"bild", true, U"Bild Foto.jpg"},
      {U"xfoto_foto", U"foto", U"", false, U"x_foto"},
      {U"Beispiel DateiName.ext", U"", U"neu", false, U"Beispiel DateiName.ext"},
      {U"beispiel datei.ext", U"", U"", true, U"Beispiel Datei.ext"},
      {U"Beispiel.ext", U"beispiel", U"x", false, U"Beispiel.ext"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceFirstText(c.name, c.search, c.replacement, c.capitalize), c.result)
        << test::Show(c.name);
  }
}

struct RuleCase {
  const char* what;
  Text name, search, replacement;
  bool regex, ignoreCase;
  Text run, preview;  // every match, the first match
};

TEST(TextRule, ExpressionsAndAnyCase) {
  const Text latin1 = FromFsName("caf\xE9 01.txt");
  const RuleCase cases[] = {
      {"groups", U"IMG_1234.jpg", U"^IMG_(\\d+)\\.(\\w+)$", U"Foto $1.$2", true, false,
       U"Foto 1234.jpg", U"Foto 1234.jpg"},
      {"braces around a group number", U"a1.txt", U"(\\d)", U"${1}0", true, false, U"a10.txt",
       U"a10.txt"},
      {"named groups", U"2024-07-14 Urlaub.jpg", U"(?<j>\\d{4})-(?<m>\\d\\d)-(?<t>\\d\\d)",
       U"${t}.${m}.${j}", true, false, U"14.07.2024 Urlaub.jpg", U"14.07.2024 Urlaub.jpg"},
      {"$$ is a dollar sign", U"Preis 5.txt", U"(\\d)", U"$$$1", true, false, U"Preis $5.txt",
       U"Preis $5.txt"},
      {"every match in the run, the first in the preview", U"a_b_c", U"_", U"-", true, false,
       U"a-b-c", U"a-b_c"},
      {"a group that did not take part is empty", U"b.txt", U"(a)|(b)", U"[$1$2]", true, false,
       U"[b].txt", U"[b].txt"},
      {"any case with umlauts", U"\u00C4RGER \u00E4rger.txt", U"\u00E4rger", U"Freude", true, true,
       U"Freude Freude.txt", U"Freude \u00E4rger.txt"},
      {"\\w knows umlauts", U"\u00DCber.txt", U"^(\\w+)", U"<$1>", true, false, U"<\u00DCber>.txt",
       U"<\u00DCber>.txt"},
      {"no match leaves the name", U"notiz.txt", U"\\d+", U"", true, false, U"notiz.txt",
       U"notiz.txt"},
      {"empty expression changes nothing", U"notiz.txt", U"", U"x", true, false, U"notiz.txt",
       U"notiz.txt"},
      // Not UTF-8: the escaped byte matches like a character and comes back.
      {"invalid UTF-8 matches whole", latin1, U"^(.*)$", U"[$1]", true, false,
       U"[" + latin1 + U"]", U"[" + latin1 + U"]"},
      {"invalid UTF-8 under a dot", latin1, U"f.", U"F\u00C9", true, false, U"caF\u00C9 01.txt",
       U"caF\u00C9 01.txt"},
      {"an escape in the expression finds the byte", latin1, FromFsName("\xE9"), U"e", true, false,
       U"cafe 01.txt", U"cafe 01.txt"},
      // A name that already holds the first stand-in block keeps it apart
      // from its escapes.
      {"private-use characters beside escapes", FromFsName("\xE9") + Text(1, 0xF0069) + U".txt",
       U"^(.)(.)", U"$2$1", true, false, Text(1, 0xF0069) + FromFsName("\xE9") + U".txt",
       Text(1, 0xF0069) + FromFsName("\xE9") + U".txt"},
      // Without an expression the search stays literal, also in any case.
      {"literal dot and dollar", U"a.b$1", U".", U"$1", false, false, U"a$1b$1", U"a$1b$1"},
      {"literal in any case", U"IMG_1.jpg img_2.JPG", U"img_", U"Bild ", false, true,
       U"Bild 1.jpg Bild 2.JPG", U"Bild 1.jpg img_2.JPG"},
      {"literal any case with umlauts", U"\u00C4pfel \u00E4pfel", U"\u00E4PFEL", U"Birnen", false, true,
       U"Birnen Birnen", U"Birnen \u00E4pfel"},
      {"literal any case never overlaps", U"AAA", U"aa", U"b", false, true, U"bA", U"bA"},
      {"case counts without the check box", U"IMG.jpg", U"img", U"x", false, false, U"IMG.jpg",
       U"IMG.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TextOptions options{c.search, c.replacement, false, c.regex, c.ignoreCase};
    const TextRule rule(options);
    EXPECT_EQ(rule.Error(), U"");
    EXPECT_EQ(test::Show(rule.NewName(c.name)), test::Show(c.run));
    EXPECT_EQ(test::Show(rule.FirstReplaced(c.name)), test::Show(c.preview));
  }
}

TEST(TextRule, CapitalizeAfterTheExpression) {
  const TextRule rule({U"_", U" ", true, true, false});
  EXPECT_EQ(rule.NewName(U"mein_bild.jpg"), U"Mein Bild.jpg");
}

TEST(TextRule, WrongExpressionsAndReplacementsGiveTheirMessage) {
  const struct {
    Text search, replacement, message;
  } cases[] = {
      {U"(abc", U"", U"Fehler im regul\u00E4ren Ausdruck an Stelle 5: \u201Emissing closing parenthesis\u201C"},
      {U"a[", U"", U"Fehler im regul\u00E4ren Ausdruck an Stelle 3: \u201Emissing terminating ] for character class\u201C"},
      {U"a", U"$3", U"Fehler im Ersatztext an Stelle 3: \u201Eunknown substring\u201C"},
      {U"a", U"${x", U"Fehler im Ersatztext an Stelle 4: \u201Eexpected closing curly bracket in replacement string\u201C"},
  };
  for (const auto& c : cases) {
    const TextOptions options{c.search, c.replacement, false, true, false};
    EXPECT_EQ(TextPreview(U"a.txt", options), c.message) << test::Show(c.search);
  }
  // The same search without an expression is a text like any other.
  EXPECT_EQ(TextPreview(U"x(abc.txt", {U"(abc", U"", false, false, false}), U"x.txt");
  EXPECT_EQ(TextRule({U"(abc", U"", false, true, false}).Error(),
            U"Fehler im regul\u00E4ren Ausdruck an Stelle 5: \u201Emissing closing parenthesis\u201C");
}

TEST(TextRule, NameThatReachesTheMatchLimitIsNamed) {
  // Nested repeats backtrack without end on a name that almost matches.
  const TextOptions options{U"^(a+)+$", U"x", false, true, false};
  const Text name = Text(40, U'a') + U"b";
  EXPECT_EQ(TextPreview(name, options),
            U"Der regul\u00E4re Ausdruck braucht f\u00FCr \u201E" + name +
                U"\u201C zu viele Suchschritte; es wird keine Datei umbenannt.");
  EXPECT_EQ(TextPreview(U"aaaa", options), U"x");
}

}  // namespace
}  // namespace tovrin
