// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/page_table.h"

#include "app/pages/cleanup_page.h"
#include "app/pages/number_page.h"
#include "app/pages/position_page.h"
#include "app/pages/tags_page.h"
#include "app/pages/text_page.h"

namespace tovrin {
namespace {

template <class PageClass>
RulePage* Make(PageContext& context) {
  return new PageClass(context);
}

}  // namespace

const std::array<PageRow, kPageCount> kPageRows = {{
    {Page::Number, Make<NumberPage>, "&Nummerieren", "numberPageAction", true},
    {Page::Cleanup, Make<CleanupPage>, "&Diverses", "diversePageAction", true},
    {Page::Position, Make<PositionPage>, "&Position ersetzen", "positionPageAction", true},
    {Page::Text, Make<TextPage>, "&Text ersetzen", "textPageAction", true},
    {Page::Tags, Make<TagsPage>, "&MP3-Tag", "tagPageAction", false},
}};

const PageRow& PageRowOf(Page page) {
  for (const PageRow& row : kPageRows) {
    if (row.page == page) return row;
  }
  return kPageRows.front();
}

}  // namespace tovrin
