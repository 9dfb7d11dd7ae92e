// SPDX-License-Identifier: GPL-3.0-or-later
// Page changes by tab and menu, and the controls that drive each page's preview.
#include <QMenuBar>
#include <QtTest>

#include <utime.h>

#include <functional>

#include "tests/app/window_fixture.h"
#include "tests/support/audio_builder.h"
#include "tests/support/id3_builder.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

// The sample name the Cleanup, Position and Text pages run their settings on. Expected previews
// below are worked out from it: "Beispiel" fills characters 1 to 8 and character 9 is the space.
const QString kExample = QStringLiteral("Beispiel DateiName.ext");
const QString kNumbering = QStringLiteral("file01.???");

}  // namespace

// Qt Test runs each private slot as a test and calls a slot ending in _data first, to fill the
// rows for its namesake. Tests build a TestWindow of their own, so a page, colour or text left by
// one cannot reach the next. Much of the checking works by planting a marker such as "stale" in a
// status panel: if the marker is gone, the control under test refreshed the panel; if it is still
// there, nothing wrote to it.
class PagesTest : public QObject {
  Q_OBJECT
 private slots:
  // The page column is the tab's index, not a Page value. The expected hints match those of
  // Cleanup, Position, Text and Tags in the tests below, so these are tabs 1 to 4.
  void tabChange_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<bool>("undoButton");
    QTest::addColumn<QRgb>("colour");
    // The odd row out: on this page the undo button is disabled and the frame red, while the other
    // three rows expect it enabled and lime.
    QTest::newRow("Diverse") << 1 << QStringLiteral("Platzhalter %20 durch Leerzeichen ersetzen")
                             << kExample << false << kRed;
    QTest::newRow("Position") << 2
                              << QStringLiteral("Teile des Dateinamens an fester Position ersetzen")
                              << kExample << true << kLime;
    QTest::newRow("Text") << 3 << QStringLiteral("Textteile in den Dateinamen suchen und ersetzen")
                          << kExample << true << kLime;
    QTest::newRow("MP3-Tag") << 4 << QStringLiteral("Dateinamen aus MP3-Tag zusammenbauen")
                             << QStringLiteral("Interpret - 01 - Titel") << true << kLime;
  }
  void tabChange() {
    QFETCH(int, page);
    QFETCH(QString, hint);
    QFETCH(QString, preview);
    QFETCH(bool, undoButton);
    QFETCH(QRgb, colour);
    TestWindow window;
    // Changing the index on the tab bar, as a click on a tab would, lets the change travel through
    // the tab widget's own signal to the page change handling.
    window->pageTabs->tabBar()->setCurrentIndex(page);
    QCOMPARE(window->statusText(StatusPanel::Hint), hint);
    QCOMPARE(window->statusText(StatusPanel::Example), preview);
    QCOMPARE(window->undoButton->isEnabled(), undoButton);
    QCOMPARE(Background(window->renameFrame), colour);
    // The menu's undo stays available on all four pages, also on "Diverse" where the button is
    // disabled.
    QVERIFY(window->undoAction->isEnabled());
  }

  // Guards against the pages having no hint of their own under the mouse,
  // and against the hint panel keeping the last control's hint over a control
  // without one ("Anzahl Stellen..." to "Beginne mit").
  void hoveringShowsTheHintInTheHintPanel() {
    TestWindow window;
    // The control by its object name; the page itself without one, the tab bar for "tabs".
    struct Hover { Page page; const char* control; QString hint; };
    // Order matters here: "startLabel" has no hint of its own and comes straight after
    // "digitsLabel", which has one. The same pair of moves would show a hint that sticks to the
    // panel.
    const Hover hovers[] = {
        {Page::Number, nullptr, "Dateien durchnummerieren"},
        {Page::Number, "stemEdit", "Dateinamensstamm wird mit laufender Nummer ergänzt"},
        {Page::Number, "digitsLabel", "Anzahl der Stellen der laufenden Nummer"},
        // Controls without a hint of their own show their page's.
        {Page::Number, "startLabel", "Dateien durchnummerieren"},
        {Page::Number, "stepSpin", "Dateien durchnummerieren"},
        {Page::Text, "searchLabel", "Textteile in den Dateinamen suchen und ersetzen"},
        {Page::Position, "fromSpin", "Position des zu ersetzenden Textes"},
        {Page::Cleanup, nullptr, "Platzhalter %20 durch Leerzeichen ersetzen"},
        {Page::Position, nullptr, "Teile des Dateinamens an fester Position ersetzen"},
        {Page::Text, nullptr, "Textteile in den Dateinamen suchen und ersetzen"},
        {Page::Tags, nullptr, "Dateinamen aus MP3-Tag zusammenbauen"},
        {Page::Tags, "tabs", "Funktion wählen"},
    };
    for (const Hover& h : hovers) {
      // The page comes first because a page change writes its own hint. Done after planting
      // "stale", it would put the page's hint there without any hovering, and the rows expecting
      // that hint would pass for the wrong reason.
      window->pageTabs->setCurrentWidget(window->page(h.page));
      window->statusPanel(StatusPanel::Hint)->setText(QStringLiteral("stale"));
      // The null test has to stay in front: building a string_view from a null pointer is
      // undefined behaviour.
      QWidget* control = h.control == nullptr                   ? window->page(h.page)
                         : std::string_view(h.control) == "tabs" ? window->pageTabs->tabBar()
                                                                 : window.control<QWidget>(h.control);
      // A hand-made enter event stands in for the mouse, at a point just inside the control.
      // sendEvent delivers it before returning, so the hint can be compared at once, without
      // waiting for the event loop.
      QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)));
      QApplication::sendEvent(control, &enter);
      QCOMPARE(window->statusText(StatusPanel::Hint), h.hint);
    }
  }

  // Uses a real open menu and real mouse moves, since the hint of a menu item depends on the item
  // under the pointer.
  void menuHintsShowInTheHintPanel() {
    TestWindow window;
    window->show();
    QMenu* menu = window->optionsMenu;
    // Making the menu's title the active action opens the menu. The item positions used below
    // refer to this open popup, so the test waits until it is on screen.
    window->menuBar()->setActiveAction(menu->menuAction());
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    struct Item { QAction* action; QString hint; };
    const Item items[] = {
        {window->journalFileAction, QString::fromUtf8("UnDo kann auch ohne Datei, aber nur zur Laufzeit, ausgeführt werden")},
        {window->stampNowAction, QString::fromUtf8("Zeitstempel der Datei wird mit aktueller Systemzeit überschrieben")},
        {window->stampRisingAction, QString::fromUtf8("Zeitstempel der Datei wird beginnend mit erster datei um eine Sekunde inkrementiert")},
    };
    for (const Item& item : items) {
      QTest::mouseMove(menu, menu->actionGeometry(item.action).center());
      // The move may be handled later by the event loop, so the comparison is retried. The three
      // hints differ, so a hint left from the previous item cannot satisfy it.
      QTRY_COMPARE(window->statusText(StatusPanel::Hint), item.hint);
    }
  }

  // The frame's colour depends on the way taken, not just on the page. Position reached from the
  // starting page is lime in tabChange, whereas Number reached from Cleanup enables the undo
  // button, sets hint and example, and leaves the frame red.
  void cleanupThenNumberKeepsTheRedPanelUntilTheJournalOptionIsSwitched() {
    TestWindow window;
    window->pageTabs->setCurrentWidget(window->page(Page::Cleanup));
    // A planted count: the empty panel checked below then shows that the change to the Number page
    // cleared it.
    window->statusPanel(StatusPanel::Count)->setText(QStringLiteral("4"));
    window->pageTabs->setCurrentWidget(window->page(Page::Number));
    QVERIFY(window->undoButton->isEnabled());
    QCOMPARE(Background(window->renameFrame), kRed);
    QCOMPARE(window->statusText(StatusPanel::Hint), QStringLiteral("Dateien durchnummerieren"));
    QCOMPARE(window->statusText(StatusPanel::Example), kNumbering);
    QCOMPARE(window->statusText(StatusPanel::Count), QString());
    // The first switch turns the red frame fuchsia and the second turns it lime. Two switches
    // bring the option back to where it was, but not the colour, which started as red.
    window->journalFileAction->trigger();
    QCOMPARE(Background(window->renameFrame), kFuchsia);
    window->journalFileAction->trigger();
    QCOMPARE(Background(window->renameFrame), kLime);
  }

  // This menu item differs from those in menuItemsRunThePageChangeAlsoOnTheActivePage: it brings
  // the Tags page to the front but does not run the rest of the page change.
  void mp3MenuOnlyChangesThePage() {
    TestWindow window;
    // Cleanup is the useful starting point because its disabled button and red frame differ from
    // what the Tags page shows when reached by its tab. Had the full page change run, the checks
    // below would notice.
    window->pageTabs->setCurrentWidget(window->page(Page::Cleanup));
    window->pageAction(Page::Tags)->trigger();
    QCOMPARE(window->pageTabs->currentWidget(), window->page(Page::Tags));
    QVERIFY(!window->undoButton->isEnabled());
    QCOMPARE(Background(window->renameFrame), kRed);
    QCOMPARE(window->statusText(StatusPanel::Hint), QStringLiteral("Platzhalter %20 durch Leerzeichen ersetzen"));
    QCOMPARE(window->statusText(StatusPanel::Example), kExample);
    // A later tab change refreshes them.
    window->pageTabs->setCurrentWidget(window->page(Page::Text));
    // Text expects an enabled button, so the disabled state kept from Cleanup under the Tags page
    // is gone after an ordinary tab change.
    QVERIFY(window->undoButton->isEnabled());
    QCOMPARE(window->statusText(StatusPanel::Hint), QStringLiteral("Textteile in den Dateinamen suchen und ersetzen"));
  }

  // Number is listed twice in a row: the second time its page is already in front, and the item
  // must still rewrite hint and example. A click on the active tab does not do that, see
  // clickOnTheActiveTabChangesNothing.
  void menuItemsRunThePageChangeAlsoOnTheActivePage() {
    TestWindow window;
    struct Item { QAction* action; QWidget* page; QString hint; QString preview; };
    const Item items[] = {
        {window->pageAction(Page::Number), window->page(Page::Number), "Dateien durchnummerieren", kNumbering},
        {window->pageAction(Page::Number), window->page(Page::Number), "Dateien durchnummerieren", kNumbering},
        {window->pageAction(Page::Cleanup), window->page(Page::Cleanup), "Platzhalter %20 durch Leerzeichen ersetzen", kExample},
        {window->pageAction(Page::Position), window->page(Page::Position), "Teile des Dateinamens an fester Position ersetzen",
         kExample},
        {window->pageAction(Page::Text), window->page(Page::Text), "Textteile in den Dateinamen suchen und ersetzen",
         kExample},
    };
    for (const Item& item : items) {
      // Markers are planted again before each trigger, as the rows share one window and several
      // expect the same texts as the row before.
      window->statusPanel(StatusPanel::Hint)->setText(QStringLiteral("stale"));
      window->statusPanel(StatusPanel::Example)->setText(QStringLiteral("stale"));
      window->statusPanel(StatusPanel::Count)->setText(QStringLiteral("9"));
      item.action->trigger();
      QCOMPARE(window->pageTabs->currentWidget(), item.page);
      QCOMPARE(window->statusText(StatusPanel::Hint), item.hint);
      QCOMPARE(window->statusText(StatusPanel::Example), item.preview);
      // The button is enabled on Number, Position and Text and disabled on Cleanup, whichever page
      // came before.
      QCOMPARE(window->undoButton->isEnabled(), item.page != window->page(Page::Cleanup));
    }
    // Only the numbering preview clears the count.
    window->pageAction(Page::Number)->trigger();
    QCOMPARE(window->statusText(StatusPanel::Count), QString());
  }

  // The counterpart of the menu items: QTabBar reports a change only when the index changes, so a
  // click on the current tab leaves both planted texts alone.
  void clickOnTheActiveTabChangesNothing() {
    TestWindow window;
    window->pageTabs->setCurrentWidget(window->page(Page::Position));
    window->statusPanel(StatusPanel::Hint)->setText(QStringLiteral("other hint"));
    window->statusPanel(StatusPanel::Example)->setText(QStringLiteral("other name"));
    // Index 2 is the Position tab, the page just made current; a click on another tab would change
    // the page and rewrite both panels.
    QTest::mouseClick(window->pageTabs->tabBar(), Qt::LeftButton, {},
                      window->pageTabs->tabBar()->tabRect(2).center());
    QCOMPARE(window->statusText(StatusPanel::Hint), QStringLiteral("other hint"));
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("other name"));
  }

  void everyPreviewControlIsBound() {
    // One row per control: open the page, operate the control through use, then expect preview in
    // the example panel. The control's name serves the failure message and does not drive
    // anything.
    struct Binding {
      const char* control;
      Page page;
      std::function<void(MainWindow&)> use;
      QString preview;
    };
    const Binding bindings[] = {
        {"stemEdit", Page::Number, [](MainWindow& f) { ControlOf<QLineEdit>(f, "stemEdit")->setText("bild"); }, "bild01.???"},
        {"startSpin", Page::Number, [](MainWindow& f) { ControlOf<SoftSpinBox>(f, "startSpin")->setValue(7); }, "file07.???"},
        {"extensionEdit", Page::Number, [](MainWindow& f) { ControlOf<QLineEdit>(f, "extensionEdit")->setText(".jpg"); }, "file01.jpg"},
        {"digitsSpin", Page::Number, [](MainWindow& f) { ControlOf<QSpinBox>(f, "digitsSpin")->setValue(3); }, "file001.???"},
        {"stepSpin", Page::Number, [](MainWindow& f) { ControlOf<QSpinBox>(f, "stepSpin")->setValue(10); }, "file001.???"},
        {"wholeExtensionCheck", Page::Number, [](MainWindow& f) { ControlOf<QCheckBox>(f, "wholeExtensionCheck")->click(); }, "file01.???"},
        {"orderCombo", Page::Number, [](MainWindow& f) { ControlOf<QComboBox>(f, "orderCombo")->setCurrentIndex(1); }, "file01.???"},
        {"datePrefixCheck", Page::Number, [](MainWindow& f) { ControlOf<QCheckBox>(f, "datePrefixCheck")->click(); },
         "JJJJ-MM-TT file01.???"},
        {"caseStyleBox", Page::Cleanup,
         [](MainWindow& f) { ControlOf<QButtonGroup>(f, "caseStyleButtons")->button(2)->click(); }, "BEISPIEL DATEINAME.EXT"},
        {"insertEdit", Page::Position, [](MainWindow& f) { ControlOf<QLineEdit>(f, "insertEdit")->setText("X"); }, "XBeispiel DateiName.ext"},
        {"fromSpin", Page::Position,
         [](MainWindow& f) { ControlOf<QLineEdit>(f, "insertEdit")->blockSignals(true); ControlOf<QLineEdit>(f, "insertEdit")->setText("X"); ControlOf<QLineEdit>(f, "insertEdit")->blockSignals(false);
                         // Preparing other fields with their signals blocked keeps them from
                         // refreshing the preview. Otherwise they would replace "stale" themselves
                         // and the row would pass even if the control it names were not connected.
                         ControlOf<SoftSpinBox>(f, "beforeSpin")->blockSignals(true); ControlOf<SoftSpinBox>(f, "beforeSpin")->setValue(2); ControlOf<SoftSpinBox>(f, "beforeSpin")->blockSignals(false);
                         // From 2 up to before 2 is an empty range: nothing is cut and "X" goes in
                         // ahead of the second character, giving "BXeispiel DateiName.ext".
                         ControlOf<SoftSpinBox>(f, "fromSpin")->setValue(2); }, "BXeispiel DateiName.ext"},
        {"beforeSpin", Page::Position, [](MainWindow& f) { ControlOf<SoftSpinBox>(f, "beforeSpin")->setValue(9); }, " DateiName.ext"},
        {"takeMarkButton", Page::Position,
         [](MainWindow& f) { ControlOf<QLineEdit>(f, "exampleEdit")->setSelection(0, 8); ControlOf<QPushButton>(f, "takeMarkButton")->click(); }, " DateiName.ext"},
        {"searchEdit", Page::Text, [](MainWindow& f) { ControlOf<QLineEdit>(f, "searchEdit")->setText("Datei"); }, "Beispiel Name.ext"},
        {"replacementEdit", Page::Text,
         [](MainWindow& f) { ControlOf<QLineEdit>(f, "searchEdit")->blockSignals(true); ControlOf<QLineEdit>(f, "searchEdit")->setText("Datei"); ControlOf<QLineEdit>(f, "searchEdit")->blockSignals(false);
                         // The search text was set silently, so this change alone must refresh the
                         // preview: "Datei" becomes "X" and "Beispiel XName.ext" remains.
                         ControlOf<QLineEdit>(f, "replacementEdit")->setText("X"); }, "Beispiel XName.ext"},
        {"regexCheck", Page::Text,
         [](MainWindow& f) { ControlOf<QLineEdit>(f, "searchEdit")->blockSignals(true); ControlOf<QLineEdit>(f, "searchEdit")->setText("(D\\w+)N"); ControlOf<QLineEdit>(f, "searchEdit")->blockSignals(false);
                         // In "DateiName" the greedy group first takes the whole word, then steps
                         // back until an "N" follows, leaving "Datei" in $1. The match "DateiN" is
                         // replaced by "[Datei]", so the "N" disappears and "ame.ext" follows.
                         ControlOf<QLineEdit>(f, "replacementEdit")->blockSignals(true); ControlOf<QLineEdit>(f, "replacementEdit")->setText("[$1]"); ControlOf<QLineEdit>(f, "replacementEdit")->blockSignals(false);
                         ControlOf<QCheckBox>(f, "regexCheck")->click(); }, "Beispiel [Datei]ame.ext"},
        {"ignoreCaseCheck", Page::Text,
         [](MainWindow& f) { ControlOf<QLineEdit>(f, "searchEdit")->blockSignals(true); ControlOf<QLineEdit>(f, "searchEdit")->setText("DATEI"); ControlOf<QLineEdit>(f, "searchEdit")->blockSignals(false);
                         // The sample holds "Datei", so "DATEI" is found only once case is
                         // ignored. The replacement is empty, which leaves "Beispiel Name.ext".
                         ControlOf<QCheckBox>(f, "ignoreCaseCheck")->click(); }, "Beispiel Name.ext"},
        {"firstPartCombo", Page::Tags, [](MainWindow& f) { ControlOf<QComboBox>(f, "firstPartCombo")->setCurrentText("Album"); },
         "Album - 01 - Titel"},
        {"secondPartCombo", Page::Tags, [](MainWindow& f) { ControlOf<QComboBox>(f, "secondPartCombo")->setCurrentText("Album"); },
         "Interpret - Album - 01 - Titel"},
        {"thirdPartCombo", Page::Tags, [](MainWindow& f) { ControlOf<QComboBox>(f, "thirdPartCombo")->setCurrentText("Nichts"); },
         "Interpret - Titel"},
        {"fourthPartCombo", Page::Tags, [](MainWindow& f) { ControlOf<QComboBox>(f, "fourthPartCombo")->setCurrentText("Nichts"); },
         "Interpret - 01 - "},
        {"separatorEdit", Page::Tags, [](MainWindow& f) { ControlOf<QLineEdit>(f, "separatorEdit")->setText("_"); }, "Interpret_01_Titel"},
        {"tagDigitsSpin", Page::Tags, [](MainWindow& f) { ControlOf<QSpinBox>(f, "tagDigitsSpin")->setValue(1); },
         "Interpret - 1 - Titel"},
    };
    for (const Binding& b : bindings) {
      // A new window for each row, so that values set by one row, such as three digits, do not
      // carry over into the next.
      TestWindow window;
      MainWindow& f = *window.main;
      // Switching the page writes the preview too, so it has to happen before "stale" is planted.
      f.pageTabs->setCurrentWidget(f.page(b.page));
      f.statusPanel(StatusPanel::Example)->setText(QStringLiteral("stale"));
      b.use(f);
      // All rows run inside one test function, so the message carries the control's name; a bare
      // comparison would not tell which row failed.
      QVERIFY2(f.statusText(StatusPanel::Example) == b.preview, (std::string(b.control) + ": " + f.statusText(StatusPanel::Example).toStdString()).c_str());
    }
  }

  // The options that only the run reads reach it: each row's journal shows
  // what the run did with them.
  void everyRunOptionIsBound() {
    // Last-write times, and so the dates without Exif data: 14 and 15 July 2024, noon in Berlin.
    const time_t july14 = 1720951200;
    // Exactly 86,400 seconds after the other time, so sorting by date has one clear answer.
    const time_t july15 = 1721037600;
    // A written time of 0 means the file keeps the time of its creation. The default content "x"
    // holds no Exif data, so the date has to come from the last write.
    struct File { std::string name; time_t written = 0; std::string content = "x"; };
    // Files are created and selected in the order given, use sets the options, and journal is the
    // whole text expected in the journal file after the run.
    struct Binding {
      const char* control;
      Page page;
      std::vector<File> files;
      std::function<void(MainWindow&)> use;
      std::string journal;
    };
    // A FLAC file with tags for the row that switches on other formats; its track "1" appears as
    // "01" in the new name.
    const std::string flac = TaggedAudioBytes(AudioFormat::Flac, {"Motörhead", "", "1", "Ace"});
    // A journal line is the new name, a backslash, the old name and CR LF, in the order of
    // renaming. For "orderCombo", a.jpg is dated 15 July and b.jpg 14 July, so b.jpg is numbered
    // first and its line leads.
    const Binding bindings[] = {
        {"wholeExtensionCheck", Page::Number, {{"x.webp"}},
         [](MainWindow& f) { ControlOf<QCheckBox>(f, "wholeExtensionCheck")->click(); }, "file01.webp\\x.webp\r\n"},
        // The list's order is a, b; the dates put b first.
        {"orderCombo", Page::Number, {{"a.jpg", july15}, {"b.jpg", july14}},
         [](MainWindow& f) { ControlOf<QComboBox>(f, "orderCombo")->setCurrentIndex(1); },
         "file01.jpg\\b.jpg\r\nfile02.jpg\\a.jpg\r\n"},
        {"datePrefixCheck", Page::Number, {{"a.jpg", july14}},
         [](MainWindow& f) { ControlOf<QCheckBox>(f, "datePrefixCheck")->click(); }, "2024-07-14 file01.jpg\\a.jpg\r\n"},
        {"regexCheck", Page::Text, {{"IMG_0042.JPG"}},
         [](MainWindow& f) {
           // On "IMG_0042.JPG" the group captures "0042", so "Foto $1" gives "Foto 0042" and the
           // unmatched ".JPG" stays. Taken literally, the pattern would not occur in the name.
           ControlOf<QLineEdit>(f, "searchEdit")->setText("^IMG_(\\d+)");
           ControlOf<QLineEdit>(f, "replacementEdit")->setText("Foto $1");
           ControlOf<QCheckBox>(f, "regexCheck")->click();
         },
         "Foto 0042.JPG\\IMG_0042.JPG\r\n"},
        {"ignoreCaseCheck", Page::Text, {{"img_1.jpg"}},
         [](MainWindow& f) {
           // Upper case on purpose: "img_1.jpg" contains this text only when case is ignored, so a
           // new name in the journal shows that the option reached the run.
           ControlOf<QLineEdit>(f, "searchEdit")->setText("IMG_");
           ControlOf<QLineEdit>(f, "replacementEdit")->setText("Bild ");
           ControlOf<QCheckBox>(f, "ignoreCaseCheck")->click();
         },
         "Bild 1.jpg\\img_1.jpg\r\n"},
        {"otherFormatsCheck", Page::Tags, {{"song.flac", 0, flac}},
         [](MainWindow& f) { ControlOf<QCheckBox>(f, "otherFormatsCheck")->click(); },
         "Motörhead - 01 - Ace.flac\\song.flac\r\n"},
        {"mp3ByTagLibCheck", Page::Tags, {{"song.mp3", 0, Mp3V22()}},
         [](MainWindow& f) { ControlOf<QCheckBox>(f, "mp3ByTagLibCheck")->click(); }, "Artist - 03 - Title.mp3\\song.mp3\r\n"},
    };
    for (const Binding& b : bindings) {
      // Each row gets its own folder: a journal or renamed file from an earlier row would change
      // the numbering, the conflicts and the text compared at the end.
      TempFolder folder;
      std::vector<std::string> names;
      for (const File& file : b.files) {
        folder.Create(file.name, file.content);
        if (file.written) {
          const struct utimbuf times{file.written, file.written};
          // The name is relative, so the call succeeds only while the temporary folder is the
          // working directory; the comparison with 0 stops the test otherwise. It sets access and
          // modification time alike, and comes before the folder is opened.
          QCOMPARE(::utime(file.name.c_str(), &times), 0);
        }
        names.push_back(file.name);
      }
      TestWindow window;
      MainWindow& f = *window.main;
      QVERIFY(OpenFolder(f, folder.path()));
      QVERIFY(Select(f, names));
      f.pageTabs->setCurrentWidget(f.page(b.page));
      // The options are set with files selected and the page open, just before the run, so the run
      // has to pick up the controls as they are now.
      b.use(f);
      f.renameButton->click();
      // Checked ahead of the journal: a message shown by the run explains a missing or short
      // journal better than the difference in text would.
      QVERIFY2(window.prompts.shown.empty(), b.control);
      QVERIFY2(folder.Read("UnDoTovrin.udo") == b.journal, (std::string(b.control) + ": " + folder.Read("UnDoTovrin.udo")).c_str());
    }
  }

  // The action column holds the object name by which menuShortcuts finds the item, and the keys
  // are in Qt's portable spelling, read by QKeySequence.
  void menuShortcuts_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("keys");
    QTest::newRow("refresh") << "refreshListAction" << "F5";
    QTest::newRow("help") << "helpAction" << "F1";
    QTest::newRow("quit") << "quitAction" << "Ctrl+Q";
    QTest::newRow("undo") << "undoAction" << "Ctrl+Z";
    QTest::newRow("select all") << "selectAllAction" << "Ctrl+A";
  }
  void menuShortcuts() {
    QFETCH(QString, action);
    QFETCH(QString, keys);
    TestWindow window;
    auto* item = window->findChild<QAction*>(action);
    // findChild returns null for a name it does not know; stopping here keeps the next line from
    // using a null pointer.
    QVERIFY(item);
    QCOMPARE(item->shortcut(), QKeySequence(keys));
    // The key reaches the item from anywhere in the window, here the file list.
    QVERIFY(QTest::qWaitForWindowActive(window.main.get()));
    // Focus goes to the list after the window is active, because Qt passes shortcuts only to the
    // active window. The list has key handling of its own, so this also shows that it does not
    // swallow the key.
    window->fileList->ListView()->setFocus();
    QSignalSpy triggered(item, &QAction::triggered);
    QTest::keySequence(window->fileList->ListView(), QKeySequence(keys));
    // Exactly one: if two items shared the key, Qt would report it as ambiguous and trigger
    // neither, and the count would be 0.
    QCOMPARE(triggered.count(), 1);
  }

  // "Alle markieren" selects as the list's double click does, risk test included.
  void selectAllItemSelectsTheWholeList() {
    TempFolder folder;
    folder.Create("a.jpg");
    // The .exe file is what sets riskyExtensionSelected below; a.jpg beside it shows that the
    // selection takes in both kinds.
    folder.Create("setup.exe");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->selectAllAction->trigger();
    QCOMPARE(window->fileList->SelectedNames(), (std::vector<Text>{U"a.jpg", U"setup.exe"}));
    QVERIFY(window->state().riskyExtensionSelected);
    // Selecting a risky extension just records the fact in the state; no message appears at this
    // point.
    QVERIFY(window.prompts.shown.empty());
  }

  void controlsWithOwnClickHandlers() {
    TestWindow window;
    // replaceExtensionCheck shows the extension field and clears the count.
    window->statusPanel(StatusPanel::Count)->setText(QStringLiteral("5"));
    window.control<QCheckBox>("replaceExtensionCheck")->click();
    // isVisible is true only if the parents are visible as well, so this also relies on the Number
    // page being in front when the window starts.
    QVERIFY(window.control<QLineEdit>("extensionEdit")->isVisible());
    QCOMPARE(window->statusText(StatusPanel::Count), QString());
    // spacesToUnderscoresCheck and underscoresToSpacesCheck exclude each other.
    window->pageTabs->setCurrentWidget(window->page(Page::Cleanup));
    // Both directions are tried: with this box on, checking the other must clear it, and checking
    // this one again must then clear the other.
    window.control<QCheckBox>("underscoresToSpacesCheck")->click();
    window.control<QCheckBox>("spacesToUnderscoresCheck")->click();
    QVERIFY(!window.control<QCheckBox>("underscoresToSpacesCheck")->isChecked());
    window.control<QCheckBox>("underscoresToSpacesCheck")->click();
    QVERIFY(!window.control<QCheckBox>("spacesToUnderscoresCheck")->isChecked());
    // profilesLink opens the profiles.
    window->pageTabs->setCurrentWidget(window->page(Page::Tags));
    QTest::mouseClick(window.control<ClickLabel>("profilesLink"), Qt::LeftButton);
    // The box counts as visible only while its page is in front, hence the change to the Tags page
    // before the click.
    QVERIFY(window->profilesBox->isVisible());
  }

  // The reverse of everyPreviewControlIsBound: these four boxes must leave the example and the
  // count as they are when clicked.
  void checkBoxesWithoutHandlersRefreshNothing() {
    TestWindow window;
    window->pageTabs->setCurrentWidget(window->page(Page::Cleanup));
    window->statusPanel(StatusPanel::Count)->setText(QStringLiteral("3"));
    // Planted after the page change, which writes the example itself, and only once: the text has
    // to survive all four clicks.
    window->statusPanel(StatusPanel::Example)->setText(QStringLiteral("as before"));
    for (QCheckBox* box : {window.control<QCheckBox>("percentCodesCheck"), window.control<QCheckBox>("jolietCheck"), window.control<QCheckBox>("umlautsCheck"), window.control<QCheckBox>("capitalizeCheck")}) {
      box->click();
      QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("as before"));
      QCOMPARE(window->statusText(StatusPanel::Count), QStringLiteral("3"));
    }
  }
};

// Supplies main with a QApplication, which widgets need, and runs the slots. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(PagesTest)
#include "pages_test.moc"
