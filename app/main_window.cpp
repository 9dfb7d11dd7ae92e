// The main window: construction, start-up (startUp), the command line and
// the folder tree's change handler.
#include "app/main_window.h"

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

// Input of extensionEdit is forced to lower case, as typed.
class LowerCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = FromQ(input).empty() ? input : ToQ(ToLower(FromQ(input)));
    return Acceptable;
  }
};

// The left column is a little wider than the window's classic 261 pixels,
// so that the German captions fit in the fonts of a Linux desktop.
constexpr int kPanel1Width = 300;
constexpr int kPageHeight = 150;

void Hint(QWidget* widget, const char* text) {
  widget->setToolTip(QString::fromUtf8(text));
  widget->setStatusTip(QString::fromUtf8(text));
}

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

QSpinBox* MakeSpin(QWidget* parent, int x, int y, int width, int minimum, int maximum,
                   int value) {
  auto* spin = new QSpinBox(parent);
  spin->setGeometry(x, y, width, 21);
  spin->setRange(minimum, maximum);
  spin->setValue(value);
  SetBackground(spin, kCream);
  return spin;
}

QComboBox* MakeCombo(QWidget* parent, int x, int y, int width) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setGeometry(x, y, width, 21);
  SetBackground(combo, kCream);
  return combo;
}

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

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}

// Both take the double click, so it does not reach the window as well.
void DoubleClickGroupBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QGroupBox::mouseDoubleClickEvent(event);
  event->accept();
  emit doubleClicked();
}

void DoubleClickFrame::mouseDoubleClickEvent(QMouseEvent* event) {
  QFrame::mouseDoubleClickEvent(event);
  event->accept();
  emit doubleClicked();
}

void SetBackground(QWidget* widget, QRgb colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, QColor(colour));
  palette.setColor(QPalette::Window, QColor(colour));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

QRgb Background(const QWidget* widget) {
  return widget->palette().color(QPalette::Window).rgb();
}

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

