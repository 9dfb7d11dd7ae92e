// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/text_rule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "tests/support/fakes.h"
#include "text/language.h"
#include "text/translate.h"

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
      // Any case is Unicode's simple case folding, with an expression and
      // without, also for the letters the program's case table keeps apart
      // from Windows-1252.
      {"capital sharp s found by sharp s", U"Stra\u1E9Ee.txt", U"\u00DF", U"ss", false, true,
       U"Strasse.txt", U"Strasse.txt"},
      {"capital sharp s found by sharp s, expression", U"Stra\u1E9Ee.txt", U"\u00DF", U"ss", true,
       true, U"Strasse.txt", U"Strasse.txt"},
      {"sharp s found by capital sharp s", U"Stra\u00DFe.txt", U"\u1E9E", U"ss", false, true,
       U"Strasse.txt", U"Strasse.txt"},
      {"Kelvin sign found by k", U"5 \u212A und 7 K.txt", U"k", U"Kelvin", false, true,
       U"5 Kelvin und 7 Kelvin.txt", U"5 Kelvin und 7 K.txt"},
      {"Kelvin sign found by k, expression", U"5 \u212A und 7 K.txt", U"k", U"Kelvin", true, true,
       U"5 Kelvin und 7 Kelvin.txt", U"5 Kelvin und 7 K.txt"},
      {"Angstrom sign found by a with ring", U"1 \u212B.txt", U"\u00E5", U"A", false, true,
       U"1 A.txt", U"1 A.txt"},
      {"Angstrom sign found by a with ring, expression", U"1 \u212B.txt", U"\u00E5", U"A", true,
       true, U"1 A.txt", U"1 A.txt"},
      {"micro sign found by capital mu", U"5 \u00B5m.txt", U"\u039C", U"mikro", false, true,
       U"5 mikrom.txt", U"5 mikrom.txt"},
      {"micro sign found by capital mu, expression", U"5 \u00B5m.txt", U"\u039C", U"mikro", true,
       true, U"5 mikrom.txt", U"5 mikrom.txt"},
      {"capital mu found by micro sign", U"\u039C\u03BC.txt", U"\u00B5", U"m", false, true,
       U"mm.txt", U"m\u03BC.txt"},
      {"long s found by s", U"Me\u017Fse.txt", U"ss", U"\u00DF", false, true, U"Me\u00DFe.txt",
       U"Me\u00DFe.txt"},
      {"long s found by s, expression", U"Me\u017Fse.txt", U"ss", U"\u00DF", true, true,
       U"Me\u00DFe.txt", U"Me\u00DFe.txt"},
      {"f with hook in either case", U"\u0191 \u0192.txt", U"\u0192", U"f", false, true,
       U"f f.txt", U"f \u0192.txt"},
      {"f with hook in either case, expression", U"\u0191 \u0192.txt", U"\u0192", U"f", true,
       true, U"f f.txt", U"f \u0192.txt"},
      // The Turkish i's have no simple folding: PCRE2 keeps them apart too.
      {"dotted capital I is not i", U"\u0130stanbul.txt", U"i", U"x", false, true,
       U"\u0130stanbul.txt", U"\u0130stanbul.txt"},
      {"dotted capital I is not i, expression", U"\u0130stanbul.txt", U"i", U"x", true, true,
       U"\u0130stanbul.txt", U"\u0130stanbul.txt"},
      {"dotless i is not I", U"D\u0131\u015F.txt", U"I", U"x", false, true, U"D\u0131\u015F.txt",
       U"D\u0131\u015F.txt"},
      {"dotless i is not I, expression", U"D\u0131\u015F.txt", U"I", U"x", true, true,
       U"D\u0131\u015F.txt", U"D\u0131\u015F.txt"},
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
      // The mistakes met most often, in German.
      {U"(abc", U"", U"Fehler im regul\u00E4ren Ausdruck an Stelle 5: \u201Eschlie\u00DFende Klammer fehlt\u201C"},
      {U"ab)", U"", U"Fehler im regul\u00E4ren Ausdruck an Stelle 3: \u201Eschlie\u00DFende Klammer ohne \u00F6ffnende\u201C"},
      {U"a[", U"", U"Fehler im regul\u00E4ren Ausdruck an Stelle 3: \u201Eschlie\u00DFende eckige Klammer fehlt\u201C"},
      {U"*a", U"", U"Fehler im regul\u00E4ren Ausdruck an Stelle 1: \u201Enichts zu wiederholen\u201C"},
      {U"a\\", U"", U"Fehler im regul\u00E4ren Ausdruck an Stelle 3: \u201E\\ am Ende des Ausdrucks\u201C"},
      {U"a\\i", U"", U"Fehler im regul\u00E4ren Ausdruck an Stelle 3: \u201Eunbekanntes Zeichen nach \\\u201C"},
      {U"(a)\\2", U"", U"Fehler im regul\u00E4ren Ausdruck an Stelle 5: \u201Eunbekannte Gruppe\u201C"},
      {U"a", U"$3", U"Fehler im Ersatztext an Stelle 3: \u201Eunbekannte Gruppe\u201C"},
      // The rest in PCRE2's words.
      {U"a", U"${x", U"Fehler im Ersatztext an Stelle 4: \u201Eexpected closing curly bracket in replacement string\u201C"},
  };
  for (const auto& c : cases) {
    const TextOptions options{c.search, c.replacement, false, true, false};
    EXPECT_EQ(TextPreview(U"a.txt", options), c.message) << test::Show(c.search);
  }
  // The same search without an expression is a text like any other.
  EXPECT_EQ(TextPreview(U"x(abc.txt", {U"(abc", U"", false, false, false}), U"x.txt");
  EXPECT_EQ(TextRule({U"(abc", U"", false, true, false}).Error(),
            U"Fehler im regul\u00E4ren Ausdruck an Stelle 5: \u201Eschlie\u00DFende Klammer fehlt\u201C");
}

