// The main window: construction, start-up (FormCreate), the command line and
// the folder tree's change handler.
#include "app/Tovrin1.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QValidator>
#include <QVBoxLayout>

#include "app/qt_prompts.h"
#include "engine/error.h"
#include "engine/fs.h"

namespace tovrin {
namespace {

// Input of Edit3 is forced to lower case, as typed.
class LowerCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Returning Acceptable for every text means nothing typed is refused. The line edit takes over
  // the changed input, so the user sees "TXT" turn into "txt" while typing.
  State validate(QString& input, int&) const override {
    // The detour through UTF-32 lets ToLower see whole code points instead of UTF-16 halves. An
    // empty text is passed back untouched.
    input = FromQ(input).empty() ? input : ToQ(ToLower(FromQ(input)));
    return Acceptable;
  }
};

// The left column is a little wider than the window's classic 261 pixels,
// so that the German captions fit in the fonts of a Linux desktop.
constexpr int kPanel1Width = 300;
// Height of the tab control. The buttons below it are placed relative to this value, so changing
// it moves them along.
constexpr int kPageHeight = 150;

// The status tip is sent as an event when the mouse enters the widget. TForm1::event catches it
// and writes it to panel 0, so one text serves both the tool tip and the status bar.
void Hint(QWidget* widget, const char* text) {
  widget->setToolTip(QString::fromUtf8(text));
  widget->setStatusTip(QString::fromUtf8(text));
}

// Callers pass the same y for a label and the 21 pixel high field beside it; the 3 pixels added
// here bring the caption down to the height of the field's text. The parent owns the label.
QLabel* MakeLabel(QWidget* parent, const char* caption, int x, int y) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->move(x, y + 3);
  label->adjustSize();
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, int x, int y, int width) {
  auto* edit = new QLineEdit(parent);
  edit->setGeometry(x, y, width, 21);
  SetBackground(edit, kCream);
  return edit;
}

// The range has to be set before the value, because setValue clamps to the range in force. A start
// value above the default maximum of 99 would otherwise be cut down without notice.
QSpinBox* MakeSpin(QWidget* parent, int x, int y, int width, int minimum, int maximum,
                   int value) {
  auto* spin = new QSpinBox(parent);
  spin->setGeometry(x, y, width, 21);
  spin->setRange(minimum, maximum);
  spin->setValue(value);
  SetBackground(spin, kCream);
  return spin;
}

// The user may type a text that is not in the list. NoInsert keeps such a text out of the list
// when Enter is pressed, so the choices stay as FormCreate filled them.
QComboBox* MakeCombo(QWidget* parent, int x, int y, int width) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setGeometry(x, y, width, 21);
  SetBackground(combo, kCream);
  return combo;
}

// Font and palette start from the label's own, so earlier settings survive: Label5 is made bold
// first and stays bold as a link. The size is adjusted last, once the final font is set.
void MakeLink(QLabel* label) {
  QFont font = label->font();
  font.setUnderline(true);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(kNavy));
  label->setPalette(palette);
  label->setCursor(Qt::PointingHandCursor);
  label->adjustSize();
}

}  // namespace

// A click counts on release, and only if the pointer is still over the label, so pressing and then
// dragging away cancels it. A double click brings two releases and therefore emits the signal
// twice.
void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}

// Both take the double click, so it does not reach the window as well.
void DoubleClickGroupBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QGroupBox::mouseDoubleClickEvent(event);
  // This must follow the base call, which can leave the event ignored; an ignored event would go
  // on to the parent widget.
  event->accept();
  emit doubleClicked();
}

void DoubleClickFrame::mouseDoubleClickEvent(QMouseEvent* event) {
  // The same order as in the group box: base class first, then accept, then the signal.
  QFrame::mouseDoubleClickEvent(event);
  event->accept();
  emit doubleClicked();
}

// Input fields and views paint their surface with Base, frames and group boxes with Window, so
// both roles get the colour and one function serves every kind of widget. The other roles of the
// palette stay as they were.
void SetBackground(QWidget* widget, QRgb colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, QColor(colour));
  palette.setColor(QPalette::Window, QColor(colour));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// Reads the Window role, one of the two that SetBackground writes. For a widget that was never
// coloured it gives the colour of the palette in force.
QRgb Background(const QWidget* widget) {
  return widget->palette().color(QPalette::Window).rgb();
}

// The result is not limited to the spin box's range. With a range of 1 to 9, a typed "0" is
// returned as 0, while an empty field gives the minimum 1. The wide type leaves room for numbers
// that would not fit an int.
long long SpinValue(const QSpinBox* spin) {
  bool ok = false;
  const long long value = spin->cleanText().trimmed().toLongLong(&ok);
  return ok ? value : spin->minimum();
}

void SetUpApplication() {
  // The title kApplicationTitle goes into the captions by hand: as a display
  // name the window system would append it to every caption.
  QApplication::setApplicationName(QStringLiteral("tovrin"));
}

// The order matters. BuildWindow creates the controls, ConnectHandlers needs their pointers, and
// FormCreate comes last, so the start values it sets can already run the connected handlers.
TForm1::TForm1(Prompts& prompts, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts) {
  openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  BuildWindow();
  ConnectHandlers();
  FormCreate(arguments);
}

TForm1::~TForm1() = default;

