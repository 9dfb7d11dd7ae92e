#pragma once

#include "engine/run.h"

namespace tovrin {

inline constexpr char32_t kRiskyWarning[] =
    U"Diese Dateien sollte man nicht umbenennen!\nIst eigentlich nur für Bilder, MP3's oder "
    U"so etwas gedacht.\n\n         Doch umbenennen?";

// The controls of the "Nummer" page.
struct NumberOptions {
  Text stem = U"file";            // "Namensstamm:"
  int digits = 2;                 // "Anzahl Stellen der laufenden Nummer:"
  long long start = 1;            // "Beginne mit:"
  long long step = 1;             // "Schritt:"
  bool replaceExtension = false;  // "Extension auch umbenennen"
  Text extension = U".???";       // the field beside it
};

// The numbering run. Warns first when a risky file is selected; "Nein" ends
// it before any file is visited and without the closing steps.
void RenameByNumber(RunContext& ctx, const NumberOptions& options);

}  // namespace tovrin
