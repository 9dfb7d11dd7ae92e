// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's start-up: the command line's switches and paths, the
// place on the screen, the folder tree's change handler and what every
// handler shares.
#include "app/main_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>

#include <cerrno>
#include <unordered_set>

#include "app/accessible.h"
#include "app/pages/position_page.h"
#include "app/pages/tags_page.h"
#include "app/qt_prompts.h"
#include "app/translations.h"
#include "engine/error.h"
#include "engine/folders.h"
#include "engine/fs.h"
#include "tags/audio_tags.h"
#include "text/translate.h"

namespace tovrin {
namespace {

// The window's start size and place where the screen has room for them.
constexpr QSize kStartSize(726, 616);
constexpr QPoint kStartPlace(538, 109);

}  // namespace
}  // namespace tovrin

// The resources of a static library are registered by hand, outside any namespace.
static void RegisterIcons() { Q_INIT_RESOURCE(icons); }

namespace tovrin {

QIcon ApplicationIcon() {
  RegisterIcons();
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

void SetUpApplication() {
  // The title kApplicationTitle goes into the captions by hand: as a display
  // name the window system would append it to every caption.
  QApplication::setApplicationName(QStringLiteral("tovrin"));
  // The desktop finds the menu entry, and with it the icon, by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral(TOVRIN_APP_ID));
  QApplication::setWindowIcon(ApplicationIcon());
  SetUpLanguage(CurrentLanguage());
}

MainWindow::MainWindow(Prompts& prompts, const std::vector<Text>& arguments, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts) {
  openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  // The window speaks the language of the program, also one set after the start.
  InstallWindowTranslation(CurrentLanguage());
  setWindowIcon(ApplicationIcon());
  InstallAccessibleReadings();
  buildWindow();
  connectHandlers();
  startUp(arguments);
}

MainWindow::~MainWindow() {
  // Leaving a field caps its number and updates the status panels: that
  // happens while the window's members still live.
  hide();
}

void MainWindow::fitIntoScreen() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) {
    resize(kStartSize);
    move(kStartPlace);
    return;
  }
  const QRect area = screen->availableGeometry();
  // The frame of the window manager is not known before the window is shown;
  // what it took from the last shown window is kept free.
  const QSize frame = frameGeometry().size() - geometry().size();
  const QSize room = area.size() - frame;
  const QSize size = kStartSize.boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room));
  resize(size);
  const int x = std::clamp(area.left() + kStartPlace.x(), area.left(),
                           std::max(area.left(), area.right() + 1 - size.width() - frame.width()));
  const int y = std::clamp(area.top() + kStartPlace.y(), area.top(),
                           std::max(area.top(), area.bottom() + 1 - size.height() - frame.height()));
  move(x, y);
}

void MainWindow::startUp(const std::vector<Text>& arguments) {
  setWindowTitle(ApplicationTitle() + QStringLiteral("  ") + QString::fromUtf8(kVersionText));
  setAcceptDrops(true);
  fitIntoScreen();
  journalFileAction->setChecked(true);
  state_.rootFolderPath = folderTree->Path();
  fileList->setEnabled(false);
  setActivePage(Page::Number);
  state_.baseTimeStamp = Now();
  positionPage_->setExampleName(FromQ(tr("Beispiel DateiName.ext")));

  // The files the path arguments name, each with the folder it opened.
  Text openedFolder;
  std::vector<std::pair<Text, Text>> namedFiles;
  // Relative paths count from where the program was started, not from the
  // folder an earlier argument opened.
  const Text startFolder = CurrentDirectory();
  for (const Text& argument : arguments) {
    if (argument.empty()) continue;
    const Text lower = ToLower(argument);
    // A leading "/" is a switch only for a single component that names
    // nothing on disk: "/DAT" is a switch, "/home/me/a.mp3" a path.
    const bool isSwitch = lower[0] == U'-' || (lower[0] == U'/' &&
                                               lower.find(U'/', 1) == Text::npos &&
                                               !PathExists(argument));
    if (isSwitch) {
      applySwitches(lower.substr(1));
    } else {
      const Text absolute = AbsolutePath(startFolder, argument);
      const bool isFolder = IsFolder(absolute);
      const Text folder = applyPathArgument(absolute, isFolder);
      if (folder.empty()) continue;
      openedFolder = folder;
      if (!isFolder) namedFiles.emplace_back(folder, LastComponent(absolute));
    }
  }

  stampNowAction->setChecked(state_.timeStampMode == TimeStampMode::CurrentTime);
  stampRisingAction->setChecked(state_.timeStampMode == TimeStampMode::Rising);
  show();
  fitIntoScreen();  // now with the frame the window system gave it

  state_.riskyExtensionSelected = false;
  state_.clearReadOnlyForAll = false;
  state_.readOnlyQuestionAsked = false;
  // Every page starts with its options' start values; the example panel shows the
  // first page's example, whatever page the arguments opened.
  for (RulePage* page : pages_) page->setPageOptions(StartOptions(page->page()));
  panels_[StatusPanel::CountLabel]->setText(tr("Umbenannt:"));
  SetName(pages_.front()->example());
  SetCount(Text());
  state_.undoJournal.clear();
  // After the start values, which clear the risk flag that the selection may set.
  std::vector<Text> namedHere;
  for (const auto& [folder, name] : namedFiles) {
    if (folder == openedFolder) namedHere.push_back(name);
  }
  selectNamedFiles(namedHere);
}

