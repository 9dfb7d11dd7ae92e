// The rename command on the numbering page and its undo, through the window.
#include <QtTest>

#include "engine/datetime.h"
#include "engine/writecheck.h"
#include "tests/app/window_fixture.h"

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
    QVERIFY(OpenFolder(*form.window, folder.path()));
    QVERIFY(form->fileList->isEnabled());
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("a.JPG"));
    QVERIFY(Select(*form.window, {"a.JPG", "b.jpeg", "c"}));
    form->renameButton->click();
    QVERIFY(form.prompts.shown.empty());
    QCOMPARE(folder.Listing(), (Names{"UnDoTovrin.udo", "file01.jpg", "file02.jpe", "file03",
                                      "skip.txt"}));
    QCOMPARE(folder.Read("UnDoTovrin.udo"),
             std::string("file01.jpg\\a.JPG\r\nfile02.jpe\\b.jpeg\r\nfile03\\c\r\n"));
    QCOMPARE(form->statusText(2), QStringLiteral("3"));
    QCOMPARE(form->statusText(3), QStringLiteral("file03"));
    // The list was refreshed before the journal was written.
    QCOMPARE(form->fileList->Count(), 4);

    form->undoButton->click();
    QCOMPARE(folder.Listing(), (Names{"a.JPG", "b.jpeg", "c", "skip.txt"}));
    QCOMPARE(form->statusText(2), QStringLiteral("3"));
    // A second undo finds nothing to do.
    form->undoAction->trigger();
    QCOMPARE(form->statusText(2), QStringLiteral("0"));
    QVERIFY(form.prompts.shown.empty());
  }

  // Guards against select-all taking the journal files into a run that
  // renames them, so that no undo could give them back.
  void selectAllPassesOverTheJournalFiles() {
    TempFolder folder;
    folder.Create("a.jpg");
    folder.Create("b.jpg");
    folder.Create("Old_UnDoTovrin.udo", "older\\run\r\n");
    folder.Create("UnDoTovrin.udo", "last\\run\r\n");
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    form->selectAllAction->trigger();
    form->renameButton->click();
    QVERIFY(form.prompts.shown.empty());
    QCOMPARE(folder.Listing(), (Names{"Old_UnDoTovrin.udo", "UnDoTovrin.udo", "file01.jpg", "file02.jpg"}));
    QCOMPARE(folder.Read("UnDoTovrin.udo"), std::string("file01.jpg\\a.jpg\r\nfile02.jpg\\b.jpg\r\n"));
    QCOMPARE(folder.Read("Old_UnDoTovrin.udo"), std::string("last\\run\r\n"));
    QCOMPARE(form->statusText(2), QStringLiteral("2"));
  }

  // Guards against a modal box per missing file: the first as ever, the
  // rest in one list at the end of the command.
  void missingFilesShowOneBoxAndOneList() {
    TempFolder folder;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) folder.Create(name);
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    QVERIFY(Select(*form.window, {"a.jpg", "b.jpg", "c.jpg"}));
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) folder.Remove(name);
    form->renameButton->click();
    QCOMPARE(form.prompts.shown, (std::vector<Shown>{
                                     {Dialog::Message, MissingFileMessage(U"a.jpg")},
                                     {Dialog::MessageList, kMoreMissingFiles, {U"b.jpg", U"c.jpg"}}}));
    // The undo of a journal whose files are gone: its last line comes first.
    form.prompts.shown.clear();
    folder.Create("UnDoTovrin.udo", "x1\\a1\r\nx2\\a2\r\nx3\\a3\r\n");
    form->undoButton->click();
    QCOMPARE(form.prompts.shown, (std::vector<Shown>{
                                     {Dialog::Message, MissingFileMessage(U"x3")},
                                     {Dialog::MessageList, kMoreMissingFiles, {U"x2", U"x1"}}}));
    QCOMPARE(folder.Listing(), (Names{"UnDoTovrin.udo"}));
  }

  void refusedRenameShowsTheErrorAfterTheClosingSteps() {
    TempFolder folder;
    folder.Create("file01.jpg");
    folder.Create("x.jpg");
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    QVERIFY(Select(*form.window, {"x.jpg"}));
    form->renameButton->click();
    QCOMPARE(form.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Datei kann leider nicht umbenannt werden.\n"
                                                 U"\u201Ex.jpg\u201C \u2192 \u201Efile01.jpg\u201C: existiert schon"}}));
    QCOMPARE(folder.Listing(), (Names{"file01.jpg", "x.jpg"}));
    QCOMPARE(form->statusText(2), QString());
  }

  void riskyWarningNoLeavesEverythingYesRenames() {
    TempFolder folder;
    folder.Create("setup.exe");
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    QVERIFY(Select(*form.window, {"setup.exe"}));
    form->state().riskyExtensionSelected = true;
    form.prompts.Answer(false);
    form->renameButton->click();
    QCOMPARE(folder.Listing(), (Names{"setup.exe"}));
    QVERIFY(form->state().riskyExtensionSelected);
    QCOMPARE(form.prompts.shown.back().kind, Dialog::Warn);
    form.prompts.Answer(true);
    form->renameButton->click();
    QCOMPARE(folder.Listing(), (Names{"UnDoTovrin.udo", "file01.exe"}));
    QVERIFY(!form->state().riskyExtensionSelected);
  }

  void journalFileOffKeepsTheLinesForTheUndo() {
    TempFolder folder;
    folder.Create("p.png");
    Form form({"-n"});
    QVERIFY(OpenFolder(*form.window, folder.path()));
    QVERIFY(Select(*form.window, {"p.png"}));
    form->renameButton->click();
    QCOMPARE(folder.Listing(), (Names{"file01.png"}));
    QCOMPARE(form->state().undoJournal, (std::vector<Text>{U"file01.png\\p.png"}));
    form->journalFileAction->trigger();
    QCOMPARE(Background(form->renameFrame), kLime);
    form->journalFileAction->trigger();
    QCOMPARE(Background(form->renameFrame), kFuchsia);
    form->undoButton->click();
    QCOMPARE(folder.Listing(), (Names{"p.png"}));
  }

  void numberingPreviewAndDigitRules() {
    Form form;
    form->stemEdit->setText(QStringLiteral("img"));
    form->digitsSpin->setValue(3);
    QCOMPARE(form->statusText(3), QStringLiteral("img001.???"));
    QCOMPARE(form->startSpin->softMaximum(), 999);
    form->digitsSpin->setValue(2);
    QCOMPARE(form->startSpin->softMaximum(), 99);
    form->stepSpin->setValue(10);
    QCOMPARE(form->digitsSpin->value(), 3);
    QCOMPARE(form->startSpin->softMaximum(), 999);
    form->stepSpin->setValue(100);
    QCOMPARE(form->digitsSpin->value(), 4);
    QCOMPARE(form->startSpin->softMaximum(), 9999);
    form->replaceExtensionCheck->click();
    QVERIFY(form->extensionEdit->isVisible());
    QTest::keyClicks(form->extensionEdit, QStringLiteral("X"));
    QCOMPARE(form->extensionEdit->text(), QStringLiteral(".???x"));  // forced to lower case
  }

  // Guards against a fourth digit being dropped ("5000" became 500): the
  // number is brought into range when the user leaves the field.
  void typedStartIsKeptInRangeOnLeaving() {
    Form form;
    form->startSpin->setFocus();
    form->startSpin->selectAll();
    QTest::keyClicks(form->startSpin, QStringLiteral("5000"));
    QCOMPARE(form->statusText(3), QStringLiteral("file5000.???"));
    QTest::keyClick(form->startSpin, Qt::Key_Return);
    QCOMPARE(form->startSpin->value(), 999);
    QCOMPARE(form->statusText(3), QStringLiteral("file999.???"));
    QTest::keyClick(form->startSpin, Qt::Key_Up);
    QCOMPARE(form->startSpin->value(), 999);
  }

  // Guards against fewer digits changing the start ("file9.???" after 50).
  void fewerDigitsKeepTheStart() {
    Form form;
    form->startSpin->setValue(50);
    form->digitsSpin->setValue(1);
    QCOMPARE(form->startSpin->softMaximum(), 9);
    QCOMPARE(SpinValue(form->startSpin), 50LL);
    QCOMPARE(form->statusText(3), QStringLiteral("file50.???"));
  }

  void timeStampMenuKeepsOneModeAtMost() {
    Form form({"-t"});
    QVERIFY(form->stampRisingAction->isChecked());
    form->stampNowAction->trigger();
    QVERIFY(form->stampNowAction->isChecked());
    QVERIFY(!form->stampRisingAction->isChecked());
    QCOMPARE(int(form->state().timeStampMode), 1);
    form->stampNowAction->trigger();
    QVERIFY(!form->stampNowAction->isChecked());
    QCOMPARE(int(form->state().timeStampMode), 0);
    form->stampRisingAction->trigger();
    QCOMPARE(int(form->state().timeStampMode), 2);
    form->stampRisingAction->trigger();
    QCOMPARE(int(form->state().timeStampMode), 0);
  }

  void deletingTheJournalFileWithoutOneSaysNothing() {
    TempFolder folder;
    folder.Create("Old_UnDoTovrin.udo", "old");
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    form->deleteJournalAction->trigger();
    QVERIFY(form.prompts.shown.empty());
    folder.Create("UnDoTovrin.udo", "x\\y\r\n");
    form->deleteJournalAction->trigger();
    QCOMPARE(folder.Listing(), (Names{"Old_UnDoTovrin.udo"}));
  }
};

QTEST_MAIN(RenameUndoTest)
#include "rename_undo_test.moc"
