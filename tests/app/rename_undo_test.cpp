// The rename command on the numbering page and its undo, through the window.
#include <QtTest>

#include "engine/datetime.h"
#include "tests/app/form_fixture.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {
using Names = std::vector<std::string>;
}

class RenameUndoTest : public QObject {
  Q_OBJECT
 private slots:
  void numbersTheSelectionAndUndoesIt() {
    TempFolder folder;
    for (const char* name : {"a.JPG", "b.jpeg", "c", "skip.txt"}) folder.Create(name);
    Form form;
    OpenFolder(*form.window, folder.path());
    QVERIFY(form->ShellListView1->isEnabled());
    QCOMPARE(form->Edit4->text(), QStringLiteral("a.JPG"));
    Select(*form.window, {"a.JPG", "b.jpeg", "c"});
    form->BitBtn1->click();
    QVERIFY(form.prompts.shown.empty());
    QCOMPARE(folder.Listing(), (Names{"UnDoTovrin.udo", "file01.jpg", "file02.jpe", "file03",
                                      "skip.txt"}));
    QCOMPARE(folder.Read("UnDoTovrin.udo"),
             std::string("file01.jpg\\a.JPG\r\nfile02.jpe\\b.jpeg\r\nfile03\\c\r\n"));
    QCOMPARE(Panel(*form.window, 2), QStringLiteral("3"));
    QCOMPARE(Panel(*form.window, 3), QStringLiteral("file03"));
    // The list was refreshed before the journal was written.
    QCOMPARE(form->ShellListView1->Count(), 4);

    form->Button1->click();
    QCOMPARE(folder.Listing(), (Names{"a.JPG", "b.jpeg", "c", "skip.txt"}));
    QCOMPARE(Panel(*form.window, 2), QStringLiteral("3"));
    // A second undo finds nothing to do.
    form->UnDo1->trigger();
    QCOMPARE(Panel(*form.window, 2), QStringLiteral("0"));
    QVERIFY(form.prompts.shown.empty());
  }

  void refusedRenameShowsTheErrorAfterTheClosingSteps() {
    TempFolder folder;
    folder.Create("file01.jpg");
    folder.Create("x.jpg");
    Form form;
    OpenFolder(*form.window, folder.path());
    Select(*form.window, {"x.jpg"});
    form->BitBtn1->click();
    QCOMPARE(form.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Datei kann leider nicht umbenannt werden."}}));
    QCOMPARE(folder.Listing(), (Names{"file01.jpg", "x.jpg"}));
    QCOMPARE(Panel(*form.window, 2), QString());
  }

  void riskyWarningNoLeavesEverythingYesRenames() {
    TempFolder folder;
    folder.Create("setup.exe");
    Form form;
    OpenFolder(*form.window, folder.path());
    Select(*form.window, {"setup.exe"});
    form->State().RiskyExtensionSelected = true;
    form.prompts.Answer(false);
    form->BitBtn1->click();
    QCOMPARE(folder.Listing(), (Names{"setup.exe"}));
    QVERIFY(form->State().RiskyExtensionSelected);
    QCOMPARE(form.prompts.shown.back().kind, Dialog::Warn);
    form.prompts.Answer(true);
    form->BitBtn1->click();
    QCOMPARE(folder.Listing(), (Names{"UnDoTovrin.udo", "file01.exe"}));
    QVERIFY(!form->State().RiskyExtensionSelected);
  }

  void journalFileOffKeepsTheLinesForTheUndo() {
    TempFolder folder;
    folder.Create("p.png");
    Form form({"-n"});
    OpenFolder(*form.window, folder.path());
    Select(*form.window, {"p.png"});
    form->BitBtn1->click();
    QCOMPARE(folder.Listing(), (Names{"file01.png"}));
    QCOMPARE(form->State().UndoJournal, (std::vector<Text>{U"file01.png\\p.png"}));
    form->UnDoDatei1->trigger();
    QCOMPARE(Background(form->Panel3), kLime);
    form->UnDoDatei1->trigger();
    QCOMPARE(Background(form->Panel3), kFuchsia);
    form->Button1->click();
    QCOMPARE(folder.Listing(), (Names{"p.png"}));
  }

  void numberingPreviewAndDigitRules() {
    Form form;
    form->Edit1->setText(QStringLiteral("img"));
    form->SpinEdit1->setValue(3);
    QCOMPARE(Panel(*form.window, 3), QStringLiteral("img001.???"));
    QCOMPARE(form->SpinEdit2->maximum(), 999);
    form->SpinEdit1->setValue(2);
    QCOMPARE(form->SpinEdit2->maximum(), 99);
    form->SpinEdit6->setValue(10);
    QCOMPARE(form->SpinEdit1->value(), 3);
    QCOMPARE(form->SpinEdit2->maximum(), 999);
    form->SpinEdit6->setValue(100);
    QCOMPARE(form->SpinEdit1->value(), 4);
    QCOMPARE(form->SpinEdit2->maximum(), 9999);
    form->CheckBox1->click();
    QVERIFY(form->Edit3->isVisible());
    QTest::keyClicks(form->Edit3, QStringLiteral("X"));
    QCOMPARE(form->Edit3->text(), QStringLiteral(".???x"));  // forced to lower case
  }

  void timeStampMenuKeepsOneModeAtMost() {
    Form form({"-t"});
    QVERIFY(form->TimeT->isChecked());
    form->TimeA->trigger();
    QVERIFY(form->TimeA->isChecked());
    QVERIFY(!form->TimeT->isChecked());
    QCOMPARE(int(form->State().TimeStampMode), 1);
    form->TimeA->trigger();
    QVERIFY(!form->TimeA->isChecked());
    QCOMPARE(int(form->State().TimeStampMode), 0);
    form->TimeT->trigger();
    QCOMPARE(int(form->State().TimeStampMode), 2);
    form->TimeT->trigger();
    QCOMPARE(int(form->State().TimeStampMode), 0);
  }

  void deletingTheJournalFileWithoutOneSaysNothing() {
    TempFolder folder;
    folder.Create("Old_UnDoTovrin.udo", "old");
    Form form;
    OpenFolder(*form.window, folder.path());
    form->UnDoDateilschen1->trigger();
    QVERIFY(form.prompts.shown.empty());
    folder.Create("UnDoTovrin.udo", "x\\y\r\n");
    form->UnDoDateilschen1->trigger();
    QCOMPARE(folder.Listing(), (Names{"Old_UnDoTovrin.udo"}));
  }
};

QTEST_MAIN(RenameUndoTest)
#include "rename_undo_test.moc"
