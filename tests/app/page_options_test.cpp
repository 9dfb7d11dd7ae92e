// SPDX-License-Identifier: GPL-3.0-or-later
// The rule pages' options as one value: the start values, the round trip
// that presets will rely on, the order in which setting them obeys the
// pages' own rules, and the values read while a field is being typed in.
#include <QSignalSpy>
#include <QtTest>

#include "rules/position.h"
#include "tests/app/window_fixture.h"

using namespace tovrin;
using namespace tovrin::test;

Q_DECLARE_METATYPE(tovrin::PageOptions)

class PageOptionsTest : public QObject {
  Q_OBJECT
 private slots:
  // The window starts every page with its options struct's defaults, and a
  // page set back to them reads them back.
  void everyPageStartsWithItsStructsDefaults() {
    TestWindow window;
    for (const PageTraits& traits : kPages) {
      RulePage* page = window->page(traits.page);
      QCOMPARE(page->page(), traits.page);
      QVERIFY2(page->pageOptions() == StartOptions(traits.page), qPrintable(page->title()));
    }
    window.control<QLineEdit>("stemEdit")->setText(QStringLiteral("bild"));
    window.control<QCheckBox>("jolietCheck")->click();
    window.control<QComboBox>("thirdPartCombo")->setCurrentText(QStringLiteral("Album"));
    for (RulePage* page : {window->page(Page::Number), window->page(Page::Cleanup), window->page(Page::Tags)}) {
      QVERIFY(page->pageOptions() != StartOptions(page->page()));
      page->setPageOptions(StartOptions(page->page()));
      QVERIFY2(page->pageOptions() == StartOptions(page->page()), qPrintable(page->title()));
    }
  }

  // Values within each page's ranges come back as they were set.
  void optionsRoundTrip_data() {
    QTest::addColumn<PageOptions>("options");
    QTest::newRow("Nummer") << PageOptions(NumberOptions{U"Bild ", 4, 5000, 50, true, U".jpeg", true,
                                                          NumberOrder::DateTaken, true});
    // A start beyond what one digit holds stays, as the box keeps a number.
    QTest::newRow("Nummer, Beginne mit über den Stellen")
        << PageOptions(NumberOptions{U"", 1, 50, 1, false, U".???", false, NumberOrder::List, false});
    QTest::newRow("Nummer, neun Stellen")
        << PageOptions(NumberOptions{U"x", 9, 999999999, 100, false, U"", false, NumberOrder::List, false});
    QTest::newRow("Diverse") << PageOptions(CleanupOptions{false, true, true, false, true, CaseStyle::Upper});
    QTest::newRow("Diverse, Unterstrich")
        << PageOptions(CleanupOptions{true, false, false, true, false, CaseStyle::Unchanged});
    QTest::newRow("Diverse, klein") << PageOptions(CleanupOptions{true, false, false, false, false, CaseStyle::Lower});
    QTest::newRow("Position") << PageOptions(PositionOptions{3, 7, U"X"});
    QTest::newRow("Position, bis 255") << PageOptions(PositionOptions{255, 255, U""});
    QTest::newRow("Text") << PageOptions(TextOptions{U"^IMG_(\\d+)", U"Foto $1", true, true, true});
    QTest::newRow("MP3-Tag") << PageOptions(TagOptions{{U"Titel", U"Album", U"Nichts", U"Interpret"}, U"_", 5, true, true});
    // The part fields take any text, as typed.
    QTest::newRow("MP3-Tag, getippte Teile")
        << PageOptions(TagOptions{{U"Nummer", U"frei", U"", U"Titel"}, U"", 1, false});
  }
  void optionsRoundTrip() {
    QFETCH(PageOptions, options);
    TestWindow window;
    RulePage* page = window->page(PageOf(options));
    page->setPageOptions(options);
    QVERIFY(page->pageOptions() == options);
  }

