#pragma once

#include "engine/run.h"

namespace tovrin {

inline constexpr char32_t kRiskyWarning[] =
    U"Diese Dateien sollte man nicht umbenennen!\nIst eigentlich nur für Bilder, MP3's oder "
    U"so etwas gedacht.\n\n         Doch umbenennen?";

// The controls of the "Nummer" page.
struct NumberOptions {
  Text stem = U"file";            // Edit1
  int digits = 2;                 // SpinEdit1
  long long start = 1;            // SpinEdit2
  long long step = 1;             // SpinEdit6
  bool replaceExtension = false;  // CheckBox1
  Text extension = U".???";       // Edit3
};

// The numbering run. Warns first when a risky file is selected; "Nein" ends
// it before any file is visited and without the closing steps.
void RenameByNumber(RunContext& ctx, const NumberOptions& options);

}  // namespace tovrin
