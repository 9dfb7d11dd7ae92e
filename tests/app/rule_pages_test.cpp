// The "Position", "Text" and "Diverse" pages through the window: previews,
// the mark button and runs on real folders.
#include <QtTest>

#include "tests/app/window_fixture.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {
using Names = std::vector<std::string>;
}

class RulePagesTest : public QObject {
  Q_OBJECT
 private slots:
  void markButtonTakesTheMarkedPart() {
    Form form;
    form->exampleEdit->setSelection(9, 5);  // "Datei"
    form->takeMarkButton->click();
    QCOMPARE(form->fromSpin->value(), 10);
    QCOMPARE(form->beforeSpin->value(), 15);
    form->insertEdit->setText(QStringLiteral("Bild"));
    QCOMPARE(form->statusText(3), QStringLiteral("Beispiel BildName.ext"));
    // Nothing marked, caret at the start: an insertion point at 1.
    form->exampleEdit->deselect();
    form->exampleEdit->setCursorPosition(0);
    form->takeMarkButton->click();
    QCOMPARE(form->fromSpin->value(), 1);
    QCOMPARE(form->beforeSpin->value(), 1);
  }

  void markToTheLastCharacterStopsAtTheMaximum() {
    TempFolder folder;
    folder.Create("ab.c");
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    form->fromSpin->setMaximum(4);  // as a click in the list sets it for ab.c
    form->beforeSpin->setMaximum(4);
    form->exampleEdit->setSelection(2, 2);
    form->takeMarkButton->click();
    QCOMPARE(form->fromSpin->value(), 3);
    QCOMPARE(form->beforeSpin->value(), 4);  // 3 + 2 brought down to the maximum
  }

  void textPreviewReplacesTheFirstOccurrenceOnly() {
    TempFolder folder;
    folder.Create("foto_foto_foto.jpg");
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    form->capitalizeCheck->setChecked(true);  // no handler: the preview waits for the next edit
    QCOMPARE(form->statusText(3), QStringLiteral("file01.???"));
    form->searchEdit->setText(QStringLiteral("foto"));
    form->replacementEdit->setText(QStringLiteral("bild"));
    // Only the first occurrence is replaced; Capitalize then works on the whole name.
    QCOMPARE(form->statusText(3), QStringLiteral("Bild_Foto_Foto.jpg"));
    form->capitalizeCheck->setChecked(false);
    form->replacementEdit->setText(QStringLiteral("bil"));
    QCOMPARE(form->statusText(3), QStringLiteral("bil_foto_foto.jpg"));
    form->capitalizeCheck->setChecked(true);
    form->replacementEdit->setText(QStringLiteral("bild"));
    QVERIFY(Select(*form.window, {"foto_foto_foto.jpg"}));
    form->pageTabs->setCurrentWidget(form->textPage);
    form->renameButton->click();
    QCOMPARE(folder.Listing(), (Names{"Bild_Bild_Bild.jpg", "UnDoTovrin.udo"}));
  }

  // An expression the run cannot use renames nothing; the error box says why,
  // in PCRE2's words, and panel 3 said so before.
  void refusedExpressionRenamesNothing_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("message");
    const QString wrong = QString::fromUtf8("Fehler im regulären Ausdruck an Stelle 3: „missing closing parenthesis“");
    QTest::newRow("wrong expression") << "(a" << wrong << wrong;
    // The example name is short; a selected name needs too many steps.
    QTest::newRow("match limit") << "^(a+)+$" << QString::fromUtf8("Beispiel DateiName.ext")
                                 << QString::fromUtf8("Der reguläre Ausdruck braucht für „aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab“ "
                                                      "zu viele Suchschritte; es wird keine Datei umbenannt.");
    // PCRE2 fails on the selected name with a "b", not on the example name.
    QTest::newRow("match error") << "(?R)?b" << QString::fromUtf8("Beispiel DateiName.ext")
                                 << QString::fromUtf8("Der reguläre Ausdruck scheitert an „aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab“: "
                                                      "„nested recursion at the same subject position“; es wird keine Datei umbenannt.");
  }
  void refusedExpressionRenamesNothing() {
    QFETCH(QString, search);
    QFETCH(QString, preview);
    QFETCH(QString, message);
    TempFolder folder;
    const std::string slow = std::string(40, 'a') + "b";
    folder.Create("aaaa");
    folder.Create(slow);
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    form->exampleEdit->setText(QStringLiteral("Beispiel DateiName.ext"));
    form->pageTabs->setCurrentWidget(form->textPage);
    form->regexCheck->click();
    form->searchEdit->setText(search);
    QCOMPARE(form->statusText(3), preview);
    QVERIFY(Select(*form.window, {"aaaa", slow}));
    form->renameButton->click();
    QCOMPARE(form.prompts.shown, (std::vector<Shown>{{Dialog::Error, FromQ(message)}}));
    QCOMPARE(folder.Listing(), (Names{"aaaa", slow}));
  }

  void caseStylePreviewAndTheExclusiveExchanges() {
    Form form;
    form->caseStyleButtons->button(2)->click();
    QCOMPARE(form->statusText(3), QStringLiteral("BEISPIEL DATEINAME.EXT"));
    form->umlautsCheck->click();  // no handler: the preview stays
    form->percentCodesCheck->click();
    form->jolietCheck->click();
    QCOMPARE(form->statusText(3), QStringLiteral("BEISPIEL DATEINAME.EXT"));
    form->spacesToUnderscoresCheck->click();
    form->underscoresToSpacesCheck->click();
    QVERIFY(form->underscoresToSpacesCheck->isChecked());
    QVERIFY(!form->spacesToUnderscoresCheck->isChecked());
    form->spacesToUnderscoresCheck->click();
    QVERIFY(!form->underscoresToSpacesCheck->isChecked());
  }

  void diverseRunsWithoutJournal() {
    TempFolder folder;
    folder.Create("mein%20urlaub%20am%20see_2009.jpg");
    folder.Create("UnDoTovrin.udo", "a\\b\r\n");
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    QVERIFY(Select(*form.window, {"mein%20urlaub%20am%20see_2009.jpg"}));
    form->pageTabs->setCurrentWidget(form->diversePage);
    form->renameButton->click();
    QCOMPARE(folder.Listing(), (Names{"Mein Urlaub Am See_2009.jpg", "UnDoTovrin.udo"}));
    QCOMPARE(folder.Read("UnDoTovrin.udo"), std::string("a\\b\r\n"));
    QCOMPARE(form->statusText(2), QStringLiteral("1"));
  }

  void positionRunRenamesEveryFileEvenUnchanged() {
    TempFolder folder;
    folder.Create("one.txt");
    folder.Create("two.txt");
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    QVERIFY(Select(*form.window, {"one.txt", "two.txt"}));
    form->pageTabs->setCurrentWidget(form->positionPage);
    form->renameButton->click();
    QCOMPARE(form->statusText(2), QStringLiteral("2"));
    QCOMPARE(folder.Read("UnDoTovrin.udo"), std::string("one.txt\\one.txt\r\ntwo.txt\\two.txt\r\n"));
  }
};

QTEST_MAIN(RulePagesTest)
#include "rule_pages_test.moc"
