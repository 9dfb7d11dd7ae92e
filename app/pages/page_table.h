// SPDX-License-Identifier: GPL-3.0-or-later
// The window's rule pages, one row each, in the order of the tabs: the row
// makes the page and names its item of the "Datei" menu. A new page is its
// class and a row here (and its alternative in engine/pages.h).
#pragma once

#include <array>

#include "app/pages/rule_page.h"
#include "engine/pages.h"

namespace tovrin {

struct PageRow {
  Page page;
  RulePage* (*make)(PageContext& context);
  const char* menuCaption;  // its item of the "Datei" menu, in German
  const char* actionName;   // that item's object name
  // The item runs the page change also when the page is shown already; the
  // "MP3-Tag" item only shows its page, and the status texts, "UnDo" and
  // the panel colour stay.
  bool menuRunsPageChange;
};

extern const std::array<PageRow, kPageCount> kPageRows;
const PageRow& PageRowOf(Page page);

}  // namespace tovrin
