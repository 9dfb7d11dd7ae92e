// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of every selected file under the list, the two options of the
// preview and the plan ("Vorschau", "Konflikte in der Auswahl auflösen"),
// and the progress of a long command with its "Abbrechen".
#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <QMenuBar>
#include <QStatusBar>

#include <algorithm>

#include <malloc.h>

#include "app/chain_panel.h"
#include "app/counts.h"
#include "app/folder_watch.h"
#include "app/main_window.h"
#include "app/preview_model.h"
#include "engine/error.h"

namespace tovrin {
namespace {

// How often a command that shows its progress draws it and lets the window paint.
constexpr qint64 kProgressEveryMs = 50;
// The clock is looked at once per this many files.
constexpr size_t kFilesPerClockLook = 64;

// Gives the two name columns of the preview equal shares of the width the
// note leaves, until a column is dragged by hand: from then on the widths
// are the user's.
class NameColumnShare : public QObject {
 public:
  NameColumnShare(QTableView* table, int noteWidth) : QObject(table), table_(table), noteWidth_(noteWidth) {
    table->viewport()->installEventFilter(this);
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
      if (!sharing_) byHand_ = true;
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && !byHand_) Share();
    return QObject::eventFilter(watched, event);
  }

 private:
  void Share() {
    sharing_ = true;
    const int names = std::max(table_->horizontalHeader()->minimumSectionSize(),
                               (table_->viewport()->width() - noteWidth_) / 2);
    QHeaderView* header = table_->horizontalHeader();
    header->resizeSection(PreviewModel::OldNameColumn, names);
    header->resizeSection(PreviewModel::NewNameColumn, names);
    // The note may keep more than asked for (the header stretches its last
    // section no narrower than it was); the names give way, so the table
    // never scrolls sideways by itself.
    if (const int over = header->length() - table_->viewport()->width(); over > 0) {
      const int fewer = std::max(header->minimumSectionSize(), names - (over + 1) / 2);
      header->resizeSection(PreviewModel::OldNameColumn, fewer);
      header->resizeSection(PreviewModel::NewNameColumn, fewer);
    }
    sharing_ = false;
  }
  QTableView* table_;
  int noteWidth_;
  bool sharing_ = false;
  bool byHand_ = false;
};

}  // namespace

// ---------------------------------------------------------------- building

