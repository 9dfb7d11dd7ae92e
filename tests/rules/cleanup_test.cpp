// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/cleanup.h"

#include <gtest/gtest.h>

#include "tests/support/fakes.h"

namespace tovrin {
namespace {

using test::Show;

Text Repeat(char32_t c, size_t n) { return Text(n, c); }

CleanupOptions With(void (*change)(CleanupOptions&)) {
  CleanupOptions options;
  change(options);
  return options;
}

TEST(CleanUpName, WorkedExamples) {
  const Text download = U"mein%20urlaub%20am%20see_2009.jpg";
  const struct { Text name; CleanupOptions options; Text result; } cases[] = {
      {download, {}, U"Mein Urlaub Am See_2009.jpg"},
      {download, With([](CleanupOptions& o) { o.spacesToUnderscores = true; }),
       U"Mein_Urlaub_Am_See_2009.jpg"},
      {download, With([](CleanupOptions& o) { o.caseStyle = CaseStyle::Upper; }),
       U"MEIN URLAUB AM SEE_2009.JPG"},
      {download, With([](CleanupOptions& o) { o.percentCodes = false; }),
       U"Mein%20urlaub%20am%20see_2009.jpg"},
      {U"Grüße_aus_Köln%20(Teil%202).JPG",
       With([](CleanupOptions& o) { o.underscoresToSpaces = o.umlauts = true; }),
       U"Gruesse Aus Koeln (Teil 2).JPG"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanUpName(c.name, c.options, 0), c.result) << Show(c.name);
}

TEST(CleanUpName, PercentCodesAndTheirFallback) {
  const CleanupOptions unchanged = With([](CleanupOptions& o) { o.caseStyle = CaseStyle::Unchanged; });
  const struct { Text name; long long renamed; Text result; } cases[] = {
      // Nothing but spaces and dots after decoding: "File", the count, the decoded text.
      {U"%20%20.%20", 0, U"File0  . "},
      {U"%20%20.%20", 3, U"File3  . "},
      // Only double quotes: the fallback keeps them (the rename then refuses it).
      {U"%22%22", 0, U"File0\"\""},
      // Codes that give characters a file name cannot hold are dropped.
      {U"a%22b%3Fc%00d%19e.txt", 0, U"ab%3Fcde.txt"},
      // A decoded name is cleaned, one without a code is not.
      {U" x%20.", 0, U"x"},
      {U" 50% .", 0, U" 50% ."},
      {U"ab%2 .", 0, U"ab%2 ."},
      {U"Caf%E9.txt", 0, U"Caf%E9.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CleanUpName(c.name, unchanged, c.renamed), c.result) << Show(c.name);
  }
}

TEST(ShortenForJoliet, Examples) {
  const struct { Text name, result; } cases[] = {
      // The last separator among positions 50 to 60 is the space at 57.
      {U"Interpret - Album mit sehr langem Namen - 01 - Titel des Stueckes in voller Laenge.mp3",
       U"Interpret - Album mit sehr langem Namen - 01 - Titel des.mp3"},
      // No separator in positions 50 to 60.
      {Repeat(U'A', 70) + U".txt", Repeat(U'A', 60) + U".txt"},
      // The hyphen at 49 lies outside the window.
      {Repeat(U'x', 48) + U"-" + Repeat(U'y', 30) + U".txt",
       Repeat(U'x', 48) + U"-" + Repeat(U'y', 11) + U".txt"},
      // The extension is 71 long: it is all that remains.
      {U"a." + Repeat(U'b', 70), U"." + Repeat(U'b', 70)},
      // 64 characters stay, 65 are shortened.
      {Repeat(U'a', 60) + U".txt", Repeat(U'a', 60) + U".txt"},
      {Repeat(U'a', 61) + U".txt", Repeat(U'a', 60) + U".txt"},
      // Without a dot the whole name is cut, searching positions 50 to 64.
      {Repeat(U'a', 63) + U"_" + Repeat(U'b', 10), Repeat(U'a', 63)},
      {Repeat(U'a', 49) + U"(" + Repeat(U'b', 20), Repeat(U'a', 49)},
      {Repeat(U'a', 48) + U")" + Repeat(U'b', 20), Repeat(U'a', 48) + U")" + Repeat(U'b', 15)},
      // A separator at position 50 itself still counts.
      {Repeat(U'a', 49) + U"." + Repeat(U'b', 20) + U".doc", Repeat(U'a', 49) + U".doc"},
      // An extension of 15 characters leaves k = 49: a hard cut, no search.
      {Repeat(U'a', 40) + U"-" + Repeat(U'a', 20) + U"." + Repeat(U'e', 14),
       Repeat(U'a', 40) + U"-" + Repeat(U'a', 8) + U"." + Repeat(U'e', 14)},
      // An extension of exactly 64 characters is all that remains.
      {U"a" + Text(U".") + Repeat(U'e', 63), U"." + Repeat(U'e', 63)},
  };
  for (const auto& c : cases) {
    const Text shortened = ShortenForJoliet(c.name);
    EXPECT_EQ(shortened, c.result) << Show(c.name);
  }
}

TEST(CleanUpName, ShorteningComesBeforeTheUmlauts) {
  CleanupOptions options;
  options.joliet = options.umlauts = true;
  options.caseStyle = CaseStyle::Unchanged;
  Text written;
  for (int i = 0; i < 60; ++i) written += U"ae";
  // Cut to 64 characters first, 124 after writing out the umlauts.
  EXPECT_EQ(CleanUpName(Repeat(U'ä', 70) + U".txt", options, 0), written + U".txt");
}

TEST(CleanUpName, ExchangesAndUmlautsInOrder) {
  CleanupOptions options;
  options.percentCodes = false;
  options.caseStyle = CaseStyle::Unchanged;
  options.spacesToUnderscores = true;
  EXPECT_EQ(CleanUpName(U"a b_c", options, 0), U"a_b_c");
  options.spacesToUnderscores = false;
  options.underscoresToSpaces = true;
  EXPECT_EQ(CleanUpName(U"a b_c", options, 0), U"a b c");
  options.underscoresToSpaces = false;
  options.umlauts = true;
  EXPECT_EQ(CleanUpName(U"ÄRGER über Soße", options, 0), U"AeRGER ueber Sosse");
}

TEST(ApplyCaseStyle, TheFourItems) {
  const Text name = U"straße_über (élan) šœžÿ.JPG";
  const struct { CaseStyle style; Text result; } cases[] = {
      {CaseStyle::Unchanged, name},
      {CaseStyle::Capitalize, U"Straße_Über (élan) šœžÿ.JPG"},
      // ß has no single capital and stays.
      {CaseStyle::Upper, U"STRAßE_ÜBER (ÉLAN) ŠŒŽŸ.JPG"},
      {CaseStyle::Lower, U"straße_über (élan) šœžÿ.jpg"},
      {static_cast<CaseStyle>(-1), name},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ApplyCaseStyle(name, c.style), c.result) << static_cast<int>(c.style);
  }
}

}  // namespace
}  // namespace tovrin