MainWindow::MainWindow(Prompts& prompts, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts) {
  openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  buildWindow();
  connectHandlers();
  startUp(arguments);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildWindow() {
  move(538, 109);
  resize(726, 616);
  setMinimumSize(400, 300);
  QFont font = QApplication::font();
  font.setPointSize(8);
  setFont(font);

  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  leftPanel = new DoubleClickFrame(central);
  leftPanel->setFixedWidth(kPanel1Width);
  auto* column = new QVBoxLayout(leftPanel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  commandPanel = new QFrame(leftPanel);
  commandPanel->setFixedHeight(kPageHeight + 50);
  // Only the bare left panel opens the About box, not the pages and buttons on it.
  commandPanel->setAttribute(Qt::WA_NoMousePropagation);
  column->addWidget(commandPanel);
  folderTree = new ShellTreeView(leftPanel);
  SetBackground(folderTree, kCream);
  Hint(folderTree, "Verzeichnis auswählen");
  column->addWidget(folderTree);
  row->addWidget(leftPanel);

  fileList = new ShellListView(central);
  SetBackground(fileList->ListView(), kCream);
  SetBackground(fileList->DetailsView(), kCream);
  Hint(fileList->ListView(), "Markiere Dateien zum Umbenennen");
  Hint(fileList->DetailsView(), "Markiere Dateien zum Umbenennen");
  row->addWidget(fileList, 1);

  pageTabs = new QTabWidget(commandPanel);
  pageTabs->setGeometry(2, 4, kPanel1Width - 6, kPageHeight);
  pageTabs->setUsesScrollButtons(false);
  pageTabs->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
  Hint(pageTabs->tabBar(), "Funktion wählen");
  buildPages();

  renameFrame = new QFrame(commandPanel);
  renameFrame->setGeometry(2, kPageHeight + 6, 113, 41);
  SetBackground(renameFrame, kLime);
  renameButton = new QPushButton(QStringLiteral("&Umbenennen"), renameFrame);
  renameButton->setGeometry(6, 7, 101, 27);
  renameButton->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  Hint(renameButton, "Umbenennen der markierten Dateien");
  undoButton = new QPushButton(QStringLiteral("UnDo"), commandPanel);
  undoButton->setGeometry(124, kPageHeight + 13, 72, 27);
  Hint(undoButton, "Rückgängig machen");
  closeButton = new QPushButton(QString::fromUtf8("&Schließen"), commandPanel);
  closeButton->setGeometry(202, kPageHeight + 13, 92, 27);
  closeButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  Hint(closeButton, "Anwendung schließen");

  profilesBox = new DoubleClickGroupBox(QStringLiteral("MP3-Dateinamen Profiles"), central);
  profilesBox->setGeometry(kPanel1Width + 3, 24, 340, 109);
  SetBackground(profilesBox, kCream);
  defaultProfileLabel = new ClickLabel(QStringLiteral("Interpret - Tracknummer - Titel (default)"), profilesBox);
  samplerProfileLabel = new ClickLabel(QString::fromUtf8("Tracknummer - Interpret - Titel (für Sampler)"), profilesBox);
  untrackedProfileLabel = new ClickLabel(
      QString::fromUtf8("Interpret - Titel (für unsortierte Titel ohne Tracknummer)"), profilesBox);
  fullProfileLabel = new ClickLabel(QStringLiteral("Interpret - Album - Tracknummer - Titel (einfach alles)"),
                           profilesBox);
  int y = 22;
  for (ClickLabel* label : {defaultProfileLabel, samplerProfileLabel, untrackedProfileLabel, fullProfileLabel}) {
    label->move(10, y);
    MakeLink(label);
    y += 20;
  }
  profilesCloseButton = new QPushButton(QStringLiteral("X"), profilesBox);
  profilesCloseButton->setGeometry(318, 4, 18, 18);
  QFont bold = profilesCloseButton->font();
  bold.setBold(true);
  profilesCloseButton->setFont(bold);
  profilesBox->hide();

  statusBarPanels = new QStatusBar(this);
  statusBarPanels->setFixedHeight(26);
  statusBarPanels->setSizeGripEnabled(true);
  const int widths[4] = {279, 80, 50, 453};
  for (int i = 0; i < 4; ++i) {
    panels_[i] = new QLabel(statusBarPanels);
    panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panels_[i]->setFixedWidth(widths[i]);
    panels_[i]->setTextFormat(Qt::PlainText);
    statusBarPanels->addWidget(panels_[i]);
  }
  setStatusBar(statusBarPanels);

  buildMenu();
}

void MainWindow::buildPages() {
  const int width = kPanel1Width - 18;
  // "Nummer"
  numberPage = new QWidget();
  stemLabel = MakeLabel(numberPage, "Namensstamm:", 4, 6);
  stemEdit = MakeEdit(numberPage, 96, 6, width - 98);
  Hint(stemEdit, "Dateinamensstamm wird mit laufender Nummer ergänzt");
  digitsLabel = MakeLabel(numberPage, "Anzahl Stellen der laufenden Nummer:", 4, 32);
  Hint(digitsLabel, "Anzahl der Stellen der laufenden Nummer");
  digitsSpin = MakeSpin(numberPage, width - 40, 32, 38, 1, 9, 1);
  startLabel = MakeLabel(numberPage, "Beginne mit:", 4, 58);
  startSpin = MakeSpin(numberPage, 80, 58, 74, 0, 99999999, 0);
  stepLabel = MakeLabel(numberPage, "Schritt: ", 160, 58);
  stepSpin = MakeSpin(numberPage, width - 46, 58, 44, 1, 100, 1);
  replaceExtensionCheck = new QCheckBox(QStringLiteral("Extension auch umbenennen"), numberPage);
  replaceExtensionCheck->move(4, 86);
  replaceExtensionCheck->adjustSize();
  Hint(replaceExtensionCheck, "Dies ist nicht zu empfehlen");
  extensionEdit = MakeEdit(numberPage, width - 50, 84, 48);
  extensionEdit->setValidator(new LowerCaseValidator(extensionEdit));
  pageTabs->addTab(numberPage, QStringLiteral("Nummer"));

  // "Diverse"
  diversePage = new QWidget();
  noUndoLabel = MakeLabel(diversePage, "Alle Änderungen ohne UnDo", 4, 0);
  QFont bold = noUndoLabel->font();
  bold.setBold(true);
  noUndoLabel->setFont(bold);
  noUndoLabel->adjustSize();
  struct Box { QCheckBox** box; const char* caption; const char* hint; };
  const Box boxes[] = {
      {&percentCodesCheck, "%nn ersetzen", "Platzhalter %nn (z.B. %20 für Leerzeichen) ersetzen"},
      {&jolietCheck, "Auf Joliet kürzen", "Joliet erlaubt maximal 64 Zeichen im Dateinamen"},
      {&spacesToUnderscoresCheck, "Leerzeichen ersetzen", "Leerzeichen durch Unterstrich ersetzen"},
      {&underscoresToSpacesCheck, "Unterstrich ersetzen", "Unterstrich durch Leerzeichen ersetzen"},
      {&umlautsCheck, "Umlaute ersetzen",
       "Deutsche Umlaute durch Doppelbuchstaben ersetzen (ä --> ae usw.)"},
  };
  int y = 18;
  for (const Box& b : boxes) {
    *b.box = new QCheckBox(QString::fromUtf8(b.caption), diversePage);
    (*b.box)->move(4, y);
    (*b.box)->adjustSize();
    Hint(*b.box, b.hint);
    y += 18;
  }
  caseStyleBox = new QGroupBox(QStringLiteral("Schreibweise"), diversePage);
  caseStyleBox->setGeometry(138, 16, 104, 92);
  caseStyleButtons = new QButtonGroup(caseStyleBox);
  const char* items[] = {"Unverändert", "Capitalize", "Alles groß", "Alles klein"};
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(items[i]), caseStyleBox);
    radio->move(6, 16 + i * 18);
    radio->adjustSize();
    caseStyleButtons->addButton(radio, i);
  }
  pageTabs->addTab(diversePage, QStringLiteral("Diverse"));

  // "Position"
  positionPage = new QWidget();
  exampleEdit = new QLineEdit(positionPage);
  exampleEdit->setGeometry(4, 4, width - 6, 21);
  exampleEdit->setReadOnly(true);
  SetBackground(exampleEdit, kSkyBlue);
  takeMarkButton = new QPushButton(QStringLiteral("Markierung"), positionPage);
  takeMarkButton->setGeometry(4, 30, 88, 24);
  takeMarkButton->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  takeMarkButton->setLayoutDirection(Qt::RightToLeft);  // the picture right of the caption
  // Taking no focus keeps the mark in exampleEdit alive while the button is clicked.
  takeMarkButton->setFocusPolicy(Qt::NoFocus);
  Hint(takeMarkButton, "Position des markierten Bereiches oben übernehmen");
  fromLabel = MakeLabel(positionPage, "Von Position:", 100, 31);
  fromSpin = MakeSpin(positionPage, width - 56, 31, 54, 1, 255, 1);
  Hint(fromSpin, "Position des zu ersetzenden Textes");
  beforeLabel = MakeLabel(positionPage, "Bis vor Position:", 100, 57);
  beforeSpin = MakeSpin(positionPage, width - 56, 57, 54, 1, 255, 1);
  Hint(beforeSpin, "Position des zu ersetzenden Textes");
  insertLabel = MakeLabel(positionPage, "Ersetzen durch:", 4, 84);
  insertEdit = MakeEdit(positionPage, 100, 84, width - 102);
  Hint(insertEdit, "Dieser Text wird eingefügt bzw. damit wird ersetzt");
  pageTabs->addTab(positionPage, QStringLiteral("Position"));

  // "Text"
  textPage = new QWidget();
  textTitleLabel = new QLabel(QStringLiteral("Text im Dateinamen suchen und ersetzen"), textPage);
  textTitleLabel->setFont(bold);
  textTitleLabel->setAlignment(Qt::AlignCenter);
  textTitleLabel->setGeometry(0, 4, width, 16);
  searchLabel = MakeLabel(textPage, "Suchen nach:", 4, 26);
  searchEdit = MakeEdit(textPage, 96, 26, width - 98);
  replacementLabel = MakeLabel(textPage, "Ersetzen durch:", 4, 52);
  replacementEdit = MakeEdit(textPage, 96, 52, width - 98);
  capitalizeCheck = new QCheckBox(QStringLiteral("Capitalize"), textPage);
  capitalizeCheck->move(4, 82);
  capitalizeCheck->adjustSize();
  Hint(capitalizeCheck, "Ersten Buchstaben jedes Wortes in Großbuchstaben umwandeln");
  pageTabs->addTab(textPage, QStringLiteral("Text"));

  // "MP3-Tag"
  tagPage = new QWidget();
  const int comboX = 138;
  const int comboWidth = width - comboX - 2;
  firstPartLabel = MakeLabel(tagPage, "Dateiname Teil 1:", 40, 4);
  firstPartCombo = MakeCombo(tagPage, comboX, 4, comboWidth);
  Hint(firstPartCombo, "Erster Teil des Dateinamens - üblicherweise der Interpret");
  profilesLink = new ClickLabel(QStringLiteral("Profiles"), tagPage);
  profilesLink->setFont(bold);
  profilesLink->move(4, 33);
  MakeLink(profilesLink);
  Hint(profilesLink, "Profiles für Dateiname aus ID3Tag");
  secondPartLabel = MakeLabel(tagPage, "2:", comboX - 16, 30);
  secondPartCombo = MakeCombo(tagPage, comboX, 30, comboWidth);
  Hint(secondPartCombo, "Zweiter Teil des Dateinamens - optional der Name des Albums");
  tagDigitsLabel = new QLabel(QStringLiteral("Anzahl Stellen"), tagPage);
  tagDigitsLabel->move(4, 54);
  tagDigitsLabel->adjustSize();
  tagDigitsLabelEnd = new QLabel(QStringLiteral("der Nummer:"), tagPage);
  tagDigitsLabelEnd->move(4, 66);
  tagDigitsLabelEnd->adjustSize();
  tagDigitsSpin = MakeSpin(tagPage, 86, 58, 34, 1, 5, 2);  // clear of the two-line label
  thirdPartLabel = MakeLabel(tagPage, "3:", comboX - 16, 56);
  thirdPartCombo = MakeCombo(tagPage, comboX, 56, comboWidth);
  Hint(thirdPartCombo, "Dritter Teil des Dateinamens - üblicherweise die Tracknummer");
  separatorLabel = MakeLabel(tagPage, "Trennzeichen:", 4, 84);
  separatorEdit = MakeEdit(tagPage, 86, 84, 34);
  separatorEdit->setText(QStringLiteral(" - "));
  QFont courier(QStringLiteral("Courier New"), 9);
  courier.setStyleHint(QFont::TypeWriter);
  separatorEdit->setFont(courier);
  Hint(separatorEdit, "Trennzeichen - kann auch leer gelassen werden, sieht aber dann nicht sehr schön aus");
  fourthPartLabel = MakeLabel(tagPage, "4:", comboX - 16, 82);
  fourthPartCombo = MakeCombo(tagPage, comboX, 82, comboWidth);
  Hint(fourthPartCombo, "Vierter Teil des Dateinamens - üblicherweise der Titel des Stückes");
  pageTabs->addTab(tagPage, QStringLiteral("MP3-Tag"));

  const char* hints[] = {"Dateien durchnummerieren", "Platzhalter %20 durch Leerzeichen ersetzen",
                         "Teile des Dateinamens an fester Position ersetzen",
                         "Textteile in den Dateinamen suchen und ersetzen",
                         "Dateinamen aus MP3-Tag zusammenbauen"};
  // Under the mouse the page's hint shows on its bare surface and on the controls without one.
  for (int i = 0; i < 5; ++i) {
    pageTabs->setTabToolTip(i, QString::fromUtf8(hints[i]));
    Hint(pageTabs->widget(i), hints[i]);
  }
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
  fileMenu->addSeparator();
  numberPageAction = item(fileMenu, "&Nummerieren");
  diversePageAction = item(fileMenu, "&Diverses");
  positionPageAction = item(fileMenu, "&Position ersetzen");
  textPageAction = item(fileMenu, "&Text ersetzen");
  tagPageAction = item(fileMenu, "&MP3-Tag");
  fileMenu->addSeparator();
  undoAction = item(fileMenu, "&Rückgängig");
  fileMenu->addSeparator();
  quitAction = item(fileMenu, "&Beenden");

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
  stampRisingAction = item(optionsMenu, "Zeits&tempel inkrementieren",
               "Zeitstempel der Datei wird beginnend mit erster datei um eine Sekunde inkrementiert");
  stampRisingAction->setCheckable(true);

  toolsMenu = bar->addMenu(QStringLiteral("&Tools"));
  deleteJournalAction = item(toolsMenu, "&UnDo-Datei löschen");
  refreshListAction = item(toolsMenu, "&Datei-Liste erneuern");

  helpMenu = bar->addMenu(QStringLiteral("&?"));
  helpAction = item(helpMenu, "&Hilfe");
  aboutAction = item(helpMenu, "&Info");
  homepageAction = item(helpMenu, "Home&page");
  helpMenu->addSeparator();
  mailAuthorAction = item(helpMenu, "&E-mail an Autor");
}

