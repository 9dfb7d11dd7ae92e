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

const QString kExample = QStringLiteral("Beispiel DateiName.ext");
const QString kNumbering = QStringLiteral("file01.???");

}  // namespace

class PagesTest : public QObject {
  Q_OBJECT
 private slots:
  void tabChange_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<bool>("undoButton");
    QTest::addColumn<QRgb>("colour");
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
    Form form;
    form->pageTabs->tabBar()->setCurrentIndex(page);
    QCOMPARE(form->statusText(0), hint);
    QCOMPARE(form->statusText(3), preview);
    QCOMPARE(form->undoButton->isEnabled(), undoButton);
    QCOMPARE(Background(form->renameFrame), colour);
    QVERIFY(form->undoAction->isEnabled());
  }

  // Guards against the pages having no hint of their own under the mouse,
  // and against panel 0 keeping the last control's hint over a control
  // without one ("Anzahl Stellen..." to "Beginne mit").
  void hoveringShowsTheHintInPanel0() {
    Form form;
    struct Hover { QWidget* MainWindow::*page; QWidget* (*control)(MainWindow&); QString hint; };
    const Hover hovers[] = {
        {&MainWindow::numberPage, [](MainWindow& f) -> QWidget* { return f.numberPage; }, "Dateien durchnummerieren"},
        {&MainWindow::numberPage, [](MainWindow& f) -> QWidget* { return f.stemEdit; },
         "Dateinamensstamm wird mit laufender Nummer ergänzt"},
        {&MainWindow::numberPage, [](MainWindow& f) -> QWidget* { return f.digitsLabel; },
         "Anzahl der Stellen der laufenden Nummer"},
        // Controls without a hint of their own show their page's.
        {&MainWindow::numberPage, [](MainWindow& f) -> QWidget* { return f.startLabel; },
         "Dateien durchnummerieren"},
        {&MainWindow::numberPage, [](MainWindow& f) -> QWidget* { return f.stepSpin; },
         "Dateien durchnummerieren"},
        {&MainWindow::textPage, [](MainWindow& f) -> QWidget* { return f.searchLabel; },
         "Textteile in den Dateinamen suchen und ersetzen"},
        {&MainWindow::positionPage, [](MainWindow& f) -> QWidget* { return f.fromSpin; },
         "Position des zu ersetzenden Textes"},
        {&MainWindow::diversePage, [](MainWindow& f) -> QWidget* { return f.diversePage; },
         "Platzhalter %20 durch Leerzeichen ersetzen"},
        {&MainWindow::positionPage, [](MainWindow& f) -> QWidget* { return f.positionPage; },
         "Teile des Dateinamens an fester Position ersetzen"},
        {&MainWindow::textPage, [](MainWindow& f) -> QWidget* { return f.textPage; },
         "Textteile in den Dateinamen suchen und ersetzen"},
        {&MainWindow::tagPage, [](MainWindow& f) -> QWidget* { return f.tagPage; },
         "Dateinamen aus MP3-Tag zusammenbauen"},
        {&MainWindow::tagPage, [](MainWindow& f) -> QWidget* { return f.pageTabs->tabBar(); },
         "Funktion wählen"},
    };
    for (const Hover& h : hovers) {
      form->pageTabs->setCurrentWidget(form.window.get()->*h.page);
      form->statusPanel(0)->setText(QStringLiteral("stale"));
      QWidget* control = h.control(*form.window);
      QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)));
      QApplication::sendEvent(control, &enter);
      QCOMPARE(form->statusText(0), h.hint);
    }
  }

  void menuHintsShowInPanel0() {
    Form form;
    form->show();
    QMenu* menu = form->optionsMenu;
    form->menuBar()->setActiveAction(menu->menuAction());
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    struct Item { QAction* action; QString hint; };
    const Item items[] = {
        {form->journalFileAction, QString::fromUtf8("UnDo kann auch ohne Datei, aber nur zur Laufzeit, ausgeführt werden")},
        {form->stampNowAction, QString::fromUtf8("Zeitstempel der Datei wird mit aktueller Systemzeit überschrieben")},
        {form->stampRisingAction, QString::fromUtf8("Zeitstempel der Datei wird beginnend mit erster datei um eine Sekunde inkrementiert")},
    };
    for (const Item& item : items) {
      QTest::mouseMove(menu, menu->actionGeometry(item.action).center());
      QTRY_COMPARE(form->statusText(0), item.hint);
    }
  }

  void diverseThenNummerKeepsTheRedPanelUntilTheJournalOptionIsSwitched() {
    Form form;
    form->pageTabs->setCurrentWidget(form->diversePage);
    form->statusPanel(2)->setText(QStringLiteral("4"));
    form->pageTabs->setCurrentWidget(form->numberPage);
    QVERIFY(form->undoButton->isEnabled());
    QCOMPARE(Background(form->renameFrame), kRed);
    QCOMPARE(form->statusText(0), QStringLiteral("Dateien durchnummerieren"));
    QCOMPARE(form->statusText(3), kNumbering);
    QCOMPARE(form->statusText(2), QString());
    form->journalFileAction->trigger();
    QCOMPARE(Background(form->renameFrame), kFuchsia);
    form->journalFileAction->trigger();
    QCOMPARE(Background(form->renameFrame), kLime);
  }

  void mp3MenuOnlyChangesThePage() {
    Form form;
    form->pageTabs->setCurrentWidget(form->diversePage);
    form->tagPageAction->trigger();
    QCOMPARE(form->pageTabs->currentWidget(), form->tagPage);
    QVERIFY(!form->undoButton->isEnabled());
    QCOMPARE(Background(form->renameFrame), kRed);
    QCOMPARE(form->statusText(0), QStringLiteral("Platzhalter %20 durch Leerzeichen ersetzen"));
    QCOMPARE(form->statusText(3), kExample);
    // A later tab change refreshes them.
    form->pageTabs->setCurrentWidget(form->textPage);
    QVERIFY(form->undoButton->isEnabled());
    QCOMPARE(form->statusText(0), QStringLiteral("Textteile in den Dateinamen suchen und ersetzen"));
  }

  void menuItemsRunThePageChangeAlsoOnTheActivePage() {
    Form form;
    struct Item { QAction* action; QWidget* page; QString hint; QString preview; };
    const Item items[] = {
        {form->numberPageAction, form->numberPage, "Dateien durchnummerieren", kNumbering},
        {form->numberPageAction, form->numberPage, "Dateien durchnummerieren", kNumbering},
        {form->diversePageAction, form->diversePage, "Platzhalter %20 durch Leerzeichen ersetzen", kExample},
        {form->positionPageAction, form->positionPage, "Teile des Dateinamens an fester Position ersetzen",
         kExample},
        {form->textPageAction, form->textPage, "Textteile in den Dateinamen suchen und ersetzen",
         kExample},
    };
    for (const Item& item : items) {
      form->statusPanel(0)->setText(QStringLiteral("stale"));
      form->statusPanel(3)->setText(QStringLiteral("stale"));
      form->statusPanel(2)->setText(QStringLiteral("9"));
      item.action->trigger();
      QCOMPARE(form->pageTabs->currentWidget(), item.page);
      QCOMPARE(form->statusText(0), item.hint);
      QCOMPARE(form->statusText(3), item.preview);
      QCOMPARE(form->undoButton->isEnabled(), item.page != form->diversePage);
    }
    // Only the numbering preview clears the count.
    form->numberPageAction->trigger();
    QCOMPARE(form->statusText(2), QString());
  }

  void clickOnTheActiveTabChangesNothing() {
    Form form;
    form->pageTabs->setCurrentWidget(form->positionPage);
    form->statusPanel(0)->setText(QStringLiteral("other hint"));
    form->statusPanel(3)->setText(QStringLiteral("other name"));
    QTest::mouseClick(form->pageTabs->tabBar(), Qt::LeftButton, {},
                      form->pageTabs->tabBar()->tabRect(2).center());
    QCOMPARE(form->statusText(0), QStringLiteral("other hint"));
    QCOMPARE(form->statusText(3), QStringLiteral("other name"));
  }

  void everyPreviewControlIsBound() {
    struct Binding {
      const char* control;
      QWidget* MainWindow::*page;
      std::function<void(MainWindow&)> use;
      QString preview;
    };
    const Binding bindings[] = {
        {"stemEdit", &MainWindow::numberPage, [](MainWindow& f) { f.stemEdit->setText("bild"); }, "bild01.???"},
        {"startSpin", &MainWindow::numberPage, [](MainWindow& f) { f.startSpin->setValue(7); }, "file07.???"},
        {"extensionEdit", &MainWindow::numberPage, [](MainWindow& f) { f.extensionEdit->setText(".jpg"); }, "file01.jpg"},
        {"digitsSpin", &MainWindow::numberPage, [](MainWindow& f) { f.digitsSpin->setValue(3); }, "file001.???"},
        {"stepSpin", &MainWindow::numberPage, [](MainWindow& f) { f.stepSpin->setValue(10); }, "file001.???"},
        {"wholeExtensionCheck", &MainWindow::numberPage, [](MainWindow& f) { f.wholeExtensionCheck->click(); }, "file01.???"},
        {"orderCombo", &MainWindow::numberPage, [](MainWindow& f) { f.orderCombo->setCurrentIndex(1); }, "file01.???"},
        {"datePrefixCheck", &MainWindow::numberPage, [](MainWindow& f) { f.datePrefixCheck->click(); },
         "JJJJ-MM-TT file01.???"},
        {"caseStyleBox", &MainWindow::diversePage,
         [](MainWindow& f) { f.caseStyleButtons->button(2)->click(); }, "BEISPIEL DATEINAME.EXT"},
        {"insertEdit", &MainWindow::positionPage, [](MainWindow& f) { f.insertEdit->setText("X"); }, "XBeispiel DateiName.ext"},
        {"fromSpin", &MainWindow::positionPage,
         [](MainWindow& f) { f.insertEdit->blockSignals(true); f.insertEdit->setText("X"); f.insertEdit->blockSignals(false);
                         f.beforeSpin->blockSignals(true); f.beforeSpin->setValue(2); f.beforeSpin->blockSignals(false);
                         f.fromSpin->setValue(2); }, "BXeispiel DateiName.ext"},
        {"beforeSpin", &MainWindow::positionPage, [](MainWindow& f) { f.beforeSpin->setValue(9); }, " DateiName.ext"},
        {"takeMarkButton", &MainWindow::positionPage,
         [](MainWindow& f) { f.exampleEdit->setSelection(0, 8); f.takeMarkButton->click(); }, " DateiName.ext"},
        {"searchEdit", &MainWindow::textPage, [](MainWindow& f) { f.searchEdit->setText("Datei"); }, "Beispiel Name.ext"},
        {"replacementEdit", &MainWindow::textPage,
         [](MainWindow& f) { f.searchEdit->blockSignals(true); f.searchEdit->setText("Datei"); f.searchEdit->blockSignals(false);
                         f.replacementEdit->setText("X"); }, "Beispiel XName.ext"},
        {"regexCheck", &MainWindow::textPage,
         [](MainWindow& f) { f.searchEdit->blockSignals(true); f.searchEdit->setText("(D\\w+)N"); f.searchEdit->blockSignals(false);
                         f.replacementEdit->blockSignals(true); f.replacementEdit->setText("[$1]"); f.replacementEdit->blockSignals(false);
                         f.regexCheck->click(); }, "Beispiel [Datei]ame.ext"},
        {"ignoreCaseCheck", &MainWindow::textPage,
         [](MainWindow& f) { f.searchEdit->blockSignals(true); f.searchEdit->setText("DATEI"); f.searchEdit->blockSignals(false);
                         f.ignoreCaseCheck->click(); }, "Beispiel Name.ext"},
        {"firstPartCombo", &MainWindow::tagPage, [](MainWindow& f) { f.firstPartCombo->setCurrentText("Album"); },
         "Album - 01 - Titel"},
        {"secondPartCombo", &MainWindow::tagPage, [](MainWindow& f) { f.secondPartCombo->setCurrentText("Album"); },
         "Interpret - Album - 01 - Titel"},
        {"thirdPartCombo", &MainWindow::tagPage, [](MainWindow& f) { f.thirdPartCombo->setCurrentText("Nichts"); },
         "Interpret - Titel"},
        {"fourthPartCombo", &MainWindow::tagPage, [](MainWindow& f) { f.fourthPartCombo->setCurrentText("Nichts"); },
         "Interpret - 01 - "},
        {"separatorEdit", &MainWindow::tagPage, [](MainWindow& f) { f.separatorEdit->setText("_"); }, "Interpret_01_Titel"},
        {"tagDigitsSpin", &MainWindow::tagPage, [](MainWindow& f) { f.tagDigitsSpin->setValue(1); },
         "Interpret - 1 - Titel"},
    };
    for (const Binding& b : bindings) {
      Form form;
      MainWindow& f = *form.window;
      f.pageTabs->setCurrentWidget(f.*b.page);
      f.statusPanel(3)->setText(QStringLiteral("stale"));
      b.use(f);
      QVERIFY2(f.statusText(3) == b.preview, (std::string(b.control) + ": " + f.statusText(3).toStdString()).c_str());
    }
  }

  // The options that only the run reads reach it: each row's journal shows
  // what the run did with them.
  void everyRunOptionIsBound() {
    // Last-write times, and so the dates without Exif data: 14 and 15 July 2024, noon in Berlin.
    const time_t july14 = 1720951200;
    const time_t july15 = 1721037600;
    struct File { std::string name; time_t written = 0; std::string content = "x"; };
    struct Binding {
      const char* control;
      QWidget* MainWindow::*page;
      std::vector<File> files;
      std::function<void(MainWindow&)> use;
      std::string journal;
    };
    const std::string flac = TaggedAudioBytes(AudioFormat::Flac, {"Motörhead", "", "1", "Ace"});
    const Binding bindings[] = {
        {"wholeExtensionCheck", &MainWindow::numberPage, {{"x.webp"}},
         [](MainWindow& f) { f.wholeExtensionCheck->click(); }, "file01.webp\\x.webp\r\n"},
        // The list's order is a, b; the dates put b first.
        {"orderCombo", &MainWindow::numberPage, {{"a.jpg", july15}, {"b.jpg", july14}},
         [](MainWindow& f) { f.orderCombo->setCurrentIndex(1); },
         "file01.jpg\\b.jpg\r\nfile02.jpg\\a.jpg\r\n"},
        {"datePrefixCheck", &MainWindow::numberPage, {{"a.jpg", july14}},
         [](MainWindow& f) { f.datePrefixCheck->click(); }, "2024-07-14 file01.jpg\\a.jpg\r\n"},
        {"regexCheck", &MainWindow::textPage, {{"IMG_0042.JPG"}},
         [](MainWindow& f) {
           f.searchEdit->setText("^IMG_(\\d+)");
           f.replacementEdit->setText("Foto $1");
           f.regexCheck->click();
         },
         "Foto 0042.JPG\\IMG_0042.JPG\r\n"},
        {"ignoreCaseCheck", &MainWindow::textPage, {{"img_1.jpg"}},
         [](MainWindow& f) {
           f.searchEdit->setText("IMG_");
           f.replacementEdit->setText("Bild ");
           f.ignoreCaseCheck->click();
         },
         "Bild 1.jpg\\img_1.jpg\r\n"},
        {"otherFormatsCheck", &MainWindow::tagPage, {{"song.flac", 0, flac}},
         [](MainWindow& f) { f.otherFormatsCheck->click(); },
         "Motörhead - 01 - Ace.flac\\song.flac\r\n"},
        {"mp3ByTagLibCheck", &MainWindow::tagPage, {{"song.mp3", 0, Mp3V22()}},
         [](MainWindow& f) { f.mp3ByTagLibCheck->click(); }, "Artist - 03 - Title.mp3\\song.mp3\r\n"},
    };
    for (const Binding& b : bindings) {
      TempFolder folder;
      std::vector<std::string> names;
      for (const File& file : b.files) {
        folder.Create(file.name, file.content);
        if (file.written) {
          const struct utimbuf times{file.written, file.written};
          QCOMPARE(::utime(file.name.c_str(), &times), 0);
        }
        names.push_back(file.name);
      }
      Form form;
      MainWindow& f = *form.window;
      QVERIFY(OpenFolder(f, folder.path()));
      QVERIFY(Select(f, names));
      f.pageTabs->setCurrentWidget(f.*b.page);
      b.use(f);
      f.renameButton->click();
      QVERIFY2(form.prompts.shown.empty(), b.control);
      QVERIFY2(folder.Read("UnDoTovrin.udo") == b.journal, (std::string(b.control) + ": " + folder.Read("UnDoTovrin.udo")).c_str());
    }
  }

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
    Form form;
    auto* item = form->findChild<QAction*>(action);
    QVERIFY(item);
    QCOMPARE(item->shortcut(), QKeySequence(keys));
    // The key reaches the item from anywhere in the window, here the file list.
    QVERIFY(QTest::qWaitForWindowActive(form.window.get()));
    form->fileList->ListView()->setFocus();
    QSignalSpy triggered(item, &QAction::triggered);
    QTest::keySequence(form->fileList->ListView(), QKeySequence(keys));
    QCOMPARE(triggered.count(), 1);
  }

  // "Alle markieren" selects as the list's double click does, risk test included.
  void selectAllItemSelectsTheWholeList() {
    TempFolder folder;
    folder.Create("a.jpg");
    folder.Create("setup.exe");
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    form->selectAllAction->trigger();
    QCOMPARE(form->fileList->SelectedNames(), (std::vector<Text>{U"a.jpg", U"setup.exe"}));
    QVERIFY(form->state().riskyExtensionSelected);
    QVERIFY(form.prompts.shown.empty());
  }

  void controlsWithOwnClickHandlers() {
    Form form;
    // replaceExtensionCheck shows the extension field and clears the count.
    form->statusPanel(2)->setText(QStringLiteral("5"));
    form->replaceExtensionCheck->click();
    QVERIFY(form->extensionEdit->isVisible());
    QCOMPARE(form->statusText(2), QString());
    // spacesToUnderscoresCheck and underscoresToSpacesCheck exclude each other.
    form->pageTabs->setCurrentWidget(form->diversePage);
    form->underscoresToSpacesCheck->click();
    form->spacesToUnderscoresCheck->click();
    QVERIFY(!form->underscoresToSpacesCheck->isChecked());
    form->underscoresToSpacesCheck->click();
    QVERIFY(!form->spacesToUnderscoresCheck->isChecked());
    // profilesLink opens the profiles.
    form->pageTabs->setCurrentWidget(form->tagPage);
    QTest::mouseClick(form->profilesLink, Qt::LeftButton);
    QVERIFY(form->profilesBox->isVisible());
  }

  void checkBoxesWithoutHandlersRefreshNothing() {
    Form form;
    form->pageTabs->setCurrentWidget(form->diversePage);
    form->statusPanel(2)->setText(QStringLiteral("3"));
    form->statusPanel(3)->setText(QStringLiteral("as before"));
    for (QCheckBox* box : {form->percentCodesCheck, form->jolietCheck, form->umlautsCheck, form->capitalizeCheck}) {
      box->click();
      QCOMPARE(form->statusText(3), QStringLiteral("as before"));
      QCOMPARE(form->statusText(2), QStringLiteral("3"));
    }
  }
};

QTEST_MAIN(PagesTest)
#include "pages_test.moc"