void MainWindow::applySwitches(const Text& letters) {
  const auto has = [&letters](char32_t letter) { return letters.find(letter) != Text::npos; };
  if (has(U'n')) {
    journalFileAction->setChecked(false);
    SetBackground(renameFrame, kFuchsia);
  }
  if (has(U'r')) {
    folderTree->SetRoot(ShellTreeView::Root::Desktop);
    desktopRootAction->setChecked(true);
    state_.rootFolderPath = folderTree->Path();
  }
  if (has(U'g')) fileList->SetViewStyle(ShellListView::ViewStyle::LargeIcons);
  if (has(U'k')) fileList->SetViewStyle(ShellListView::ViewStyle::SmallIcons);
  if (has(U'd')) {
    fileList->SetViewStyle(ShellListView::ViewStyle::Details);
    gridLinesAction->setEnabled(true);
  }
  if (has(U'a')) state_.timeStampMode = TimeStampMode::CurrentTime;
  if (has(U't')) state_.timeStampMode = TimeStampMode::Rising;
}

Text MainWindow::applyPathArgument(const Text& absolute, bool isFolder) {
  // Any failure ends the handling of this argument silently.
  // A file opens the folder it lies in; a folder (as a file manager's "Open
  // with" passes it) opens that folder, not the one above it.
  const Text folder = ParentPath(isFolder ? absolute + U"/" : absolute);
  if (!folderTree->SetPath(folder)) return Text();
  folderTree->repaint();
  raise();
  activateWindow();
  fileList->setEnabled(true);
  if (!isFolder && IsMp3Extension(PathExtension(absolute))) setActivePage(Page::Tags);
  if (fileList->Count() > 0) positionPage_->setExampleName(fileList->Name(0));
  return folder;
}

void MainWindow::selectNamedFiles(const std::vector<Text>& names) {
  // One pass over the list, also for the thousands of files a file manager
  // may pass; selecting runs the risk test, as every growth of the selection does.
  const std::unordered_set<Text> named(names.begin(), names.end());
  for (int index = 0; index < fileList->Count(); ++index) {
    if (named.count(fileList->Name(index)) != 0) fileList->SetSelected(index, true);
  }
}

void MainWindow::onFolderChanged() {
  if (!folderTree->IsComputer()) {
    try {
      SetCurrentDirectory(folderTree->Path());
    } catch (const TovrinError&) {
      // The rename command checks the folder again.
    }
  }
  fileList->setEnabled(folderTree->Path() != state_.rootFolderPath);
  if (fileList->Count() > 0) positionPage_->setExampleName(fileList->Name(0));
}

Text MainWindow::commandFolder() const {
  if (folderTree->IsComputer()) throw IoError(kFolderOpenFailed, FromQ(ComputerName()), ENOENT);
  return folderTree->Path();
}

void MainWindow::SetCount(const Text& text) { panels_[StatusPanel::Count]->setText(ToQ(text)); }
void MainWindow::SetName(const Text& text) { panels_[StatusPanel::Example]->setText(ShownQ(text)); }

bool MainWindow::event(QEvent* event) {
  // The hint of the control or menu item under the mouse goes to the hint panel;
  // the status bar's own message line would hide the panels.
  if (event->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    if (!tip.isEmpty()) panels_[StatusPanel::Hint]->setText(tip);
    return true;
  }
  return QMainWindow::event(event);
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  QMainWindow::mouseDoubleClickEvent(event);
  // The status bar and the menu bar are no part of the window's surface,
  // though they pass on the double clicks they do not use.
  const QWidget* under = childAt(event->position().toPoint());
  for (const QWidget* bar : {static_cast<QWidget*>(statusBar()), static_cast<QWidget*>(menuBar())}) {
    if (under && (under == bar || bar->isAncestorOf(under))) return;
  }
  showAbout();
}

void MainWindow::guard(const std::function<void()>& command) {
  // A long command lets the window paint, but no second command start.
  if (command_) return;
  try {
    command();
    endCommand();
  } catch (const RunCancelled& cancelled) {
    endCommand();
    prompts_.Inform(cancelled.message());
  } catch (const TovrinError& error) {
    endCommand();
    prompts_.ShowError(error.message());
  } catch (const std::exception& error) {
    endCommand();
    prompts_.ShowError(FromUtf8(error.what()));
  }
}

