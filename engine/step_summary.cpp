// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/chain.h"

namespace tovrin {

// Stand-in until each page says its options: the page's name.
Text StepSummary(const PageOptions& step) {
  static const char32_t* const kNames[] = {U"Nummer", U"Diverse", U"Position", U"Text", U"MP3-Tag"};
  return kNames[step.index()];
}

}  // namespace tovrin
