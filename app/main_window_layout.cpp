// The window's construction: the left panel with the pages, the buttons and
// the folder tree, the file list with the profiles box, the menu and the
// status bar, all in Qt layouts.
#include <QApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QValidator>

#include "app/main_window.h"

namespace tovrin {
namespace {

// Input of the extension field is forced to lower case, as typed.
class LowerCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = FromQ(input).empty() ? input : ToQ(ToLower(FromQ(input)));
    return Acceptable;
  }
};

// The widths of the status bar's panels where the window is wide enough,
// and the least each keeps; the last one gives way first.
constexpr int kPanelWidths[4] = {279, 80, 50, 453};
constexpr int kPanelMinimumWidths[4] = {279, 80, 50, 40};

void Hint(QWidget* widget, const char* text) {
  widget->setToolTip(QString::fromUtf8(text));
  widget->setStatusTip(QString::fromUtf8(text));
}

// A label whose mnemonic focuses its buddy.
QLabel* MakeLabel(const char* caption, QWidget* buddy) {
  auto* label = new QLabel(QString::fromUtf8(caption));
  label->setBuddy(buddy);
  return label;
}

QLineEdit* MakeEdit() {
  auto* edit = new QLineEdit();
  SetBackground(edit, kCream);
  return edit;
}

QSpinBox* MakeSpin(int minimum, int maximum, int value) {
  auto* spin = new QSpinBox();
  spin->setRange(minimum, maximum);
  spin->setValue(value);
  SetBackground(spin, kCream);
  return spin;
}

SoftSpinBox* MakeSoftSpin(int minimum, int maximum, int value) {
  auto* spin = new SoftSpinBox(minimum, maximum, value);
  SetBackground(spin, kCream);
  return spin;
}

QComboBox* MakeCombo() {
  auto* combo = new QComboBox();
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(9);
  SetBackground(combo, kCream);
  return combo;
}

QCheckBox* MakeCheck(const char* caption, const char* hint = nullptr) {
  auto* box = new QCheckBox(QString::fromUtf8(caption));
  if (hint) Hint(box, hint);
  return box;
}

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

// Navy and underlined on cream, so the link reads on a dark page too.
void MakeLink(QLabel* label) {
  SetBackground(label, kCream);
  QFont font = label->font();
  font.setUnderline(true);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Active, QPalette::WindowText, QColor(kNavy));
  palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(kNavy));
  label->setPalette(palette);
  label->setCursor(Qt::PointingHandCursor);
}

// A page of the tab widget with its grid; the last row takes the spare height.
QGridLayout* MakePageGrid(QWidget* page) {
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  return grid;
}

void EndPage(QGridLayout* grid) { grid->setRowStretch(grid->rowCount(), 1); }

}  // namespace

void SetBackground(QWidget* widget, QRgb colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, QColor(colour));
  palette.setColor(QPalette::Window, QColor(colour));
  // Every background here is light: its text is black, also where the
  // desktop's palette has light text on dark ground; greyed text stays grey.
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText}) {
    palette.setColor(QPalette::Active, role, QColor(kBlack));
    palette.setColor(QPalette::Inactive, role, QColor(kBlack));
    palette.setColor(QPalette::Disabled, role, QColor(Qt::darkGray));
  }
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

QRgb Background(const QWidget* widget) {
  return widget->palette().color(QPalette::Window).rgb();
}

