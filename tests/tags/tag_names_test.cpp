// SPDX-License-Identifier: GPL-3.0-or-later
#include "tags/tag_names.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fakes.h"

namespace tovrin {
namespace {

using namespace std::string_literals;

// Pins down how a file name is built from the tags of a track. CompleteTagParts turns raw fields
// into usable parts, ComposeTagName joins the chosen parts with a separator, TagPreview shows the
// same choices as a pattern, and CleanSeparator makes the typed separator fit for a name. Each
// test walks a table of cases and prints the failing row. The constant here holds finished parts
// in the order artist, album, track, title, so the composing test does not depend on how fields
// are completed.
const TagParts kParts{U"A", U"B", U"07", U"T"};

TEST(TagName, ComposesTheChosenPartsWithTheSeparatorBetweenNeighbours) {
  struct Case { TagChoices choices; Text separator, name; };
  // The order of the choices, not of the parts, decides the order in the name. "Nichts" drops its
  // slot together with a separator, while an unknown word keeps both: A, an empty part and T
  // joined by " - " give "A -  - T".
  const Case cases[] = {
      {{U"Interpret", U"Nichts", U"Nummer", U"Titel"}, U" - ", U"A - 07 - T.mp3"},
      {{U"Nummer", U"Nichts", U"Interpret", U"Titel"}, U" - ", U"07 - A - T.mp3"},
      {{U"Interpret", U"Nichts", U"Nichts", U"Titel"}, U" - ", U"A - T.mp3"},
      {{U"Interpret", U"Album", U"Nummer", U"Titel"}, U" - ", U"A - B - 07 - T.mp3"},
      {{U"Interpret", U"Album", U"Nichts", U"Nichts"}, U" - ", U"A - B.mp3"},
      {{U"Nichts", U"Nichts", U"Nichts", U"Titel"}, U" - ", U"T.mp3"},
      // A typed choice adds an empty part but still counts.
      {{U"Interpret", U"Jahr", U"Nichts", U"Titel"}, U" - ", U"A -  - T.mp3"},
      {{U"Interpret", U"Nichts", U"Nichts", U"Titel"}, U"", U"AT.mp3"},
      // The names are compared exactly.
      {{U"titel", U"Nichts", U"Nichts", U"Interpret"}, U"_", U"_A.mp3"},
      {{U"Nichts", U"Nichts", U"Nichts", U"Nichts"}, U" - ", U".mp3"},
  };
  for (const Case& c : cases) {
    // The ending is added here, not by ComposeTagName, so four times "Nichts" means an empty
    // result and leaves just ".mp3".
    EXPECT_EQ(ComposeTagName(c.choices, c.separator, kParts) + U".mp3", c.name)
        << test::Show(c.name);
  }
}

TEST(TagName, PreviewShowsThePatternInWords) {
  struct Case { TagChoices choices; Text separator; int digits; Text preview; };
  // Unlike the composed name, the preview can end in a separator, and an unknown word such as
  // "Jahr" appears as itself instead of as an empty part.
  const Case cases[] = {
      {{U"Interpret", U"Nichts", U"Nummer", U"Titel"}, U" - ", 2, U"Interpret - 01 - Titel"},
      {{U"Interpret", U"Nichts", U"Nummer", U"Titel"}, U" - ", 5, U"Interpret - 00001 - Titel"},
      // Each shown part among the first three is followed by the separator.
      {{U"Interpret", U"Album", U"Nichts", U"Nichts"}, U" - ", 2, U"Interpret - Album - "},
      {{U"Interpret", U"Jahr", U"Nichts", U"Titel"}, U" - ", 2, U"Interpret - Jahr - Titel"},
      // The separator as typed: it is cleaned only when a run starts.
      {{U"Interpret", U"Nichts", U"Nichts", U"Titel"}, U" : ", 2, U"Interpret : Titel"},
      {{U"Nichts", U"Nichts", U"Nichts", U"Nichts"}, U" - ", 2, U""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TagPreview(c.choices, c.separator, c.digits), c.preview) << test::Show(c.preview);
  }
  // The sample number is 1 padded with zeros to the given digits, so one digit adds none; for
  // other choices the digits have no effect.
  EXPECT_EQ(PreviewSample(U"Nummer", 1), U"1");
  EXPECT_EQ(PreviewSample(U"Album", 3), U"Album");
}

TEST(TagName, SeparatorLosesTheCharactersNamesCannotHold) {
  struct Case { Text typed, cleaned; };
  // Replacement goes character by character, so the length stays: nine forbidden characters give
  // nine hyphens, and a double quote becomes an apostrophe.
  const Case cases[] = {
      {U" : ", U" - "},
      {U";", U"-"},
      {U"", U""},
      {U"\"x\"", U"'x'"},
      {U"*/:;<>?\\|", U"---------"},
      {U"\t_ä~", U"\t_ä~"},  // control characters and others stay
  };
  for (const Case& c : cases) EXPECT_EQ(CleanSeparator(c.typed), c.cleaned) << test::Show(c.typed);
}

TEST(TagName, FieldsAreCompletedSettledAndPadded) {
  struct Case {
    const char* what;
    // Fields are listed as title, album, track, artist, but the parts below as artist, album,
    // track, title; a new row must keep both orders.
    TagFields fields;
    // Stands in for a track that is missing, zero or above 2147483647, and numbers the fallback
    // title.
    long long runningBefore;
    int digits;
    TagParts parts;
    // The number the track part ended up with; the call itself does not count on to the next one.
    long long runningAfter;
  };
  const Case cases[] = {
      {"no tags", {}, 1, 2, {U"Unknown", U"Album", U"01", U"Track1"}, 1},
      // The title's fallback takes the running number before the track does.
      {"track, no title", {U"", U"", U"5", U""}, 1, 2, {U"Unknown", U"Album", U"05", U"Track1"}, 5},
      {"track 0", {U"t", U"b", U"0", U"a"}, 3, 2, {U"a", U"b", U"03", U"t"}, 3},
      {"track 00", {U"t", U"b", U"00", U"a"}, 3, 2, {U"a", U"b", U"03", U"t"}, 3},
      {"leading zeros kept", {U"t", U"b", U"007", U"a"}, 3, 2, {U"a", U"b", U"007", U"t"}, 7},
      {"largest track", {U"t", U"b", U"2147483647", U"a"}, 3, 2,
       {U"a", U"b", U"2147483647", U"t"}, 2147483647},
      {"zeros do not count", {U"t", U"b", U"0002147483647", U"a"}, 3, 2,
       {U"a", U"b", U"0002147483647", U"t"}, 2147483647},
      {"beyond 32 bits", {U"t", U"b", U"2147483648", U"a"}, 3, 2, {U"a", U"b", U"03", U"t"}, 3},
      {"one digit", {U"t", U"b", U"7", U"a"}, 1, 1, {U"a", U"b", U"7", U"t"}, 7},
      {"five digits", {U"t", U"b", U"7", U"a"}, 1, 5, {U"a", U"b", U"00007", U"t"}, 7},
      {"forbidden characters", {U"???", U"", U"", U"AC/DC"}, 4, 2,
       {U"ACDC", U"Album", U"04", U"Track4"}, 4},
      {"two values", {U"", U"", U"", U"AC\0DC"s}, 1, 2, {U"ACDC", U"Album", U"01", U"Track1"}, 1},
      {"ID3v1 padding", {U"", U"Best of\0\0\0"s, U"", U"Artist   "}, 1, 2,
       {U"Artist", U"Best of", U"01", U"Track1"}, 1},
      {"beyond ASCII", {U"€ für", U"", U"", U"Björk"}, 1, 2,
       {U"Björk", U"Album", U"01", U"€ für"}, 1},
      // C1 controls are dropped like the codes 0-31, before the trimming.
      {"C1 controls", {U"a\u0085b", U"\u0090", U"", U" \u009F x"}, 1, 2,
       {U"x", U"Album", U"01", U"ab"}, 1},
      // So are DEL and the invisible format characters: a title that starts
      // with U+202E showed "txt.live" for "evil.txt".
      {"DEL and format characters", {U"\u202Eevil.txt", U"\uFEFFBest\u2066 of\u2069", U"",
                                     U"\u200EAb\u007Fba\u200B\u061C\u2060\u2064\u202A\u202C"},
       1, 2, {U"Abba", U"Best of", U"01", U"evil.txt"}, 1},
      {"only format characters", {U"\u200F\u2067", U"", U"", U"\u007F"}, 2, 2,
       {U"Unknown", U"Album", U"02", U"Track2"}, 2},
      // The joiners stay: Persian and emoji need them.
      {"joiners", {U"\u0645\u200C\u0646", U"", U"", U"\U0001F469\u200D\U0001F4BB"}, 1, 2,
       {U"\U0001F469\u200D\U0001F4BB", U"Album", U"01", U"\u0645\u200C\u0646"}, 1},
  };
  for (const Case& c : cases) {
    // CompleteTagParts changes the number it is given, so every row starts from its own copy,
    // which is checked only after the call.
    long long running = c.runningBefore;
    EXPECT_EQ(CompleteTagParts(c.fields, running, c.digits), c.parts) << c.what;
    EXPECT_EQ(running, c.runningAfter) << c.what;
  }
}

}  // namespace
}  // namespace tovrin