void MainWindow::connectHandlers() {
  // The tree drives the list: the list holds the new folder's files before
  // the change handler runs.
  connect(folderTree, &ShellTreeView::FolderChanged, this, [this] {
    fileList->SetFolder(folderTree->Path());
    onFolderChanged();
  });
  connect(fileList, &ShellListView::Clicked, this, &MainWindow::onFileListClicked);
  fileList->openUrl = [this](const QUrl& url) { openUrl(url); };
  folderTree->openUrl = [this](const QUrl& url) { openUrl(url); };
  // An in-place rename bypasses the engine; a refused one says so and keeps the name.
  connect(fileList, &ShellListView::RenameRefused, this,
          [this] { prompts_.ShowError(kRenameFailed); });
  connect(fileList, &ShellListView::DoubleClicked, this, &MainWindow::onFileListDoubleClicked);
  connect(leftPanel, &DoubleClickFrame::doubleClicked, this, &MainWindow::showAbout);

  connect(renameButton, &QPushButton::clicked, this, &MainWindow::onRenameClicked);
  connect(undoButton, &QPushButton::clicked, this, &MainWindow::onUndoClicked);
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

  // "Nummer"
  connect(stemEdit, &QLineEdit::textChanged, this, &MainWindow::updateNumberPreview);
  connect(extensionEdit, &QLineEdit::textChanged, this, &MainWindow::updateNumberPreview);
  connect(startSpin, &QSpinBox::textChanged, this, &MainWindow::updateNumberPreview);
  connect(digitsSpin, &QSpinBox::textChanged, this, &MainWindow::onDigitsChanged);
  connect(stepSpin, &QSpinBox::textChanged, this, &MainWindow::onStepChanged);
  connect(replaceExtensionCheck, &QCheckBox::clicked, this, &MainWindow::onReplaceExtensionClicked);
  // "Diverse"
  connect(spacesToUnderscoresCheck, &QCheckBox::clicked, this,
          &MainWindow::onSpacesToUnderscoresClicked);
  connect(underscoresToSpacesCheck, &QCheckBox::clicked, this,
          &MainWindow::onUnderscoresToSpacesClicked);
  connect(caseStyleButtons, &QButtonGroup::idClicked, this, &MainWindow::updateCaseStylePreview);
  // "Position"
  connect(insertEdit, &QLineEdit::textChanged, this, &MainWindow::updatePositionPreview);
  connect(fromSpin, &QSpinBox::textChanged, this, &MainWindow::updatePositionPreview);
  connect(beforeSpin, &QSpinBox::textChanged, this, &MainWindow::updatePositionPreview);
  connect(takeMarkButton, &QPushButton::clicked, this, &MainWindow::onTakeMarkClicked);
  // "Text"
  connect(searchEdit, &QLineEdit::textChanged, this, &MainWindow::updateTextPreview);
  connect(replacementEdit, &QLineEdit::textChanged, this, &MainWindow::updateTextPreview);
  // "MP3-Tag"
  for (QComboBox* combo : tagPartCombos()) {
    connect(combo, &QComboBox::currentTextChanged, this, &MainWindow::updateTagPreview);
  }
  connect(separatorEdit, &QLineEdit::textChanged, this, &MainWindow::updateTagPreview);
  connect(tagDigitsSpin, &QSpinBox::textChanged, this, &MainWindow::updateTagPreview);
  connect(profilesLink, &ClickLabel::clicked, this, &MainWindow::showProfiles);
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
  const std::pair<QAction*, QWidget*> pageItems[] = {
      {numberPageAction, numberPage}, {diversePageAction, diversePage},
      {positionPageAction, positionPage}, {textPageAction, textPage}, {tagPageAction, tagPage}};
  for (const auto& [action, page] : pageItems) {
    connect(action, &QAction::triggered, this, [this, page = page] { showPage(page); });
  }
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
}

