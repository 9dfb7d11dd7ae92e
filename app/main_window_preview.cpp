// The preview of every selected file under the list, the two options of the
// preview and the plan ("Vorschau", "Konflikte in der Auswahl auflösen"),
// and the progress of a long command with its "Abbrechen".
#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QStatusBar>

#include "app/main_window.h"
#include "app/preview_model.h"
#include "engine/error.h"

namespace tovrin {
namespace {

// How often a command that shows its progress draws it and lets the window paint.
constexpr qint64 kProgressEveryMs = 50;
// The clock is looked at once per this many files.
constexpr size_t kFilesPerClockLook = 64;

}  // namespace

// ---------------------------------------------------------------- building

void MainWindow::buildPreview() {
  previewPanel = new QWidget(listSplitter);
  auto* column = new QVBoxLayout(previewPanel);
  column->setContentsMargins(0, 2, 0, 0);
  column->setSpacing(2);
  previewSummaryLabel = new QLabel(previewPanel);
  previewSummaryLabel->setWordWrap(true);
  previewSummaryLabel->setContentsMargins(4, 0, 4, 0);
  column->addWidget(previewSummaryLabel);
  previewTable = new QTableView(previewPanel);
  previewModel = new PreviewModel(previewTable);
  previewTable->setModel(previewModel);
  SetBackground(previewTable, kCream);
  previewTable->setStatusTip(QString::fromUtf8("Alte und neue Namen der markierten Dateien"));
  previewTable->setSelectionMode(QAbstractItemView::NoSelection);
  previewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  previewTable->setWordWrap(false);
  previewTable->setShowGrid(false);
  // Fixed row heights and no sizing to the contents: only the visible rows
  // are ever looked at, whatever the number of files.
  QHeaderView* rows = previewTable->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(previewTable->fontMetrics().height() + 4);
  // The two names share the width the note leaves, so neither the names nor
  // the note are ever out of sight; a long name or note is elided and shown
  // whole in its tool tip.
  QHeaderView* columns = previewTable->horizontalHeader();
  columns->setSectionResizeMode(QHeaderView::Stretch);
  columns->setSectionResizeMode(PreviewModel::NoteColumn, QHeaderView::Interactive);
  columns->resizeSection(PreviewModel::NoteColumn,
                         previewTable->fontMetrics().horizontalAdvance(QStringLiteral("nicht erreicht")) + 24);
  columns->setHighlightSections(false);
  previewTable->setTextElideMode(Qt::ElideMiddle);
  column->addWidget(previewTable, 1);
  listSplitter->addWidget(previewPanel);
  listSplitter->setStretchFactor(0, 3);
  listSplitter->setStretchFactor(1, 2);

  optionsMenu->addSeparator();
  previewAction = optionsMenu->addAction(QStringLiteral("&Vorschau"));
  previewAction->setStatusTip(
      QString::fromUtf8("Alte und neue Namen aller markierten Dateien unter der Liste zeigen"));
  previewAction->setCheckable(true);
  previewAction->setChecked(true);
  resolveConflictsAction = optionsMenu->addAction(QString::fromUtf8("Konflikte in der Auswahl auflösen"));
  resolveConflictsAction->setStatusTip(QString::fromUtf8(
      "Ein neuer Name, den eine später umbenannte Datei der Auswahl noch trägt, wird frei gemacht"));
  resolveConflictsAction->setCheckable(true);

  runProgressLabel = new QLabel(statusBar());
  cancelRunButton = new QPushButton(QStringLiteral("Abbrechen"), statusBar());
  cancelRunButton->setStatusTip(QString::fromUtf8("Den Lauf nach der nächsten Datei beenden"));
  statusBar()->addPermanentWidget(runProgressLabel);
  statusBar()->addPermanentWidget(cancelRunButton);
  runProgressLabel->hide();
  cancelRunButton->hide();

  planner_ = new PreviewPlanner(this);
  previewTimer_ = new QTimer(this);
  previewTimer_->setSingleShot(true);
  previewTimer_->setInterval(0);

#define NAMED(member) std::pair<QObject*, const char*>(member, #member)
  const std::pair<QObject*, const char*> names[] = {
      NAMED(listSplitter),        NAMED(previewPanel),    NAMED(previewSummaryLabel),
      NAMED(previewTable),        NAMED(previewModel),    NAMED(previewAction),
      NAMED(resolveConflictsAction), NAMED(runProgressLabel), NAMED(cancelRunButton),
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
  connect(cancelRunButton, &QPushButton::clicked, this, &MainWindow::onCancelRunClicked);
}

// ---------------------------------------------------------------- the plan

void MainWindow::schedulePreview() {
  if (!previewAction->isChecked() || command_) return;
  previewTimer_->start();
}

void MainWindow::onSelectionChanged() {
  previewSelectionStale_ = true;
  schedulePreview();
}

void MainWindow::onListReloaded() {
  ++listGeneration_;  // the planner reads the folder's entries again
  onSelectionChanged();
}

void MainWindow::startPreview() {
  if (!previewAction->isChecked() || command_) return;
  const Text folder = fileList->Model().Folder();
  if (previewSelectionStale_) {
    previewSelection_ = std::make_shared<const std::vector<Text>>(fileList->SelectedNames());
    previewSelectionStale_ = false;
  }
  if (folder.empty() || folderTree->IsComputer() || previewSelection_->empty()) {
    planner_->Cancel();
    showPlan(std::make_shared<const RenamePlan>());
    return;
  }
  PreviewJob job;
  job.request.page = currentPage()->pageOptions();
  job.request.folder = folder;
  job.request.riskyExtensionSelected = state_.riskyExtensionSelected;
  job.request.timeStampMode = state_.timeStampMode;
  job.request.journalFileOn = journalFileAction->isChecked();
  job.request.resolveConflicts = resolveConflictsAction->isChecked();
  job.selected = previewSelection_;
  job.listGeneration = listGeneration_;
  planner_->Plan(std::move(job));
}

void MainWindow::showPlan(const std::shared_ptr<const RenamePlan>& plan) {
  // The plan shown so far is freed on the planner's thread: 100,000 lines
  // take a while to free.
  planner_->Release(previewModel->SetPlan(plan));
  const bool stops = !plan->stopMessage.empty() || plan->refused > 0;
  previewSummaryLabel->setText(plan->lines.empty() && !stops ? QString() : ToQ(PlanSummary(*plan)));
  QPalette palette = previewSummaryLabel->palette();
  palette.setColor(QPalette::WindowText, stops ? QColor(kRed) : this->palette().color(QPalette::WindowText));
  previewSummaryLabel->setPalette(palette);
}

void MainWindow::onPreviewToggled() {
  const bool on = previewAction->isChecked();
  previewPanel->setVisible(on);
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
  planner_->Cancel();
}

void MainWindow::onBetweenFiles() {
  CommandProgress& progress = *command_;
  if (++progress.visited % kFilesPerClockLook != 0) return;
  const qint64 now = progress.clock.elapsed();
  if (now < progressAfterMs || (progress.shown && now - progress.drawnAt < kProgressEveryMs)) return;
  if (!progress.shown) {
    // The window paints and answers from now on, but takes no input
    // except "Abbrechen".
    progress.shown = true;
    centralWidget()->setEnabled(false);
    menuBar()->setEnabled(false);
    runProgressLabel->show();
    cancelRunButton->show();
    cancelRunButton->setEnabled(true);
  }
  progress.drawnAt = now;
  // The undo knows its number of files only once it has read the journal.
  // The numbering by date reads every file's date first: those count too.
  const size_t total = (progress.total > 0 ? progress.total : *progress.replayLines) + *progress.readsBefore;
  runProgressLabel->setText(QStringLiteral("%1 von %2 Dateien").arg(progress.visited).arg(total));
  QCoreApplication::processEvents();
}

void MainWindow::onCancelRunClicked() {
  cancelRequested_ = true;
  cancelRunButton->setEnabled(false);
}

void MainWindow::endCommand() {
  if (!command_) return;
  if (command_->shown) {
    runProgressLabel->hide();
    cancelRunButton->hide();
    centralWidget()->setEnabled(true);
    menuBar()->setEnabled(true);
  }
  command_.reset();
  cancelRequested_ = false;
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
