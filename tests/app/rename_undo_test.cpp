// SPDX-License-Identifier: GPL-3.0-or-later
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

// Drives the numbering page through a real window and checks what a rename or an undo leaves
// behind. The file tests fill a temporary folder, open it, select names and press the buttons;
// then they compare the folder's listing, the journal's text, the status panel and the prompts
// recorded in window.prompts. The folder has to be opened before names are selected, and an answer
// to a question has to be set before the click that asks it. The remaining tests work on the spin
// boxes and menu actions alone, with no folder.
class RenameUndoTest : public QObject {
  Q_OBJECT
 private slots:
  // The three names take the three ways of an extension: .JPG is put in small letters, .jpeg is
  // also cut to .jpe, and c stays without a dot. skip.txt is not selected and must keep its name.
  void numbersTheSelectionAndUndoesIt() {
    TempFolder folder;
    for (const char* name : {"a.JPG", "b.jpeg", "c", "skip.txt"}) folder.Create(name);
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(window->fileList->isEnabled());
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("a.JPG"));
    QVERIFY(Select(*window.main, {"a.JPG", "b.jpeg", "c"}));
    window->renameButton->click();
    QVERIFY(window.prompts.shown.empty());
    // Expected listings are written in byte order, so the journal with its capital U comes before
    // the small letters.
    QCOMPARE(folder.Listing(), (Names{"UnDoTovrin.udo", "file01.jpg", "file02.jpe", "file03",
                                      "skip.txt"}));
    // A journal line is the new name, a backslash, the old name and CR LF. The undo looks for the
    // left name and gives back the right one.
    QCOMPARE(folder.Read("UnDoTovrin.udo"),
             std::string("file01.jpg\\a.JPG\r\nfile02.jpe\\b.jpeg\r\nfile03\\c\r\n"));
    QCOMPARE(window->statusText(StatusPanel::Count), QStringLiteral("3"));
    // The panel ends on the last name given, not on a preview of the next number.
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("file03"));
    // The list was refreshed before the journal was written.
    QCOMPARE(window->fileList->Count(), 4);

    window->undoButton->click();
    QCOMPARE(folder.Listing(), (Names{"a.JPG", "b.jpeg", "c", "skip.txt"}));
    QCOMPARE(window->statusText(StatusPanel::Count), QStringLiteral("3"));
    // A second undo finds nothing to do.
    window->undoAction->trigger();
    // The first undo also removed the journal, so this one has no lines to work on. It writes 0
    // over the 3 and opens no box.
    QCOMPARE(window->statusText(StatusPanel::Count), QStringLiteral("0"));
    QVERIFY(window.prompts.shown.empty());
  }

  // Guards against select-all taking the journal files into a run that
  // renames them, so that no undo could give them back.
  void selectAllPassesOverTheJournalFiles() {
    TempFolder folder;
    folder.Create("a.jpg");
    folder.Create("b.jpg");
    folder.Create("Old_UnDoTovrin.udo", "older\\run\r\n");
    folder.Create("UnDoTovrin.udo", "last\\run\r\n");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->selectAllAction->trigger();
    window->renameButton->click();
    QVERIFY(window.prompts.shown.empty());
    // Both journal names survive a run over everything, and the numbers start at 01 for a.jpg, so
    // the two files were passed over without using up a number.
    QCOMPARE(folder.Listing(), (Names{"Old_UnDoTovrin.udo", "UnDoTovrin.udo", "file01.jpg", "file02.jpg"}));
    QCOMPARE(folder.Read("UnDoTovrin.udo"), std::string("file01.jpg\\a.jpg\r\nfile02.jpg\\b.jpg\r\n"));
    // Only one earlier run is kept: the previous journal takes the Old_ name and its content
    // replaces "older\run", which is gone after this.
    QCOMPARE(folder.Read("Old_UnDoTovrin.udo"), std::string("last\\run\r\n"));
    QCOMPARE(window->statusText(StatusPanel::Count), QStringLiteral("2"));
  }

  // Guards against a modal box per missing file: the first as ever, the
  // rest in one list at the end of the command.
  void missingFilesShowOneBoxAndOneList() {
    TempFolder folder;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) folder.Create(name);
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(Select(*window.main, {"a.jpg", "b.jpg", "c.jpg"}));
    // The files go after the selection, so the run works from names the folder no longer has.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) folder.Remove(name);
    window->renameButton->click();
    QCOMPARE(window.prompts.shown, (std::vector<Shown>{
                                     {Dialog::Message, MissingFileMessage(U"a.jpg")},
                                     {Dialog::MessageList, kMoreMissingFiles, {U"b.jpg", U"c.jpg"}}}));
    // The undo of a journal whose files are gone: its last line comes first.
    window.prompts.shown.clear();
    // The undo looks for the left-hand names on the disk, so the boxes name x3, x2 and x1, never
    // a1 to a3.
    folder.Create("UnDoTovrin.udo", "x1\\a1\r\nx2\\a2\r\nx3\\a3\r\n");
    window->undoButton->click();
    QCOMPARE(window.prompts.shown, (std::vector<Shown>{
                                     {Dialog::Message, MissingFileMessage(U"x3")},
                                     {Dialog::MessageList, kMoreMissingFiles, {U"x2", U"x1"}}}));
    // A journal of which no line could be undone stays in the folder, while one that was undone in
    // full is removed.
    QCOMPARE(folder.Listing(), (Names{"UnDoTovrin.udo"}));
  }

  // x.jpg is the only selected file and so gets number 01, a name that the unselected file01.jpg
  // already holds. The run must neither overwrite that file nor move on to 02.
  void refusedRenameShowsTheErrorAfterTheClosingSteps() {
    TempFolder folder;
    folder.Create("file01.jpg");
    folder.Create("x.jpg");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(Select(*window.main, {"x.jpg"}));
    window->renameButton->click();
    // Writes the prompts to the log first, because a failing QCOMPARE leaves the method at once.
    for (auto& s : window.prompts.shown) qWarning("%d %s", int(s.kind), ToUtf8(s.text).c_str());
    QCOMPARE(window.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Datei kann leider nicht umbenannt werden.\n"
                                                 U"\u201Ex.jpg\u201C \u2192 \u201Efile01.jpg\u201C: existiert schon"}}));
    QCOMPARE(folder.Listing(), (Names{"file01.jpg", "x.jpg"}));
    // A refused run leaves the count empty, which differs from the 0 of an undo that found nothing
    // to do. The listing above also shows that no journal was begun.
    QCOMPARE(window->statusText(StatusPanel::Count), QString());
  }

  // Guards against a box that breaks its lines at a name's line feed or
  // turns its text around at a U+202E: the name reads as the list shows it.
  void refusedNameInTheErrorIsWrittenOut() {
    TempFolder folder;
    // The bytes E2 80 AE are U+202E in UTF-8. The hex escape ends at AE only because g is no hex
    // digit; a letter from a to f in its place would be read as part of the escape.
    folder.Create("x\n\xE2\x80\xAEgpj.exe");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(Select(*window.main, {"x\n\xE2\x80\xAEgpj.exe"}));
    // Cleared by hand so that the .exe name does not bring up the warning first; the error box has
    // to be the one prompt recorded.
    window->state().riskyExtensionSelected = false;
    window.control<QCheckBox>("replaceExtensionCheck")->setChecked(true);
    // With this extension the new name is the plain file01.jpg, so the refusal can only come from
    // the old name.
    window.control<QLineEdit>("extensionEdit")->setText(QStringLiteral(".jpg"));
    window->renameButton->click();
    QCOMPARE(window.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Datei kann leider nicht umbenannt werden.\n"
                                                 U"\u201Ex\\n<U+202E>gpj.exe\u201C \u2192 \u201Efile01.jpg\u201C: "
                                                 U"das Journal kann diesen Namen nicht halten"}}));
  }

  // The same click is made twice with the flag set, once answered No and once Yes, so the answer
  // alone decides the outcome.
  void riskyWarningNoLeavesEverythingYesRenames() {
    TempFolder folder;
    folder.Create("setup.exe");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(Select(*window.main, {"setup.exe"}));
    window->state().riskyExtensionSelected = true;
    // Has to come before the click, since the question is put and answered while click() runs.
    window.prompts.Answer(false);
    window->renameButton->click();
    QCOMPARE(folder.Listing(), (Names{"setup.exe"}));
    // A No keeps the flag, so the next click asks again. Only the run after a Yes clears it.
    QVERIFY(window->state().riskyExtensionSelected);
    QCOMPARE(window.prompts.shown.back().kind, Dialog::Warn);
    window.prompts.Answer(true);
    window->renameButton->click();
    QCOMPARE(folder.Listing(), (Names{"UnDoTovrin.udo", "file01.exe"}));
    QVERIFY(!window->state().riskyExtensionSelected);
  }

  // Started with -n the window writes no journal file: the listing after the run holds file01.png
  // alone, and the undo has to live on the lines kept in the state.
  void journalFileOffKeepsTheLinesForTheUndo() {
    TempFolder folder;
    folder.Create("p.png");
    TestWindow window({"-n"});
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(Select(*window.main, {"p.png"}));
    window->renameButton->click();
    QCOMPARE(folder.Listing(), (Names{"file01.png"}));
    // In memory a line has the same form as in the file, but without the CR LF.
    QCOMPARE(window->state().undoJournal, (std::vector<Text>{U"file01.png\\p.png"}));
    window->journalFileAction->trigger();
    // The frame's colour tells whether the file is written: the first trigger turns it on and
    // gives lime, the second turns it off again and gives fuchsia.
    QCOMPARE(Background(window->renameFrame), kLime);
    window->journalFileAction->trigger();
    QCOMPARE(Background(window->renameFrame), kFuchsia);
    // The file is off again here and was never written, so the lines in memory must have outlived
    // both switches.
    window->undoButton->click();
    QCOMPARE(folder.Listing(), (Names{"p.png"}));
  }

  void numberingPreviewAndDigitRules() {
    TestWindow window;
    window.control<QLineEdit>("stemEdit")->setText(QStringLiteral("img"));
    window.control<QSpinBox>("digitsSpin")->setValue(3);
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("img001.???"));
    QCOMPARE(window.control<SoftSpinBox>("startSpin")->softMaximum(), 999);
    window.control<QSpinBox>("digitsSpin")->setValue(2);
    QCOMPARE(window.control<SoftSpinBox>("startSpin")->softMaximum(), 99);
    // A larger step pushes the digits up by itself: a step of 10 turns 2 digits into 3, a step of
    // 100 turns 3 into 4, and the soft maximum follows each time.
    window.control<QSpinBox>("stepSpin")->setValue(10);
    QCOMPARE(window.control<QSpinBox>("digitsSpin")->value(), 3);
    QCOMPARE(window.control<SoftSpinBox>("startSpin")->softMaximum(), 999);
    window.control<QSpinBox>("stepSpin")->setValue(100);
    QCOMPARE(window.control<QSpinBox>("digitsSpin")->value(), 4);
    QCOMPARE(window.control<SoftSpinBox>("startSpin")->softMaximum(), 9999);
    window.control<QCheckBox>("replaceExtensionCheck")->click();
    QVERIFY(window.control<QLineEdit>("extensionEdit")->isVisible());
    QTest::keyClicks(window.control<QLineEdit>("extensionEdit"), QStringLiteral("X"));
    QCOMPARE(window.control<QLineEdit>("extensionEdit")->text(), QStringLiteral(".???x"));  // forced to lower case
  }

  // Guards against a fourth digit being dropped ("5000" became 500): the
  // number is brought into range when the user leaves the field.
  void typedStartIsKeptInRangeOnLeaving() {
    TestWindow window;
    window.control<SoftSpinBox>("startSpin")->setFocus();
    // Selects the old value so that the typed digits replace it and do not join it.
    window.control<SoftSpinBox>("startSpin")->selectAll();
    QTest::keyClicks(window.control<SoftSpinBox>("startSpin"), QStringLiteral("5000"));
    // During typing 5000 may stand above the limit of 999, and the example already follows it.
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("file5000.???"));
    // Return ends the edit as leaving the field does, and only then is 5000 brought down to 999.
    QTest::keyClick(window.control<SoftSpinBox>("startSpin"), Qt::Key_Return);
    QCOMPARE(window.control<SoftSpinBox>("startSpin")->value(), 999);
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("file999.???"));
    // A step with the arrow key respects the soft maximum too.
    QTest::keyClick(window.control<SoftSpinBox>("startSpin"), Qt::Key_Up);
    QCOMPARE(window.control<SoftSpinBox>("startSpin")->value(), 999);
  }

  // Guards against fewer digits changing the start ("file9.???" after 50).
  void fewerDigitsKeepTheStart() {
    TestWindow window;
    window.control<SoftSpinBox>("startSpin")->setValue(50);
    window.control<QSpinBox>("digitsSpin")->setValue(1);
    QCOMPARE(window.control<SoftSpinBox>("startSpin")->softMaximum(), 9);
    // The limit is now 9 and the value 50 stays above it: lowering the soft maximum does not cut a
    // value already there. The example prints 50 in full, so the digits are a least width and not
    // a cut.
    QCOMPARE(SpinValue(window.control<SoftSpinBox>("startSpin")), 50LL);
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("file50.???"));
  }

  // The modes are 0 for none, 1 for now and 2 for rising, which -t starts with. Triggering the
  // checked action again clears it, so the two cannot act like plain radio buttons, where one
  // stays chosen.
  void timeStampMenuKeepsOneModeAtMost() {
    TestWindow window({"-t"});
    QVERIFY(window->stampRisingAction->isChecked());
    window->stampNowAction->trigger();
    QVERIFY(window->stampNowAction->isChecked());
    QVERIFY(!window->stampRisingAction->isChecked());
    QCOMPARE(int(window->state().timeStampMode), 1);
    window->stampNowAction->trigger();
    QVERIFY(!window->stampNowAction->isChecked());
    QCOMPARE(int(window->state().timeStampMode), 0);
    window->stampRisingAction->trigger();
    QCOMPARE(int(window->state().timeStampMode), 2);
    window->stampRisingAction->trigger();
    QCOMPARE(int(window->state().timeStampMode), 0);
  }

  void deletingTheJournalFileWithoutOneSaysNothing() {
    TempFolder folder;
    folder.Create("Old_UnDoTovrin.udo", "old");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->deleteJournalAction->trigger();
    QVERIFY(window.prompts.shown.empty());
    // Created after the folder was opened, so the command has to find the file on the disk. The
    // older journal is left alone both times.
    folder.Create("UnDoTovrin.udo", "x\\y\r\n");
    window->deleteJournalAction->trigger();
    QCOMPARE(folder.Listing(), (Names{"Old_UnDoTovrin.udo"}));
  }
};

// The class has Q_OBJECT inside a .cpp file, so moc's output must be included after it; otherwise
// its meta-object is undefined at link time.
QTEST_MAIN(RenameUndoTest)
#include "rename_undo_test.moc"