// The window is a row of two parts: the left column of fixed width, with pages and buttons above
// the folder tree, and the file list, which takes the rest. Inside Panel2 and GroupBox1 the
// controls are placed by hand in pixels.
void TForm1::BuildWindow() {
  move(538, 109);
  resize(726, 616);
  setMinimumSize(400, 300);
  // Copying the application's font changes only the size. Child widgets inherit the result unless
  // they are given a font of their own.
  QFont font = QApplication::font();
  font.setPointSize(8);
  setFont(font);

  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  Panel1 = new DoubleClickFrame(central);
  Panel1->setFixedWidth(kPanel1Width);
  auto* column = new QVBoxLayout(Panel1);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  Panel2 = new QFrame(Panel1);
  // 150 + 50 gives 200 pixels. The tab control covers 4 to 154, and Panel3 starts at 156 and ends
  // at 197, so both fit.
  Panel2->setFixedHeight(kPageHeight + 50);
  // Only the bare left panel opens the About box, not the pages and buttons on it.
  Panel2->setAttribute(Qt::WA_NoMousePropagation);
  column->addWidget(Panel2);
  ShellTreeView1 = new ShellTreeView(Panel1);
  SetBackground(ShellTreeView1, kCream);
  Hint(ShellTreeView1, "Verzeichnis auswählen");
  column->addWidget(ShellTreeView1);
  row->addWidget(Panel1);

  ShellListView1 = new ShellListView(central);
  // The list consists of two inner views, so colour and hint have to be set on each of them.
  SetBackground(ShellListView1->ListView(), kCream);
  SetBackground(ShellListView1->DetailsView(), kCream);
  Hint(ShellListView1->ListView(), "Markiere Dateien zum Umbenennen");
  Hint(ShellListView1->DetailsView(), "Markiere Dateien zum Umbenennen");
  // The stretch factor, together with the fixed width of Panel1, gives all extra width to the file
  // list when the window is resized.
  row->addWidget(ShellListView1, 1);

  PageControl1 = new QTabWidget(Panel2);
  PageControl1->setGeometry(2, 4, kPanel1Width - 6, kPageHeight);
  PageControl1->setUsesScrollButtons(false);
  // The small padding saves width: without scroll buttons the five tabs have to share 294 pixels.
  PageControl1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
  Hint(PageControl1->tabBar(), "Funktion wählen");
  BuildPages();

  Panel3 = new QFrame(Panel2);
  Panel3->setGeometry(2, kPageHeight + 6, 113, 41);
  // Lime goes with the checked UnDo-Datei option that FormCreate sets. The command-line switch "n"
  // clears the option and turns this frame fuchsia.
  SetBackground(Panel3, kLime);
  BitBtn1 = new QPushButton(QStringLiteral("&Umbenennen"), Panel3);
  BitBtn1->setGeometry(6, 7, 101, 27);
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  Hint(BitBtn1, "Umbenennen der markierten Dateien");
  Button1 = new QPushButton(QStringLiteral("UnDo"), Panel2);
  Button1->setGeometry(124, kPageHeight + 13, 72, 27);
  Hint(Button1, "Rückgängig machen");
  BitBtn2 = new QPushButton(QString::fromUtf8("&Schließen"), Panel2);
  BitBtn2->setGeometry(202, kPageHeight + 13, 92, 27);
  BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  Hint(BitBtn2, "Anwendung schließen");

  // The box is in no layout and floats over the file list, starting 3 pixels right of the left
  // column. It is created after ShellListView1 because later siblings lie on top of earlier ones.
  GroupBox1 = new DoubleClickGroupBox(QStringLiteral("MP3-Dateinamen Profiles"), central);
  GroupBox1->setGeometry(kPanel1Width + 3, 24, 340, 109);
  SetBackground(GroupBox1, kCream);
  Label6 = new ClickLabel(QStringLiteral("Interpret - Tracknummer - Titel (default)"), GroupBox1);
  Label21 = new ClickLabel(QString::fromUtf8("Tracknummer - Interpret - Titel (für Sampler)"), GroupBox1);
  Label22 = new ClickLabel(
      QString::fromUtf8("Interpret - Titel (für unsortierte Titel ohne Tracknummer)"), GroupBox1);
  Label23 = new ClickLabel(QStringLiteral("Interpret - Album - Tracknummer - Titel (einfach alles)"),
                           GroupBox1);
  int y = 22;
  // The four lines stand at y = 22, 42, 62 and 82, inside the box's height of 109.
  for (ClickLabel* label : {Label6, Label21, Label22, Label23}) {
    label->move(10, y);
    MakeLink(label);
    y += 20;
  }
  Button2 = new QPushButton(QStringLiteral("X"), GroupBox1);
  Button2->setGeometry(318, 4, 18, 18);
  QFont bold = Button2->font();
  bold.setBold(true);
  Button2->setFont(bold);
  // An explicit hide is needed: showing the window also shows its children, except those that were
  // hidden explicitly.
  GroupBox1->hide();

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setFixedHeight(26);
  StatusBar1->setSizeGripEnabled(true);
  const int widths[4] = {279, 80, 50, 453};
  for (int i = 0; i < 4; ++i) {
    // The fixed width keeps the panels in place whatever their text. The index used here is the
    // one that Panel(), SetCount, SetName and event() rely on.
    panels_[i] = new QLabel(StatusBar1);
    panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panels_[i]->setFixedWidth(widths[i]);
    // A text that happens to contain markup, such as "<b>", is shown literally and not rendered.
    panels_[i]->setTextFormat(Qt::PlainText);
    StatusBar1->addWidget(panels_[i]);
  }
  setStatusBar(StatusBar1);

  BuildMenu();
}