void MainWindow::buildPreview() {
  previewPanel = new QWidget(listSplitter);
  auto* column = new QVBoxLayout(previewPanel);
  column->setContentsMargins(0, 2, 0, 0);
  column->setSpacing(2);
  auto* summaryRow = new QHBoxLayout();
  summaryRow->setSpacing(8);
  previewSummaryLabel = new QLabel(previewPanel);
  previewSummaryLabel->setWordWrap(true);
  previewSummaryLabel->setContentsMargins(4, 0, 4, 0);
  summaryRow->addWidget(previewSummaryLabel, 1);
  selectionCountLabel = new QLabel(previewPanel);
  selectionCountLabel->setContentsMargins(4, 0, 4, 0);
  selectionCountLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
  summaryRow->addWidget(selectionCountLabel, 0, Qt::AlignTop);
  column->addLayout(summaryRow);
  previewTable = new QTableView(previewPanel);
  previewModel = new PreviewModel(previewTable);
  previewTable->setModel(previewModel);
  SetBackground(previewTable, kCream);
  previewTable->setStatusTip(tr("Alte und neue Namen der markierten Dateien"));
  previewTable->setSelectionMode(QAbstractItemView::NoSelection);
  previewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // One stop of the Tab key; the arrows move inside the table.
  previewTable->setTabKeyNavigation(false);
  previewTable->setAccessibleName(tr("Vorschau der neuen Namen"));
  previewTable->setWordWrap(false);
  previewTable->setShowGrid(false);
  // Fixed row heights and no sizing to the contents: only the visible rows
  // are ever looked at, whatever the number of files.
  QHeaderView* rows = previewTable->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(previewTable->fontMetrics().height() + 4);
  // The two names can be widened by hand and the note takes the rest; a long
  // name or note is elided and shown whole in its tool tip.
  QHeaderView* columns = previewTable->horizontalHeader();
  columns->setSectionResizeMode(QHeaderView::Interactive);
  columns->setStretchLastSection(true);
  columns->setMinimumSectionSize(previewTable->fontMetrics().horizontalAdvance(previewModel->headerData(PreviewModel::NoteColumn, Qt::Horizontal, Qt::DisplayRole).toString()) + 16);
  new NameColumnShare(previewTable,
                      previewTable->fontMetrics().horizontalAdvance(ToQ(NotReachedNote())) + 24);
  columns->setHighlightSections(false);
  previewTable->setTextElideMode(Qt::ElideMiddle);
  column->addWidget(previewTable, 1);
  listSplitter->addWidget(previewPanel);
  listSplitter->setStretchFactor(0, 3);
  listSplitter->setStretchFactor(1, 2);

  optionsMenu->addSeparator();
  previewAction = optionsMenu->addAction(tr("&Vorschau"));
  previewAction->setStatusTip(
      tr("Alte und neue Namen aller markierten Dateien unter der Liste zeigen"));
  previewAction->setCheckable(true);
  previewAction->setChecked(true);
  resolveConflictsAction = optionsMenu->addAction(tr("Konflikte in der Auswahl auflösen"));
  resolveConflictsAction->setStatusTip(
      tr("Ein neuer Name, den eine später umbenannte Datei der Auswahl noch trägt, wird frei gemacht"));
  resolveConflictsAction->setCheckable(true);

  // The progress and its "Abbrechen" lie over the right end of the status
  // bar, outside its layout, in an area as wide as its widest text: showing
  // them never widens the window or moves the panels.
  runProgressArea = new QWidget(statusBar());
  SetBackground(runProgressArea, kCream);
  auto* progressRow = new QHBoxLayout(runProgressArea);
  progressRow->setContentsMargins(4, 0, 2, 0);
  runProgressLabel = new QLabel(runProgressArea);
  cancelRunButton = new QPushButton(tr("Abbrechen"), runProgressArea);
  cancelRunButton->setStatusTip(tr("Den Lauf nach der nächsten Datei beenden"));
  // Escape cancels as the button does, while it is shown.
  cancelRunButton->setShortcut(QKeySequence(Qt::Key_Escape));
  runProgressLabel->setFixedWidth(
      runProgressLabel->fontMetrics().horizontalAdvance(runProgressText(9999999, 9999999)) + 8);
  runProgressLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  progressRow->addWidget(runProgressLabel);
  progressRow->addWidget(cancelRunButton);
  runProgressArea->hide();
  runProgressLabel->hide();
  cancelRunButton->hide();

  // The hint of the empty list, over each view of it; the clicks go through.
  QAbstractItemView* listViews[2] = {fileList->ListView(), fileList->DetailsView()};
  for (int i = 0; i < 2; ++i) {
    auto* hint = new QLabel(tr("Wähle links einen Ordner"), listViews[i]->viewport());
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = hint->palette();
    palette.setColor(QPalette::WindowText, QColor(kPassedGrey));
    hint->setPalette(palette);
    auto* layout = new QVBoxLayout(listViews[i]->viewport());
    layout->addWidget(hint);
    emptyListHints_[i] = hint;
  }
  emptyListHints_[0]->setObjectName(QStringLiteral("emptyListHint"));
  emptyListHints_[1]->setObjectName(QStringLiteral("emptyDetailsHint"));

  folderWatch_ = new FolderWatch(this);
#ifdef __GLIBC__
  // The plans are made and freed on the planner's thread. With a heap of
  // its own there, the memory a plan gave back would never serve the
  // window's thread (a run, the list read again), and the window's peak
  // would hold both: all threads share one.
  mallopt(M_ARENA_MAX, 1);
#endif
  planner_ = new PreviewPlanner(this);
  previewTimer_ = new QTimer(this);
  previewTimer_->setSingleShot(true);
  previewTimer_->setInterval(0);

#define NAMED(member) std::pair<QObject*, const char*>(member, #member)
  const std::pair<QObject*, const char*> names[] = {
      NAMED(listSplitter),        NAMED(previewPanel),    NAMED(previewSummaryLabel),
      NAMED(selectionCountLabel),
      NAMED(previewTable),        NAMED(previewModel),    NAMED(previewAction),
      NAMED(resolveConflictsAction), NAMED(runProgressLabel), NAMED(cancelRunButton),
      NAMED(runProgressArea),
  };
#undef NAMED
  for (const auto& [object, name] : names) object->setObjectName(QString::fromLatin1(name));
}

