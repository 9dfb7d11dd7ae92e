// The "Text" page's rule: search and replace in a name, then optionally the
// capitals of its words.
#pragma once

#include "text/text.h"

namespace tovrin {

// Every occurrence of search replaced (ReplaceAll), then CapitalizeWords
// when capitalize is set.
Text ReplaceText(const Text& name, const Text& search, const Text& replacement,
                 bool capitalize);

// What the page shows while the user types: only the first occurrence of
// search is replaced, then CapitalizeWords when capitalize is set.
Text ReplaceFirstText(const Text& name, const Text& search, const Text& replacement,
                      bool capitalize);

}  // namespace tovrin
