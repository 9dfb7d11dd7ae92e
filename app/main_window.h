// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the pages' tabs, the buttons, the folder tree and the file
// list, menus and status bar, and the handlers that drive the engine. The
// window's construction is in main_window_layout.cpp, its start-up in
// main_window.cpp; the handlers are grouped by what they serve in
// main_window_browser.cpp, main_window_pages.cpp and main_window_commands.cpp.
// Each rule page is a class of app/pages/, made from the page table there.
//
// Every control of the window around the pages is a public member under the
// name that it also carries as its object name. The rule pages own their
// controls (app/pages/); the window knows them through RulePage only.
#pragma once

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/controls.h"
#include "app/pages/rule_page.h"
#include "app/shell_views.h"
#include "app/widgets.h"
#include "engine/chain.h"
#include "engine/pages.h"
#include "engine/plan.h"
#include "engine/prompts.h"
#include "engine/run.h"
#include "engine/state.h"

namespace tovrin {

class ChainPanel;
class PositionPage;
class PresetStore;
class FolderWatch;
class PreviewModel;
class PreviewPlanner;
class TagsPage;

class MainWindow : public QMainWindow, private StatusSink {
  Q_OBJECT
 public:
  // Builds the window and runs startUp with the command-line arguments
  // (without the program name), taken as the bytes main() got. The prompts
  // outlive the window.
  MainWindow(Prompts& prompts, const std::vector<Text>& arguments, QWidget* parent = nullptr);
  ~MainWindow() override;

  ProgramState& state() { return state_; }
  Prompts& prompts() { return prompts_; }
  // The panels of the status bar.
  StatusPanel* statusPanel(StatusPanel::Place place) const { return panels_[place]; }
  QString statusText(StatusPanel::Place place) const { return panels_[place]->text(); }
  // The example name of the previews (the field on the "Position" page).
  Text exampleName() const;
  // The rule pages and their items of the "Datei" menu.
  RulePage* page(Page page) const { return pages_[IndexOf(page)]; }
  QAction* pageAction(Page page) const { return pageActions_[IndexOf(page)]; }
  // The page shown.
  RulePage* currentPage() const;
  // How the program opens a file, a help page or a link; tests replace it.
  std::function<void(const QUrl&)> openUrl;

  // ------------------------------------------------------------ controls
  // The left panel: the pages, the buttons under them, the folder tree.
  DoubleClickFrame* leftPanel;
  DoubleClickFrame* buttonPanel;
  QFrame* commandPanel;
  QTabWidget* pageTabs;
  QFrame* renameFrame;
  QPushButton* renameButton;
  QPushButton* undoButton;
  QPushButton* closeButton;
  ShellTreeView* folderTree;
  // The right side: the file list, with the profiles box over its corner.
  QWidget* listPanel;
  QGridLayout* listLayout;
  ShellListView* fileList;
  DoubleClickGroupBox* profilesBox;
  ClickLabel* defaultProfileLabel;
  ClickLabel* samplerProfileLabel;
  ClickLabel* untrackedProfileLabel;
  ClickLabel* fullProfileLabel;
  QPushButton* profilesCloseButton;
  // The main menu
  QMenu* fileMenu;
  QMenu* optionsMenu;
  QMenu* toolsMenu;
  QMenu* helpMenu;
  QMenu* viewStyleMenu;
  QAction* selectAllAction;
  QAction* undoAction;
  QAction* quitAction;
  QAction* largeIconsAction;
  QAction* smallIconsAction;
  QAction* listStyleAction;
  QAction* detailsStyleAction;
  QAction* gridLinesAction;
  QAction* desktopRootAction;
  QAction* journalFileAction;
  QAction* stampNowAction;
  QAction* stampRisingAction;
  QAction* deleteJournalAction;
  QAction* refreshListAction;
  QAction* helpAction;
  QAction* aboutAction;
  QAction* homepageAction;
  QAction* mailAuthorAction;
  // The preview under the file list, its two options, and the progress of
  // a long command in the status bar (main_window_preview.cpp)
  QSplitter* listSplitter;
  QWidget* previewPanel;
  QLabel* previewSummaryLabel;
  // "31 Dateien, 31 markiert", beside the summary.
  QLabel* selectionCountLabel;
  QTableView* previewTable;
  PreviewModel* previewModel;
  QAction* previewAction;
  QAction* resolveConflictsAction;
  QWidget* runProgressArea;
  QLabel* runProgressLabel;
  QPushButton* cancelRunButton;
  // The rule chain under the buttons, shown by "Optionen > Regelkette", and
  // the menu of the presets (main_window_chain.cpp)
  ChainPanel* chainPanel;
  QAction* chainAction;
  QMenu* presetsMenu;
  QAction* savePresetAction;
  QAction* managePresetsAction;