void MainWindow::buildWindow() {
  QFont font = QApplication::font();
  font.setPointSize(8);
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
  auto* commands = new QVBoxLayout(commandPanel);
  commands->setContentsMargins(2, 4, 2, 4);
  commands->setSpacing(6);
  column->addWidget(commandPanel);

  pageTabs = new QTabWidget(commandPanel);
  pageTabs->setUsesScrollButtons(false);
  pageTabs->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
  Hint(pageTabs->tabBar(), "Funktion wählen");
  commands->addWidget(pageTabs);
  buildNumberPage();
  buildDiversePage();
  buildPositionPage();
  buildTextPage();
  buildTagPage();
  const char* hints[] = {"Dateien durchnummerieren", "Platzhalter %20 durch Leerzeichen ersetzen",
                         "Teile des Dateinamens an fester Position ersetzen",
                         "Textteile in den Dateinamen suchen und ersetzen",
                         "Dateinamen aus MP3-Tag zusammenbauen"};
  for (int i = 0; i < 5; ++i) {
    pageTabs->setTabToolTip(i, QString::fromUtf8(hints[i]));
    Hint(pageTabs->widget(i), hints[i]);
  }

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(6);
  renameFrame = new QFrame(commandPanel);
  SetBackground(renameFrame, kLime);
  auto* frameLayout = new QHBoxLayout(renameFrame);
  frameLayout->setContentsMargins(6, 6, 6, 6);
  renameButton = new QPushButton(QStringLiteral("&Umbenennen"), renameFrame);
  renameButton->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  Hint(renameButton, "Umbenennen der markierten Dateien");
  frameLayout->addWidget(renameButton);
  buttons->addWidget(renameFrame);
  undoButton = new QPushButton(QStringLiteral("UnDo"), commandPanel);
  Hint(undoButton, "Rückgängig machen");
  buttons->addWidget(undoButton);
  closeButton = new QPushButton(QString::fromUtf8("&Schließen"), commandPanel);
  closeButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  Hint(closeButton, "Anwendung schließen");
  buttons->addWidget(closeButton);
  commands->addLayout(buttons);

  folderTree = new ShellTreeView(leftPanel);
  // The pages set the panel's width, not the tree.
  folderTree->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  SetBackground(folderTree, kCream);
  Hint(folderTree, "Verzeichnis auswählen");
  column->addWidget(folderTree, 1);
  row->addWidget(leftPanel);

  listPanel = new QWidget(central);
  listLayout = new QGridLayout(listPanel);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(0);
  fileList = new ShellListView(listPanel);
  SetBackground(fileList->ListView(), kCream);
  SetBackground(fileList->DetailsView(), kCream);
  Hint(fileList->ListView(), "Markiere Dateien zum Umbenennen");
  Hint(fileList->DetailsView(), "Markiere Dateien zum Umbenennen");
  // The file list over the preview of every selected file (buildPreview).
  listSplitter = new QSplitter(Qt::Vertical, listPanel);
  listSplitter->setChildrenCollapsible(false);
  listSplitter->addWidget(fileList);
  listLayout->addWidget(listSplitter, 0, 0);
  buildProfilesBox();
  row->addWidget(listPanel, 1);

  buildStatusBar();
  buildMenu();
  buildPreview();
  inheritHints();
  nameControls();
}

