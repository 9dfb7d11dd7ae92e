// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/chain.h"
#include "text/language.h"

namespace tovrin {
namespace {

// Each row pairs the options of one page with the sentence expected for them. PageOptions accepts
// every option type used here, so a single loop covers them all. The test sets no language itself
// and relies on German being in force.
TEST(StepSummary, SaysWhatEachStepDoes) {
  NumberOptions holiday;
  holiday.stem = U"Urlaub";
  holiday.digits = 3;
  holiday.order = NumberOrder::DateTaken;
  NumberOptions everything;
  // A stem with spaces at its ends is shown in quotation marks, while Urlaub and file stand bare.
  everything.stem = U" - ";
  everything.digits = 1;
  everything.start = 1;
  everything.step = 5;
  everything.replaceExtension = true;
  everything.extension = U".jpg";
  everything.wholeExtension = true;
  everything.datePrefix = true;
  NumberOptions noStem;
  // The default stem is file, as the NumberOptions{} row shows, so it has to be emptied to reach
  // the wording for no stem.
  noStem.stem.clear();
  noStem.start = 7;
  // The flags go by position, so reordering the members of CleanupOptions would change what this
  // row tests without a compile error.
  CleanupOptions cleanup{false, true, false, true, true, CaseStyle::Lower};
  CleanupOptions nothing{false, false, false, false, false, CaseStyle::Unchanged};
  TagOptions typed;
  // Live with its line break is none of the known choices, so it counts as typed text: quoted,
  // with the break written as a visible \n. Nichts drops out, which leaves three parts.
  typed.choices = {U"Nummer", U"Live\n", U"Nichts", U"Titel"};
  typed.separator = U"";
  typed.digits = 1;
  typed.otherFormats = true;
  typed.mp3ByTagLib = true;
  TagOptions none;
  none.choices = {U"Nichts", U"Nichts", U"Nichts", U"Nichts"};
  const struct {
    PageOptions step;
    const char32_t* summary;
  } cases[] = {
      {holiday, U"Nummer: Urlaub, 3 Stellen, ab 1, nach Aufnahmedatum"},
      {NumberOptions{}, U"Nummer: file, 2 Stellen, ab 1"},
      // The first number is the step when the start is 1, as the run counts.
      {everything, U"Nummer: \u201E - \u201C, 1 Stelle, ab 5, Schritt 5, Extension \u201E.jpg\u201C, "
                   U"Extension nicht k\u00FCrzen, Datum voran"},
      {noStem, U"Nummer: ohne Stamm, 2 Stellen, ab 7"},
      {CleanupOptions{}, U"Diverse: %nn ersetzen, Capitalize"},
      {cleanup, U"Diverse: auf Joliet k\u00FCrzen, Unterstrich zu Leerzeichen, Umlaute ersetzen, alles klein"},
      {nothing, U"Diverse: nichts \u00E4ndern"},
      {PositionOptions{3, 5, U"x"}, U"Position: Zeichen 3 bis vor 5 durch \u201Ex\u201C ersetzen"},
      {PositionOptions{3, 5, U""}, U"Position: Zeichen 3 bis vor 5 l\u00F6schen"},
      {PositionOptions{1, 1, U"2024 "}, U"Position: \u201E2024 \u201C vor Zeichen 1 einf\u00FCgen"},
      {TextOptions{U"a", U"z"}, U"Text: \u201Ea\u201C durch \u201Ez\u201C ersetzen"},
      {TextOptions{U"^IMG_(\\d+)", U"", true, true, true},
       U"Text: \u201E^IMG_(\\\\d+)\u201C l\u00F6schen, regul\u00E4rer Ausdruck, "
       U"Gro\u00DF-/Kleinschreibung ignorieren, Capitalize"},
      {TagOptions{}, U"MP3-Tag: Interpret - Nummer - Titel, Nummer mit 2 Stellen"},
      {typed, U"MP3-Tag: Nummer + \u201ELive\\n\u201C + Titel, ohne Trennzeichen, Nummer mit 1 Stelle, "
              U"auch FLAC, Ogg, Opus und M4A, MP3 mit TagLib"},
      {none, U"MP3-Tag: alles Nichts"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(StepSummary(c.step)), ToUtf8(c.summary));
  }
}

TEST(StepSummary, SpeaksEnglish) {
  SetLanguage(Language::English);
  NumberOptions holiday;
  holiday.stem = U"Urlaub";
  holiday.digits = 3;
  holiday.order = NumberOrder::DateTaken;
  EXPECT_EQ(ToUtf8(StepSummary(holiday)), "Number: Urlaub, 3 digits, from 1, by date taken");
  EXPECT_EQ(ToUtf8(StepSummary(TagOptions{})), "MP3 tag: Artist - Number - Title, track number with 2 digits");
  // The language outlives the test, and the other tests expect German texts. The checks above are
  // EXPECTs, so a mismatch still reaches this line.
  SetLanguage(Language::German);
}

}  // namespace
}  // namespace tovrin
