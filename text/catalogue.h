// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogues compiled from po/*.po when the program is built, sorted by id.
#pragma once

#include <cstddef>
#include <string_view>

namespace tovrin {

struct CatalogueEntry {
  std::string_view id;      // the German text (for a count, its singular)
  std::string_view text;    // the translation (for a count, of one)
  std::string_view plural;  // for a count: the translation for every other count
};

extern const CatalogueEntry kEnglishCatalogue[];
extern const size_t kEnglishCatalogueSize;

}  // namespace tovrin
