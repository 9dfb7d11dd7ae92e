// SPDX-License-Identifier: GPL-3.0-or-later
// The pages as the window sees them: the page change, the profiles box of
// the "MP3-Tag" page over the list, and the page items of the "Datei" menu.
#include "app/main_window.h"
#include "app/pages/page_table.h"
#include "app/pages/position_page.h"
#include "app/pages/tags_page.h"
#include "tags/tag_names.h"

namespace tovrin {

RulePage* MainWindow::currentPage() const {
  return static_cast<RulePage*>(pageTabs->currentWidget());
}

Text MainWindow::exampleName() const { return positionPage_->exampleName(); }

void MainWindow::showProfiles() {
  profilesBox->show();
  profilesBox->raise();
}

void MainWindow::hideProfiles() { profilesBox->hide(); }

void MainWindow::applyProfile(int profile) {
  profilesBox->hide();
  tagsPage_->applyProfile(TagProfile(profile));
}

void MainWindow::onPageChanged() {
  RulePage* page = currentPage();
  // The page's hint is its tab's tool tip.
  panels_[StatusPanel::Hint]->setText(page->hint());
  page->showOnEntry();
  const bool recordsUndo = TraitsOf(page->page()).recordsUndo;
  pageUndoEnabled_ = recordsUndo;
  updateUndoButton();
  // A page without an undo journal turns the frame red; the colour stays
  // until "UnDo-Datei" is switched. The chain journals, whatever page is in front.
  if (!recordsUndo && !chainActive()) SetBackground(renameFrame, kRed);
}

void MainWindow::showPage(Page page) {
  setActivePage(page);
  if (PageRowOf(page).menuRunsPageChange) onPageChanged();
}

void MainWindow::setActivePage(Page page) {
  const QSignalBlocker block(pageTabs);
  pageTabs->setCurrentWidget(this->page(page));
  schedulePreview();
}

}  // namespace tovrin
