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

}  // namespace
}  // namespace tovrin
