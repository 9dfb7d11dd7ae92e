// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/position.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/support/fakes.h"

namespace tovrin {
namespace {

struct PositionCase {
  Text name;
  long long from, before;
  Text text, result;
};

void Check(const PositionCase& c) {
  EXPECT_EQ(ReplaceAtPosition(c.name, c.from, c.before, c.text), c.result)
      << test::Show(c.name) << " from " << c.from << " before " << c.before << " text "
      << test::Show(c.text);
}

TEST(ReplaceAtPosition, WorkedExamplesOnTheExampleName) {
  const Text n = U"Beispiel DateiName.ext";
  const PositionCase cases[] = {
      {n, 1, 1, U"", U"Beispiel DateiName.ext"},
      {n, 1, 1, U"2009_", U"2009_Beispiel DateiName.ext"},
      {n, 10, 15, U"Bild", U"Beispiel BildName.ext"},
      {n, 10, 15, U"", U"Beispiel Name.ext"},
      {n, 15, 10, U"-", U"Beispiel Datei-DateiName.ext"},
      {n, 19, 23, U".txt", U"Beispiel DateiName.txt"},
      {n, 0, 0, U"A", U"ABeispiel DateiName.ext"},
      {n, 5, 200, U"", U"Beis"},
      {n, 1, 30, U"", U""},
      {U"Brief.doc", 10, 15, U"Bild", U"Brief.docBild"},
  };
  for (const auto& c : cases) Check(c);
}

TEST(ReplaceAtPosition, PositionsOutsideTheName) {
  const PositionCase cases[] = {
      // A name shorter than From: the text after the whole name, then a copy
      // of its characters from Before on.
      {U"abc", 10, 2, U"X", U"abcXbc"},
      {U"abc", 4, 4, U"X", U"abcX"},
      // Before exactly one past the end keeps nothing; at the end keeps the last.
      {U"abcd", 2, 5, U"", U"a"},
      {U"abcd", 2, 4, U"", U"ad"},
      // Zero and negative positions count as 1.
      {U"abc", -5, -7, U"X", U"Xabc"},
      {U"abc", 2, -1, U"X", U"aXabc"},
      {U"abc", LLONG_MIN, LLONG_MAX, U"X", U"X"},
      {U"abc", LLONG_MAX, LLONG_MIN, U"X", U"abcXabc"},
      {U"", 3, 1, U"X", U"X"},
      // Positions count characters, not bytes.
      {U"äöü.txt", 2, 3, U"-", U"ä-ü.txt"},
  };
  for (const auto& c : cases) Check(c);
}

}  // namespace
}  // namespace tovrin