// Each page is created without a parent and passes to PageControl1 with addTab. The order of the
// addTab calls fixes the tab index. Fields are aligned to the right using width, here 282: Edit1
// starts at 96, is 184 wide and so ends at 280.
void TForm1::BuildPages() {
  const int width = kPanel1Width - 18;
  // "Nummer"
  TabSheet1 = new QWidget();
  Label1 = MakeLabel(TabSheet1, "Namensstamm:", 4, 6);
  Edit1 = MakeEdit(TabSheet1, 96, 6, width - 98);
  Hint(Edit1, "Dateinamensstamm wird mit laufender Nummer ergänzt");
  Label2 = MakeLabel(TabSheet1, "Anzahl Stellen der laufenden Nummer:", 4, 32);
  Hint(Label2, "Anzahl der Stellen der laufenden Nummer");
  SpinEdit1 = MakeSpin(TabSheet1, width - 40, 32, 38, 1, 9, 1);
  Label3 = MakeLabel(TabSheet1, "Beginne mit:", 4, 58);
  // This wide range is only the one from construction; FormCreate later lowers the maximum to 999.
  SpinEdit2 = MakeSpin(TabSheet1, 80, 58, 74, 0, 99999999, 0);
  Label7 = MakeLabel(TabSheet1, "Schritt: ", 160, 58);
  SpinEdit6 = MakeSpin(TabSheet1, width - 46, 58, 44, 1, 100, 1);
  CheckBox1 = new QCheckBox(QStringLiteral("Extension auch umbenennen"), TabSheet1);
  CheckBox1->move(4, 86);
  CheckBox1->adjustSize();
  Hint(CheckBox1, "Dies ist nicht zu empfehlen");
  Edit3 = MakeEdit(TabSheet1, width - 50, 84, 48);
  // The edit field is the validator's parent and deletes it with itself; setValidator does not
  // take ownership.
  Edit3->setValidator(new LowerCaseValidator(Edit3));
  PageControl1->addTab(TabSheet1, QStringLiteral("Nummer"));

  // "Diverse"
  TabSheet2 = new QWidget();
  Label4 = MakeLabel(TabSheet2, "Alle Änderungen ohne UnDo", 4, 0);
  QFont bold = Label4->font();
  bold.setBold(true);
  Label4->setFont(bold);
  Label4->adjustSize();
  struct Box { QCheckBox** box; const char* caption; const char* hint; };
  // The table holds the addresses of the member pointers, so the loop can create each box and
  // store it in its member. The boxes follow each other at y = 18, 36, 54, 72 and 90.
  const Box boxes[] = {
      {&CheckBox2, "%nn ersetzen", "Platzhalter %nn (z.B. %20 für Leerzeichen) ersetzen"},
      {&CheckBox4, "Auf Joliet kürzen", "Joliet erlaubt maximal 64 Zeichen im Dateinamen"},
      {&CheckBox5, "Leerzeichen ersetzen", "Leerzeichen durch Unterstrich ersetzen"},
      {&CheckBox6, "Unterstrich ersetzen", "Unterstrich durch Leerzeichen ersetzen"},
      {&CheckBox7, "Umlaute ersetzen",
       "Deutsche Umlaute durch Doppelbuchstaben ersetzen (ä --> ae usw.)"},
  };
  int y = 18;
  for (const Box& b : boxes) {
    *b.box = new QCheckBox(QString::fromUtf8(b.caption), TabSheet2);
    (*b.box)->move(4, y);
    (*b.box)->adjustSize();
    Hint(*b.box, b.hint);
    y += 18;
  }
  RadioGroup1 = new QGroupBox(QStringLiteral("Schreibweise"), TabSheet2);
  RadioGroup1->setGeometry(138, 16, 104, 92);
  RadioGroup1Items = new QButtonGroup(RadioGroup1);
  const char* items[] = {"Unverändert", "Capitalize", "Alles groß", "Alles klein"};
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(items[i]), RadioGroup1);
    radio->move(6, 16 + i * 18);
    radio->adjustSize();
    // The id equals the position in items: 0 leaves the spelling unchanged, 3 is all lower case.
    // RadioGroup1ItemIndex returns this id, so a changed order of the captions changes the meaning
    // of the index.
    RadioGroup1Items->addButton(radio, i);
  }
  PageControl1->addTab(TabSheet2, QStringLiteral("Diverse"));

  // "Position"
  TabSheet3 = new QWidget();
  Edit4 = new QLineEdit(TabSheet3);
  Edit4->setGeometry(4, 4, width - 6, 21);
  // Read-only blocks typing but still lets the user mark a part of the text.
  Edit4->setReadOnly(true);
  SetBackground(Edit4, kSkyBlue);
  BitBtn3 = new QPushButton(QStringLiteral("Markierung"), TabSheet3);
  BitBtn3->setGeometry(4, 30, 88, 24);
  BitBtn3->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  BitBtn3->setLayoutDirection(Qt::RightToLeft);  // the picture right of the caption
  // Taking no focus keeps the mark in Edit4 alive while the button is clicked.
  BitBtn3->setFocusPolicy(Qt::NoFocus);
  Hint(BitBtn3, "Position des markierten Bereiches oben übernehmen");
  Label9 = MakeLabel(TabSheet3, "Von Position:", 100, 31);
  SpinEdit3 = MakeSpin(TabSheet3, width - 56, 31, 54, 1, 255, 1);
  Hint(SpinEdit3, "Position des zu ersetzenden Textes");
  Label10 = MakeLabel(TabSheet3, "Bis vor Position:", 100, 57);
  SpinEdit4 = MakeSpin(TabSheet3, width - 56, 57, 54, 1, 255, 1);
  Hint(SpinEdit4, "Position des zu ersetzenden Textes");
  Label8 = MakeLabel(TabSheet3, "Ersetzen durch:", 4, 84);
  Edit2 = MakeEdit(TabSheet3, 100, 84, width - 102);
  Hint(Edit2, "Dieser Text wird eingefügt bzw. damit wird ersetzt");
  PageControl1->addTab(TabSheet3, QStringLiteral("Position"));

  // "Text"
  TabSheet4 = new QWidget();
  Label13 = new QLabel(QStringLiteral("Text im Dateinamen suchen und ersetzen"), TabSheet4);
  Label13->setFont(bold);
  Label13->setAlignment(Qt::AlignCenter);
  Label13->setGeometry(0, 4, width, 16);
  Label11 = MakeLabel(TabSheet4, "Suchen nach:", 4, 26);
  Edit5 = MakeEdit(TabSheet4, 96, 26, width - 98);
  Label12 = MakeLabel(TabSheet4, "Ersetzen durch:", 4, 52);
  Edit6 = MakeEdit(TabSheet4, 96, 52, width - 98);
  CheckBox3 = new QCheckBox(QStringLiteral("Capitalize"), TabSheet4);
  CheckBox3->move(4, 82);
  CheckBox3->adjustSize();
  Hint(CheckBox3, "Ersten Buchstaben jedes Wortes in Großbuchstaben umwandeln");
  PageControl1->addTab(TabSheet4, QStringLiteral("Text"));

  // "MP3-Tag"
  TabSheet5 = new QWidget();
  const int comboX = 138;
  // The combo boxes start at 138 and are 282 - 138 - 2 = 142 wide, which leaves 2 pixels free on
  // the right.
  const int comboWidth = width - comboX - 2;
  Label15 = MakeLabel(TabSheet5, "Dateiname Teil 1:", 40, 4);
  ComboBox1 = MakeCombo(TabSheet5, comboX, 4, comboWidth);
  Hint(ComboBox1, "Erster Teil des Dateinamens - üblicherweise der Interpret");
  Label5 = new ClickLabel(QStringLiteral("Profiles"), TabSheet5);
  Label5->setFont(bold);
  Label5->move(4, 33);
  MakeLink(Label5);
  Hint(Label5, "Profiles für Dateiname aus ID3Tag");
  Label16 = MakeLabel(TabSheet5, "2:", comboX - 16, 30);
  ComboBox2 = MakeCombo(TabSheet5, comboX, 30, comboWidth);
  Hint(ComboBox2, "Zweiter Teil des Dateinamens - optional der Name des Albums");
  Label19 = new QLabel(QStringLiteral("Anzahl Stellen"), TabSheet5);
  Label19->move(4, 54);
  Label19->adjustSize();
  Label20 = new QLabel(QStringLiteral("der Nummer:"), TabSheet5);
  Label20->move(4, 66);
  Label20->adjustSize();
  SpinEdit5 = MakeSpin(TabSheet5, 86, 58, 34, 1, 5, 2);  // clear of the two-line label
  Label17 = MakeLabel(TabSheet5, "3:", comboX - 16, 56);
  ComboBox3 = MakeCombo(TabSheet5, comboX, 56, comboWidth);
  Hint(ComboBox3, "Dritter Teil des Dateinamens - üblicherweise die Tracknummer");
  Label14 = MakeLabel(TabSheet5, "Trennzeichen:", 4, 84);
  Edit7 = MakeEdit(TabSheet5, 86, 84, 34);
  // FormCreate does not set this field again, so this is the separator the program starts with. No
  // handler is connected yet, so setting it runs nothing.
  Edit7->setText(QStringLiteral(" - "));
  QFont courier(QStringLiteral("Courier New"), 9);
  // If the named font is not installed, the style hint asks for another typewriter font, in which
  // the blanks of the separator keep their full width.
  courier.setStyleHint(QFont::TypeWriter);
  Edit7->setFont(courier);
  Hint(Edit7, "Trennzeichen - kann auch leer gelassen werden, sieht aber dann nicht sehr schön aus");
  Label18 = MakeLabel(TabSheet5, "4:", comboX - 16, 82);
  ComboBox4 = MakeCombo(TabSheet5, comboX, 82, comboWidth);
  Hint(ComboBox4, "Vierter Teil des Dateinamens - üblicherweise der Titel des Stückes");
  PageControl1->addTab(TabSheet5, QStringLiteral("MP3-Tag"));

  // The texts stand in the order of the addTab calls above, since the loop pairs them with the
  // pages by index. A new or moved page needs the same change here.
  const char* hints[] = {"Dateien durchnummerieren", "Platzhalter %20 durch Leerzeichen ersetzen",
                         "Teile des Dateinamens an fester Position ersetzen",
                         "Textteile in den Dateinamen suchen und ersetzen",
                         "Dateinamen aus MP3-Tag zusammenbauen"};
  // Under the mouse the page's hint shows on its bare surface and on the controls without one.
  for (int i = 0; i < 5; ++i) {
    PageControl1->setTabToolTip(i, QString::fromUtf8(hints[i]));
    Hint(PageControl1->widget(i), hints[i]);
  }
}

