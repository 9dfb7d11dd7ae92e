// SPDX-License-Identifier: GPL-3.0-or-later
// The "Diverse" page's clean-ups: %nn codes, shortening for Joliet, space and
// underscore exchange, umlauts and the case style, always in this order.
#pragma once

#include "text/text.h"

namespace tovrin {

// The items of "Schreibweise", by index.
enum class CaseStyle {
  Unchanged = 0,   // "Unverändert"
  Capitalize = 1,  // "Capitalize": CapitalizeWords
  Upper = 2,       // "Alles groß"
  Lower = 3,       // "Alles klein"
};

// The controls of the page, with their start values.
struct CleanupOptions {
  bool percentCodes = true;          // "%nn ersetzen"
  bool joliet = false;               // "Auf Joliet kürzen"
  bool spacesToUnderscores = false;  // "Leerzeichen ersetzen"
  bool underscoresToSpaces = false;  // "Unterstrich ersetzen"
  bool umlauts = false;              // "Umlaute ersetzen"
  CaseStyle caseStyle = CaseStyle::Capitalize;  // "Schreibweise"
  friend bool operator==(const CleanupOptions&, const CleanupOptions&) = default;
};

// Joliet allows 64 characters: a longer name is cut to 64 characters with its
// extension kept, at the last separator (. space ( ) - _) among positions 50
// on when there is one. An extension of more than 64 characters is all that
// remains. Names of 64 characters or less are returned as they are.
Text ShortenForJoliet(const Text& name);

// The case change of a style; a style outside the four items changes nothing.
Text ApplyCaseStyle(const Text& text, CaseStyle style);

// The new name of one file. renamedSoFar, the number of files this run has
// renamed before it, goes into the fallback "File<n><decoded name>" used when
// a decoded name has nothing left after cleaning.
Text CleanUpName(const Text& name, const CleanupOptions& options, long long renamedSoFar);

}  // namespace tovrin