void MainWindow::startUp(const QStringList& arguments) {
  setWindowTitle(QString::fromUtf8(kApplicationTitle) + QStringLiteral("  ") +
                 QString::fromUtf8(kVersionText));
  setAcceptDrops(true);
  journalFileAction->setChecked(true);
  state_.rootFolderPath = folderTree->Path();
  fileList->setEnabled(false);
  setActivePage(numberPage);
  state_.baseTimeStamp = Now();
  exampleEdit->setText(QStringLiteral("Beispiel DateiName.ext"));

  for (const QString& argument : arguments) {
    if (argument.isEmpty()) continue;
    const QString lower = argument.toLower();
    // A leading "/" is a switch only for a single component that names
    // nothing on disk: "/DAT" is a switch, "/home/me/a.mp3" a path.
    const bool isSwitch =
        lower.startsWith(QLatin1Char('-')) ||
        (lower.startsWith(QLatin1Char('/')) && !lower.mid(1).contains(QLatin1Char('/')) &&
         !QFileInfo::exists(argument));
    if (isSwitch) {
      applySwitches(lower.mid(1));
    } else {
      applyPathArgument(argument);
    }
  }

  stampNowAction->setChecked(state_.timeStampMode == TimeStampMode::CurrentTime);
  stampRisingAction->setChecked(state_.timeStampMode == TimeStampMode::Rising);
  show();

  state_.riskyExtensionSelected = false;
  state_.clearReadOnlyForAll = false;
  state_.readOnlyQuestionAsked = false;
  stemEdit->setText(QStringLiteral("file"));
  insertEdit->setText(QString());
  extensionEdit->setText(QStringLiteral(".???"));
  extensionEdit->hide();
  searchEdit->setText(QString());
  replacementEdit->setText(QString());
  digitsSpin->setValue(2);
  startSpin->setValue(1);
  startSpin->setMaximum(999);
  replaceExtensionCheck->setChecked(false);
  percentCodesCheck->setChecked(true);
  jolietCheck->setChecked(false);
  spacesToUnderscoresCheck->setChecked(false);
  underscoresToSpacesCheck->setChecked(false);
  umlautsCheck->setChecked(false);
  setCaseStyleIndex(1);
  capitalizeCheck->setChecked(false);
  panels_[1]->setText(QStringLiteral("Umbenannt:"));
  panels_[2]->setText(QString());
  for (QSpinBox* spin : {fromSpin, beforeSpin}) {
    spin->setMinimum(1);
    spin->setMaximum(255);
    spin->setValue(1);
  }
  const QStringList parts = {QStringLiteral("Nichts"), QStringLiteral("Interpret"),
                             QStringLiteral("Album"), QStringLiteral("Nummer"),
                             QStringLiteral("Titel")};
  const char* starts[] = {"Interpret", "Nichts", "Nummer", "Titel"};
  QComboBox* combos[] = {firstPartCombo, secondPartCombo, thirdPartCombo, fourthPartCombo};
  for (int i = 0; i < 4; ++i) {
    const QSignalBlocker block(combos[i]);  // a combo box's text set by the program runs nothing
    combos[i]->clear();
    combos[i]->addItems(parts);
    combos[i]->setCurrentText(QString::fromUtf8(starts[i]));
  }
  state_.undoJournal.clear();
}

