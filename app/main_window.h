// The main window: its controls, menus and status bar, and the handlers that
// drive the engine. The window's construction and start-up are in
// main_window.cpp; the handlers are grouped by what they serve in
// main_window_browser.cpp, main_window_pages.cpp and main_window_commands.cpp.
#pragma once

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>

#include <array>
#include <functional>

#include "app/shell_views.h"
#include "engine/prompts.h"
#include "engine/run.h"
#include "engine/state.h"
#include "tags/tag_names.h"

namespace tovrin {

// A label that reacts to clicks and double clicks, like a link.
class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void clicked();
 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A group box that reports a double click on its surface.
class DoubleClickGroupBox : public QGroupBox {
  Q_OBJECT
 public:
  using QGroupBox::QGroupBox;
 signals:
  void doubleClicked();
 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A panel that reports a double click on its surface.
class DoubleClickFrame : public QFrame {
  Q_OBJECT
 public:
  using QFrame::QFrame;
 signals:
  void doubleClicked();
 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class MainWindow : public QMainWindow, private StatusSink {
  Q_OBJECT
 public:
  // Builds the window and runs startUp with the command-line arguments
  // (without the program name). The prompts outlive the window.
  MainWindow(Prompts& prompts, const QStringList& arguments, QWidget* parent = nullptr);
  ~MainWindow() override;

  ProgramState& state() { return state_; }
  Prompts& prompts() { return prompts_; }
  // Status bar panel 0 to 3.
  QLabel* statusPanel(int index) const { return panels_[index]; }
  QString statusText(int index) const { return panels_[index]->text(); }
  // The example name of the previews (the text of exampleEdit).
  Text exampleName() const;
  int caseStyleIndex() const;
  void setCaseStyleIndex(int index);
  // How the program opens a file, a help page or a link; tests replace it.
  std::function<void(const QUrl&)> openUrl;

  // ------------------------------------------------------------ controls
  ShellTreeView* folderTree;
  ShellListView* fileList;
  DoubleClickFrame* leftPanel;
  QFrame* commandPanel;
  QFrame* renameFrame;
  QTabWidget* pageTabs;
  QWidget* numberPage;
  QWidget* diversePage;
  QWidget* positionPage;
  QWidget* textPage;
  QWidget* tagPage;
  QStatusBar* statusBarPanels;
  QPushButton* renameButton;
  QPushButton* undoButton;
  QPushButton* closeButton;
  DoubleClickGroupBox* profilesBox;
  ClickLabel* defaultProfileLabel;
  ClickLabel* samplerProfileLabel;
  ClickLabel* untrackedProfileLabel;
  ClickLabel* fullProfileLabel;
  QPushButton* profilesCloseButton;
  // "Nummer"
  QLabel* stemLabel;
  QLineEdit* stemEdit;
  QLabel* digitsLabel;
  QSpinBox* digitsSpin;
  QLabel* startLabel;
  QSpinBox* startSpin;
  QLabel* stepLabel;
  QSpinBox* stepSpin;
  QCheckBox* replaceExtensionCheck;
  QLineEdit* extensionEdit;
  // "Diverse"
  QLabel* noUndoLabel;
  QCheckBox* percentCodesCheck;
  QCheckBox* jolietCheck;
  QCheckBox* spacesToUnderscoresCheck;
  QCheckBox* underscoresToSpacesCheck;
  QCheckBox* umlautsCheck;
  QGroupBox* caseStyleBox;
  QButtonGroup* caseStyleButtons;
  // "Position"
  QLineEdit* exampleEdit;
  QPushButton* takeMarkButton;
  QLabel* fromLabel;
  QSpinBox* fromSpin;
  QLabel* beforeLabel;
  QSpinBox* beforeSpin;
  QLabel* insertLabel;
  QLineEdit* insertEdit;
  // "Text"
  QLabel* textTitleLabel;
  QLabel* searchLabel;
  QLineEdit* searchEdit;
  QLabel* replacementLabel;
  QLineEdit* replacementEdit;
  QCheckBox* capitalizeCheck;
  // "MP3-Tag"
  QLabel* firstPartLabel;
  QComboBox* firstPartCombo;
  ClickLabel* profilesLink;
  QLabel* secondPartLabel;
  QComboBox* secondPartCombo;
  QLabel* tagDigitsLabel;
  QLabel* tagDigitsLabelEnd;
  QSpinBox* tagDigitsSpin;
  QLabel* thirdPartLabel;
  QComboBox* thirdPartCombo;
  QLabel* separatorLabel;
  QLineEdit* separatorEdit;
  QLabel* fourthPartLabel;
  QComboBox* fourthPartCombo;
  // The main menu
  QMenu* fileMenu;
  QMenu* optionsMenu;
  QMenu* toolsMenu;
  QMenu* helpMenu;
  QMenu* viewStyleMenu;
  QAction* selectAllAction;
  QAction* numberPageAction;
  QAction* diversePageAction;
  QAction* positionPageAction;
  QAction* textPageAction;
  QAction* tagPageAction;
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

  // ------------------------------------------------------------ handlers
  // Start-up and the folder tree (main_window.cpp)
  void startUp(const QStringList& arguments);
  void onFolderChanged();
  // The browser (main_window_browser.cpp)
  void onFileListClicked();
  void checkRiskyExtension(int index);
  void onFileListDoubleClicked();
  void onRefreshListClicked();
  void setViewStyle(ShellListView::ViewStyle style);
  void onGridLinesToggled();
  void onDesktopRootToggled();
  // Dropped files: their local paths in the drop's order.
  void openDroppedPaths(const QStringList& paths);
  // The pages' previews and controls (main_window_pages.cpp)
  void updateNumberPreview();
  void onDigitsChanged();
  void onStepChanged();
  void onReplaceExtensionClicked();
  void updatePositionPreview();
  void onTakeMarkClicked();
  void updateTextPreview();
  void updateCaseStylePreview();
  void onSpacesToUnderscoresClicked();
  void onUnderscoresToSpacesClicked();
  void updateTagPreview();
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
  void showPage(QWidget* page);
  void showAbout();
  void showHelp();
  void openHomepage();
  void mailAuthor();

 protected:
  bool event(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The page runs: read the page's controls and call the engine.
  void renameByNumber(RunContext& ctx);
  void renameDiverse(RunContext& ctx);
  void renameByPosition(RunContext& ctx);
  void renameByText(RunContext& ctx);
  void renameByTag(RunContext& ctx);
  // The four part combo boxes of the "MP3-Tag" page, and their texts.
  std::array<QComboBox*, 4> tagPartCombos() const;
  TagChoices tagChoices() const;

  // Runs a command; an error that ends it goes to the standard error box
  // (after the command's own closing steps, which run inside it).
  void guard(const std::function<void()>& command);
  RunContext makeContext(std::vector<Text> selected);
  // Makes a page active without the page-change handling.
  void setActivePage(QWidget* page);
  void applySwitches(const QString& letters);
  void applyPathArgument(const QString& argument);
  void buildWindow();
  void buildMenu();
  void buildPages();
  void connectHandlers();

  // StatusSink: panels 2 and 3.
  void SetCount(const Text& text) override;
  void SetName(const Text& text) override;

  Prompts& prompts_;
  ProgramState state_;
  QLabel* panels_[4];
};

// Names the application; main() calls it before the window is built.
void SetUpApplication();

// Settings of the build: the CMake cache variables TOVRIN_AUTHOR_NAME,
// TOVRIN_CONTACT_MAIL and TOVRIN_HOMEPAGE_URL.
extern const char* const AuthorName;
extern const char* const ContactMailAddress;
extern const char* const HomepageUrl;

// The About text: program, version, author and contact on four lines.
QString AboutText();
// The mail link to the author, with the subject as typed (not encoded).
QString MailToAuthorLink();

// Reads a spin edit as the integer its text holds now, or its minimum when
// the text is no whole number (the value as typed, before it is clamped).
long long SpinValue(const QSpinBox* spin);

// Colours of the window.
inline constexpr QRgb kCream = qRgb(255, 251, 240);
inline constexpr QRgb kSkyBlue = qRgb(166, 202, 240);
inline constexpr QRgb kLime = qRgb(0, 255, 0);
inline constexpr QRgb kFuchsia = qRgb(255, 0, 255);
inline constexpr QRgb kRed = qRgb(255, 0, 0);
inline constexpr QRgb kNavy = qRgb(0, 0, 128);
void SetBackground(QWidget* widget, QRgb colour);
QRgb Background(const QWidget* widget);

inline QString ToQ(const Text& text) { return QString::fromStdU32String(text); }
inline Text FromQ(const QString& text) { return text.toStdU32String(); }

}  // namespace tovrin
