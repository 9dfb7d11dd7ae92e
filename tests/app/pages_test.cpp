// Page changes by tab and menu, and the controls that drive each page's preview.
#include <QMenuBar>
#include <QtTest>

#include <functional>

#include "tests/app/form_fixture.h"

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
    form->PageControl1->tabBar()->setCurrentIndex(page);
    QCOMPARE(Panel(*form.window, 0), hint);
    QCOMPARE(Panel(*form.window, 3), preview);
    QCOMPARE(form->Button1->isEnabled(), undoButton);
    QCOMPARE(Background(form->Panel3), colour);
    QVERIFY(form->UnDo1->isEnabled());
  }

  // Guards against the pages having no hint of their own under the mouse.
  void hoveringShowsTheHintInPanel0() {
    Form form;
    struct Hover { QWidget* TForm1::*page; QWidget* (*control)(TForm1&); QString hint; };
    const Hover hovers[] = {
        {&TForm1::TabSheet1, [](TForm1& f) -> QWidget* { return f.TabSheet1; }, "Dateien durchnummerieren"},
        {&TForm1::TabSheet1, [](TForm1& f) -> QWidget* { return f.Edit1; },
         "Dateinamensstamm wird mit laufender Nummer ergänzt"},
        {&TForm1::TabSheet2, [](TForm1& f) -> QWidget* { return f.TabSheet2; },
         "Platzhalter %20 durch Leerzeichen ersetzen"},
        {&TForm1::TabSheet3, [](TForm1& f) -> QWidget* { return f.TabSheet3; },
         "Teile des Dateinamens an fester Position ersetzen"},
        {&TForm1::TabSheet4, [](TForm1& f) -> QWidget* { return f.TabSheet4; },
         "Textteile in den Dateinamen suchen und ersetzen"},
        {&TForm1::TabSheet5, [](TForm1& f) -> QWidget* { return f.TabSheet5; },
         "Dateinamen aus MP3-Tag zusammenbauen"},
        {&TForm1::TabSheet5, [](TForm1& f) -> QWidget* { return f.PageControl1->tabBar(); },
         "Funktion wählen"},
    };
    for (const Hover& h : hovers) {
      form->PageControl1->setCurrentWidget(form.window.get()->*h.page);
      form->Panel(0)->setText(QStringLiteral("stale"));
      QWidget* control = h.control(*form.window);
      QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)));
      QApplication::sendEvent(control, &enter);
      QCOMPARE(Panel(*form.window, 0), h.hint);
    }
  }

  void menuHintsShowInPanel0() {
    Form form;
    form->show();
    QMenu* menu = form->Optionen1;
    form->menuBar()->setActiveAction(menu->menuAction());
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    struct Item { QAction* action; QString hint; };
    const Item items[] = {
        {form->UnDoDatei1, QString::fromUtf8("UnDo kann auch ohne Datei, aber nur zur Laufzeit, ausgeführt werden")},
        {form->TimeA, QString::fromUtf8("Zeitstempel der Datei wird mit aktueller Systemzeit überschrieben")},
        {form->TimeT, QString::fromUtf8("Zeitstempel der Datei wird beginnend mit erster datei um eine Sekunde inkrementiert")},
    };
    for (const Item& item : items) {
      QTest::mouseMove(menu, menu->actionGeometry(item.action).center());
      QTRY_COMPARE(Panel(*form.window, 0), item.hint);
    }
  }

  void diverseThenNummerKeepsTheRedPanelUntilTheJournalOptionIsSwitched() {
    Form form;
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    form->Panel(2)->setText(QStringLiteral("4"));
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    QVERIFY(form->Button1->isEnabled());
    QCOMPARE(Background(form->Panel3), kRed);
    QCOMPARE(Panel(*form.window, 0), QStringLiteral("Dateien durchnummerieren"));
    QCOMPARE(Panel(*form.window, 3), kNumbering);
    QCOMPARE(Panel(*form.window, 2), QString());
    form->UnDoDatei1->trigger();
    QCOMPARE(Background(form->Panel3), kFuchsia);
    form->UnDoDatei1->trigger();
    QCOMPARE(Background(form->Panel3), kLime);
  }

  void mp3MenuOnlyChangesThePage() {
    Form form;
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    form->MP3Tag1->trigger();
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet5);
    QVERIFY(!form->Button1->isEnabled());
    QCOMPARE(Background(form->Panel3), kRed);
    QCOMPARE(Panel(*form.window, 0), QStringLiteral("Platzhalter %20 durch Leerzeichen ersetzen"));
    QCOMPARE(Panel(*form.window, 3), kExample);
    // A later tab change refreshes them.
    form->PageControl1->setCurrentWidget(form->TabSheet4);
    QVERIFY(form->Button1->isEnabled());
    QCOMPARE(Panel(*form.window, 0), QStringLiteral("Textteile in den Dateinamen suchen und ersetzen"));
  }

  void menuItemsRunThePageChangeAlsoOnTheActivePage() {
    Form form;
    struct Item { QAction* action; QWidget* page; QString hint; QString preview; };
    const Item items[] = {
        {form->Verzeichnisffnen1, form->TabSheet1, "Dateien durchnummerieren", kNumbering},
        {form->Verzeichnisffnen1, form->TabSheet1, "Dateien durchnummerieren", kNumbering},
        {form->N20Entfernen1, form->TabSheet2, "Platzhalter %20 durch Leerzeichen ersetzen", kExample},
        {form->Teileersetzen1, form->TabSheet3, "Teile des Dateinamens an fester Position ersetzen",
         kExample},
        {form->Textersetzen1, form->TabSheet4, "Textteile in den Dateinamen suchen und ersetzen",
         kExample},
    };
    for (const Item& item : items) {
      form->Panel(0)->setText(QStringLiteral("stale"));
      form->Panel(3)->setText(QStringLiteral("stale"));
      form->Panel(2)->setText(QStringLiteral("9"));
      item.action->trigger();
      QCOMPARE(form->PageControl1->currentWidget(), item.page);
      QCOMPARE(Panel(*form.window, 0), item.hint);
      QCOMPARE(Panel(*form.window, 3), item.preview);
      QCOMPARE(form->Button1->isEnabled(), item.page != form->TabSheet2);
    }
    // Only the numbering preview clears the count.
    form->Verzeichnisffnen1->trigger();
    QCOMPARE(Panel(*form.window, 2), QString());
  }

  void clickOnTheActiveTabChangesNothing() {
    Form form;
    form->PageControl1->setCurrentWidget(form->TabSheet3);
    form->Panel(0)->setText(QStringLiteral("other hint"));
    form->Panel(3)->setText(QStringLiteral("other name"));
    QTest::mouseClick(form->PageControl1->tabBar(), Qt::LeftButton, {},
                      form->PageControl1->tabBar()->tabRect(2).center());
    QCOMPARE(Panel(*form.window, 0), QStringLiteral("other hint"));
    QCOMPARE(Panel(*form.window, 3), QStringLiteral("other name"));
  }

  void everyPreviewControlIsBound() {
    struct Binding {
      const char* control;
      QWidget* TForm1::*page;
      std::function<void(TForm1&)> use;
      QString preview;
    };
    const Binding bindings[] = {
        {"Edit1", &TForm1::TabSheet1, [](TForm1& f) { f.Edit1->setText("bild"); }, "bild01.???"},
        {"SpinEdit2", &TForm1::TabSheet1, [](TForm1& f) { f.SpinEdit2->setValue(7); }, "file07.???"},
        {"Edit3", &TForm1::TabSheet1, [](TForm1& f) { f.Edit3->setText(".jpg"); }, "file01.jpg"},
        {"SpinEdit1", &TForm1::TabSheet1, [](TForm1& f) { f.SpinEdit1->setValue(3); }, "file001.???"},
        {"SpinEdit6", &TForm1::TabSheet1, [](TForm1& f) { f.SpinEdit6->setValue(10); }, "file001.???"},
        {"RadioGroup1", &TForm1::TabSheet2,
         [](TForm1& f) { f.RadioGroup1Items->button(2)->click(); }, "BEISPIEL DATEINAME.EXT"},
        {"Edit2", &TForm1::TabSheet3, [](TForm1& f) { f.Edit2->setText("X"); }, "XBeispiel DateiName.ext"},
        {"SpinEdit3", &TForm1::TabSheet3,
         [](TForm1& f) { f.Edit2->blockSignals(true); f.Edit2->setText("X"); f.Edit2->blockSignals(false);
                         f.SpinEdit4->blockSignals(true); f.SpinEdit4->setValue(2); f.SpinEdit4->blockSignals(false);
                         f.SpinEdit3->setValue(2); }, "BXeispiel DateiName.ext"},
        {"SpinEdit4", &TForm1::TabSheet3, [](TForm1& f) { f.SpinEdit4->setValue(9); }, " DateiName.ext"},
        {"BitBtn3", &TForm1::TabSheet3,
         [](TForm1& f) { f.Edit4->setSelection(0, 8); f.BitBtn3->click(); }, " DateiName.ext"},
        {"Edit5", &TForm1::TabSheet4, [](TForm1& f) { f.Edit5->setText("Datei"); }, "Beispiel Name.ext"},
        {"Edit6", &TForm1::TabSheet4,
         [](TForm1& f) { f.Edit5->blockSignals(true); f.Edit5->setText("Datei"); f.Edit5->blockSignals(false);
                         f.Edit6->setText("X"); }, "Beispiel XName.ext"},
        {"ComboBox1", &TForm1::TabSheet5, [](TForm1& f) { f.ComboBox1->setCurrentText("Album"); },
         "Album - 01 - Titel"},
        {"ComboBox2", &TForm1::TabSheet5, [](TForm1& f) { f.ComboBox2->setCurrentText("Album"); },
         "Interpret - Album - 01 - Titel"},
        {"ComboBox3", &TForm1::TabSheet5, [](TForm1& f) { f.ComboBox3->setCurrentText("Nichts"); },
         "Interpret - Titel"},
        {"ComboBox4", &TForm1::TabSheet5, [](TForm1& f) { f.ComboBox4->setCurrentText("Nichts"); },
         "Interpret - 01 - "},
        {"Edit7", &TForm1::TabSheet5, [](TForm1& f) { f.Edit7->setText("_"); }, "Interpret_01_Titel"},
        {"SpinEdit5", &TForm1::TabSheet5, [](TForm1& f) { f.SpinEdit5->setValue(1); },
         "Interpret - 1 - Titel"},
    };
    for (const Binding& b : bindings) {
      Form form;
      TForm1& f = *form.window;
      f.PageControl1->setCurrentWidget(f.*b.page);
      f.Panel(3)->setText(QStringLiteral("stale"));
      b.use(f);
      QVERIFY2(Panel(f, 3) == b.preview, (std::string(b.control) + ": " + Panel(f, 3).toStdString()).c_str());
    }
  }

  void controlsWithOwnClickHandlers() {
    Form form;
    // CheckBox1 shows the extension field and clears the count.
    form->Panel(2)->setText(QStringLiteral("5"));
    form->CheckBox1->click();
    QVERIFY(form->Edit3->isVisible());
    QCOMPARE(Panel(*form.window, 2), QString());
    // CheckBox5 and CheckBox6 exclude each other.
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    form->CheckBox6->click();
    form->CheckBox5->click();
    QVERIFY(!form->CheckBox6->isChecked());
    form->CheckBox6->click();
    QVERIFY(!form->CheckBox5->isChecked());
    // Label5 opens the profiles.
    form->PageControl1->setCurrentWidget(form->TabSheet5);
    QTest::mouseClick(form->Label5, Qt::LeftButton);
    QVERIFY(form->GroupBox1->isVisible());
  }

  void checkBoxesWithoutHandlersRefreshNothing() {
    Form form;
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    form->Panel(2)->setText(QStringLiteral("3"));
    form->Panel(3)->setText(QStringLiteral("as before"));
    for (QCheckBox* box : {form->CheckBox2, form->CheckBox4, form->CheckBox7, form->CheckBox3}) {
      box->click();
      QCOMPARE(Panel(*form.window, 3), QStringLiteral("as before"));
      QCOMPARE(Panel(*form.window, 2), QStringLiteral("3"));
    }
  }
};

QTEST_MAIN(PagesTest)
#include "pages_test.moc"
