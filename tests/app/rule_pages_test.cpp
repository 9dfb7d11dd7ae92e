// SPDX-License-Identifier: GPL-3.0-or-later
// The "Position", "Text" and "Diverse" pages through the window: previews,
// the mark button and runs on real folders.
#include <QtTest>

#include "tests/app/window_fixture.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {
using Names = std::vector<std::string>;
}

// Checks the three other rule pages from the example panel to the files on disk. Edits in a page's
// fields change the example text, while some check boxes only take effect at the next edit or in
// the run. For a run the test opens a folder, selects names, brings the page to the front and
// clicks rename, because the button applies the rule of the page in front. Preview and run can
// differ on purpose, so several tests compare both.
class RulePagesTest : public QObject {
  Q_OBJECT
 private slots:
  // The mark counts from 0 and the spin boxes from 1: start 9 gives 10, and 10 plus the length 5
  // gives 15. "from" is the first character replaced and "before" the first one kept, so equal
  // values replace nothing and only insert.
  void markButtonTakesTheMarkedPart() {
    TestWindow window;
    window.control<QLineEdit>("exampleEdit")->setSelection(9, 5);  // "Datei"
    window.control<QPushButton>("takeMarkButton")->click();
    QCOMPARE(window.control<SoftSpinBox>("fromSpin")->value(), 10);
    QCOMPARE(window.control<SoftSpinBox>("beforeSpin")->value(), 15);
    window.control<QLineEdit>("insertEdit")->setText(QStringLiteral("Bild"));
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("Beispiel BildName.ext"));
    // Nothing marked, caret at the start: an insertion point at 1.
    window.control<QLineEdit>("exampleEdit")->deselect();
    window.control<QLineEdit>("exampleEdit")->setCursorPosition(0);
    window.control<QPushButton>("takeMarkButton")->click();
    QCOMPARE(window.control<SoftSpinBox>("fromSpin")->value(), 1);
    QCOMPARE(window.control<SoftSpinBox>("beforeSpin")->value(), 1);
  }

  void markToTheLastCharacterStopsAtTheMaximum() {
    TempFolder folder;
    folder.Create("ab.c");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    // Both maxima must be set before the button is clicked, because a spin box clamps a value at
    // the moment it is set.
    window.control<SoftSpinBox>("fromSpin")->setMaximum(4);  // as a click in the list sets it for ab.c
    window.control<SoftSpinBox>("beforeSpin")->setMaximum(4);
    // Marks ".c", the last two of the four characters.
    window.control<QLineEdit>("exampleEdit")->setSelection(2, 2);
    window.control<QPushButton>("takeMarkButton")->click();
    QCOMPARE(window.control<SoftSpinBox>("fromSpin")->value(), 3);
    QCOMPARE(window.control<SoftSpinBox>("beforeSpin")->value(), 4);  // 3 + 2 brought down to the maximum
  }

  void textPreviewReplacesTheFirstOccurrenceOnly() {
    TempFolder folder;
    folder.Create("foto_foto_foto.jpg");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window.control<QCheckBox>("capitalizeCheck")->setChecked(true);  // no handler: the preview waits for the next edit
    // The example still shows the numbering page's preview, as nothing has been edited on this
    // page so far.
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("file01.???"));
    window.control<QLineEdit>("searchEdit")->setText(QStringLiteral("foto"));
    window.control<QLineEdit>("replacementEdit")->setText(QStringLiteral("bild"));
    // Only the first occurrence is replaced; Capitalize then works on the whole name.
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("Bild_Foto_Foto.jpg"));
    window.control<QCheckBox>("capitalizeCheck")->setChecked(false);
    // The text has to differ from "bild": a line edit reports no change when it is given the text
    // it already holds, and the unticked box would then not reach the preview. The same holds for
    // the step back to "bild" below.
    window.control<QLineEdit>("replacementEdit")->setText(QStringLiteral("bil"));
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("bil_foto_foto.jpg"));
    window.control<QCheckBox>("capitalizeCheck")->setChecked(true);
    window.control<QLineEdit>("replacementEdit")->setText(QStringLiteral("bild"));
    QVERIFY(Select(*window.main, {"foto_foto_foto.jpg"}));
    window->pageTabs->setCurrentWidget(window->page(Page::Text));
    window->renameButton->click();
    // Unlike the preview, the run replaces each of the three occurrences.
    QCOMPARE(folder.Listing(), (Names{"Bild_Bild_Bild.jpg", "UnDoTovrin.udo"}));
  }

  // An expression the run cannot use renames nothing; the error box says why,
  // in PCRE2's words, and the example panel said so before.
  void refusedExpressionRenamesNothing_data() {
    // Preview and message are separate columns because an expression that does not compile fails
    // for the example too, while the other two compile and fail only on a selected name. For those
    // the example stays unchanged.
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("message");
    // The place counts from 1: "(a" has two characters and the parenthesis is missed behind them,
    // at 3.
    const QString wrong = QString::fromUtf8("Fehler im regulären Ausdruck an Stelle 3: „schließende Klammer fehlt“");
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
    // For ^(a+)+$ the 40 letters can be split into groups in 2^39 ways, and the final b makes each
    // of them fail, so the match limit is reached. The example name starts with B and fails at
    // once.
    const std::string slow = std::string(40, 'a') + "b";
    folder.Create("aaaa");
    folder.Create(slow);
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    // Opening the folder puts a file's name in the example field, so the text that the preview
    // column expects has to be set afterwards.
    window.control<QLineEdit>("exampleEdit")->setText(QStringLiteral("Beispiel DateiName.ext"));
    window->pageTabs->setCurrentWidget(window->page(Page::Text));
    window.control<QCheckBox>("regexCheck")->click();
    window.control<QLineEdit>("searchEdit")->setText(search);
    QCOMPARE(window->statusText(StatusPanel::Example), preview);
    QVERIFY(Select(*window.main, {"aaaa", slow}));
    window->renameButton->click();
    QCOMPARE(window.prompts.shown, (std::vector<Shown>{{Dialog::Error, FromQ(message)}}));
    // aaaa alone would give the slow expression no trouble, yet it keeps its name as well: one
    // failing name stops the run before the first rename, and no journal is written.
    QCOMPARE(folder.Listing(), (Names{"aaaa", slow}));
  }

  // The case style updates the example at once. The two exchanges of spaces and underscores are
  // opposites, so ticking either one clears the other, which is tried in both directions.
  void caseStylePreviewAndTheExclusiveExchanges() {
    TestWindow window;
    window.control<QButtonGroup>("caseStyleButtons")->button(2)->click();
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("BEISPIEL DATEINAME.EXT"));
    window.control<QCheckBox>("umlautsCheck")->click();  // no handler: the preview stays
    window.control<QCheckBox>("percentCodesCheck")->click();
    window.control<QCheckBox>("jolietCheck")->click();
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("BEISPIEL DATEINAME.EXT"));
    window.control<QCheckBox>("spacesToUnderscoresCheck")->click();
    window.control<QCheckBox>("underscoresToSpacesCheck")->click();
    QVERIFY(window.control<QCheckBox>("underscoresToSpacesCheck")->isChecked());
    QVERIFY(!window.control<QCheckBox>("spacesToUnderscoresCheck")->isChecked());
    window.control<QCheckBox>("spacesToUnderscoresCheck")->click();
    QVERIFY(!window.control<QCheckBox>("underscoresToSpacesCheck")->isChecked());
  }

  // The page runs with its default settings: %20 becomes a space, and a capital follows the start
  // and each space.
  void cleanupRunsWithoutJournal() {
    TempFolder folder;
    folder.Create("mein%20urlaub%20am%20see_2009.jpg");
    folder.Create("UnDoTovrin.udo", "a\\b\r\n");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(Select(*window.main, {"mein%20urlaub%20am%20see_2009.jpg"}));
    window->pageTabs->setCurrentWidget(window->page(Page::Cleanup));
    window->renameButton->click();
    QCOMPARE(folder.Listing(), (Names{"Mein Urlaub Am See_2009.jpg", "UnDoTovrin.udo"}));
    // The journal of the earlier run keeps its content and is not moved to the Old_ name, so an
    // undo after this run would still work on that earlier one.
    QCOMPARE(folder.Read("UnDoTovrin.udo"), std::string("a\\b\r\n"));
    QCOMPARE(window->statusText(StatusPanel::Count), QStringLiteral("1"));
  }

  // With the page's untouched settings the new name equals the old one. Such files are still
  // counted and written to the journal with the same name on both sides, and a file's own name
  // must not be refused as already taken.
  void positionRunRenamesEveryFileEvenUnchanged() {
    TempFolder folder;
    folder.Create("one.txt");
    folder.Create("two.txt");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(Select(*window.main, {"one.txt", "two.txt"}));
    window->pageTabs->setCurrentWidget(window->page(Page::Position));
    window->renameButton->click();
    QCOMPARE(window->statusText(StatusPanel::Count), QStringLiteral("2"));
    QCOMPARE(folder.Read("UnDoTovrin.udo"), std::string("one.txt\\one.txt\r\ntwo.txt\\two.txt\r\n"));
  }
};

QTEST_MAIN(RulePagesTest)
#include "rule_pages_test.moc"
