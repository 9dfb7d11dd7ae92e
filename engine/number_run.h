// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/photo_dates.h"
#include "engine/rename_loop.h"
#include "engine/run.h"
#include "rules/numbering.h"

namespace tovrin {

inline constexpr char32_t kRiskyWarning[] =
    U"Diese Dateien sollte man nicht umbenennen!\nIst eigentlich nur für Bilder, MP3's oder "
    U"so etwas gedacht.\n\n         Doch umbenennen?";

// The controls of the "Nummer" page.
struct NumberOptions {
  Text stem = U"file";                    // "Namensstamm:"
  int digits = 2;                         // "Anzahl Stellen der laufenden Nummer:"
  long long start = 1;                    // "Beginne mit:"
  long long step = 1;                     // "Schritt:"
  bool replaceExtension = false;          // "Extension auch umbenennen"
  Text extension = U".???";               // the field beside it
  bool wholeExtension = false;            // "Extension nicht kürzen"
  NumberOrder order = NumberOrder::List;  // "Reihenfolge": "Liste" or "Aufnahmedatum"
  bool datePrefix = false;                // "Datum voranstellen"
  friend bool operator==(const NumberOptions&, const NumberOptions&) = default;
};

// The numbering run. Warns first when a risky file is selected; "Nein" ends
// it before any file is visited and without the closing steps. With
// "Aufnahmedatum" the files are visited, numbered and journalled in the
// order of their dates (PhotoDate: the date taken, or else the last-write
// time; equal dates in the list's order); "Datum voranstellen" puts that
// date before the stem. The dates are read before the first rename, off the
// calling thread, through a helper process of the run's own unless
// readDateTaken is given; the files without a date taken are left in
// ctx.undatedFiles.
void RenameByNumber(RunContext& ctx, const NumberOptions& options,
                    const DateTakenReader& readDateTaken = {});

// Whether the numbering needs the dates of the files: it numbers by date
// taken or puts the date before the stem.
bool NeedsFileDates(const NumberOptions& options);

// The dates of the selected files (PhotoDate of each, by its name on disk),
// read before the first rename off the calling thread, each file read
// passed to StopIfCancelled; through a helper process of the run's own
// unless readDateTaken is given. The files without a date taken go to
// ctx.undatedFiles.
std::vector<std::optional<LocalTime>> ReadFileDates(RunContext& ctx,
                                                    const DateTakenReader& readDateTaken);

// What the page does to a name: stem, the number of the file's count
// (first + count * step) and the extension, with "Datum voranstellen" the
// file's date before it. dates (by the file's place in the selection, as
// ReadFileDates gives them) is read only when the options need them, and
// must outlive the function.
NameFunction NumberNames(const NumberOptions& options,
                         const std::vector<std::optional<LocalTime>>& dates);

// The page's preview in the example panel: stem, start value and the typed extension
// (shown whether it is used or not); with "Datum voranstellen" the place of
// the date as "JJJJ-MM-TT ".
Text NumberPreview(const NumberOptions& options);

}  // namespace tovrin
