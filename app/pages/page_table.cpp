// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/page_table.h"

#include <QCoreApplication>

#include "app/pages/cleanup_page.h"
#include "app/pages/number_page.h"
#include "app/pages/position_page.h"
#include "app/pages/tags_page.h"
#include "app/pages/text_page.h"

namespace tovrin {
namespace {

// Holds the table that ties each page to the function creating it and to its menu data, and looks
// up a row by its page. Each instance of the template wraps a constructor in a plain function,
// because a constructor has no address that a row could store.
template <class PageClass>
RulePage* Make(PageContext& context) {
  // Each call makes a new page; nothing here keeps or deletes it.
  return new PageClass(context);
}

}  // namespace

// The menu captions are the window's texts: it translates them where it makes the menu.
const std::array<PageRow, kPageCount> kPageRows = {{
    {Page::Number, Make<NumberPage>, QT_TRANSLATE_NOOP("tovrin::MainWindow", "&Nummerieren"), "numberPageAction", true},
    {Page::Cleanup, Make<CleanupPage>, QT_TRANSLATE_NOOP("tovrin::MainWindow", "&Diverses"), "diversePageAction", true},
    {Page::Position, Make<PositionPage>, QT_TRANSLATE_NOOP("tovrin::MainWindow", "&Position ersetzen"), "positionPageAction", true},
    {Page::Text, Make<TextPage>, QT_TRANSLATE_NOOP("tovrin::MainWindow", "&Text ersetzen"), "textPageAction", true},
    {Page::Tags, Make<TagsPage>, QT_TRANSLATE_NOOP("tovrin::MainWindow", "&MP3-Tag"), "tagPageAction", false},
}};

// A page without a row gets the first one, so the reference is valid for any argument and callers
// have no null to check.
const PageRow& PageRowOf(Page page) {
  for (const PageRow& row : kPageRows) {
    if (row.page == page) return row;
  }
  return kPageRows.front();
}

}  // namespace tovrin
