// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the window: defaults, switches and path arguments.
#include <QtTest>

#include <sys/stat.h>

#include "tests/app/window_fixture.h"

using namespace tovrin;
using namespace tovrin::test;

class StartupTest : public QObject {
  Q_OBJECT
 private slots:
  void defaultsWithoutArguments() {
    TestWindow window;
    QCOMPARE(window->windowTitle(), QString::fromUtf8("Dateien umbenennen...  V2.6 09/2009"));
    QCOMPARE(window->pageTabs->currentWidget(), window->page(Page::Number));
    QVERIFY(!window->fileList->isEnabled());
    QCOMPARE(window->folderTree->IsComputer(), true);
    QVERIFY(window->journalFileAction->isChecked());
    QCOMPARE(int(window->state().timeStampMode), 0);
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("Beispiel DateiName.ext"));
    QCOMPARE(window->statusText(StatusPanel::CountLabel), QStringLiteral("Umbenannt:"));
    QCOMPARE(window->statusText(StatusPanel::Count), QString());
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("file01.???"));
    QCOMPARE(Background(window->renameFrame), kLime);
    QVERIFY(window.control<QLineEdit>("extensionEdit")->isHidden());
    QCOMPARE(window.control<SoftSpinBox>("startSpin")->softMaximum(), 999);
    QVERIFY(!window->gridLinesAction->isEnabled());
    QVERIFY(window->profilesBox->isHidden());
    QCOMPARE(window.control<QComboBox>("firstPartCombo")->currentText(), QStringLiteral("Interpret"));
    QCOMPARE(window.control<QComboBox>("secondPartCombo")->currentText(), QStringLiteral("Nichts"));
    QCOMPARE(window.control<QComboBox>("thirdPartCombo")->currentText(), QStringLiteral("Nummer"));
    QCOMPARE(window.control<QComboBox>("fourthPartCombo")->currentText(), QStringLiteral("Titel"));
    QCOMPARE(window.control<QComboBox>("firstPartCombo")->count(), 5);
    QCOMPARE(window.control<QButtonGroup>("caseStyleButtons")->checkedId(), 1);
    QVERIFY(window.control<QCheckBox>("percentCodesCheck")->isChecked());
    QCOMPARE(window.control<QLineEdit>("separatorEdit")->text(), QStringLiteral(" - "));
    QCOMPARE(window.control<QSpinBox>("tagDigitsSpin")->value(), 2);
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

  void iconAndDesktopEntry() {
    SetUpApplication();
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("invalid.tovrin.Tovrin"));
    TestWindow window;
    for (int size : {16, 32, 48, 256}) {
      QCOMPARE(window->windowIcon().pixmap(QSize(size, size)).size(), QSize(size, size));
    }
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
    std::vector<std::string> bytes;
    for (const QString& argument : arguments) bytes.push_back(argument.toStdString());
    QFETCH(bool, journalFile);
    QFETCH(int, style);
    QFETCH(bool, gridItem);
    QFETCH(int, mode);
    TestWindow window(bytes);
    QCOMPARE(window->journalFileAction->isChecked(), journalFile);
    QCOMPARE(Background(window->renameFrame), journalFile ? kLime : kFuchsia);
    QCOMPARE(int(window->fileList->Style()), style);
    QCOMPARE(window->gridLinesAction->isEnabled(), gridItem);
    QCOMPARE(int(window->state().timeStampMode), mode);
    QCOMPARE(window->stampNowAction->isChecked(), mode == 1);
    QCOMPARE(window->stampRisingAction->isChecked(), mode == 2);
  }

  void mp3PathOpensItsFolderOnTheTagPage() {
    TempFolder folder;
    folder.Create("b.txt");
    folder.Create("a.txt");
    folder.Create("Song.MP3");
    TestWindow window({folder.path() + "/Song.MP3"});
    QCOMPARE(window->folderTree->Path(), folder.text());
    QVERIFY(window->fileList->isEnabled());
    QCOMPARE(window->pageTabs->currentWidget(), window->page(Page::Tags));
    // The first file of the list, not the named one.
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("a.txt"));
  }

  // Guards against a path with a trailing "/" opening the folder above the named one.
  void pathWithATrailingSlashOpensThatFolder() {
    TempFolder folder;
    folder.Create("a.txt");
    TestWindow window({folder.path() + "/"});
    QCOMPARE(window->folderTree->Path(), folder.text());
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("a.txt"));
  }

  // A file manager's "Open with" passes the folder itself.
  void folderArgumentOpensThatFolder_data() {
    QTest::addColumn<QString>("argument");
    QTest::newRow("absolute") << "%1/Musik.mp3";
    QTest::newRow("relative to the working folder") << "Musik.mp3";
  }
  void folderArgumentOpensThatFolder() {
    QFETCH(QString, argument);
    TempFolder parent;
    parent.Create("above.txt");
    QCOMPARE(::mkdir("Musik.mp3", 0755), 0);
    FILE* file = std::fopen("Musik.mp3/song.mp3", "w");
    QVERIFY(file);
    std::fclose(file);
    TestWindow window({argument.arg(QString::fromStdString(parent.path())).toStdString()});
    QCOMPARE(window->folderTree->Path(), parent.text() + U"/Musik.mp3");
    QVERIFY(window->fileList->isEnabled());
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("song.mp3"));
    // A folder is no MP3 file, and nothing is selected in it.
    QCOMPARE(window->pageTabs->currentWidget(), window->page(Page::Number));
    QVERIFY(window->fileList->SelectedIndexes().empty());
  }

  // Files named as arguments are selected as dropped ones are: those of the
  // last argument's folder, by exact name.
  void namedFilesOfTheLastFolderAreSelected() {
    TempFolder other;
    other.Create("a.txt");
    TempFolder folder;
    for (const char* name : {"a.txt", "B.txt", "c.txt", "caf\xE9.txt", "setup.exe"}) folder.Create(name);
    const std::string at = folder.path() + "/";
    TestWindow window({at + "c.txt", other.path() + "/a.txt", at + "setup.exe", "b.txt", "caf\xE9.txt",
                      at + "missing.txt"});
    QCOMPARE(window->folderTree->Path(), folder.text());
    // b.txt does not name B.txt; a.txt was named in the other folder only.
    QCOMPARE(window->fileList->SelectedNames(),
             (std::vector<Text>{U"c.txt", FromFsName("caf\xE9.txt"), U"setup.exe"}));
    // Guards against the start values clearing the risk flag the selection set,
    // and against relative paths counting from the folder an earlier argument opened.
    QVERIFY(window->state().riskyExtensionSelected);
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("a.txt"));  // the first of the list, as ever
  }

  // Guards against a path argument inside a hidden folder being dropped
  // without a word, and against the bytes of a name that is no UTF-8 being
  // lost on the way from main()'s arguments.
  void pathsInHiddenAndLatin1FoldersOpen_data() {
    QTest::addColumn<QByteArray>("folder");
    QTest::newRow("hidden") << QByteArray(".config");
    QTest::newRow("Latin-1") << QByteArray("caf\xE9");
    QTest::newRow("hidden inside hidden") << QByteArray(".a/.b");
  }
  void pathsInHiddenAndLatin1FoldersOpen() {
    QFETCH(QByteArray, folder);
    TempFolder parent;
    std::string path = parent.path();
    for (const QByteArray& part : folder.split('/')) {
      path += "/" + part.toStdString();
      QCOMPARE(::mkdir(path.c_str(), 0755), 0);
    }
    FILE* file = std::fopen((path + "/a.txt").c_str(), "w");
    QVERIFY(file);
    std::fclose(file);
    TestWindow window({path + "/a.txt"});
    QCOMPARE(window->folderTree->Path(), FromFsName(path));
    QVERIFY(window->fileList->isEnabled());
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("a.txt"));
  }

  void missingFolderIsIgnoredAndTheLastPathWins() {
    TempFolder first;
    first.Create("one.jpg");
    TempFolder second;
    second.Create("two.jpg");
    TestWindow window({first.path() + "/one.jpg", "/no/such/folder/x.jpg",
                      second.path() + "/two.jpg"});
    QCOMPARE(window->folderTree->Path(), second.text());
    QVERIFY(window.prompts.shown.empty());
    TestWindow missing({"/no/such/folder/x.mp3"});
    QCOMPARE(missing->folderTree->IsComputer(), true);
    QCOMPARE(missing->pageTabs->currentWidget(), missing->page(Page::Number));
    QVERIFY(missing.prompts.shown.empty());
  }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
