#include "text/text.h"

#include <gtest/gtest.h>

#include "text/fold.h"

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
  // Nor does a mapping cross between Windows-1252 and the letters beyond it
  // (the case styles and the name sets rely on it; the any-case search
  // folds instead).
  EXPECT_EQ(ToLower(U"\u1E9E\u212A\u212B"), U"\u1E9E\u212A\u212B");  // ẞ, Kelvin, Ångström
  EXPECT_EQ(ToUpper(U"\u00DF\u00B5\u017F\u0192"), U"\u00DF\u00B5\u017F\u0192");  // ß µ ſ ƒ
}

TEST(FoldCase, PairsWhatUnicodeSimpleFoldingPairs) {
  struct Pair { const char* what; char32_t a, b; bool paired; };
  const Pair pairs[] = {
      {"ASCII", U'A', U'a', true},
      {"umlaut", U'\u00C4', U'\u00E4', true},
      {"Windows-1252 beyond Latin-1", U'\u0160', U'\u0161', true},  // Š š
      {"capital sharp s", U'\u1E9E', U'\u00DF', true},
      {"Kelvin sign and k", U'\u212A', U'k', true},
      {"Kelvin sign and K", U'\u212A', U'K', true},
      {"Angstrom sign and a with ring", U'\u212B', U'\u00E5', true},
      {"Angstrom sign and A with ring", U'\u212B', U'\u00C5', true},
      {"micro sign and capital mu", U'\u00B5', U'\u039C', true},
      {"micro sign and mu", U'\u00B5', U'\u03BC', true},
      {"long s and s", U'\u017F', U's', true},
      {"long s and S", U'\u017F', U'S', true},
      {"f with hook", U'\u0192', U'\u0191', true},
      {"final sigma", U'\u03C2', U'\u03A3', true},
      {"Y with diaeresis", U'\u0178', U'\u00FF', true},
      // Turkish dotted and dotless i have no simple folding.
      {"capital I with dot", U'\u0130', U'i', false},
      {"dotless i", U'\u0131', U'i', false},
      {"dotless i and I", U'\u0131', U'I', false},
      {"a letter and another", U'a', U'b', false},
  };
  for (const Pair& p : pairs) {
    EXPECT_EQ(FoldCase(p.a) == FoldCase(p.b), p.paired) << p.what;
  }
  // A byte that is not UTF-8 and a character beyond Unicode stay themselves;
  // the length never changes.
  const Text odd = FromFsName("\xC4\xE4") + Text(1, char32_t(0x110000));
  EXPECT_EQ(FoldCase(odd), odd);
  EXPECT_EQ(FoldCase(U"STRA\u1E9EE \u212Aelvin"), U"stra\u00DFe kelvin");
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

// The order a list is to have: the names sorted by their keys, then by their
// exact characters, equal names in the order given; keys and comparison
// written plainly, a string per key.
void PutReferenceUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string ReferenceKey(const Text& text) {
  std::string key;
  for (size_t i = 0; i < text.size();) {
    if (text[i] < U'0' || text[i] > U'9') {
      PutReferenceUtf8(key, LowerChar(text[i++]));
      continue;
    }
    size_t start = i;
    while (start < text.size() && text[start] == U'0') ++start;
    size_t end = start;
    while (end < text.size() && text[end] >= U'0' && text[end] <= U'9') ++end;
    key += '0';
    PutReferenceUtf8(key, static_cast<char32_t>(end - start));
    for (size_t k = start; k < end; ++k) key += static_cast<char>(text[k]);
    PutReferenceUtf8(key, static_cast<char32_t>(start - i));
    i = end;
  }
  return key;
}

std::vector<size_t> ReferenceOrder(const std::vector<Text>& names) {
  std::vector<std::string> keys;
  for (const Text& name : names) keys.push_back(ReferenceKey(name));
  std::vector<size_t> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int c = keys[a].compare(keys[b]);
    return c != 0 ? c < 0 : names[a] < names[b];
  });
  return order;
}

// Lists as folders give them: mixed, already in order, in reverse, nearly in
// order; short and long, names that share long beginnings, equal keys
// (case), equal names, digit runs with leading zeros and of 130 digits (two
// bytes of length in the key), letters beyond ASCII, escaped bytes, U+0000.
TEST(NaturalOrder, SameAsSortingByTheKeysThenTheNames) {
  const std::vector<Text> pieces = {
      U"0", U"00", U"007", U"1", U"9", U"10", U"099", U"12345678901234567890",
      Text(130, U'7'), U"a", U"A", U"b", U"Z", U"_", U".", U" ", U"-", U"~",
      U"é", U"É", U"ÿ", U"Ÿ", U"š", U"Š", U"ß", U"€", U"ω", U"Ω", U"\U0001F600",
      Text(1, char32_t(0xDCE9)), Text(1, char32_t(0xDC80)), Text(1, char32_t(0xDCFF)),
      Text(1, U'\0'), U"img_", U"Urlaub 2023 Italien ", U".jpg", U".JPG"};
  std::mt19937 random(7);
  auto randomName = [&](const Text& start, size_t most) {
    Text name = start;
    for (size_t n = random() % (most + 1); n > 0; --n) name += pieces[random() % pieces.size()];
    return name;
  };
  std::vector<std::vector<Text>> lists;
  for (const size_t size : {0, 1, 2, 3, 10, 47, 48, 49, 200, 3000}) {
    std::vector<Text> names;
    for (size_t i = 0; i < size; ++i) names.push_back(randomName(U"", 6));
    lists.push_back(names);
  }
  // Many keys that agree in their first 4, 8, 10 or all 12 bytes.
  for (const char32_t* start : {U"Foto", U"Ferienbi", U"Ferienbild", U"Urlaub 2023 It"}) {
    std::vector<Text> alike;
    for (int i = 0; i < 400; ++i) alike.push_back(randomName(start, 3));
    lists.push_back(alike);
  }
  std::vector<Text> twice;  // equal names
  for (int i = 0; i < 200; ++i) twice.push_back(randomName(U"", 4));
  for (int i = 0; i < 100; ++i) twice.push_back(Text(twice[i]));
  std::shuffle(twice.begin(), twice.end(), random);
  lists.push_back(twice);
  for (const std::vector<Text>& names : std::vector<std::vector<Text>>(lists)) {
    std::vector<Text> inOrder;
    for (const size_t i : ReferenceOrder(names)) inOrder.push_back(names[i]);
    lists.push_back(inOrder);
    lists.emplace_back(inOrder.rbegin(), inOrder.rend());
    if (inOrder.size() > 2) {
      std::swap(inOrder[inOrder.size() / 2], inOrder[inOrder.size() / 2 + 1]);
      lists.push_back(inOrder);
    }
  }
  for (const std::vector<Text>& names : lists) {
    const std::vector<size_t> expected = ReferenceOrder(names);
    ASSERT_EQ(NaturalOrder(names), expected) << names.size() << " names";
    std::vector<Text> sorted = names;
    SortNaturally(sorted);
    for (size_t i = 0; i < sorted.size(); ++i) {
      ASSERT_EQ(sorted[i], names[expected[i]]) << i << " of " << names.size();
    }
    for (const Text& name : names) ASSERT_EQ(NaturalKey(name), ReferenceKey(name)) << ToUtf8(name);
  }
}

}  // namespace
}  // namespace tovrin