void MainWindow::buildNumberPage() {
  numberPage = new QWidget();
  numberLayout = MakePageGrid(numberPage);
  stemEdit = MakeEdit();
  Hint(stemEdit, "Dateinamensstamm wird mit laufender Nummer ergänzt");
  stemLabel = MakeLabel("&Namensstamm:", stemEdit);
  numberLayout->addWidget(stemLabel, 0, 0);
  numberLayout->addWidget(stemEdit, 0, 1, 1, 3);
  digitsSpin = MakeSpin(1, 9, 1);
  digitsLabel = MakeLabel("Anzahl St&ellen der laufenden Nummer:", digitsSpin);
  Hint(digitsLabel, "Anzahl der Stellen der laufenden Nummer");
  numberLayout->addWidget(digitsLabel, 1, 0, 1, 3);
  numberLayout->addWidget(digitsSpin, 1, 3);
  startSpin = MakeSoftSpin(0, 999999999, 0);
  startLabel = MakeLabel("&Beginne mit:", startSpin);
  numberLayout->addWidget(startLabel, 2, 0);
  numberLayout->addWidget(startSpin, 2, 1);
  stepSpin = MakeSpin(1, 100, 1);
  stepLabel = MakeLabel("Sch&ritt:", stepSpin);
  numberLayout->addWidget(stepLabel, 2, 2, Qt::AlignRight);
  numberLayout->addWidget(stepSpin, 2, 3);
  replaceExtensionCheck = MakeCheck("Extension auch umbenennen", "Dies ist nicht zu empfehlen");
  numberLayout->addWidget(replaceExtensionCheck, 3, 0, 1, 3);
  extensionEdit = MakeEdit();
  extensionEdit->setValidator(new LowerCaseValidator(extensionEdit));
  extensionEdit->setMaximumWidth(extensionEdit->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 6);
  numberLayout->addWidget(extensionEdit, 3, 3);
  wholeExtensionCheck = MakeCheck("Extension nicht kürzen",
                                  "Die Extension bleibt ganz, auch mit mehr als drei Buchstaben "
                                  "(.webp, .docx, .tar.gz)");
  numberLayout->addWidget(wholeExtensionCheck, 4, 0, 1, 4);
  orderCombo = new QComboBox();
  orderCombo->addItems({QStringLiteral("Liste"), QStringLiteral("Aufnahmedatum")});
  SetBackground(orderCombo, kCream);
  Hint(orderCombo, "Nummerieren in der Reihenfolge der Liste oder nach dem Aufnahmedatum der Fotos");
  orderLabel = MakeLabel("Rei&henfolge:", orderCombo);
  numberLayout->addWidget(orderLabel, 5, 0);
  numberLayout->addWidget(orderCombo, 5, 1, 1, 3, Qt::AlignLeft);
  datePrefixCheck = MakeCheck("Datum voranstellen",
                              "Das Aufnahmedatum als JJJJ-MM-TT vor den Namensstamm setzen");
  numberLayout->addWidget(datePrefixCheck, 6, 0, 1, 4);
  numberLayout->setColumnStretch(1, 1);
  EndPage(numberLayout);
  pageTabs->addTab(numberPage, QStringLiteral("Nummer"));
}

void MainWindow::buildDiversePage() {
  diversePage = new QWidget();
  diverseLayout = MakePageGrid(diversePage);
  noUndoLabel = new QLabel(QString::fromUtf8("Alle Änderungen ohne UnDo"));
  noUndoLabel->setFont(Bold(noUndoLabel->font()));
  diverseLayout->addWidget(noUndoLabel, 0, 0, 1, 2);
  percentCodesCheck =
      MakeCheck("%nn ersetzen", "Platzhalter %nn (z.B. %20 für Leerzeichen) ersetzen");
  jolietCheck = MakeCheck("Auf Joliet kürzen", "Joliet erlaubt maximal 64 Zeichen im Dateinamen");
  spacesToUnderscoresCheck =
      MakeCheck("Leerzeichen ersetzen", "Leerzeichen durch Unterstrich ersetzen");
  underscoresToSpacesCheck =
      MakeCheck("Unterstrich ersetzen", "Unterstrich durch Leerzeichen ersetzen");
  umlautsCheck = MakeCheck("Umlaute ersetzen",
                           "Deutsche Umlaute durch Doppelbuchstaben ersetzen (ä --> ae usw.)");
  auto* checks = new QVBoxLayout();
  checks->setSpacing(2);
  for (QCheckBox* box : {percentCodesCheck, jolietCheck, spacesToUnderscoresCheck,
                         underscoresToSpacesCheck, umlautsCheck}) {
    checks->addWidget(box);
  }
  checks->addStretch(1);
  diverseLayout->addLayout(checks, 1, 0);
  caseStyleBox = new QGroupBox(QStringLiteral("Schreibweise"));
  caseStyleButtons = new QButtonGroup(caseStyleBox);
  auto* radios = new QVBoxLayout(caseStyleBox);
  radios->setSpacing(2);
  const char* items[] = {"Unverändert", "Capitalize", "Alles groß", "Alles klein"};
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(items[i]), caseStyleBox);
    radios->addWidget(radio);
    caseStyleButtons->addButton(radio, i);
  }
  diverseLayout->addWidget(caseStyleBox, 1, 1, Qt::AlignTop);
  diverseLayout->setColumnStretch(0, 1);
  EndPage(diverseLayout);
  pageTabs->addTab(diversePage, QStringLiteral("Diverse"));
}