  // ------------------------------------------------------------ handlers
  // Start-up and the folder tree (main_window.cpp)
  void startUp(const std::vector<Text>& arguments);
  void onFolderChanged();
  // The browser (main_window_browser.cpp)
  void onFileListClicked();
  // Rows that joined the selection, however they were selected.
  void onSelectionGrew(const std::vector<int>& rows);
  void checkRiskyExtension(int index);
  void onFileListDoubleClicked();
  // "Alle markieren": the list's double click, from the menu or Ctrl+A.
  void onSelectAllClicked();
  void onRefreshListClicked();
  void setViewStyle(ShellListView::ViewStyle style);
  void onGridLinesToggled();
  void onDesktopRootToggled();
  // Dropped files and folders: their paths in the drop's order.
  void openDroppedPaths(const std::vector<Text>& paths);
  // The profiles box of the "MP3-Tag" page and the page change (main_window_pages.cpp)
  void showProfiles();
  void hideProfiles();
  // Profile 1 to 4 of the tag names.
  void applyProfile(int profile);
  void onPageChanged();
  // Commands and menus (main_window_commands.cpp)
  void onRenameClicked();
  void onUndoClicked();
  void onJournalFileToggled();
  void onDeleteJournalClicked();
  // The menu item of a time stamp mode was toggled.
  void onTimeStampToggled(TimeStampMode mode);
  // A page item of the "Datei" menu.
  void showPage(Page page);
  void showAbout();
  void showHelp();
  void openHomepage();
  void mailAuthor();
  // The preview and the progress (main_window_preview.cpp)
  void onPreviewToggled();
  // Plans the preview anew once the current event is handled; nothing
  // while the preview is hidden or a command runs.
  void schedulePreview();
  void onSelectionChanged();
  void onListReloaded();
  void showPlan(const std::shared_ptr<const CompactPlan>& plan);
  void onCancelRunClicked();
  // The preview shows the plan of the controls as they are now.
  bool previewCurrent() const;
  // Plans begun for the preview so far.
  std::uint64_t previewPlansBegun() const;
  // How long a command works before it shows its progress; tests shorten it.
  qint64 progressAfterMs = 500;
  // The chain and the presets (main_window_chain.cpp)
  // The panel is shown and holds steps: the rename, the preview and "UnDo"
  // follow the chain instead of the page in front.
  bool chainActive() const;
  void onChainToggled();
  void onAppendStepAsked();
  void onReplaceStepAsked();
  void onStepOpened(int index);
  // Lists the presets anew for the menu, off the window's thread.
  void refreshPresetNames();
  // Reads the preset off the window's thread and loads it: into the chain,
  // or into its page when it has one step.
  void loadPreset(const Text& name);
  void applyPreset(const Chain& steps);
  void onSavePresetClicked();
  void onManagePresetsClicked();
  // No preset file is being read or written.
  bool presetsIdle() const;