void MainWindow::connectPreview() {
  for (RulePage* page : pages_) connect(page, &RulePage::changed, this, &MainWindow::schedulePreview);
  connect(pageTabs, &QTabWidget::currentChanged, this, &MainWindow::schedulePreview);
  connect(fileList->ListView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &MainWindow::onSelectionChanged);
  connect(&fileList->Model(), &QAbstractItemModel::modelReset, this, &MainWindow::onListReloaded);
  // A file renamed in place in the list.
  connect(&fileList->Model(), &QAbstractItemModel::dataChanged, this, &MainWindow::onListReloaded);
  for (QAction* option : {journalFileAction, resolveConflictsAction}) {
    connect(option, &QAction::toggled, this, &MainWindow::schedulePreview);
  }
  connect(previewAction, &QAction::toggled, this, &MainWindow::onPreviewToggled);
  connect(previewTimer_, &QTimer::timeout, this, &MainWindow::startPreview);
  connect(planner_, &PreviewPlanner::Planned, this, &MainWindow::showPlan);
  connect(folderWatch_, &FolderWatch::Changed, this, &MainWindow::onFolderWatchChanged);
  connect(cancelRunButton, &QPushButton::clicked, this, &MainWindow::onCancelRunClicked);
}

// ---------------------------------------------------------------- the plan

void MainWindow::schedulePreview() {
  if (!previewAction->isChecked() || command_) return;
  previewTimer_->start();
}

void MainWindow::onSelectionChanged() {
  previewSelectionStale_ = true;
  updateSelectionCount();
  schedulePreview();
}

void MainWindow::onListReloaded() {
  ++listGeneration_;  // the planner plans on the folder's entries as the list read them
  FileListModel::Listed listed = fileList->Model().TakeListed();
  if (previewAction->isChecked() && listed.files) {
    planner_->HandEntries(fileList->Model().Folder(), listGeneration_, std::move(listed.files),
                          std::move(listed.others));
  }
  // What changed in the folder so far, the list shows now (a rename in
  // place among it).
  folderBehind_ = false;
  if (previewAction->isChecked()) folderWatch_->Watch(fileList->Model().Folder());
  folderWatch_->Forget();
  onSelectionChanged();
}

void MainWindow::onFolderWatchChanged() {
  if (command_ || !previewAction->isChecked()) return;
  // The list stays as it was read; the preview plans from the folder as it is.
  folderBehind_ = true;
  ++listGeneration_;
  schedulePreview();
}

void MainWindow::updateSelectionCount() {
  const long long files = fileList->Count();
  const bool noFolder = fileList->Model().Folder().empty() || folderTree->IsComputer();
  selectionCountLabel->setText(
      noFolder ? QString() : SelectionCount(files, static_cast<long long>(fileList->SelectedCount())));
  for (QLabel* hint : emptyListHints_) hint->setVisible(noFolder && files == 0);
}

void MainWindow::startPreview() {
  if (!previewAction->isChecked() || command_) return;
  const Text folder = fileList->Model().Folder();
  if (previewSelectionStale_) {
    previewSelection_ = fileList->SharedSelectedNames();
    previewSelectionStale_ = false;
  }
  if (folder.empty() || folderTree->IsComputer() || previewSelection_->empty()) {
    planner_->Cancel();
    showPlan(std::make_shared<const CompactPlan>());
    // The folder's entries are read while nothing is selected yet.
    if (!folder.empty() && !folderTree->IsComputer()) planner_->ReadAhead(folder, listGeneration_);
    return;
  }
  PreviewJob job;
  job.request.page = currentPage()->pageOptions();
  if (chainActive()) job.request.chain = chainPanel->steps();
  job.request.folder = folder;
  job.request.riskyExtensionSelected = state_.riskyExtensionSelected;
  job.request.timeStampMode = state_.timeStampMode;
  job.request.journalFileOn = journalFileAction->isChecked();
  job.request.resolveConflicts = resolveConflictsAction->isChecked();
  job.selected = previewSelection_;
  job.listGeneration = listGeneration_;
  planner_->Plan(std::move(job));
}

void MainWindow::showPlan(const std::shared_ptr<const CompactPlan>& compact) {
  // The plan shown so far is freed on the planner's thread: 100,000 lines
  // take a while to free.
  planner_->Release(previewModel->SetPlan(compact));
  const RenamePlan& plan = compact->plan;
  const bool stops = !plan.stopMessage.empty() || plan.refused > 0;
  QString summary = compact->rows.Empty() && !stops ? QString() : ToQ(PlanSummary(*compact));
  if (chainActive()) {
    const int steps = static_cast<int>(chainPanel->steps().size());
    summary = tr("Regelkette: %n Schritt(e)", nullptr, steps) + (summary.isEmpty() ? QString() : QStringLiteral(". ") + summary);
  }
  if (folderBehind_) {
    const QString behind = tr("Der Ordner hat sich geändert; F5 liest die Liste neu.");
    summary = summary.isEmpty() ? behind : behind + QStringLiteral(" ") + summary;
  }
  previewSummaryLabel->setText(summary);
  QPalette palette = previewSummaryLabel->palette();
  const QColor ground = this->palette().color(QPalette::Window);
  palette.setColor(QPalette::WindowText,
                   stops ? QColor(StopRedOn(ground.rgb())) : this->palette().color(QPalette::WindowText));
  previewSummaryLabel->setPalette(palette);
}

