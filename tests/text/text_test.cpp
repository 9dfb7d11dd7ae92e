#include "text/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

#include "tests/support/fakes.h"

namespace tovrin {
namespace {

TEST(Cp1252, TableMapsTheHighCodesAndKeepsLatin1) {
  EXPECT_EQ(Cp1252ToChar(0x80), U'€');
  EXPECT_EQ(Cp1252ToChar(0x8A), U'Š');
  EXPECT_EQ(Cp1252ToChar(0x9F), U'Ÿ');
  EXPECT_EQ(Cp1252ToChar(0x81), U'\u0081');
  EXPECT_EQ(Cp1252ToChar(0xE4), U'ä');
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(CharToCp1252(Cp1252ToChar(static_cast<unsigned char>(code))), code) << code;
  }
  EXPECT_EQ(CharToCp1252(U'Ω'), -1);
}

TEST(FsName, RoundTripsEveryByteString) {
  const std::vector<std::string> names = {
      "plain.txt", "Gr\xC3\xBC\xC3\x9F" "e.jpg",  // UTF-8
      "caf\xE9.txt",                               // Latin-1 byte, not UTF-8
      "\xC0\xAF", "\xED\xA0\x80",                 // overlong form, encoded surrogate
      "\xF4\x90\x80\x80", "trail\xC3",            // above U+10FFFF, cut sequence
  };
  for (const std::string& bytes : names) EXPECT_EQ(ToFsName(FromFsName(bytes)), bytes);
  EXPECT_EQ(FromFsName("caf\xE9"), Text(U"caf") + char32_t(0xDCE9));
  EXPECT_EQ(FromFsName("\xC3\xBC"), U"ü");
}

TEST(Case, FollowsTheWindows1252TablesAndNeverChangesLength) {
  struct Case { Text lower, upper; };
  const Case cases[] = {
      {U"abcxyz", U"ABCXYZ"}, {U"àéîõüþ", U"ÀÉÎÕÜÞ"}, {U"šœžÿ", U"ŠŒŽŸ"},
      {U"ω", U"Ω"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUpper(c.lower), c.upper);
    EXPECT_EQ(ToLower(c.upper), c.lower);
  }
  // ß, µ and the division/multiplication signs have no counterpart here.
  EXPECT_EQ(ToUpper(U"ßµ÷"), U"ßµ÷");
  EXPECT_EQ(ToLower(U"×"), U"×");
}

TEST(NaturalOrder, DigitsByValueCaseIgnoredTiesByExactText) {
  std::vector<Text> names = {U"file10.jpg", U"File2.jpg", U"file2.jpg", U"file1.jpg",
                             U"b", U"A", U"file02.jpg"};
  std::sort(names.begin(), names.end(), NaturalLess);
  const std::vector<Text> expected = {U"A", U"b", U"file1.jpg", U"File2.jpg", U"file2.jpg",
                                      U"file02.jpg", U"file10.jpg"};
  EXPECT_EQ(names, expected);
}

// The sort keys must order every pair of names as CompareNatural does: runs
// of digits by value, then by their leading zeros, letters in any case, and
// characters beyond ASCII (one- to four-byte UTF-8, lone surrogates).
TEST(NaturalOrder, KeysOrderAsTheComparison) {
  const char32_t alphabet[] = {U'0', U'1', U'9', U'a', U'B', U'.', U' ', U'\u00e9', U'\u00c9',
                               U'\u20ac', U'\U0001F600', 0xDCE4};
  std::mt19937 random(19);
  auto randomName = [&] {
    Text name(random() % 7, U'a');
    for (char32_t& c : name) c = alphabet[random() % std::size(alphabet)];
    return name;
  };
  for (int i = 0; i < 20000; ++i) {
    const Text a = randomName(), b = randomName();
    const int byComparison = CompareNatural(ToLower(a), ToLower(b));
    const int byKeys = NaturalKey(a).compare(NaturalKey(b));
    ASSERT_EQ(byComparison < 0, byKeys < 0) << ToUtf8(a) << " / " << ToUtf8(b);
    ASSERT_EQ(byComparison == 0, byKeys == 0) << ToUtf8(a) << " / " << ToUtf8(b);
  }
  // A run longer than 127 digits takes two bytes for its length.
  EXPECT_LT(NaturalKey(Text(5, U'9')), NaturalKey(Text(200, U'1')));
  std::vector<Text> names = {U"file10", U"File2", U"file2", U"file02", U"file1"};
  SortNaturally(names);
  EXPECT_EQ(names, (std::vector<Text>{U"file1", U"File2", U"file2", U"file02", U"file10"}));
}

}  // namespace
}  // namespace tovrin