void MainWindow::buildPositionPage() {
  positionPage = new QWidget();
  positionLayout = MakePageGrid(positionPage);
  exampleEdit = new QLineEdit();
  exampleEdit->setReadOnly(true);
  SetBackground(exampleEdit, kSkyBlue);
  positionLayout->addWidget(exampleEdit, 0, 0, 1, 3);
  takeMarkButton = new QPushButton(QStringLiteral("Markierung"));
  takeMarkButton->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  takeMarkButton->setLayoutDirection(Qt::RightToLeft);  // the picture right of the caption
  // Taking no focus keeps the mark in the example alive while the button is clicked.
  takeMarkButton->setFocusPolicy(Qt::NoFocus);
  Hint(takeMarkButton, "Position des markierten Bereiches oben übernehmen");
  positionLayout->addWidget(takeMarkButton, 1, 0);
  fromSpin = MakeSoftSpin(1, 255, 1);
  Hint(fromSpin, "Position des zu ersetzenden Textes");
  fromLabel = MakeLabel("&Von Position:", fromSpin);
  positionLayout->addWidget(fromLabel, 1, 1);
  positionLayout->addWidget(fromSpin, 1, 2);
  beforeSpin = MakeSoftSpin(1, 255, 1);
  Hint(beforeSpin, "Position des zu ersetzenden Textes");
  beforeLabel = MakeLabel("&Bis vor Position:", beforeSpin);
  positionLayout->addWidget(beforeLabel, 2, 1);
  positionLayout->addWidget(beforeSpin, 2, 2);
  insertEdit = MakeEdit();
  Hint(insertEdit, "Dieser Text wird eingefügt bzw. damit wird ersetzt");
  insertLabel = MakeLabel("&Ersetzen durch:", insertEdit);
  positionLayout->addWidget(insertLabel, 3, 0);
  positionLayout->addWidget(insertEdit, 3, 1, 1, 2);
  positionLayout->setColumnStretch(1, 1);
  EndPage(positionLayout);
  pageTabs->addTab(positionPage, QStringLiteral("Position"));
}

void MainWindow::buildTextPage() {
  textPage = new QWidget();
  textLayout = MakePageGrid(textPage);
  textTitleLabel = new QLabel(QStringLiteral("Text im Dateinamen suchen und ersetzen"));
  textTitleLabel->setFont(Bold(textTitleLabel->font()));
  textTitleLabel->setAlignment(Qt::AlignCenter);
  textLayout->addWidget(textTitleLabel, 0, 0, 1, 2);
  searchEdit = MakeEdit();
  searchLabel = MakeLabel("Suchen &nach:", searchEdit);
  textLayout->addWidget(searchLabel, 1, 0);
  textLayout->addWidget(searchEdit, 1, 1);
  replacementEdit = MakeEdit();
  replacementLabel = MakeLabel("&Ersetzen durch:", replacementEdit);
  textLayout->addWidget(replacementLabel, 2, 0);
  textLayout->addWidget(replacementEdit, 2, 1);
  capitalizeCheck =
      MakeCheck("Capitalize", "Ersten Buchstaben jedes Wortes in Großbuchstaben umwandeln");
  textLayout->addWidget(capitalizeCheck, 3, 0, 1, 2);
  regexCheck = MakeCheck("Regulärer Ausdruck",
                         "Suchtext als regulären Ausdruck lesen; $1 bis $9 im Ersatz setzen die Gruppen ein");
  textLayout->addWidget(regexCheck, 4, 0, 1, 2);
  ignoreCaseCheck = MakeCheck("Groß-/Kleinschreibung ignorieren",
                              "Suchtext in jeder Schreibweise finden, auch Umlaute");
  textLayout->addWidget(ignoreCaseCheck, 5, 0, 1, 2);
  textLayout->setColumnStretch(1, 1);
  EndPage(textLayout);
  pageTabs->addTab(textPage, QStringLiteral("Text"));
}