// Under English the program's own words for an expression error come from
// the catalogue too, not German inside an English sentence.
TEST(TextRule, ExpressionErrorsSpeakTheLanguageOfTheProgram) {
  SetLanguage(Language::English);
  const Text error = TextRule({U"(abc", U"", false, true, false}).Error();
  const Text expected = U"Error in the regular expression at position 5: " + Quoted(U"missing closing parenthesis");
  SetLanguage(Language::German);
  EXPECT_EQ(error, expected) << test::Show(error);
}

TEST(TextRule, NameThatAnExpressionFailsOnIsNamed) {
  using namespace std::chrono_literals;
  const Text tooMany = U"\u201C zu viele Suchschritte; es wird keine Datei umbenannt.";
  // Thousands of items that match nothing behind two repeats: within the
  // step and depth limits, but seconds long without the clock.
  Text longTail = U".*.*";
  for (int i = 0; i < 10000; ++i) longTail += U"x*";
  longTail += U"[bc]";
  RegexLimits clockOnly;
  clockOnly.perName = 1ms;
  const struct {
    const char* what;
    Text search, name;
    RegexLimits limits;
    Text message;
    // A name the same expression can search; none when it needs too much on
    // any name.
    std::optional<Text> shortName;
  } cases[] = {
      // Nested repeats backtrack without end on a name that almost matches.
      {"match limit", U"^(a+)+$", Text(40, U'a') + U"b", {},
       U"Der regul\u00E4re Ausdruck braucht f\u00FCr \u201E" + Text(40, U'a') + U"b" + tooMany,
       U"aaaa"},
      // A repeat thousands of times deep costs the square of its depth.
      {"depth limit, a repeated optional letter", U"(?:a?){1,65535}", U"aaaa", {},
       U"Der regul\u00E4re Ausdruck braucht f\u00FCr \u201Eaaaa" + tooMany, std::nullopt},
      {"depth limit, a repeated star", U"(?:.*){1,65535}[bc]", U"aaaa", {},
       U"Der regul\u00E4re Ausdruck braucht f\u00FCr \u201Eaaaa" + tooMany, std::nullopt},
      {"the clock of one name", longTail, Text(250, U'a'), clockOnly,
       U"Der regul\u00E4re Ausdruck braucht f\u00FCr \u201E" + Text(250, U'a') + tooMany, U"d"},
      // PCRE2 fails at match time: recursion at the same place without end.
      {"match error", U"(?R)?b", U"abc.txt", {},
       U"Der regul\u00E4re Ausdruck scheitert an \u201Eabc.txt\u201C: \u201Enested recursion at "
       U"the same subject position\u201C; es wird keine Datei umbenannt.",
       U"aaa.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TextOptions options{c.search, U"x", false, true, false};
    const TextRule rule(options, c.limits);
    EXPECT_EQ(rule.Error(), U"");
    try {
      rule.NewName(c.name);
      ADD_FAILURE() << "no error";
    } catch (const ExpressionError& e) {
      EXPECT_EQ(test::Show(e.message()), test::Show(c.message));
    }
    EXPECT_EQ(TextPreview(c.name, options), c.message);
    // Under the default limits: the tight clock of one case would make this
    // depend on the machine's speed.
    if (c.shortName) {
      EXPECT_NO_THROW(TextRule(options).NewName(*c.shortName));
    }
  }
}

TEST(TextRule, AllNamesBeforeTheFirstRenameWithinTheBudget) {
  const TextRule rule({U"^a", U"b", false, true, false});
  const std::vector<Text> names = {U"a1", U"x2", U"a3"};
  int between = 0;
  const auto newNames = rule.NewNamesOfAll(names, {}, [&] { ++between; });
  EXPECT_EQ(newNames, (std::vector<std::optional<Text>>{U"b1", std::nullopt, U"b3"}));
  EXPECT_EQ(between, 2);
  // The budget is looked at between two names: with none, the second name
  // is never searched.
  ExpressionBudget none;
  none.base = std::chrono::milliseconds(0);
  none.perName = std::chrono::microseconds(0);
  try {
    rule.NewNamesOfAll(names, none, nullptr);
    ADD_FAILURE() << "no error";
  } catch (const ExpressionError& e) {
    const std::string message = ToUtf8(e.message());
    EXPECT_EQ(message.rfind("Der regul\u00E4re Ausdruck braucht zu lange: nach ", 0), 0u) << message;
    const std::string end =
        " Sekunden sind erst 1 der 3 Namen durchsucht (bis \u201Ea1\u201C); es wird keine Datei "
        "umbenannt.";
    EXPECT_TRUE(message.ends_with(end)) << message;
  }
  // One name needs no look at the budget; without an expression nothing is made.
  EXPECT_EQ(rule.NewNamesOfAll({U"a"}, none, nullptr).size(), 1u);
  EXPECT_TRUE(TextRule({U"a", U"b", false, false, false}).NewNamesOfAll(names, none, nullptr).empty());
}

}  // namespace
}  // namespace tovrin
