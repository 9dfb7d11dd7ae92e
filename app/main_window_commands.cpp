// SPDX-License-Identifier: GPL-3.0-or-later
// The commands: the rename with the page's run, the undo and journal file
// commands, the time stamp options, and the "?" menu (About, help, homepage, mail to the author).
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/chain_panel.h"
#include "app/main_window.h"
#include "app/qt_prompts.h"
#include "app/qt_text.h"
#include "engine/chain.h"
#include "engine/photo_dates.h"
#include "engine/plan.h"
#include "engine/undo.h"
#include "text/language.h"

namespace tovrin {

const char* const AuthorName = TOVRIN_AUTHOR_NAME;
const char* const ContactMailAddress = TOVRIN_CONTACT_MAIL;
const char* const HomepageUrl = TOVRIN_HOMEPAGE_URL;

// ---------------------------------------------------------------- rename

void MainWindow::onRenameClicked() {
  guard([this] {
    RunContext ctx = makeContext(fileList->SelectedNames());
    beginCommand(ctx, ctx.selected.size());
    // The command's start forgets the last run's lines before it finds no folder.
    if (folderTree->IsComputer()) state_.undoJournal.clear();
    BeginRenameCommand(ctx, commandFolder());
    // The chain runs instead of the page while its panel is shown with steps.
    const bool chain = chainActive();
    RulePage* page = currentPage();
    if (!chain) page->prepareRun();
    // The hourglass from the start of the tag run to its first closing step,
    // and never left behind, whatever ends the run.
    struct Hourglass {
      bool shown = false;
      void Set(bool on) {
        if (on != shown) on ? QApplication::setOverrideCursor(Qt::WaitCursor)
                            : QApplication::restoreOverrideCursor();
        shown = on;
      }
      ~Hourglass() { Set(false); }
    } hourglass;
    // The files numbered by their last-write time are named in the hint panel, as
    // the preview named them before.
    struct Undated {
      MainWindow& window;
      const RunContext& ctx;
      ~Undated() {
        if (!ctx.undatedFiles.empty()) window.panels_[StatusPanel::Hint]->setText(ToQ(UndatedFilesLine(ctx.undatedFiles)));
      }
    } undated{*this, ctx};
    const BusyCallback busy = [&hourglass](bool on) { hourglass.Set(on); };
    if (chain) {
      // A copy: a preset that comes in while the run lets the window paint
      // may replace the panel's steps.
      const Chain steps = chainPanel->steps();
      RunChain(ctx, steps, {}, busy);
    } else {
      RunPage(ctx, page->pageOptions(), {}, busy);
    }
  });
}

// ---------------------------------------------------------------- undo and options

void MainWindow::onUndoClicked() {
  guard([this] {
    RunContext ctx = makeContext({});
    beginCommand(ctx, 0);
    UndoLastRun(ctx, commandFolder());
  });
}

// The menu has toggled the mark already.
void MainWindow::onJournalFileToggled() {
  SetBackground(renameFrame, journalFileAction->isChecked() ? kLime : kFuchsia);
}

void MainWindow::onDeleteJournalClicked() {
  guard([this] {
    RunContext ctx = makeContext({});
    DeleteJournalFile(ctx);
  });
}

// The menu has toggled the item's mark already; the other item is cleared.
void MainWindow::onTimeStampToggled(TimeStampMode mode) {
  QAction* item = mode == TimeStampMode::CurrentTime ? stampNowAction : stampRisingAction;
  QAction* other = item == stampNowAction ? stampRisingAction : stampNowAction;
  other->setChecked(false);
  state_.timeStampMode = item->isChecked() ? mode : TimeStampMode::None;
}

// ---------------------------------------------------------------- the "?" menu

QString AboutText() {
  // The labels are padded to one width.
  return MainWindow::tr("Programm: %1\nVersion:  %2\nAutor:    %3\nKontakt:  %4")
      .arg(ApplicationTitle(), QString::fromUtf8(kVersionText), QString::fromUtf8(AuthorName),
           QString::fromUtf8(ContactMailAddress));
}

QString MailToAuthorLink() {
  return QStringLiteral("mailto:") + QString::fromUtf8(ContactMailAddress) + QStringLiteral("?subject=") +
         MainWindow::tr("Über %1").arg(ApplicationTitle() + QLatin1Char(' ') + QString::fromUtf8(kVersionText));
}

void MainWindow::showAbout() { prompts_.Message(FromQ(AboutText())); }

void MainWindow::showHelp() {
  // Beside the program file in the build tree, whatever the working folder,
  // or in <prefix>/share/tovrin when installed; a folder of that name does not count.
  const QString programFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
  // In English the English page, else the German one.
  std::vector<const char*> names{kHelpFileName};
  if (CurrentLanguage() == Language::English) names.insert(names.begin(), kEnglishHelpFileName);
  for (const char* name : names) {
    for (const QString& folder : {programFolder, programFolder + QStringLiteral(TOVRIN_HELP_FOLDER_FROM_PROGRAM "/")}) {
      const QFileInfo help(folder + QString::fromUtf8(name));
      if (help.isFile()) {
        openUrl(QUrl::fromLocalFile(QDir::cleanPath(help.absoluteFilePath())));
        return;
      }
    }
  }
  prompts_.Inform(FromQ(tr("Hilfedateien nicht installiert.")));
}

void MainWindow::openHomepage() { openUrl(QUrl(QString::fromUtf8(HomepageUrl))); }

void MainWindow::mailAuthor() {
  // QUrl keeps the text as typed; only when the link is handed to the mail
  // program are the blanks and the "Ü" written as %20 and %C3%9C.
  openUrl(QUrl(MailToAuthorLink(), QUrl::TolerantMode));
}

}  // namespace tovrin