void MainWindow::buildTagPage() {
  tagPage = new QWidget();
  tagLayout = MakePageGrid(tagPage);
  // Columns: the left group's label and field, the part's number and its choice.
  struct Part {
    QComboBox** combo;
    QLabel** label;
    const char* caption;
    const char* hint;
  };
  const Part parts[] = {
      {&firstPartCombo, &firstPartLabel, "Dateiname Teil &1:",
       "Erster Teil des Dateinamens - üblicherweise der Interpret"},
      {&secondPartCombo, &secondPartLabel, "&2:",
       "Zweiter Teil des Dateinamens - optional der Name des Albums"},
      {&thirdPartCombo, &thirdPartLabel, "&3:",
       "Dritter Teil des Dateinamens - üblicherweise die Tracknummer"},
      {&fourthPartCombo, &fourthPartLabel, "&4:",
       "Vierter Teil des Dateinamens - üblicherweise der Titel des Stückes"},
  };
  for (int row = 0; row < 4; ++row) {
    const Part& part = parts[row];
    *part.combo = MakeCombo();
    Hint(*part.combo, part.hint);
    *part.label = MakeLabel(part.caption, *part.combo);
    // The first caption reaches over the left group, which starts below it.
    if (row == 0) {
      tagLayout->addWidget(*part.label, row, 0, 1, 3, Qt::AlignRight);
    } else {
      tagLayout->addWidget(*part.label, row, 2, Qt::AlignRight);
    }
    tagLayout->addWidget(*part.combo, row, 3);
  }
  profilesLink = new ClickLabel(QStringLiteral("Profiles"));
  profilesLink->setFont(Bold(profilesLink->font()));
  MakeLink(profilesLink);
  Hint(profilesLink, "Profiles für Dateiname aus ID3Tag");
  tagLayout->addWidget(profilesLink, 1, 0, 1, 2);
  tagDigitsSpin = MakeSpin(1, 5, 2);
  tagDigitsLabel = MakeLabel("Anzahl Stellen\nder &Nummer:", tagDigitsSpin);
  tagLayout->addWidget(tagDigitsLabel, 2, 0);
  tagLayout->addWidget(tagDigitsSpin, 2, 1);
  separatorEdit = MakeEdit();
  separatorEdit->setText(QStringLiteral(" - "));
  QFont courier(QStringLiteral("Courier New"), 9);
  courier.setStyleHint(QFont::TypeWriter);
  separatorEdit->setFont(courier);
  separatorEdit->setMaximumWidth(QFontMetrics(courier).horizontalAdvance(QStringLiteral("M")) * 6);
  Hint(separatorEdit,
       "Trennzeichen - kann auch leer gelassen werden, sieht aber dann nicht sehr schön aus");
  separatorLabel = MakeLabel("Trenn&zeichen:", separatorEdit);
  tagLayout->addWidget(separatorLabel, 3, 0);
  tagLayout->addWidget(separatorEdit, 3, 1);
  otherFormatsCheck = MakeCheck("Auch FLAC, Ogg, Opus und M4A",
                                "Auch .flac-, .ogg-, .oga-, .opus-, .m4a- und .mp4-Dateien nach ihren Tags umbenennen");
  tagLayout->addWidget(otherFormatsCheck, 4, 0, 1, 4);
  mp3ByTagLibCheck = MakeCheck("MP3-Tags mit TagLib lesen (auch ID3v2.2)",
                               "MP3-Dateien wie die anderen Formate mit TagLib lesen: auch ID3v2.2, mehrere Interpreten mit Komma");
  tagLayout->addWidget(mp3ByTagLibCheck, 5, 0, 1, 4);
  tagLayout->setColumnStretch(3, 1);
  EndPage(tagLayout);
  pageTabs->addTab(tagPage, QStringLiteral("MP3-Tag"));
}

