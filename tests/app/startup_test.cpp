// Start-up of the window: defaults, switches and path arguments.
#include <QtTest>

#include "tests/app/form_fixture.h"

using namespace tovrin;
using namespace tovrin::test;

class StartupTest : public QObject {
  Q_OBJECT
 private slots:
  void defaultsWithoutArguments() {
    Form form;
    QCOMPARE(form->windowTitle(), QString::fromUtf8("Dateien umbenennen...  V2.6 09/2009"));
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);
    QVERIFY(!form->ShellListView1->isEnabled());
    QCOMPARE(form->ShellTreeView1->Path(), Text(kComputerName));
    QVERIFY(form->UnDoDatei1->isChecked());
    QCOMPARE(form->State().TimeStampMode, 0);
    QCOMPARE(form->Edit4->text(), QStringLiteral("Beispiel DateiName.ext"));
    QCOMPARE(Panel(*form.window, 1), QStringLiteral("Umbenannt:"));
    QCOMPARE(Panel(*form.window, 2), QString());
    QCOMPARE(Panel(*form.window, 3), QStringLiteral("file01.???"));
    QCOMPARE(Background(form->Panel3), kLime);
    QVERIFY(form->Edit3->isHidden());
    QCOMPARE(form->SpinEdit2->maximum(), 999);
    QVERIFY(!form->Gitterlinien1->isEnabled());
    QVERIFY(form->GroupBox1->isHidden());
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("Interpret"));
    QCOMPARE(form->ComboBox2->currentText(), QStringLiteral("Nichts"));
    QCOMPARE(form->ComboBox3->currentText(), QStringLiteral("Nummer"));
    QCOMPARE(form->ComboBox4->currentText(), QStringLiteral("Titel"));
    QCOMPARE(form->ComboBox1->count(), 5);
    QCOMPARE(form->RadioGroup1ItemIndex(), 1);
    QVERIFY(form->CheckBox2->isChecked());
    QCOMPARE(form->Edit7->text(), QStringLiteral(" - "));
    QCOMPARE(form->SpinEdit5->value(), 2);
  }

  // Guards against the window system showing the captions with the title
  // appended ("... V2.6 09/2009 — Dateien umbenennen...", "Bestätigen — ..."):
  // X11 and Wayland append an application display name of its own to every
  // caption that does not end with it.
  void captionsAreShownAsTheyStand() {
    SetUpApplication();
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("tovrin"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
  }

  void switches_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("journalFile");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("gridItem");
    QTest::addColumn<int>("mode");
    using S = ShellListView::ViewStyle;
    QTest::newRow("-n") << QStringList{"-n"} << false << int(S::List) << false << 0;
    QTest::newRow("/DAT") << QStringList{"/DAT"} << true << int(S::Details) << true << 2;
    QTest::newRow("-gk") << QStringList{"-gk"} << true << int(S::SmallIcons) << false << 0;
    QTest::newRow("-a") << QStringList{"-a"} << true << int(S::List) << false << 1;
    // x-n is a path argument: its letters switch nothing.
    QTest::newRow("x-n") << QStringList{"x-n"} << true << int(S::List) << false << 0;
    QTest::newRow("empty skipped") << QStringList{"", "-t"} << true << int(S::List) << false << 2;
  }
  void switches() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, journalFile);
    QFETCH(int, style);
    QFETCH(bool, gridItem);
    QFETCH(int, mode);
    Form form(arguments);
    QCOMPARE(form->UnDoDatei1->isChecked(), journalFile);
    QCOMPARE(Background(form->Panel3), journalFile ? kLime : kFuchsia);
    QCOMPARE(int(form->ShellListView1->Style()), style);
    QCOMPARE(form->Gitterlinien1->isEnabled(), gridItem);
    QCOMPARE(int(form->State().TimeStampMode), mode);
    QCOMPARE(form->TimeA->isChecked(), mode == 1);
    QCOMPARE(form->TimeT->isChecked(), mode == 2);
  }

  void mp3PathOpensItsFolderOnTheTagPage() {
    TempFolder folder;
    folder.Create("b.txt");
    folder.Create("a.txt");
    folder.Create("Song.MP3");
    Form form({QString::fromStdString(folder.path() + "/Song.MP3")});
    QCOMPARE(form->ShellTreeView1->Path(), folder.text());
    QVERIFY(form->ShellListView1->isEnabled());
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet5);
    // The first file of the list, not the named one.
    QCOMPARE(form->Edit4->text(), QStringLiteral("a.txt"));
  }

  // Guards against a path with a trailing "/" opening the folder above the named one.
  void pathWithATrailingSlashOpensThatFolder() {
    TempFolder folder;
    folder.Create("a.txt");
    Form form({QString::fromStdString(folder.path() + "/")});
    QCOMPARE(form->ShellTreeView1->Path(), folder.text());
    QCOMPARE(form->Edit4->text(), QStringLiteral("a.txt"));
  }

  void missingFolderIsIgnoredAndTheLastPathWins() {
    TempFolder first;
    first.Create("one.jpg");
    TempFolder second;
    second.Create("two.jpg");
    Form form({QString::fromStdString(first.path() + "/one.jpg"), "/no/such/folder/x.jpg",
               QString::fromStdString(second.path() + "/two.jpg")});
    QCOMPARE(form->ShellTreeView1->Path(), second.text());
    QVERIFY(form.prompts.shown.empty());
    Form missing({"/no/such/folder/x.mp3"});
    QCOMPARE(missing->ShellTreeView1->Path(), Text(kComputerName));
    QCOMPARE(missing->PageControl1->currentWidget(), missing->TabSheet1);
    QVERIFY(missing.prompts.shown.empty());
  }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
