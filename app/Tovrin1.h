// The main window: its controls, menus and status bar, and the handlers that
// drive the engine. The window's construction and start-up are in
// Tovrin1.cpp; the handlers are grouped by what they serve in the other
// Tovrin1_*.cpp files.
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

#include <functional>

#include "app/shell_views.h"
#include "engine/prompts.h"
#include "engine/run.h"
#include "engine/state.h"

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

class TForm1 : public QMainWindow, private StatusSink {
  Q_OBJECT
 public:
  // Builds the window and runs FormCreate with the command-line arguments
  // (without the program name). The prompts outlive the window.
  TForm1(Prompts& prompts, const QStringList& arguments, QWidget* parent = nullptr);
  ~TForm1() override;

  ProgramState& State() { return state_; }
  Prompts& prompts() { return prompts_; }
  // Status bar panel 0 to 3.
  QLabel* Panel(int index) const { return panels_[index]; }
  QString PanelText(int index) const { return panels_[index]->text(); }
  // The example name of the previews (the text of Edit4).
  Text ExampleName() const;
  int RadioGroup1ItemIndex() const;
  void SetRadioGroup1ItemIndex(int index);
  // How the program opens a file, a help page or a link; tests replace it.
  std::function<void(const QUrl&)> openUrl;

  // ------------------------------------------------------------ controls
  ShellTreeView* ShellTreeView1;
  ShellListView* ShellListView1;
  DoubleClickFrame* Panel1;
  QFrame* Panel2;
  QFrame* Panel3;
  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  QWidget* TabSheet2;
  QWidget* TabSheet3;
  QWidget* TabSheet4;
  QWidget* TabSheet5;
  QStatusBar* StatusBar1;
  QPushButton* BitBtn1;
  QPushButton* Button1;
  QPushButton* BitBtn2;
  DoubleClickGroupBox* GroupBox1;
  ClickLabel* Label6;
  ClickLabel* Label21;
  ClickLabel* Label22;
  ClickLabel* Label23;
  QPushButton* Button2;
  // "Nummer"
  QLabel* Label1;
  QLineEdit* Edit1;
  QLabel* Label2;
  QSpinBox* SpinEdit1;
  QLabel* Label3;
  QSpinBox* SpinEdit2;
  QLabel* Label7;
  QSpinBox* SpinEdit6;
  QCheckBox* CheckBox1;
  QLineEdit* Edit3;
  // "Diverse"
  QLabel* Label4;
  QCheckBox* CheckBox2;
  QCheckBox* CheckBox4;
  QCheckBox* CheckBox5;
  QCheckBox* CheckBox6;
  QCheckBox* CheckBox7;
  QGroupBox* RadioGroup1;
  QButtonGroup* RadioGroup1Items;
  // "Position"
  QLineEdit* Edit4;
  QPushButton* BitBtn3;
  QLabel* Label9;
  QSpinBox* SpinEdit3;
  QLabel* Label10;
  QSpinBox* SpinEdit4;
  QLabel* Label8;
  QLineEdit* Edit2;
  // "Text"
  QLabel* Label13;
  QLabel* Label11;
  QLineEdit* Edit5;
  QLabel* Label12;
  QLineEdit* Edit6;
  QCheckBox* CheckBox3;
  // "MP3-Tag"
  QLabel* Label15;
  QComboBox* ComboBox1;
  ClickLabel* Label5;
  QLabel* Label16;
  QComboBox* ComboBox2;
  QLabel* Label19;
  QLabel* Label20;
  QSpinBox* SpinEdit5;
  QLabel* Label17;
  QComboBox* ComboBox3;
  QLabel* Label14;
  QLineEdit* Edit7;
  QLabel* Label18;
  QComboBox* ComboBox4;
  // The main menu
  QMenu* Datei1;
  QMenu* Optionen1;
  QMenu* Tools1;
  QMenu* Info1;
  QMenu* Dateianzeige1;
  QAction* Allemarkieren1;
  QAction* Verzeichnisffnen1;
  QAction* N20Entfernen1;
  QAction* Teileersetzen1;
  QAction* Textersetzen1;
  QAction* MP3Tag1;
  QAction* UnDo1;
  QAction* Beenden1;
  QAction* Icons1;
  QAction* KleineIcons1;
  QAction* Liste1;
  QAction* Details1;
  QAction* Gitterlinien1;
  QAction* DesktopalsRoot1;
  QAction* UnDoDatei1;
  QAction* TimeA;
  QAction* TimeT;
  QAction* UnDoDateilschen1;
  QAction* Updatedateien;
  QAction* Info2;
  QAction* ber1;
  QAction* Homepage1;
  QAction* EmailanAutor1;

  // ------------------------------------------------------------ handlers
  // Start-up and the folder tree (Tovrin1.cpp)
  void FormCreate(const QStringList& arguments);
  void ShellTreeView1Change();
  // The rename command and the numbering page (Tovrin1_number.cpp)
  void BitBtn1Click();
  void SpinEdit2Change();
  void SpinEdit1Change();
  void SpinEdit6Change();
  void CheckBox1Click();
  // Position, text and clean-ups pages (Tovrin1_rules.cpp)
  void Edit2Change();
  void BitBtn3Click();
  void Edit5Change();
  void RadioGroup1Click();
  void CheckBox5Click();
  void CheckBox6Click();
  // The MP3-Tag page and its profiles (Tovrin1_mp3.cpp)
  void ComboBox1Change();
  void Label5Click();
  void Button2Click();
  void GroupBox1DblClick();
  void Label6Click();
  void Label21Click();
  void Label22Click();
  void Label23Click();
  // Undo, the journal file and the time stamp options (Tovrin1_undo.cpp)
  void UnDo1Click();
  void UnDoDatei1Click();
  void UnDoDateilschen1Click();
  void TimeAClick();
  void TimeTClick();
  // The browser (Tovrin1_browser.cpp)
  void ShellListView1Click();
  void CheckExt(int index);
  void ShellListView1DblClick();
  void UpdatedateienClick();
  void Icons1Click();
  void KleineIcons1Click();
  void Liste1Click();
  void Details1Click();
  void Gitterlinien1Click();
  void DesktopalsRoot1Click();
  // Dropped files: their local paths in the drop's order.
  void WMDropFiles(const QStringList& paths);
  // Pages and menu navigation (Tovrin1_pages.cpp)
  void PageControl1Change();
  void Verzeichnisffnen1Click();
  void N20Entfernen1Click();
  void Teileersetzen1Click();
  void Textersetzen1Click();
  void MP3Tag1Click();
  // About, help and contact (Tovrin1_about.cpp)
  void FormDblClick();
  void Info2Click();
  void Homepage1Click();
  void EmailanAutor1Click();
  void Beenden1Click();

 protected:
  bool event(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The page runs: read the page's controls and call the engine.
  void RenameByNumber(RunContext& ctx);
  void RenameDiverse(RunContext& ctx);
  void RenameByPosition(RunContext& ctx);
  void RenameByText(RunContext& ctx);
  void RenameByTag(RunContext& ctx);

  // Runs a command; an error that ends it goes to the standard error box
  // (after the command's own closing steps, which run inside it).
  void Guard(const std::function<void()>& command);
  RunContext MakeContext(std::vector<Text> selected);
  // Makes a page active without the page-change handling.
  void SetActivePage(QWidget* page);
  void ApplySwitches(const QString& letters);
  void ApplyPathArgument(const QString& argument);
  void BuildWindow();
  void BuildMenu();
  void BuildPages();
  void ConnectHandlers();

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
