// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/text.h"

#include <gtest/gtest.h>
#include <unicode/coll.h>

#include "text/fold.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "tests/support/fakes.h"
#include "text/name_order.h"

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

// The tests run with LC_ALL=C.UTF-8: the root collation of Unicode.
// Letters before their accented and upper-case forms, digit runs by value
// (in every script's decimal digits), and names the collation holds equal
// ("file02" and "file2") by their exact characters. Bytes that are not UTF-8
// come after the letters, in the order of the bytes.
TEST(NaturalOrder, AsPeopleOrderNamesTiesByExactText) {
  const std::vector<Text> expected = {
      U"2", U"\u0663", U"4", U"10", U"a", U"A", U"apfel.txt", U"\u00C4pfel.txt", U"b", U"B",
      U"Birne.txt", U"e", U"\u00E9", U"\u00C9", U"file1.jpg", U"file02.jpg", U"file2.jpg",
      U"File2.jpg", U"file10.jpg", U"Obst 9.txt", U"Obst 10.txt", U"\u00D6konomie.txt",
      U"x 1.txt", U"x.1", U"x.txt", U"Zebra.txt", Text(1, char32_t(0xDCE4)),
      Text(1, char32_t(0xDCF6))};
  std::mt19937 random(3);
  for (int round = 0; round < 5; ++round) {
    std::vector<Text> names = expected;
    std::shuffle(names.begin(), names.end(), random);
    std::vector<Text> byLess = names;
    std::sort(byLess.begin(), byLess.end(), NaturalLess);
    EXPECT_EQ(byLess, expected);
    SortNaturally(names);
    EXPECT_EQ(names, expected);
  }
}

// The collation of the locale orders the names; where a locale has none of
// its own, its language's or the root collation does.
TEST(NaturalOrder, TheLocaleDecides) {
  const std::vector<Text> root = {U"apfel", U"\u00C4pfel", U"Obst 9", U"Obst 10",
                                  U"\u00D6konomie", U"Zebra"};
  const struct {
    std::string locale;
    std::vector<Text> expected;
  } cases[] = {
      {"", root},
      {"de_DE", root},
      {"de_AT", root},
      {"xx_YY", root},
      {"sv_SE", {U"apfel", U"Obst 9", U"Obst 10", U"Zebra", U"\u00C4pfel", U"\u00D6konomie"}},
  };
  for (const auto& c : cases) {
    const NameCollation collation(c.locale);
    std::vector<Text> names(c.expected.rbegin(), c.expected.rend());
    std::swap(names[0], names[3]);  // neither in order nor in reverse
    std::vector<Text> ordered;
    for (const size_t i : NaturalOrder(names, collation)) ordered.push_back(names[i]);
    EXPECT_EQ(ordered, c.expected) << c.locale;
    SortNaturally(names, collation);
    EXPECT_EQ(names, c.expected) << c.locale;
  }
  EXPECT_EQ(NameCollation("xx_YY").Locale(), "");
  EXPECT_EQ(NameCollation("sv_SE").Locale(), "sv_SE");
}