void MainWindow::applySwitches(const QString& letters) {
  if (letters.contains(QLatin1Char('n'))) {
    journalFileAction->setChecked(false);
    SetBackground(renameFrame, kFuchsia);
  }
  if (letters.contains(QLatin1Char('r'))) {
    folderTree->SetRoot(ShellTreeView::Root::Desktop);
    desktopRootAction->setChecked(true);
    state_.rootFolderPath = folderTree->Path();
  }
  if (letters.contains(QLatin1Char('g'))) fileList->SetViewStyle(ShellListView::ViewStyle::LargeIcons);
  if (letters.contains(QLatin1Char('k'))) fileList->SetViewStyle(ShellListView::ViewStyle::SmallIcons);
  if (letters.contains(QLatin1Char('d'))) {
    fileList->SetViewStyle(ShellListView::ViewStyle::Details);
    gridLinesAction->setEnabled(true);
  }
  if (letters.contains(QLatin1Char('a'))) state_.timeStampMode = TimeStampMode::CurrentTime;
  if (letters.contains(QLatin1Char('t'))) state_.timeStampMode = TimeStampMode::Rising;
}

void MainWindow::applyPathArgument(const QString& argument) {
  // Any failure ends the handling of this argument silently.
  // The path without its last component, so "music/" names music itself.
  const QString absolute = QDir::current().absoluteFilePath(argument);
  const QString folder = QDir::cleanPath(absolute.left(absolute.lastIndexOf(QLatin1Char('/')) + 1));
  if (!folderTree->SetPath(FromQ(folder))) return;
  folderTree->repaint();
  raise();
  activateWindow();
  fileList->setEnabled(true);
  if (QFileInfo(argument).suffix().compare(QStringLiteral("mp3"), Qt::CaseInsensitive) == 0 &&
      argument.contains(QLatin1Char('.'))) {
    setActivePage(tagPage);
  }
  if (fileList->Count() > 0) exampleEdit->setText(ToQ(fileList->Name(0)));
}

