// SPDX-License-Identifier: GPL-3.0-or-later
// The window's construction: the left panel with the pages (made by the
// page table), the buttons and the folder tree, the file list with the
// profiles box, the menu and the status bar, all in Qt layouts.
#include <QApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>

#include "app/main_window.h"
#include "app/pages/page_table.h"
#include "app/pages/position_page.h"
#include "app/pages/tags_page.h"

namespace tovrin {
namespace {

// The widths of the status bar's panels where the window is wide enough,
// and the least each keeps; the last one gives way first.
constexpr int kPanelWidths[StatusPanel::kPlaces] = {279, 80, 50, 453};
// The first three panels have a minimum equal to their width, so they give up nothing. The fourth
// can go from 453 down to 40, which lets the whole row shrink from 862 to 449 before spacing.
constexpr int kPanelMinimumWidths[StatusPanel::kPlaces] = {279, 80, 50, 40};

}  // namespace

// Builds the widget tree from the outside in, and the order of the steps matters. Each helper uses
// members set before it: buildPages needs pageTabs, buildProfilesBox needs listPanel and
// listLayout, buildPreview needs listSplitter, fileList, optionsMenu and the status bar, and
// buildChain needs commandPanel, closeButton, folderTree, optionsMenu and helpMenu.
void MainWindow::buildWindow() {
  QFont font = QApplication::font();
  font.setPointSize(8);
  // Set before any child exists: children inherit the window's font, and later steps such as
  // buildPreview compute fixed sizes from font metrics.
  setFont(font);

  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  // The left panel is as wide as the pages need; the list takes the rest.
  leftPanel = new DoubleClickFrame(central);
  leftPanel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  auto* column = new QVBoxLayout(leftPanel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  commandPanel = new QFrame(leftPanel);
  // Only the bare left panel opens the About box, not the pages and buttons on it.
  commandPanel->setAttribute(Qt::WA_NoMousePropagation);
  // buildChain fetches this layout again through commandPanel->layout() and appends the chain
  // panel, which therefore lands below the tabs and the buttons.
  auto* commands = new QVBoxLayout(commandPanel);
  commands->setContentsMargins(2, 4, 2, 4);
  commands->setSpacing(6);
  column->addWidget(commandPanel);

  pageTabs = new QTabWidget(commandPanel);
  // Without scroll buttons the tab bar asks for room for all its tabs, and that width counts
  // towards the width of the left panel.
  pageTabs->setUsesScrollButtons(false);
  pageTabs->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
  new ActiveTabMark(pageTabs->tabBar());
  Hint(pageTabs->tabBar(), tr("Funktion wählen"));
  pageTabs->setAccessibleName(tr("Funktion"));
  // The tabs take the focus, not the frame around the pages, which a screen
  // reader would announce as a control of its own. The frame's policy passes
  // on to its tab bar, so the bar's is set after it.
  pageTabs->setFocusPolicy(Qt::NoFocus);
  // With TabFocus the bar is reached by the Tab key, while a mouse click on a tab leaves the focus
  // where it is.
  pageTabs->tabBar()->setFocusPolicy(Qt::TabFocus);
  commands->addWidget(pageTabs);
  buildPages();

  // The panel of the three buttons counts as the left panel: a double click
  // on its free background between and around them opens the About box.
  buttonPanel = new DoubleClickFrame(commandPanel);
  auto* buttons = new QHBoxLayout(buttonPanel);
  buttons->setContentsMargins(0, 2, 0, 2);
  buttons->setSpacing(6);
  renameFrame = new QFrame(buttonPanel);
  // Stops a double click on the coloured border here; otherwise it would pass on to buttonPanel
  // and open the About box.
  renameFrame->setAttribute(Qt::WA_NoMousePropagation);
  // The start colour. Later the frame is recoloured by onJournalFileToggled (lime or fuchsia) and
  // by onPageChanged (red for a page that records no undo, unless a chain is active).
  SetBackground(renameFrame, kLime);
  auto* frameLayout = new QHBoxLayout(renameFrame);
  // These margins are what shows of the frame's colour around the button.
  frameLayout->setContentsMargins(6, 6, 6, 6);
  renameButton = new QPushButton(tr("&Umbenennen"), renameFrame);
  renameButton->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  Hint(renameButton, tr("Umbenennen der markierten Dateien"));
  frameLayout->addWidget(renameButton);
  buttons->addWidget(renameFrame);
  // updateUndoButton decides whether it is enabled: the page in front must record an undo, or a
  // chain must be active.
  undoButton = new QPushButton(tr("UnDo"), buttonPanel);
  Hint(undoButton, tr("Rückgängig machen"));
  buttons->addWidget(undoButton);
  closeButton = new QPushButton(tr("&Schließen"), buttonPanel);
  closeButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  Hint(closeButton, tr("Anwendung schließen"));
  buttons->addWidget(closeButton);
  commands->addWidget(buttonPanel);

  folderTree = new ShellTreeView(leftPanel);
  // The pages set the panel's width, not the tree.
  folderTree->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  SetBackground(folderTree, kCream);
  Hint(folderTree, tr("Verzeichnis auswählen"));
  folderTree->setAccessibleName(tr("Verzeichnisse"));
  // The stretch gives the tree the height the command panel leaves, so it gets shorter when the
  // chain panel is shown above it.
  column->addWidget(folderTree, 1);
  row->addWidget(leftPanel);

  listPanel = new QWidget(central);
  // A grid because it accepts two items in one cell: the splitter and, over it, the profiles box
  // both go into cell 0, 0.
  listLayout = new QGridLayout(listPanel);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(0);
  fileList = new ShellListView(listPanel);
  // The file list has two views, icons or list and details, so colour, hint and accessible name
  // are set on both.
  SetBackground(fileList->ListView(), kCream);
  SetBackground(fileList->DetailsView(), kCream);
  Hint(fileList->ListView(), tr("Markiere Dateien zum Umbenennen"));
  Hint(fileList->DetailsView(), tr("Markiere Dateien zum Umbenennen"));
  fileList->ListView()->setAccessibleName(tr("Dateien"));
  fileList->DetailsView()->setAccessibleName(tr("Dateien"));
  // The file list over the preview of every selected file (buildPreview).
  listSplitter = new QSplitter(Qt::Vertical, listPanel);
  // Neither part can be dragged down to nothing; the preview is hidden through its menu item
  // instead.
  listSplitter->setChildrenCollapsible(false);
  // Must be added first: buildPreview sets the stretch factors by index, 3 for the list at 0 and 2
  // for the preview at 1.
  listSplitter->addWidget(fileList);
  listLayout->addWidget(listSplitter, 0, 0);
  buildProfilesBox();
  row->addWidget(listPanel, 1);

  // Comes before buildPreview, which places the progress area on statusBar(); menu and preview
  // likewise precede buildChain, whose items go to the end of "Optionen".
  buildStatusBar();
  buildMenu();
  buildPreview();
  buildChain();
  nameControls();
}

// Makes one page per row of kPageRows and files it in pages_ under its Page value. The tabs follow
// the order of the table, so a tab's index need not equal IndexOf; the window selects pages by
// widget, not by tab number.
void MainWindow::buildPages() {
  // Kept in a member because the pages are made from a reference to it. The callback reads
  // positionPage_, which is set after the loop, so a page must not ask for the example name while
  // it is being constructed.
  pageContext_ = std::make_unique<PageContext>(
      PageContext{*this, [this] { return exampleName(); }});
  for (const PageRow& row : kPageRows) {
    RulePage* page = row.make(*pageContext_);
    pages_[IndexOf(row.page)] = page;
    // Adding the page also hands its ownership to the tab widget.
    const int tab = pageTabs->addTab(page, page->title());
    pageTabs->setTabToolTip(tab, page->hint());
  }
  // Unchecked casts: the table's rows for Position and Tags must make exactly these types.
  // exampleName and applyProfile work through these two pointers.
  positionPage_ = static_cast<PositionPage*>(page(Page::Position));
  tagsPage_ = static_cast<TagsPage*>(page(Page::Tags));
}

void MainWindow::buildProfilesBox() {
  // Over the list's top left corner while it is open.
  profilesBox = new DoubleClickGroupBox(tr("MP3-Dateinamen Profiles"), listPanel);
  SetBackground(profilesBox, kCream);
  auto* grid = new QGridLayout(profilesBox);
  grid->setContentsMargins(10, 4, 4, 8);
  grid->setVerticalSpacing(4);
  // The labels and the close button are created without a parent; adding them to the grid makes
  // them children of profilesBox.
  defaultProfileLabel = new ClickLabel(tr("Interpret - Tracknummer - Titel (default)"));
  samplerProfileLabel = new ClickLabel(tr("Tracknummer - Interpret - Titel (für Sampler)"));
  untrackedProfileLabel = new ClickLabel(
      tr("Interpret - Titel (für unsortierte Titel ohne Tracknummer)"));
  fullProfileLabel = new ClickLabel(tr("Interpret - Album - Tracknummer - Titel (einfach alles)"));
  profilesCloseButton = new QPushButton(QStringLiteral("X"));
  profilesCloseButton->setFont(Bold(profilesCloseButton->font()));
  profilesCloseButton->setAccessibleName(tr("Profile schließen"));
  // Measured after the bold font is set, so the square fits the letter: a text height of 13 gives
  // 19 by 19.
  const int side = profilesCloseButton->fontMetrics().height() + 6;
  profilesCloseButton->setFixedSize(side, side);
  grid->addWidget(profilesCloseButton, 0, 1, Qt::AlignRight | Qt::AlignTop);
  // Row 0 belongs to the close button, so the four labels take rows 1 to 4.
  int row = 1;
  for (ClickLabel* label : {defaultProfileLabel, samplerProfileLabel, untrackedProfileLabel,
                            fullProfileLabel}) {
    MakeLink(label);
    grid->addWidget(label, row++, 0);
  }
  // Shares the splitter's cell. The alignment keeps the box at its own size in the corner; without
  // it the box would be stretched over the whole list.
  listLayout->addWidget(profilesBox, 0, 0, Qt::AlignLeft | Qt::AlignTop);
  profilesBox->hide();
}

void MainWindow::buildStatusBar() {
  auto* bar = new QStatusBar(this);
  // placeRunProgress checks for this grip and leaves its corner free.
  bar->setSizeGripEnabled(true);
  for (int i = 0; i < StatusPanel::kPlaces; ++i) {
    panels_[i] = new StatusPanel(kPanelWidths[i], kPanelMinimumWidths[i], bar);
    // Not added as permanent widgets, so a temporary message of the bar, such as a status tip,
    // covers the panels while it shows.
    bar->addWidget(panels_[i], i == StatusPanel::Example ? 1 : 0);  // the example takes the rest
  }
  setStatusBar(bar);
}

// Creates the actions but connects none of them. The menus are kept in members because
// buildPreview and buildChain extend them afterwards.
void MainWindow::buildMenu() {
  QMenuBar* bar = menuBar();
  auto item = [](QMenu* menu, const QString& caption, const QString& hint = QString()) {
    QAction* action = menu->addAction(caption);
    if (!hint.isEmpty()) action->setStatusTip(hint);
    return action;
  };
  fileMenu = bar->addMenu(tr("&Datei"));
  selectAllAction = item(fileMenu, tr("&Alle markieren"));
  // A text field that has the focus gets the keys first, so there Ctrl+A selects its text and not
  // the files.
  selectAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  fileMenu->addSeparator();
  // Same table as the tabs, so menu and tabs keep one order. These actions get their object names
  // here, from the table, and are therefore not in nameControls.
  for (const PageRow& row : kPageRows) {
    QAction* action = item(fileMenu, tr(row.menuCaption));
    action->setObjectName(QString::fromLatin1(row.actionName));
    pageActions_[IndexOf(row.page)] = action;
  }
  fileMenu->addSeparator();
  undoAction = item(fileMenu, tr("&Rückgängig"));
  undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  fileMenu->addSeparator();
  quitAction = item(fileMenu, tr("&Beenden"));
  quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  optionsMenu = bar->addMenu(tr("&Optionen"));
  viewStyleMenu = optionsMenu->addMenu(tr("&Dateianzeige..."));
  largeIconsAction = item(viewStyleMenu, tr("&Große Symbole"));
  smallIconsAction = item(viewStyleMenu, tr("&Kleine Symbole"));
  listStyleAction = item(viewStyleMenu, tr("&Liste"));
  detailsStyleAction = item(viewStyleMenu, tr("&Details"));
  gridLinesAction = item(optionsMenu, tr("&Gitterlinien"));
  gridLinesAction->setCheckable(true);
  gridLinesAction->setEnabled(false);
  desktopRootAction = item(optionsMenu, tr("Desktop als Root"));
  desktopRootAction->setCheckable(true);
  journalFileAction = item(optionsMenu, tr("&UnDo-Datei"),
                           tr("UnDo kann auch ohne Datei, aber nur zur Laufzeit, ausgeführt werden"));
  journalFileAction->setCheckable(true);
  optionsMenu->addSeparator();
  // The two time stamp items exclude each other, yet both may be off. onTimeStampToggled clears
  // the other one: with this item marked, a click on the second moves the mark there, and another
  // click on it leaves TimeStampMode::None.
  stampNowAction = item(optionsMenu, tr("Zeitstempel &aktuelle Systemzeit"),
                        tr("Zeitstempel der Datei wird mit aktueller Systemzeit überschrieben"));
  stampNowAction->setCheckable(true);
  stampRisingAction = item(
      optionsMenu, tr("Zeits&tempel inkrementieren"),
      tr("Zeitstempel der Datei wird beginnend mit erster datei um eine Sekunde inkrementiert"));
  stampRisingAction->setCheckable(true);

  toolsMenu = bar->addMenu(tr("&Tools"));
  deleteJournalAction = item(toolsMenu, tr("&UnDo-Datei löschen"));
  refreshListAction = item(toolsMenu, tr("&Datei-Liste erneuern"));
  // The preview's summary names F5 in its text when the folder has changed, so key and text must
  // be changed together.
  refreshListAction->setShortcut(QKeySequence(Qt::Key_F5));

  // buildChain inserts the "Vorlagen" menu in front of this one.
  helpMenu = bar->addMenu(tr("&?"));
  helpAction = item(helpMenu, tr("&Hilfe"));
  helpAction->setShortcut(QKeySequence(Qt::Key_F1));
  aboutAction = item(helpMenu, tr("&Info"));
  homepageAction = item(helpMenu, tr("Home&page"));
  helpMenu->addSeparator();
  mailAuthorAction = item(helpMenu, tr("&E-mail an Autor"));
}

// Gives each listed object its member's name as object name, so renaming a member also changes the
// name under which findChild or a style sheet finds it. Runs last because the table copies the
// pointers, and each must be set by then. The preview and the chain name their own controls.
void MainWindow::nameControls() {
// NAMED(undoButton) becomes the pair of the pointer undoButton and the text "undoButton".
#define NAMED(member) std::pair<QObject*, const char*>(member, #member)
  const std::pair<QObject*, const char*> names[] = {
      NAMED(leftPanel), NAMED(commandPanel), NAMED(buttonPanel), NAMED(pageTabs),
      NAMED(renameFrame), NAMED(renameButton), NAMED(undoButton),
      NAMED(closeButton), NAMED(folderTree), NAMED(listPanel),
      NAMED(fileList), NAMED(profilesBox),
      NAMED(defaultProfileLabel), NAMED(samplerProfileLabel),
      NAMED(untrackedProfileLabel), NAMED(fullProfileLabel),
      NAMED(profilesCloseButton),
      NAMED(fileMenu), NAMED(optionsMenu), NAMED(toolsMenu),
      NAMED(helpMenu), NAMED(viewStyleMenu),
      NAMED(selectAllAction),
      NAMED(undoAction), NAMED(quitAction),
      NAMED(largeIconsAction), NAMED(smallIconsAction),
      NAMED(listStyleAction), NAMED(detailsStyleAction),
      NAMED(gridLinesAction), NAMED(desktopRootAction),
      NAMED(journalFileAction), NAMED(stampNowAction),
      NAMED(stampRisingAction), NAMED(deleteJournalAction),
      NAMED(refreshListAction), NAMED(helpAction),
      NAMED(aboutAction), NAMED(homepageAction),
      NAMED(mailAuthorAction),
  };
#undef NAMED
  for (const auto& [object, name] : names) object->setObjectName(QString::fromLatin1(name));
  // The panels sit in an array and have no member name, so they are numbered from statusPanel0 in
  // their order on the bar.
  for (int i = 0; i < StatusPanel::kPlaces; ++i) panels_[i]->setObjectName(QStringLiteral("statusPanel%1").arg(i));
}

}  // namespace tovrin