  // Setting options runs none of the page's handlers: the status panels keep
  // their texts, and the page reports one change, for the preview.
  void settingOptionsRunsNoHandler() {
    TestWindow window;
    const PageOptions changed[] = {
        NumberOptions{U"bild", 3, 7, 1, true, U".png", false, NumberOrder::List, false},
        CleanupOptions{true, false, true, false, false, CaseStyle::Lower},
        PositionOptions{2, 4, U"X"},
        TextOptions{U"a", U"b", false, false, false},
        TagOptions{{U"Titel", U"Nichts", U"Nichts", U"Nichts"}, U"_", 3, false},
    };
    for (const PageOptions& options : changed) {
      RulePage* page = window->page(PageOf(options));
      window->pageTabs->setCurrentWidget(page);
      window->statusPanel(StatusPanel::Count)->setText(QStringLiteral("7"));
      window->statusPanel(StatusPanel::Example)->setText(QStringLiteral("stale"));
      QSignalSpy reported(page, &RulePage::changed);
      page->setPageOptions(options);
      QCOMPARE(reported.count(), 1);
      QCOMPARE(window->statusText(StatusPanel::Count), QStringLiteral("7"));
      QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("stale"));
    }
    // The extension field shows with its check box, as a click shows it.
    QVERIFY(window.control<QLineEdit>("extensionEdit")->isVisibleTo(window->page(Page::Number)));
  }

  // The digits come before "Beginne mit", whose soft maximum they decide; a
  // step over 9 (over 99) raises them to three (four), as typing it does.
  void numberOptionsAreSetInTheOrderOfThePagesRules_data() {
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("digitsRead");
    QTest::addColumn<int>("startMaximum");
    // The window starts with 999 whatever the digits; more digits allow more.
    QTest::newRow("two digits") << 2 << 1 << 1 << 2 << 999;
    QTest::newRow("six digits") << 6 << 1 << 123456 << 6 << 999999;
    QTest::newRow("step 10") << 2 << 10 << 1 << 3 << 999;
    QTest::newRow("step 100") << 1 << 100 << 5000 << 4 << 9999;
    QTest::newRow("step 100, five digits") << 5 << 100 << 1 << 5 << 99999;
  }
  void numberOptionsAreSetInTheOrderOfThePagesRules() {
    QFETCH(int, digits);
    QFETCH(int, step);
    QFETCH(int, start);
    QFETCH(int, digitsRead);
    QFETCH(int, startMaximum);
    TestWindow window;
    NumberOptions options;
    options.digits = digits;
    options.step = step;
    options.start = start;
    window->page(Page::Number)->setPageOptions(options);
    const auto read = std::get<NumberOptions>(window->page(Page::Number)->pageOptions());
    QCOMPARE(read.digits, digitsRead);
    QCOMPARE(read.step, step);
    QCOMPARE(read.start, start);
    QCOMPARE(window.control<SoftSpinBox>("startSpin")->softMaximum(), startMaximum);
  }

  // Positions beyond the soft maximum that the clicked file set are kept:
  // a preset does not depend on the file clicked last. Leaving the field
  // brings the number down as ever.
  void positionsBeyondTheExampleAreKept() {
    TempFolder folder;
    folder.Create("ab.c");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(Select(*window.main, {"ab.c"}));
    emit window->fileList->Clicked();
    auto* from = window.control<SoftSpinBox>("fromSpin");
    QCOMPARE(from->softMaximum(), 4);
    RulePage* page = window->page(Page::Position);
    page->setPageOptions(PositionOptions{30, 40, U"X"});
    QCOMPARE(from->value(), 30);
    QVERIFY(page->pageOptions() == PageOptions(PositionOptions{30, 40, U"X"}));
    window->pageTabs->setCurrentWidget(page);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.main.get()));
    from->setFocus();
    QVERIFY(from->hasFocus());
    // Read from inside the field, the options are as leaving it leaves them.
    QCOMPARE(std::get<PositionOptions>(page->pageOptions()).from, 4LL);
    window.control<QLineEdit>("insertEdit")->setFocus();
    QCOMPARE(from->value(), 4);
    QCOMPARE(std::get<PositionOptions>(page->pageOptions()).before, 40LL);
  }

  // A preset may hold any whole number: one beyond what a field holds reads
  // as the field's limit, past the end of the names, and was not cut into a
  // negative number that replaced from the start.
  void positionsBeyondTheFieldsRange() {
    TestWindow window;
    RulePage* page = window->page(Page::Position);
    const PositionOptions stored{3'000'000'000LL, 3'000'000'001LL, U"X"};
    page->setPageOptions(stored);
    const auto read = std::get<PositionOptions>(page->pageOptions());
    QCOMPARE(read.from, 255LL);
    QCOMPARE(read.before, 255LL);
    for (const Text name : {U"", U"ab.c", U"a long name.txt"}) {
      QVERIFY(ReplaceAtPosition(name, read.from, read.before, read.text) ==
              ReplaceAtPosition(name, stored.from, stored.before, stored.text));
    }
  }

  // While a number is typed, the example panel follows the typing, but the options
  // (which the preview and the run read) hold what leaving the field gives.
  void typedNumbersReadAsLeavingTheFieldLeavesThem() {
    TestWindow window;
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.main.get()));
    auto* start = window.control<SoftSpinBox>("startSpin");
    start->setFocus();
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("5000"));
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("file5000.???"));
    QCOMPARE(std::get<NumberOptions>(window->page(Page::Number)->pageOptions()).start, 999LL);
    // A field emptied by the user keeps its last number when left.
    auto* digits = window.control<QSpinBox>("digitsSpin");
    digits->setFocus();
    digits->selectAll();
    QTest::keyClick(digits, Qt::Key_Delete);
    QCOMPARE(digits->cleanText(), QString());
    QCOMPARE(std::get<NumberOptions>(window->page(Page::Number)->pageOptions()).digits, 2);
  }
};

QTEST_MAIN(PageOptionsTest)
#include "page_options_test.moc"