 protected:
  bool event(QEvent* event) override;
  // Closing the window while a command works cancels the command instead.
  void closeEvent(QCloseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The folder of the tree that a command works in; the virtual
  // "Computer" is none, and a command there ends with the I/O error.
  Text commandFolder() const;

  // Runs a command; an error that ends it goes to the standard error box
  // (after the command's own closing steps, which run inside it).
  void guard(const std::function<void()>& command);
  RunContext makeContext(std::vector<Text> selected);
  // Makes a page active without the page-change handling.
  void setActivePage(Page page);
  void applySwitches(const Text& letters);
  // Opens the folder of a path argument, made absolute (a folder argument:
  // that folder); returns the folder opened, or empty when it was passed over.
  Text applyPathArgument(const Text& absolute, bool isFolder);
  // Selects the files of the list named by the path arguments, by exact
  // name, as a drop selects its files.
  void selectNamedFiles(const std::vector<Text>& names);
  // Start size and place, fitted into the screen's available area.
  void fitIntoScreen();
  void buildWindow();
  void buildMenu();
  void buildStatusBar();
  void buildPages();
  void buildProfilesBox();
  // Names every control after its member, for tests, style sheets and accessibility.
  void nameControls();
  void connectHandlers();
  void buildPreview();
  void connectPreview();
  void buildChain();
  void connectChain();
  void showPresetNames(std::vector<Text> names);
  // "UnDo" on the page's terms, or on the chain's while it is active.
  void updateUndoButton();
  void startPreview();
  void onFolderWatchChanged();
  // Lays the progress over the right end of the status bar.
  void placeRunProgress();
  // The counter over the preview and the hint in the empty list.
  void updateSelectionCount();
  // A command of the window (a run, the undo): counts the files between
  // two of them and, once it takes longer than half a second, shows how far
  // it is and keeps the window painting; "Abbrechen" cancels it.
  void beginCommand(RunContext& ctx, size_t total);
  // "x von n Dateien".
  static QString runProgressText(size_t visited, size_t total);
  void endCommand();
  void onBetweenFiles();
  // Lets the window paint and answer once during a long closing step of
  // the command; input other than "Abbrechen" waits as it does between files.
  void answerDuringCommand();

  // StatusSink: the count and the example panel.
  void SetCount(const Text& text) override;
  void SetName(const Text& text) override;

  Prompts& prompts_;
  ProgramState state_;
  StatusPanel* panels_[StatusPanel::kPlaces];
  // What the pages use of the window; the pages in Page's order, and the
  // two the window talks to of its own.
  std::unique_ptr<PageContext> pageContext_;
  std::array<RulePage*, kPageCount> pages_{};
  std::array<QAction*, kPageCount> pageActions_{};
  PositionPage* positionPage_ = nullptr;
  TagsPage* tagsPage_ = nullptr;
  // The preview's planner and what it is handed.
  PreviewPlanner* planner_ = nullptr;
  QTimer* previewTimer_ = nullptr;
  std::shared_ptr<const std::vector<Text>> previewSelection_;
  bool previewSelectionStale_ = true;
  // Counts the re-readings of the list and the changes seen in its folder:
  // the planner reads the folder's entries again for each.
  std::uint64_t listGeneration_ = 0;
  // The folder of the list, watched while the preview is shown.
  FolderWatch* folderWatch_ = nullptr;
  // The folder changed since the list was read: the preview says so.
  bool folderBehind_ = false;
  // The hint in the empty list, one per view of the list.
  QLabel* emptyListHints_[2] = {};
  // The command under way.
  struct CommandProgress {
    size_t total = 0;  // the selection's files; 0 for the undo: its journal's lines
    const size_t* replayLines = nullptr;  // the undo's lines, once it has read them
    const size_t* readsBefore = nullptr;  // the files the run reads before it renames
    size_t visited = 0;
    qint64 drawnAt = 0;  // milliseconds into the command
    bool shown = false;
    QElapsedTimer clock;
  };
  std::optional<CommandProgress> command_;
  // "UnDo" as the last page change left it, whatever the chain says.
  bool pageUndoEnabled_ = true;
  PresetStore* presetStore_ = nullptr;
  // The presets as listed last, in the menu's order.
  std::vector<Text> presetNames_;
  bool presetsListed_ = false;
  // The preset loaded or saved last: the name "Als Vorlage speichern…" proposes.
  Text lastPresetName_;
  std::vector<QAction*> presetActions_;
  std::atomic<bool> cancelRequested_{false};
};

// Names the application, gives it its icon and desktop entry and sets up
// the language (SetUpLanguage); main() calls it before the window is built.
void SetUpApplication();
// The program's icon, from the PNG sizes built into the program.
QIcon ApplicationIcon();

// Settings of the build: the CMake cache variables TOVRIN_AUTHOR_NAME,
// TOVRIN_CONTACT_MAIL and TOVRIN_HOMEPAGE_URL.
extern const char* const AuthorName;
extern const char* const ContactMailAddress;
extern const char* const HomepageUrl;

// The About text: program, version, author and contact on four lines.
QString AboutText();
// The mail link to the author, with the subject as typed (not encoded).
QString MailToAuthorLink();

}  // namespace tovrin