void MainWindow::buildProfilesBox() {
  // Over the list's top left corner while it is open.
  profilesBox = new DoubleClickGroupBox(QStringLiteral("MP3-Dateinamen Profiles"), listPanel);
  SetBackground(profilesBox, kCream);
  auto* grid = new QGridLayout(profilesBox);
  grid->setContentsMargins(10, 4, 4, 8);
  grid->setVerticalSpacing(4);
  defaultProfileLabel = new ClickLabel(QStringLiteral("Interpret - Tracknummer - Titel (default)"));
  samplerProfileLabel = new ClickLabel(QString::fromUtf8("Tracknummer - Interpret - Titel (für Sampler)"));
  untrackedProfileLabel = new ClickLabel(
      QString::fromUtf8("Interpret - Titel (für unsortierte Titel ohne Tracknummer)"));
  fullProfileLabel = new ClickLabel(QStringLiteral("Interpret - Album - Tracknummer - Titel (einfach alles)"));
  profilesCloseButton = new QPushButton(QStringLiteral("X"));
  profilesCloseButton->setFont(Bold(profilesCloseButton->font()));
  const int side = profilesCloseButton->fontMetrics().height() + 6;
  profilesCloseButton->setFixedSize(side, side);
  grid->addWidget(profilesCloseButton, 0, 1, Qt::AlignRight | Qt::AlignTop);
  int row = 1;
  for (ClickLabel* label : {defaultProfileLabel, samplerProfileLabel, untrackedProfileLabel,
                            fullProfileLabel}) {
    MakeLink(label);
    grid->addWidget(label, row++, 0);
  }
  listLayout->addWidget(profilesBox, 0, 0, Qt::AlignLeft | Qt::AlignTop);
  profilesBox->hide();
}

void MainWindow::buildStatusBar() {
  auto* bar = new QStatusBar(this);
  bar->setSizeGripEnabled(true);
  for (int i = 0; i < 4; ++i) {
    panels_[i] = new StatusPanel(kPanelWidths[i], kPanelMinimumWidths[i], bar);
    bar->addWidget(panels_[i], i == 3 ? 1 : 0);
  }
  setStatusBar(bar);
}

void MainWindow::buildMenu() {
  QMenuBar* bar = menuBar();
  auto item = [this](QMenu* menu, const char* caption, const char* hint = nullptr) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    if (hint) action->setStatusTip(QString::fromUtf8(hint));
    return action;
  };
  fileMenu = bar->addMenu(QStringLiteral("&Datei"));
  selectAllAction = item(fileMenu, "&Alle markieren");
  selectAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  fileMenu->addSeparator();
  numberPageAction = item(fileMenu, "&Nummerieren");
  diversePageAction = item(fileMenu, "&Diverses");
  positionPageAction = item(fileMenu, "&Position ersetzen");
  textPageAction = item(fileMenu, "&Text ersetzen");
  tagPageAction = item(fileMenu, "&MP3-Tag");
  fileMenu->addSeparator();
  undoAction = item(fileMenu, "&Rückgängig");
  undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  fileMenu->addSeparator();
  quitAction = item(fileMenu, "&Beenden");
  quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  optionsMenu = bar->addMenu(QStringLiteral("&Optionen"));
  viewStyleMenu = optionsMenu->addMenu(QStringLiteral("&Dateianzeige..."));
  largeIconsAction = item(viewStyleMenu, "&Große Symbole");
  smallIconsAction = item(viewStyleMenu, "&Kleine Symbole");
  listStyleAction = item(viewStyleMenu, "&Liste");
  detailsStyleAction = item(viewStyleMenu, "&Details");
  gridLinesAction = item(optionsMenu, "&Gitterlinien");
  gridLinesAction->setCheckable(true);
  gridLinesAction->setEnabled(false);
  desktopRootAction = item(optionsMenu, "Desktop als Root");
  desktopRootAction->setCheckable(true);
  journalFileAction = item(optionsMenu, "&UnDo-Datei",
                           "UnDo kann auch ohne Datei, aber nur zur Laufzeit, ausgeführt werden");
  journalFileAction->setCheckable(true);
  optionsMenu->addSeparator();
  stampNowAction = item(optionsMenu, "Zeitstempel &aktuelle Systemzeit",
                        "Zeitstempel der Datei wird mit aktueller Systemzeit überschrieben");
  stampNowAction->setCheckable(true);
  stampRisingAction = item(
      optionsMenu, "Zeits&tempel inkrementieren",
      "Zeitstempel der Datei wird beginnend mit erster datei um eine Sekunde inkrementiert");
  stampRisingAction->setCheckable(true);

  toolsMenu = bar->addMenu(QStringLiteral("&Tools"));
  deleteJournalAction = item(toolsMenu, "&UnDo-Datei löschen");
  refreshListAction = item(toolsMenu, "&Datei-Liste erneuern");
  refreshListAction->setShortcut(QKeySequence(Qt::Key_F5));

  helpMenu = bar->addMenu(QStringLiteral("&?"));
  helpAction = item(helpMenu, "&Hilfe");
  helpAction->setShortcut(QKeySequence(Qt::Key_F1));
  aboutAction = item(helpMenu, "&Info");
  homepageAction = item(helpMenu, "Home&page");
  helpMenu->addSeparator();
  mailAuthorAction = item(helpMenu, "&E-mail an Autor");
}