void MainWindow::onPreviewToggled() {
  const bool on = previewAction->isChecked();
  previewPanel->setVisible(on);
  folderWatch_->Watch(on ? fileList->Model().Folder() : Text());
  if (on) {
    previewSelectionStale_ = true;
    schedulePreview();
    return;
  }
  // Hidden, the preview plans nothing and holds no plan, entries or cache.
  previewTimer_->stop();
  planner_->Stop();
  planner_->Release(previewModel->SetPlan(nullptr));
  previewSelection_.reset();
  previewSelectionStale_ = true;
}

bool MainWindow::previewCurrent() const { return !previewTimer_->isActive() && planner_->Current(); }

std::uint64_t MainWindow::previewPlansBegun() const { return planner_->PlansBegun(); }

// ---------------------------------------------------------------- progress

void MainWindow::beginCommand(RunContext& ctx, size_t total) {
  command_.emplace();
  command_->total = total;
  ctx.replayLines = 0;
  command_->replayLines = &ctx.replayLines;
  ctx.readsBeforeRenames = 0;
  command_->readsBefore = &ctx.readsBeforeRenames;
  command_->clock.start();
  cancelRequested_ = false;
  ctx.cancel = &cancelRequested_;
  ctx.betweenFiles = [this] { onBetweenFiles(); };
  // The folder changes under a plan made now; the list's refresh plans anew.
  previewTimer_->stop();
  planner_->SetEntriesAside();
  folderWatch_->SetPaused(true);
}

void MainWindow::onBetweenFiles() {
  CommandProgress& progress = *command_;
  if (++progress.visited % kFilesPerClockLook != 0) return;
  const qint64 now = progress.clock.elapsed();
  if (now < progressAfterMs) {
    if (now - progress.drawnAt >= kProgressEveryMs) answerDuringCommand();
    return;
  }
  if (progress.shown && now - progress.drawnAt < kProgressEveryMs) return;
  if (!progress.shown) {
    // The window paints and answers from now on, but takes no input
    // except "Abbrechen".
    progress.shown = true;
    centralWidget()->setEnabled(false);
    menuBar()->setEnabled(false);
    runProgressLabel->show();
    cancelRunButton->show();
    cancelRunButton->setEnabled(true);
    placeRunProgress();
    runProgressArea->show();
    runProgressArea->raise();
  }
  progress.drawnAt = now;
  // The undo knows its number of files only once it has read the journal.
  // The numbering by date reads every file's date first: those count too.
  const size_t total = (progress.total > 0 ? progress.total : *progress.replayLines) + *progress.readsBefore;
  runProgressLabel->setText(runProgressText(progress.visited, total));
  QCoreApplication::processEvents();
}

void MainWindow::answerDuringCommand() {
  if (!command_) return;
  command_->drawnAt = command_->clock.elapsed();
  // Before the progress shows, the window paints and answers, but the
  // user's input waits until the command is done; once it shows, the
  // controls are disabled and only "Abbrechen" takes input.
  QCoreApplication::processEvents(command_->shown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

QString MainWindow::runProgressText(size_t visited, size_t total) {
  return tr("%1 von %2 Dateien").arg(visited).arg(total);
}

void MainWindow::placeRunProgress() {
  QStatusBar* bar = statusBar();
  const QSize size(std::min(runProgressArea->sizeHint().width(), bar->width()), bar->height());
  const int right = bar->isSizeGripEnabled() ? bar->height() : 0;  // the grip keeps its corner
  runProgressArea->setGeometry(std::max(0, bar->width() - size.width() - right), 0, size.width(), size.height());
}

void MainWindow::onCancelRunClicked() {
  cancelRequested_ = true;
  cancelRunButton->setEnabled(false);
}

void MainWindow::endCommand() {
  if (!command_) return;
  if (command_->shown) {
    runProgressArea->hide();
    runProgressLabel->hide();
    cancelRunButton->hide();
    centralWidget()->setEnabled(true);
    menuBar()->setEnabled(true);
  }
  command_.reset();
  cancelRequested_ = false;
  // The run's own changes are no news.
  folderWatch_->SetPaused(false);
  folderWatch_->Forget();
  schedulePreview();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (command_) {
    onCancelRunClicked();
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

}  // namespace tovrin