void TForm1::BuildMenu() {
  QMenuBar* bar = menuBar();
  // Creates an entry in the given menu, which owns the action. Without a hint the status tip stays
  // empty, and event() then leaves the last text in panel 0.
  auto item = [this](QMenu* menu, const char* caption, const char* hint = nullptr) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    if (hint) action->setStatusTip(QString::fromUtf8(hint));
    return action;
  };
  Datei1 = bar->addMenu(QStringLiteral("&Datei"));
  Allemarkieren1 = item(Datei1, "&Alle markieren");
  Datei1->addSeparator();
  Verzeichnisffnen1 = item(Datei1, "&Nummerieren");
  N20Entfernen1 = item(Datei1, "&Diverses");
  Teileersetzen1 = item(Datei1, "&Position ersetzen");
  Textersetzen1 = item(Datei1, "&Text ersetzen");
  MP3Tag1 = item(Datei1, "&MP3-Tag");
  Datei1->addSeparator();
  UnDo1 = item(Datei1, "&Rückgängig");
  Datei1->addSeparator();
  Beenden1 = item(Datei1, "&Beenden");

  Optionen1 = bar->addMenu(QStringLiteral("&Optionen"));
  Dateianzeige1 = Optionen1->addMenu(QStringLiteral("&Dateianzeige..."));
  Icons1 = item(Dateianzeige1, "&Große Symbole");
  KleineIcons1 = item(Dateianzeige1, "&Kleine Symbole");
  Liste1 = item(Dateianzeige1, "&Liste");
  Details1 = item(Dateianzeige1, "&Details");
  Gitterlinien1 = item(Optionen1, "&Gitterlinien");
  Gitterlinien1->setCheckable(true);
  // Disabled at the start; the "d" switch, which selects the Details view, enables it in
  // ApplySwitches.
  Gitterlinien1->setEnabled(false);
  DesktopalsRoot1 = item(Optionen1, "Desktop als Root");
  DesktopalsRoot1->setCheckable(true);
  UnDoDatei1 = item(Optionen1, "&UnDo-Datei",
                    "UnDo kann auch ohne Datei, aber nur zur Laufzeit, ausgeführt werden");
  UnDoDatei1->setCheckable(true);
  Optionen1->addSeparator();
  TimeA = item(Optionen1, "Zeitstempel &aktuelle Systemzeit",
               "Zeitstempel der Datei wird mit aktueller Systemzeit überschrieben");
  TimeA->setCheckable(true);
  TimeT = item(Optionen1, "Zeits&tempel inkrementieren",
               "Zeitstempel der Datei wird beginnend mit erster datei um eine Sekunde inkrementiert");
  TimeT->setCheckable(true);

  Tools1 = bar->addMenu(QStringLiteral("&Tools"));
  UnDoDateilschen1 = item(Tools1, "&UnDo-Datei löschen");
  Updatedateien = item(Tools1, "&Datei-Liste erneuern");

  Info1 = bar->addMenu(QStringLiteral("&?"));
  Info2 = item(Info1, "&Hilfe");
  ber1 = item(Info1, "&Info");
  Homepage1 = item(Info1, "Home&page");
  Info1->addSeparator();
  EmailanAutor1 = item(Info1, "&E-mail an Autor");
}