TEST(NaturalOrder, LocaleFromTheEnvironmentValues) {
  const struct {
    const char* lcAll;
    const char* lcCollate;
    const char* lang;
    std::string expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, ""},
      {"de_DE.UTF-8", "sv_SE.UTF-8", "en_US.UTF-8", "de_DE"},  // LC_ALL first
      {"", "sv_SE.UTF-8", "de_DE.UTF-8", "sv_SE"},               // empty counts as not set
      {nullptr, nullptr, "sv_SE.utf8@euro", "sv_SE"},
      {nullptr, nullptr, "de", "de"},
      {nullptr, nullptr, "es_419.UTF-8", "es_419"},
      {"C", nullptr, "de_DE.UTF-8", ""},  // LC_ALL=C rules, even with LANG set
      {"C.UTF-8", nullptr, nullptr, ""},
      {"POSIX", nullptr, nullptr, ""},
      {nullptr, nullptr, "/etc/passwd", ""},
      {nullptr, nullptr, "de_DE_x", ""},
      {nullptr, nullptr, "deutsch", ""},
      {nullptr, nullptr, "d_DE", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CollationLocaleName(c.lcAll, c.lcCollate, c.lang), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCollate ? c.lcCollate : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

// ICU's own collator as the program makes it: root, numeric ordering.
std::unique_ptr<icu::Collator> RootCollator() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(
      icu::Collator::createInstance(icu::Locale::getRoot(), status));
  collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
  EXPECT_TRUE(U_SUCCESS(status));
  return collator;
}

int CollatorCompare(const icu::Collator& collator, const Text& a, const Text& b) {
  auto utf16 = [](const Text& text) {
    std::u16string out;
    for (const char32_t c : text) {
      if (c < 0x10000) {
        out += static_cast<char16_t>(c);
      } else {
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      }
    }
    return out;
  };
  const std::u16string ua = utf16(a), ub = utf16(b);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r =
      collator.compare(ua.data(), static_cast<int32_t>(ua.size()), ub.data(),
                       static_cast<int32_t>(ub.size()), status);
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

// The keys order every pair of names as the collator's own comparison does:
// digit runs, letters in any case, characters of one to four UTF-8 bytes,
// lone surrogates, and runs of digits longer than ICU's keys hold in one
// piece.
TEST(NaturalOrder, KeysOrderAsTheCollatorCompares) {
  const char32_t alphabet[] = {U'0', U'1', U'9', U'a', U'B', U'.', U' ', U'\u00e9', U'\u00c9',
                               U'\u20ac', U'\U0001F600', 0xDCE4, U'\u0663'};
  const std::unique_ptr<icu::Collator> collator = RootCollator();
  std::mt19937 random(19);
  auto randomName = [&] {
    Text name(random() % 7, U'a');
    for (char32_t& c : name) c = alphabet[random() % std::size(alphabet)];
    return name;
  };
  for (int i = 0; i < 20000; ++i) {
    const Text a = randomName(), b = randomName();
    const int byCollator = CollatorCompare(*collator, a, b);
    const int byKeys = NaturalKey(a).compare(NaturalKey(b));
    ASSERT_EQ(byCollator < 0, byKeys < 0) << ToUtf8(a) << " / " << ToUtf8(b);
    ASSERT_EQ(byCollator == 0, byKeys == 0) << ToUtf8(a) << " / " << ToUtf8(b);
    ASSERT_EQ(CompareNatural(a, b), byCollator) << ToUtf8(a) << " / " << ToUtf8(b);
  }
  // Runs of 5 and of 300 digits: the value decides, however long the key.
  EXPECT_LT(NaturalKey(Text(5, U'9')), NaturalKey(Text(300, U'1')));
  EXPECT_LT(NaturalKey(Text(300, U'1')), NaturalKey(Text(299, U'1') + U"2"));
  std::vector<Text> names = {U"file10", U"File2", U"file2", U"file02", U"file1"};
  SortNaturally(names);
  EXPECT_EQ(names, (std::vector<Text>{U"file1", U"file02", U"file2", U"File2", U"file10"}));
}

// Every thread orders with a collator of its own, and all of them alike.
TEST(NaturalOrder, ThreadsSortAlike) {
  std::vector<Text> names;
  std::mt19937 random(5);
  for (int i = 0; i < 2000; ++i) names.push_back(U"Bild " + ToText(random() % 500) + U"\u00E4");
  const std::vector<size_t> expected = NaturalOrder(names);
  std::vector<std::vector<size_t>> results(4);
  std::vector<const NameCollation*> collations(4);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < results.size(); ++t) {
    threads.emplace_back([&, t] {
      collations[t] = &UserCollation();
      for (int k = 0; k < 5; ++k) results[t] = NaturalOrder(names);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (size_t t = 0; t < results.size(); ++t) {
    EXPECT_EQ(results[t], expected);
    EXPECT_NE(collations[t], &UserCollation());
  }
}

// The order a list is to have: the names sorted by the collator's own
// comparison (not by keys), then by their exact characters, equal names in
// the order given.
std::vector<size_t> ReferenceOrder(const std::vector<Text>& names) {
  const std::unique_ptr<icu::Collator> collator = RootCollator();
  std::vector<size_t> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int c = CollatorCompare(*collator, names[a], names[b]);
    return c != 0 ? c < 0 : names[a] < names[b];
  });
  return order;
}

// Lists as folders give them: mixed, already in order, in reverse, nearly in
// order; short and long, names that share long beginnings, names the
// collation holds equal (leading zeros), equal names, digit runs of 130
// digits, letters beyond ASCII, escaped bytes, U+0000. The keys in the
// sorted list never go down, and their order is the collator's.
TEST(NaturalOrder, SameAsSortingByTheCollatorThenTheNames) {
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
  const std::unique_ptr<icu::Collator> collator = RootCollator();
  for (const std::vector<Text>& names : lists) {
    const std::vector<size_t> expected = ReferenceOrder(names);
    ASSERT_EQ(NaturalOrder(names), expected) << names.size() << " names";
    std::vector<Text> sorted = names;
    SortNaturally(sorted);
    for (size_t i = 0; i < sorted.size(); ++i) {
      ASSERT_EQ(sorted[i], names[expected[i]]) << i << " of " << names.size();
    }
    for (size_t i = 1; i < sorted.size(); ++i) {
      const int byKeys = NaturalKey(sorted[i - 1]).compare(NaturalKey(sorted[i]));
      ASSERT_LE(byKeys, 0) << i << " of " << names.size();
      ASSERT_EQ(byKeys == 0, CollatorCompare(*collator, sorted[i - 1], sorted[i]) == 0) << i;
    }
  }
}

// A long list makes its keys in parts, on threads of their own: its order is
// the one a short list has, across the parts' borders too, shuffled and in
// reverse (as a folder lists them).
TEST(NaturalOrder, LongListsInPartsOrderAsShortOnes) {
  std::mt19937 random(11);
  const std::vector<Text> pieces = {U"0", U"7", U"10", U"a", U"B", U"ä", U"_", U" ", U".jpg", U"Bild"};
  std::vector<Text> names;
  for (int i = 0; i < 70000; ++i) {
    Text name;
    for (size_t n = 1 + random() % 5; n > 0; --n) name += pieces[random() % pieces.size()];
    names.push_back(name);
  }
  const std::vector<size_t> expected = ReferenceOrder(names);
  EXPECT_EQ(NaturalOrder(names), expected);
  std::vector<Text> reversed;
  for (auto at = expected.rbegin(); at != expected.rend(); ++at) reversed.push_back(names[*at]);
  SortNaturally(reversed);
  for (size_t i = 0; i < reversed.size(); ++i) ASSERT_EQ(reversed[i], names[expected[i]]) << i;
}

}  // namespace
}  // namespace tovrin
