// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/normalise.h"

#include <gtest/gtest.h>

#include "tests/support/fakes.h"
#include "text/error.h"

namespace tovrin {
namespace {

using test::Show;

TEST(HexDigitValue, DigitsAndLettersOfBothCases) {
  const struct { char32_t c; int value; } cases[] = {
      {U'0', 0}, {U'9', 9}, {U'A', 10}, {U'F', 15}, {U'a', 10}, {U'f', 15},
  };
  for (const auto& c : cases) EXPECT_EQ(HexDigitValue(c.c), c.value) << Show(Text(1, c.c));
}

TEST(HexDigitValue, RefusesOtherCharactersNamingThemAsGiven) {
  const struct { char32_t c; const char* message; } cases[] = {
      {U'G', "Can not convert \"G\" to hex - not in range from \"0\" to \"F\"!"},
      // The message shows the character itself, not its capital.
      {U'g', "Can not convert \"g\" to hex - not in range from \"0\" to \"F\"!"},
      {U'ä', "Can not convert \"ä\" to hex - not in range from \"0\" to \"F\"!"},
      {U' ', "Can not convert \" \" to hex - not in range from \"0\" to \"F\"!"},
  };
  for (const auto& c : cases) {
    try {
      HexDigitValue(c.c);
      ADD_FAILURE() << "no error for " << Show(Text(1, c.c));
    } catch (const TovrinError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(HexToInt, ReadsHexadecimalText) {
  const struct { Text digits; std::int64_t value; } cases[] = {
      {U"", 0}, {U"20", 32}, {U"99", 153}, {U"ff", 255}, {U"FF", 255}, {U"1A", 26},
      {U"7fffffffffffffff", INT64_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(HexToInt(c.digits), c.value) << Show(c.digits);
  EXPECT_THROW(HexToInt(U"1G"), TovrinError);
}

TEST(DecodePercentCodes, Examples) {
  const struct { Text name, decoded; bool found; } cases[] = {
      {U"Mein%20Lied%28live%29.mp3", U"Mein Lied(live).mp3", true},
      {U"100%25%20sicher.txt", U"100% sicher.txt", true},
      {U"%41%42.txt", U"AB.txt", true},
      {U"%2541", U"%41", true},
      {U"%2530%30", U"00", true},
      {U"a%2%20b", U"a%2 b", true},
      {U"50%", U"50%", false},
      {U"Caf%E9.txt", U"Caf%E9.txt", false},
      // A % in the last two positions starts no code.
      {U"abc%2", U"abc%2", false},
      {U"%", U"%", false},
      {U"", U"", false},
      // The same code several times: every occurrence decoded.
      {U"a%20b%20c%20", U"a b c ", true},
      // Codes below %20 give control characters; %90 to %99 go through the
      // Windows-1252 table (%80 is hexadecimal 80, the euro sign).
      {U"x%00y%19", Text(U"x") + U'\0' + U"y" + char32_t(0x19), true},
      {U"%80%99", U"€™", true},
      // An occurrence that an earlier code creates is replaced by a later one;
      // one that a later code creates for an earlier code stays.
      {U"%35%2535", U"55", true},
      {U"%27%2%37", U"'%27", true},
  };
  for (const auto& c : cases) {
    const DecodedName d = DecodePercentCodes(c.name);
    EXPECT_EQ(d.text, c.decoded) << Show(c.name);
    EXPECT_EQ(d.found, c.found) << Show(c.name);
  }
}

TEST(CleanFileName, Examples) {
  const Text fb = U"FB";
  const struct { Text text, cleaned; } cases[] = {
      {U"  Name . ", U"Name"},
      {U". .x", U"x"},
      {U"<a>?b", U"ab"},
      {U".", U"FB"},
      {U"..", U"FB"},
      {U"", U"FB"},
      {U"\"*/:<>?\\|", U"FB"},
      {Text(U"a") + char32_t(0x01) + char32_t(0x1F) + U"b", U"ab"},
      // 254 and 255 are dropped, 253 is the last code kept.
      {U"þÿý", U"ý"},
      // A single remaining character stays at the front, then the end is trimmed.
      {U" ", U"FB"},
      {U" .", U"FB"},
      {U" x", U"x"},
      {U"x .", U"x"},
      {U" * ", U"FB"},
      {U"!#$%&'()+,;=[]^{}~@`", U"!#$%&'()+,;=[]^{}~@`"},
      {U"Ünïcödé€Œ", U"Ünïcödé€Œ"},
      // Characters beyond Windows-1252 and escaped bytes stay.
      {Text(U"Ωλ") + char32_t(0xDCE9), Text(U"Ωλ") + char32_t(0xDCE9)},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanFileName(c.text, fb), c.cleaned) << Show(c.text);
  // The fallback is given back as it is, not cleaned.
  EXPECT_EQ(CleanFileName(U"..", U" ?. "), U" ?. ");
}

TEST(TranscribeUmlauts, WritesOutUmlautsAndSharpS) {
  EXPECT_EQ(TranscribeUmlauts(U"ÄÖÜäöüß"), U"AeOeUeaeoeuess");
  EXPECT_EQ(TranscribeUmlauts(U"ÄRGER"), U"AeRGER");
  EXPECT_EQ(TranscribeUmlauts(U"Grüße aus Köln"), U"Gruesse aus Koeln");
  EXPECT_EQ(TranscribeUmlauts(U"éèàÿ"), U"éèàÿ");
}

TEST(UpperCaseLetter, OnlyPlainLettersAndTheThreeUmlauts) {
  const struct { char32_t c, upper; } cases[] = {
      {U'a', U'A'}, {U'z', U'Z'}, {U'ä', U'Ä'}, {U'ö', U'Ö'}, {U'ü', U'Ü'},
      {U'ß', U'ß'}, {U'é', U'é'}, {U'A', U'A'}, {U'1', U'1'}, {U'.', U'.'},
  };
  for (const auto& c : cases) EXPECT_EQ(UpperCaseLetter(c.c), c.upper) << Show(Text(1, c.c));
}

TEST(CapitalizeWords, Examples) {
  const struct { Text text, result; } cases[] = {
      {U"mein lied-über alles_(live) [remix].mp3", U"Mein Lied-Über Alles_(Live) [remix].mp3"},
      {U"HELLO world", U"HELLO World"},
      {U"élan vital", U"élan Vital"},
      {U"a--b", U"A--B"},
      {U"o'neil und-co", U"O'neil Und-Co"},
      {U"über.txt", U"Über.txt"},
      {U"", U""},
      {U"ALL CAPS.JPG", U"ALL CAPS.JPG"},
      {U"a.b,c&d+e{f", U"A.b,c&d+e{f"},
  };
  for (const auto& c : cases) EXPECT_EQ(CapitalizeWords(c.text), c.result) << Show(c.text);
}

TEST(ReplaceAll, LeftToRightWithoutOverlapsNeverSearchingTheInsertedText) {
  const struct { Text text, search, replacement, result; } cases[] = {
      {U"aaa", U"aa", U"a", U"aa"},
      {U"banana", U"a", U"aa", U"baanaanaa"},
      {U"abab", U"ab", U"ba", U"baba"},
      {U"abc", U"", U"x", U"abc"},
      {U"abc", U"abc", U"", U""},
      {U"Urlaub urlaub", U"urlaub", U"Ferien", U"Urlaub Ferien"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), c.result) << Show(c.text);
  }
}

}  // namespace
}  // namespace tovrin
