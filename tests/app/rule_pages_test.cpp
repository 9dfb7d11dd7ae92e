// The "Position", "Text" and "Diverse" pages through the window: previews,
// the mark button and runs on real folders.
#include <QtTest>

#include "tests/app/form_fixture.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {
using Names = std::vector<std::string>;
}

class RulePagesTest : public QObject {
  Q_OBJECT
 private slots:
  void positionPreview_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("preview");
    QTest::newRow("insert") << 1 << 1 << "2009_" << "2009_Beispiel DateiName.ext";
    QTest::newRow("replace") << 10 << 15 << "Bild" << "Beispiel BildName.ext";
    QTest::newRow("delete") << 10 << 15 << "" << "Beispiel Name.ext";
    QTest::newRow("doubled") << 15 << 10 << "-" << "Beispiel Datei-DateiName.ext";
    QTest::newRow("extension") << 19 << 23 << ".txt" << "Beispiel DateiName.txt";
    QTest::newRow("rest cut") << 5 << 200 << "" << "Beis";
  }
  void positionPreview() {
    QFETCH(int, from);
    QFETCH(int, before);
    QFETCH(QString, text);
    QFETCH(QString, preview);
    Form form;
    form->SpinEdit3->setValue(from);
    form->SpinEdit4->setValue(before);
    form->Edit2->setText(text);
    form->Edit2Change();  // an empty text set to an empty edit changes nothing by itself
    QCOMPARE(Panel(*form.window, 3), preview);
  }

  void markButtonTakesTheMarkedPart() {
    Form form;
    form->Edit4->setSelection(9, 5);  // "Datei"
    form->BitBtn3->click();
    QCOMPARE(form->SpinEdit3->value(), 10);
    QCOMPARE(form->SpinEdit4->value(), 15);
    form->Edit2->setText(QStringLiteral("Bild"));
    QCOMPARE(Panel(*form.window, 3), QStringLiteral("Beispiel BildName.ext"));
    // Nothing marked, caret at the start: an insertion point at 1.
    form->Edit4->deselect();
    form->Edit4->setCursorPosition(0);
    form->BitBtn3->click();
    QCOMPARE(form->SpinEdit3->value(), 1);
    QCOMPARE(form->SpinEdit4->value(), 1);
  }

  void markToTheLastCharacterStopsAtTheMaximum() {
    TempFolder folder;
    folder.Create("ab.c");
    Form form;
    OpenFolder(*form.window, folder.path());
    form->SpinEdit3->setMaximum(4);  // as a click in the list sets it for ab.c
    form->SpinEdit4->setMaximum(4);
    form->Edit4->setSelection(2, 2);
    form->BitBtn3->click();
    QCOMPARE(form->SpinEdit3->value(), 3);
    QCOMPARE(form->SpinEdit4->value(), 4);  // 3 + 2 brought down to the maximum
  }

  void textPreviewReplacesTheFirstOccurrenceOnly() {
    TempFolder folder;
    folder.Create("foto_foto_foto.jpg");
    Form form;
    OpenFolder(*form.window, folder.path());
    form->CheckBox3->setChecked(true);  // no handler: the preview waits for the next edit
    QCOMPARE(Panel(*form.window, 3), QStringLiteral("file01.???"));
    form->Edit5->setText(QStringLiteral("foto"));
    form->Edit6->setText(QStringLiteral("bild"));
    // Only the first occurrence is replaced; Capitalize then works on the whole name.
    QCOMPARE(Panel(*form.window, 3), QStringLiteral("Bild_Foto_Foto.jpg"));
    form->CheckBox3->setChecked(false);
    form->Edit6->setText(QStringLiteral("bil"));
    QCOMPARE(Panel(*form.window, 3), QStringLiteral("bil_foto_foto.jpg"));
    form->CheckBox3->setChecked(true);
    form->Edit6->setText(QStringLiteral("bild"));
    Select(*form.window, {"foto_foto_foto.jpg"});
    form->PageControl1->setCurrentWidget(form->TabSheet4);
    form->BitBtn1->click();
    QCOMPARE(folder.Listing(), (Names{"Bild_Bild_Bild.jpg", "UnDoTovrin.udo"}));
  }

  void caseStylePreviewAndTheExclusiveExchanges() {
    Form form;
    form->RadioGroup1Items->button(2)->click();
    QCOMPARE(Panel(*form.window, 3), QStringLiteral("BEISPIEL DATEINAME.EXT"));
    form->CheckBox7->click();  // no handler: the preview stays
    form->CheckBox2->click();
    form->CheckBox4->click();
    QCOMPARE(Panel(*form.window, 3), QStringLiteral("BEISPIEL DATEINAME.EXT"));
    form->CheckBox5->click();
    form->CheckBox6->click();
    QVERIFY(form->CheckBox6->isChecked());
    QVERIFY(!form->CheckBox5->isChecked());
    form->CheckBox5->click();
    QVERIFY(!form->CheckBox6->isChecked());
  }

  void diverseRunsWithoutJournal() {
    TempFolder folder;
    folder.Create("mein%20urlaub%20am%20see_2009.jpg");
    folder.Create("UnDoTovrin.udo", "a\\b\r\n");
    Form form;
    OpenFolder(*form.window, folder.path());
    Select(*form.window, {"mein%20urlaub%20am%20see_2009.jpg"});
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    form->BitBtn1->click();
    QCOMPARE(folder.Listing(), (Names{"Mein Urlaub Am See_2009.jpg", "UnDoTovrin.udo"}));
    QCOMPARE(folder.Read("UnDoTovrin.udo"), std::string("a\\b\r\n"));
    QCOMPARE(Panel(*form.window, 2), QStringLiteral("1"));
  }

  void positionRunRenamesEveryFileEvenUnchanged() {
    TempFolder folder;
    folder.Create("one.txt");
    folder.Create("two.txt");
    Form form;
    OpenFolder(*form.window, folder.path());
    Select(*form.window, {"one.txt", "two.txt"});
    form->PageControl1->setCurrentWidget(form->TabSheet3);
    form->BitBtn1->click();
    QCOMPARE(Panel(*form.window, 2), QStringLiteral("2"));
    QCOMPARE(folder.Read("UnDoTovrin.udo"), std::string("one.txt\\one.txt\r\ntwo.txt\\two.txt\r\n"));
  }
};

QTEST_MAIN(RulePagesTest)
#include "rule_pages_test.moc"