void MainWindow::onFolderChanged() {
  try {
    SetCurrentDirectory(folderTree->Path());
  } catch (const TovrinError&) {
    // The rename command checks the folder again.
  }
  fileList->setEnabled(folderTree->Path() != state_.rootFolderPath);
  if (fileList->Count() > 0) exampleEdit->setText(ToQ(fileList->Name(0)));
}

void MainWindow::setActivePage(QWidget* page) {
  const QSignalBlocker block(pageTabs);
  pageTabs->setCurrentWidget(page);
}

Text MainWindow::exampleName() const { return FromQ(exampleEdit->text()); }

int MainWindow::caseStyleIndex() const { return caseStyleButtons->checkedId(); }

void MainWindow::setCaseStyleIndex(int index) {
  if (QAbstractButton* button = caseStyleButtons->button(index)) button->setChecked(true);
}

void MainWindow::SetCount(const Text& text) { panels_[2]->setText(ToQ(text)); }
void MainWindow::SetName(const Text& text) { panels_[3]->setText(ToQ(text)); }

bool MainWindow::event(QEvent* event) {
  // The hint of the control or menu item under the mouse goes to panel 0;
  // the status bar's own message line would hide the panels.
  if (event->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    if (!tip.isEmpty()) panels_[0]->setText(tip);
    return true;
  }
  return QMainWindow::event(event);
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  QMainWindow::mouseDoubleClickEvent(event);
  // The status bar and the menu bar are no part of the window's surface,
  // though they pass on the double clicks they do not use.
  const QWidget* under = childAt(event->position().toPoint());
  for (const QWidget* bar : {static_cast<QWidget*>(statusBarPanels), static_cast<QWidget*>(menuBar())}) {
    if (under && (under == bar || bar->isAncestorOf(under))) return;
  }
  showAbout();
}

void MainWindow::guard(const std::function<void()>& command) {
  try {
    command();
  } catch (const TovrinError& error) {
    prompts_.ShowError(error.message());
  } catch (const std::exception& error) {
    prompts_.ShowError(FromUtf8(error.what()));
  }
}

RunContext MainWindow::makeContext(std::vector<Text> selected) {
  RunContext ctx{state_, prompts_, *this, [this] { fileList->Refresh(); },
                 journalFileAction->isChecked(), std::move(selected)};
  return ctx;
}

}  // namespace tovrin