// The kind of signal decides whether the program's own changes run a handler. clicked, idClicked
// and triggered come from an operation by the user and not from setChecked, so check marks can be
// set freely. textChanged also comes when the program sets a different text, so such handlers run
// during FormCreate too.
void TForm1::ConnectHandlers() {
  // The tree drives the list: the list holds the new folder's files before
  // the change handler runs.
  connect(ShellTreeView1, &ShellTreeView::FolderChanged, this, [this] {
    ShellListView1->SetFolder(ShellTreeView1->Path());
    ShellTreeView1Change();
  });
  connect(ShellListView1, &ShellListView::Clicked, this, [this] { ShellListView1Click(); });
  // The lambda looks up the window's openUrl at each call. A replacement assigned after
  // construction therefore takes effect in the list as well as in the tree.
  ShellListView1->openUrl = [this](const QUrl& url) { openUrl(url); };
  ShellTreeView1->openUrl = [this](const QUrl& url) { openUrl(url); };
  // An in-place rename bypasses the engine; a refused one says so and keeps the name.
  connect(ShellListView1, &ShellListView::RenameRefused, this,
          [this] { prompts_.ShowError(kRenameFailed); });
  connect(ShellListView1, &ShellListView::DoubleClicked, this, [this] { ShellListView1DblClick(); });
  connect(Panel1, &DoubleClickFrame::doubleClicked, this, [this] { FormDblClick(); });

  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { UnDo1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);

  // "Nummer"
  connect(Edit1, &QLineEdit::textChanged, this, [this] { SpinEdit2Change(); });
  connect(Edit3, &QLineEdit::textChanged, this, [this] { SpinEdit2Change(); });
  connect(SpinEdit2, &QSpinBox::textChanged, this, [this] { SpinEdit2Change(); });
  connect(SpinEdit1, &QSpinBox::textChanged, this, [this] { SpinEdit1Change(); });
  connect(SpinEdit6, &QSpinBox::textChanged, this, [this] { SpinEdit6Change(); });
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
  // "Diverse"
  connect(CheckBox5, &QCheckBox::clicked, this, [this] { CheckBox5Click(); });
  connect(CheckBox6, &QCheckBox::clicked, this, [this] { CheckBox6Click(); });
  connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
  // "Position"
  connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
  connect(SpinEdit3, &QSpinBox::textChanged, this, [this] { Edit2Change(); });
  connect(SpinEdit4, &QSpinBox::textChanged, this, [this] { Edit2Change(); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  // "Text"
  connect(Edit5, &QLineEdit::textChanged, this, [this] { Edit5Change(); });
  connect(Edit6, &QLineEdit::textChanged, this, [this] { Edit5Change(); });
  // "MP3-Tag"
  for (QComboBox* combo : {ComboBox1, ComboBox2, ComboBox3, ComboBox4}) {
    // All parts of the composed name share one handler. On an editable combo box this signal
    // covers both choosing an entry and typing a text.
    connect(combo, &QComboBox::currentTextChanged, this, [this] { ComboBox1Change(); });
  }
  connect(Edit7, &QLineEdit::textChanged, this, [this] { ComboBox1Change(); });
  connect(SpinEdit5, &QSpinBox::textChanged, this, [this] { ComboBox1Change(); });
  connect(Label5, &ClickLabel::clicked, this, [this] { Label5Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(GroupBox1, &DoubleClickGroupBox::doubleClicked, this, [this] { GroupBox1DblClick(); });
  connect(Label6, &ClickLabel::clicked, this, [this] { Label6Click(); });
  connect(Label21, &ClickLabel::clicked, this, [this] { Label21Click(); });
  connect(Label22, &ClickLabel::clicked, this, [this] { Label22Click(); });
  connect(Label23, &ClickLabel::clicked, this, [this] { Label23Click(); });

  // The user's change of the page; a page set by the program blocks this.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

  // The menu
  connect(Verzeichnisffnen1, &QAction::triggered, this, [this] { Verzeichnisffnen1Click(); });
  connect(N20Entfernen1, &QAction::triggered, this, [this] { N20Entfernen1Click(); });
  connect(Teileersetzen1, &QAction::triggered, this, [this] { Teileersetzen1Click(); });
  connect(Textersetzen1, &QAction::triggered, this, [this] { Textersetzen1Click(); });
  connect(MP3Tag1, &QAction::triggered, this, [this] { MP3Tag1Click(); });
  connect(UnDo1, &QAction::triggered, this, [this] { UnDo1Click(); });
  connect(Beenden1, &QAction::triggered, this, [this] { Beenden1Click(); });
  connect(Icons1, &QAction::triggered, this, [this] { Icons1Click(); });
  connect(KleineIcons1, &QAction::triggered, this, [this] { KleineIcons1Click(); });
  connect(Liste1, &QAction::triggered, this, [this] { Liste1Click(); });
  connect(Details1, &QAction::triggered, this, [this] { Details1Click(); });
  connect(Gitterlinien1, &QAction::triggered, this, [this] { Gitterlinien1Click(); });
  connect(DesktopalsRoot1, &QAction::triggered, this, [this] { DesktopalsRoot1Click(); });
  connect(UnDoDatei1, &QAction::triggered, this, [this] { UnDoDatei1Click(); });
  connect(TimeA, &QAction::triggered, this, [this] { TimeAClick(); });
  connect(TimeT, &QAction::triggered, this, [this] { TimeTClick(); });
  connect(UnDoDateilschen1, &QAction::triggered, this, [this] { UnDoDateilschen1Click(); });
  connect(Updatedateien, &QAction::triggered, this, [this] { UpdatedateienClick(); });
  connect(Info2, &QAction::triggered, this, [this] { Info2Click(); });
  // The menu entry uses the same handler as a double click on the bare left panel or on the
  // window's surface.
  connect(ber1, &QAction::triggered, this, [this] { FormDblClick(); });
  connect(Homepage1, &QAction::triggered, this, [this] { Homepage1Click(); });
  connect(EmailanAutor1, &QAction::triggered, this, [this] { EmailanAutor1Click(); });
}

// First come the defaults that the command line may override, then the arguments in their given
// order, then the window is shown and the remaining fields get their start values. Those later
// values win over anything the arguments set in the same fields.
void TForm1::FormCreate(const QStringList& arguments) {
  setWindowTitle(QString::fromUtf8(kApplicationTitle) + QStringLiteral("  ") +
                 QString::fromUtf8(kVersionText));
  setAcceptDrops(true);
  // Set before the arguments are read, so that the "n" switch can clear it.
  UnDoDatei1->setChecked(true);
  // Taken before a path argument can move the tree. ShellTreeView1Change compares against this
  // folder and keeps the list disabled while the tree stands on it.
  state_.RootFolderPath = ShellTreeView1->Path();
  ShellListView1->setEnabled(false);
  SetActivePage(TabSheet1);
  state_.BaseTimeStamp = Now();
  // Stands before the argument loop, because a path argument replaces it with the name of the
  // first file in its folder.
  Edit4->setText(QStringLiteral("Beispiel DateiName.ext"));

  for (const QString& argument : arguments) {
    if (argument.isEmpty()) continue;
    // The lower-case copy makes switches independent of case. The original argument is kept for
    // paths, since file names on disk can be case-sensitive.
    const QString lower = argument.toLower();
    // A leading "/" is a switch only for a single component that names
    // nothing on disk: "/DAT" is a switch, "/home/me/a.mp3" a path.
    const bool isSwitch =
        lower.startsWith(QLatin1Char('-')) ||
        (lower.startsWith(QLatin1Char('/')) && !lower.mid(1).contains(QLatin1Char('/')) &&
         !QFileInfo::exists(argument));
    if (isSwitch) {
      ApplySwitches(lower.mid(1));
    } else {
      ApplyPathArgument(argument);
    }
  }

  // The mode is turned into check marks only after all arguments, so the two options are never
  // both checked here: mode 1 checks TimeA, mode 2 checks TimeT, any other value neither.
  TimeA->setChecked(state_.TimeStampMode == 1);
  TimeT->setChecked(state_.TimeStampMode == 2);
  show();

  state_.RiskyExtensionSelected = false;
  state_.ClearReadOnlyForAll = false;
  state_.ReadOnlyQuestionAsked = false;
  // From here on, setting a text that differs from the present one runs the connected handler at
  // once; setting an equal text, such as an empty one in an empty field, runs nothing.
  Edit1->setText(QStringLiteral("file"));
  Edit2->setText(QString());
  Edit3->setText(QStringLiteral(".???"));
  Edit3->hide();
  Edit5->setText(QString());
  Edit6->setText(QString());
  SpinEdit1->setValue(2);
  SpinEdit2->setValue(1);
  // Placed after both values are set, so this maximum stands whatever their handlers did. The
  // value 1 lies within the new range and is kept.
  SpinEdit2->setMaximum(999);
  CheckBox1->setChecked(false);
  CheckBox2->setChecked(true);
  CheckBox4->setChecked(false);
  CheckBox5->setChecked(false);
  CheckBox6->setChecked(false);
  CheckBox7->setChecked(false);
  // Index 1 is "Capitalize".
  SetRadioGroup1ItemIndex(1);
  CheckBox3->setChecked(false);
  panels_[1]->setText(QStringLiteral("Umbenannt:"));
  panels_[2]->setText(QString());
  for (QSpinBox* spin : {SpinEdit3, SpinEdit4}) {
    spin->setMinimum(1);
    spin->setMaximum(255);
    spin->setValue(1);
  }
  // All four boxes offer the same five entries. The start selection Interpret, Nichts, Nummer,
  // Titel corresponds to the profile that Label6 calls the default.
  const QStringList parts = {QStringLiteral("Nichts"), QStringLiteral("Interpret"),
                             QStringLiteral("Album"), QStringLiteral("Nummer"),
                             QStringLiteral("Titel")};
  const char* starts[] = {"Interpret", "Nichts", "Nummer", "Titel"};
  QComboBox* combos[] = {ComboBox1, ComboBox2, ComboBox3, ComboBox4};
  for (int i = 0; i < 4; ++i) {
    const QSignalBlocker block(combos[i]);  // a combo box's text set by the program runs nothing
    combos[i]->clear();
    combos[i]->addItems(parts);
    // On an editable combo box this fills the edit field but does not move the current index, so
    // the choice has to be read as text and not as an index.
    combos[i]->setCurrentText(QString::fromUtf8(starts[i]));
  }
  // Cleared last, so the session starts with nothing to undo.
  state_.UndoJournal.clear();
}

// Expects lower-case letters without the leading sign. Several may be combined, as in "nrd", and
// unknown letters are ignored. They are tested in a fixed order, not in the order typed: "dg" and
// "gd" both end in the Details view, because "d" is tested after "g" and "k".
void TForm1::ApplySwitches(const QString& letters) {
  if (letters.contains(QLatin1Char('n'))) {
    UnDoDatei1->setChecked(false);
    SetBackground(Panel3, kFuchsia);
  }
  if (letters.contains(QLatin1Char('r'))) {
    ShellTreeView1->SetRoot(ShellTreeView::Root::Desktop);
    DesktopalsRoot1->setChecked(true);
    // The root folder has to be read again after SetRoot, or ShellTreeView1Change would go on
    // comparing with the former root.
    state_.RootFolderPath = ShellTreeView1->Path();
  }
  if (letters.contains(QLatin1Char('g'))) ShellListView1->SetViewStyle(ShellListView::ViewStyle::LargeIcons);
  if (letters.contains(QLatin1Char('k'))) ShellListView1->SetViewStyle(ShellListView::ViewStyle::SmallIcons);
  if (letters.contains(QLatin1Char('d'))) {
    ShellListView1->SetViewStyle(ShellListView::ViewStyle::Details);
    Gitterlinien1->setEnabled(true);
  }
  if (letters.contains(QLatin1Char('a'))) state_.TimeStampMode = 1;
  // Tested after "a", so "t" wins when one argument holds both: "/DAT" selects Details and ends
  // with mode 2. Across several arguments the last one that sets a mode wins.
  if (letters.contains(QLatin1Char('t'))) state_.TimeStampMode = 2;
}

// Moves the tree to the folder that holds the named file. With several path arguments, each
// successful one moves the tree again, so the last decides where it ends.
void TForm1::ApplyPathArgument(const QString& argument) {
  // Any failure ends the handling of this argument silently.
  // The path without its last component, so "music/" names music itself.
  const QString absolute = QDir::current().absoluteFilePath(argument);
  // In /home/me, "music/a.mp3" becomes "/home/me/music/a.mp3", is cut to "/home/me/music/" and
  // cleaned to "/home/me/music". The + 1 keeps the slash, so "/a.mp3" gives "/" and not an empty
  // path.
  const QString folder = QDir::cleanPath(absolute.left(absolute.lastIndexOf(QLatin1Char('/')) + 1));
  if (!ShellTreeView1->SetPath(FromQ(folder))) return;
  ShellTreeView1->repaint();
  raise();
  activateWindow();
  // The list is enabled here even if the folder equals the root folder, unlike in
  // ShellTreeView1Change: a path given on the command line counts as a choice.
  ShellListView1->setEnabled(true);
  // The comparison ignores case, so "Song.MP3" opens the MP3-Tag page too. Other files leave the
  // active page as it is.
  if (QFileInfo(argument).suffix().compare(QStringLiteral("mp3"), Qt::CaseInsensitive) == 0 &&
      argument.contains(QLatin1Char('.'))) {
    SetActivePage(TabSheet5);
  }
  // An empty folder has no first name to show, so the earlier example stays.
  if (ShellListView1->Count() > 0) Edit4->setText(ToQ(ShellListView1->Name(0)));
}

// Runs after the list has been filled with the new folder, which is why Name(0) below already
// belongs to it. The process's current directory follows the tree; a failure there does not stop
// the rest of the handler.
void TForm1::ShellTreeView1Change() {
  try {
    SetCurrentDirectory(ShellTreeView1->Path());
  } catch (const TovrinError&) {
    // The rename command checks the folder again.
  }
  // On the root folder nothing can be picked from the list. The comparison is by path, so
  // RootFolderPath has to match the tree's present root.
  ShellListView1->setEnabled(ShellTreeView1->Path() != state_.RootFolderPath);
  if (ShellListView1->Count() > 0) Edit4->setText(ToQ(ShellListView1->Name(0)));
}

void TForm1::SetActivePage(QWidget* page) {
  // Only the signals of the tab control itself are blocked, so the page still switches visibly
  // while PageControl1Change does not run. The blocker restores the former state on return.
  const QSignalBlocker block(PageControl1);
  PageControl1->setCurrentWidget(page);
}

Text TForm1::ExampleName() const { return FromQ(Edit4->text()); }

// Gives 0 to 3, or -1 as long as no button is checked, which is the case until FormCreate selects
// one.
int TForm1::RadioGroup1ItemIndex() const { return RadioGroup1Items->checkedId(); }

// An index without a button is ignored and the present choice stays. As setChecked emits no
// idClicked, RadioGroup1Click does not run.
void TForm1::SetRadioGroup1ItemIndex(int index) {
  if (QAbstractButton* button = RadioGroup1Items->button(index)) button->setChecked(true);
}

// The engine reaches these two through the StatusSink base, which MakeContext hands over as *this.
void TForm1::SetCount(const Text& text) { panels_[2]->setText(ToQ(text)); }
void TForm1::SetName(const Text& text) { panels_[3]->setText(ToQ(text)); }

bool TForm1::event(QEvent* event) {
  // The hint of the control or menu item under the mouse goes to panel 0;
  // the status bar's own message line would hide the panels.
  if (event->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    // Qt sends an empty tip when the mouse leaves a control. Skipping it keeps the last hint
    // readable instead of blanking the panel.
    if (!tip.isEmpty()) panels_[0]->setText(tip);
    // Returning here without the base class keeps QMainWindow from showing the tip in the status
    // bar.
    return true;
  }
  return QMainWindow::event(event);
}

// Reached by double clicks that no child has accepted. Those on Panel1 and GroupBox1 are accepted
// there and come through their own signals, so they are not handled twice.
void TForm1::mouseDoubleClickEvent(QMouseEvent* event) {
  QMainWindow::mouseDoubleClickEvent(event);
  // The status bar and the menu bar are no part of the window's surface,
  // though they pass on the double clicks they do not use.
  const QWidget* under = childAt(event->position().toPoint());
  for (const QWidget* bar : {static_cast<QWidget*>(StatusBar1), static_cast<QWidget*>(menuBar())}) {
    // A null result of childAt means the bare window and goes on to FormDblClick. The bar itself
    // is compared separately, because isAncestorOf is false for a widget and itself.
    if (under && (under == bar || bar->isAncestorOf(under))) return;
  }
  FormDblClick();
}

// Commands run from Qt signals, and an exception must not travel through Qt's event handling, so
// it is caught here and shown. Types that are neither TovrinError nor derived from std::exception
// still pass through.
void TForm1::Guard(const std::function<void()>& command) {
  try {
    command();
  } catch (const TovrinError& error) {
    prompts_.ShowError(error.message());
  } catch (const std::exception& error) {
    prompts_.ShowError(FromUtf8(error.what()));
  }
}

// Gathers what an engine run needs. The undo-file option is read now, so a later change of the
// menu entry does not affect a context already made. The refresh callback holds this, so the
// context must not outlive the window.
RunContext TForm1::MakeContext(std::vector<Text> selected) {
  // The values are given by position, so their order has to follow the declaration of RunContext.
  // The selection came in by value and is moved on, which spares a second copy of the names.
  RunContext ctx{state_, prompts_, *this, [this] { ShellListView1->Refresh(); },
                 UnDoDatei1->isChecked(), std::move(selected)};
  return ctx;
}

}  // namespace tovrin