void MainWindow::inheritHints() {
  for (int i = 0; i < pageTabs->count(); ++i) {
    QWidget* page = pageTabs->widget(i);
    for (QWidget* control : page->findChildren<QWidget*>()) {
      if (!control->statusTip().isEmpty()) continue;
      QWidget* around = control->parentWidget();
      while (around != page && around->statusTip().isEmpty()) around = around->parentWidget();
      control->setStatusTip(around->statusTip());
    }
  }
}

void MainWindow::nameControls() {
#define NAMED(member) std::pair<QObject*, const char*>(member, #member)
  const std::pair<QObject*, const char*> names[] = {
      NAMED(leftPanel), NAMED(commandPanel), NAMED(pageTabs),
      NAMED(renameFrame), NAMED(renameButton), NAMED(undoButton),
      NAMED(closeButton), NAMED(folderTree), NAMED(listPanel),
      NAMED(fileList), NAMED(profilesBox),
      NAMED(defaultProfileLabel), NAMED(samplerProfileLabel),
      NAMED(untrackedProfileLabel), NAMED(fullProfileLabel),
      NAMED(profilesCloseButton),
      NAMED(numberPage), NAMED(stemLabel), NAMED(stemEdit),
      NAMED(digitsLabel), NAMED(digitsSpin), NAMED(startLabel),
      NAMED(startSpin), NAMED(stepLabel), NAMED(stepSpin),
      NAMED(replaceExtensionCheck), NAMED(extensionEdit),
      NAMED(wholeExtensionCheck), NAMED(orderLabel), NAMED(orderCombo),
      NAMED(datePrefixCheck),
      NAMED(diversePage), NAMED(noUndoLabel),
      NAMED(percentCodesCheck), NAMED(jolietCheck),
      NAMED(spacesToUnderscoresCheck),
      NAMED(underscoresToSpacesCheck), NAMED(umlautsCheck),
      NAMED(caseStyleBox), NAMED(caseStyleButtons),
      NAMED(positionPage), NAMED(exampleEdit),
      NAMED(takeMarkButton), NAMED(fromLabel), NAMED(fromSpin),
      NAMED(beforeLabel), NAMED(beforeSpin), NAMED(insertLabel),
      NAMED(insertEdit),
      NAMED(textPage), NAMED(textTitleLabel), NAMED(searchLabel),
      NAMED(searchEdit), NAMED(replacementLabel),
      NAMED(replacementEdit), NAMED(capitalizeCheck),
      NAMED(regexCheck), NAMED(ignoreCaseCheck),
      NAMED(tagPage), NAMED(firstPartLabel), NAMED(firstPartCombo),
      NAMED(profilesLink), NAMED(secondPartLabel),
      NAMED(secondPartCombo), NAMED(tagDigitsLabel),
      NAMED(tagDigitsSpin), NAMED(thirdPartLabel),
      NAMED(thirdPartCombo), NAMED(separatorLabel),
      NAMED(separatorEdit), NAMED(fourthPartLabel),
      NAMED(fourthPartCombo), NAMED(otherFormatsCheck), NAMED(mp3ByTagLibCheck),
      NAMED(fileMenu), NAMED(optionsMenu), NAMED(toolsMenu),
      NAMED(helpMenu), NAMED(viewStyleMenu),
      NAMED(selectAllAction), NAMED(numberPageAction),
      NAMED(diversePageAction), NAMED(positionPageAction),
      NAMED(textPageAction), NAMED(tagPageAction),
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
  for (int i = 0; i < 4; ++i) panels_[i]->setObjectName(QStringLiteral("statusPanel%1").arg(i));
}

}  // namespace tovrin