RunContext MainWindow::makeContext(std::vector<Text> selected) {
  return RunContext{.state = state_,
                    .prompts = prompts_,
                    .status = *this,
                    .refreshList =
                        [this] {
                          answerDuringCommand();
                          fileList->Refresh();
                          answerDuringCommand();
                        },
                    .journalFileOn = journalFileAction->isChecked(),
                    .selected = std::move(selected),
                    .resolveConflicts = resolveConflictsAction->isChecked()};
}

void MainWindow::connectHandlers() {
  // The tree drives the list: the list holds the new folder's files before
  // the change handler runs.
  connect(folderTree, &ShellTreeView::FolderChanged, this, [this] {
    fileList->SetFolder(folderTree->Path());
    onFolderChanged();
  });
  connect(fileList, &ShellListView::Clicked, this, &MainWindow::onFileListClicked);
  connect(fileList, &ShellListView::SelectionGrew, this, &MainWindow::onSelectionGrew);
  fileList->openUrl = [this](const QUrl& url) { openUrl(url); };
  folderTree->openUrl = [this](const QUrl& url) { openUrl(url); };
  // An in-place rename bypasses the engine; a refused one says so and keeps the name.
  connect(fileList, &ShellListView::RenameRefused, this,
          [this] { prompts_.ShowError(Tr(kRenameFailed)); });
  connect(fileList, &ShellListView::DoubleClicked, this, &MainWindow::onFileListDoubleClicked);
  connect(leftPanel, &DoubleClickFrame::doubleClicked, this, &MainWindow::showAbout);
  connect(buttonPanel, &DoubleClickFrame::doubleClicked, this, &MainWindow::showAbout);

  connect(renameButton, &QPushButton::clicked, this, &MainWindow::onRenameClicked);
  connect(undoButton, &QPushButton::clicked, this, &MainWindow::onUndoClicked);
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

  // The profiles box of the "MP3-Tag" page
  connect(tagsPage_, &TagsPage::profilesAsked, this, &MainWindow::showProfiles);
  connect(profilesCloseButton, &QPushButton::clicked, this, &MainWindow::hideProfiles);
  connect(profilesBox, &DoubleClickGroupBox::doubleClicked, this, &MainWindow::hideProfiles);
  const ClickLabel* profiles[] = {defaultProfileLabel, samplerProfileLabel, untrackedProfileLabel,
                                  fullProfileLabel};
  for (int i = 0; i < 4; ++i) {
    connect(profiles[i], &ClickLabel::clicked, this, [this, i] { applyProfile(i + 1); });
  }

  // The user's change of the page; a page set by the program blocks this.
  connect(pageTabs, &QTabWidget::currentChanged, this, &MainWindow::onPageChanged);

  // The menu
  for (const RulePage* page : pages_) {
    connect(pageAction(page->page()), &QAction::triggered, this,
            [this, page = page->page()] { showPage(page); });
  }
  connect(selectAllAction, &QAction::triggered, this, &MainWindow::onSelectAllClicked);
  connect(undoAction, &QAction::triggered, this, &MainWindow::onUndoClicked);
  connect(quitAction, &QAction::triggered, this, &QWidget::close);
  using Style = ShellListView::ViewStyle;
  const std::pair<QAction*, Style> styleItems[] = {{largeIconsAction, Style::LargeIcons},
                                                   {smallIconsAction, Style::SmallIcons},
                                                   {listStyleAction, Style::List},
                                                   {detailsStyleAction, Style::Details}};
  for (const auto& [action, style] : styleItems) {
    connect(action, &QAction::triggered, this, [this, style = style] { setViewStyle(style); });
  }
  connect(gridLinesAction, &QAction::triggered, this, &MainWindow::onGridLinesToggled);
  connect(desktopRootAction, &QAction::triggered, this, &MainWindow::onDesktopRootToggled);
  connect(journalFileAction, &QAction::triggered, this, &MainWindow::onJournalFileToggled);
  connect(stampNowAction, &QAction::triggered, this,
          [this] { onTimeStampToggled(TimeStampMode::CurrentTime); });
  connect(stampRisingAction, &QAction::triggered, this,
          [this] { onTimeStampToggled(TimeStampMode::Rising); });
  connect(deleteJournalAction, &QAction::triggered, this, &MainWindow::onDeleteJournalClicked);
  connect(refreshListAction, &QAction::triggered, this, &MainWindow::onRefreshListClicked);
  connect(helpAction, &QAction::triggered, this, &MainWindow::showHelp);
  connect(aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
  connect(homepageAction, &QAction::triggered, this, &MainWindow::openHomepage);
  connect(mailAuthorAction, &QAction::triggered, this, &MainWindow::mailAuthor);
  connectPreview();
  connectChain();
}

}  // namespace tovrin
