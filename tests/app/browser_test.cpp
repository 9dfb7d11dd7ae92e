// The folder tree and the file list through the window: clicks, the
// risky-extension test, view options, the Desktop root, re-reading, in-place
// renames and dropped files.
#include <QtTest>

#include <sys/stat.h>

#include <QMimeData>

#include "tests/app/window_fixture.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {
using Names = std::vector<std::string>;

void MakeFolder(const std::string& path) { QVERIFY(::mkdir(path.c_str(), 0755) == 0); }

void CreateAt(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  QVERIFY(f);
  std::fclose(f);
}

Names SelectedNames(MainWindow& form) {
  Names names;
  for (const Text& n : form.fileList->SelectedNames()) names.push_back(ToUtf8(n));
  return names;
}

// Drops the paths onto the window as a file manager does: enter, then drop.
void Drop(MainWindow& form, const Names& paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
  data.setUrls(urls);
  const QPoint at(form.width() / 2, form.height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
}

// The centre of an item of the list on screen, once the list is laid out.
QPoint ItemCentre(MainWindow& form, int row) {
  QAbstractItemView* view = form.fileList->ListView();
  QRect rect;
  for (int i = 0; i < 50 && rect.isEmpty(); ++i) {
    QApplication::processEvents();
    rect = view->visualRect(form.fileList->Model().index(row, 0));
  }
  return rect.center();
}

// HOME points at a fresh folder with a Desktop folder while the object lives.
class FakeHome {
 public:
  FakeHome() : previous_(qgetenv("HOME")) {
    MakeFolder(home_.path() + "/Desktop");
    qputenv("HOME", QByteArray::fromStdString(home_.path()));
  }
  ~FakeHome() { qputenv("HOME", previous_); }
  std::string Desktop() const { return home_.path() + "/Desktop"; }

 private:
  TempFolder home_;
  QByteArray previous_;
};

}  // namespace

class BrowserTest : public QObject {
  Q_OBJECT
 private slots:
  void clickCopiesTheFirstSelectedNameAndSetsTheMaxima_data() {
    QTest::addColumn<Names>("selected");
    QTest::addColumn<QString>("example");
    QTest::addColumn<int>("maximum");
    QTest::newRow("empty space") << Names{} << QStringLiteral("Beispiel DateiName.ext") << 22;
    QTest::newRow("one character") << Names{"a"} << QStringLiteral("a") << 255;
    QTest::newRow("four characters") << Names{"ab.c"} << QStringLiteral("ab.c") << 4;
    QTest::newRow("first of two") << Names{"zz.txt", "ab.c"} << QStringLiteral("ab.c") << 4;
  }
  void clickCopiesTheFirstSelectedNameAndSetsTheMaxima() {
    QFETCH(Names, selected);
    QFETCH(QString, example);
    QFETCH(int, maximum);
    TempFolder folder;
    for (const char* name : {"a", "ab.c", "zz.txt"}) folder.Create(name);
    Form form;
    OpenFolder(*form.window, folder.path());
    form->fromSpin->setValue(30);
    form->beforeSpin->setValue(40);
    form->exampleEdit->setText(QStringLiteral("Beispiel DateiName.ext"));
    form->statusPanel(2)->setText(QStringLiteral("7"));
    Select(*form.window, selected);
    form->onFileListClicked();
    QCOMPARE(form->exampleEdit->text(), example);
    QCOMPARE(form->statusText(3), example);
    QCOMPARE(form->statusText(2), QString());
    QCOMPARE(form->fromSpin->maximum(), maximum);
    QCOMPARE(form->beforeSpin->maximum(), maximum);
    // A new maximum leaves the numbers the spin edits hold.
    QCOMPARE(SpinValue(form->fromSpin), 30LL);
    QCOMPARE(SpinValue(form->beforeSpin), 40LL);
  }

  void emptyFolderKeepsTheExampleAndTheMaxima() {
    TempFolder full;
    full.Create("name.txt");
    TempFolder empty;
    Form form;
    OpenFolder(*form.window, full.path());
    OpenFolder(*form.window, empty.path());
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("name.txt"));
    QCOMPARE(form->fromSpin->maximum(), 255);
  }

  void riskyExtensions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("risky");
    for (const char* name : {"setup.exe", "tool.EXE1", "run.Bat", "x.dcu", "old.bat~", "a.b.PAS"}) {
      QTest::newRow(name) << QString::fromUtf8(name) << true;
    }
    for (const char* name : {"notes.exe.txt", "archive.ex", "README", "exe", "photo.jpg"}) {
      QTest::newRow(name) << QString::fromUtf8(name) << false;
    }
  }
  void riskyExtensions() {
    QFETCH(QString, name);
    QFETCH(bool, risky);
    TempFolder folder;
    folder.Create(name.toStdString());
    Form form;
    OpenFolder(*form.window, folder.path());
    Select(*form.window, {name.toStdString()});
    form->onFileListClicked();
    QCOMPARE(form->state().riskyExtensionSelected, risky);
  }

  void aLaterClickDoesNotClearTheRiskFlag() {
    TempFolder folder;
    folder.Create("setup.exe");
    folder.Create("photo.jpg");
    Form form;
    OpenFolder(*form.window, folder.path());
    Select(*form.window, {"setup.exe"});
    form->onFileListClicked();
    Select(*form.window, {"photo.jpg"});
    form->onFileListClicked();
    QVERIFY(form->state().riskyExtensionSelected);
  }

  void mouseClicksReachTheHandlers() {
    TempFolder folder;
    for (const char* name : {"a.txt", "b.exe", "c.txt"}) folder.Create(name);
    Form form;
    OpenFolder(*form.window, folder.path());
    QWidget* viewport = form->fileList->ListView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, ItemCentre(*form.window, 2));
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("c.txt"));
    QVERIFY(!form->state().riskyExtensionSelected);
    // The double click opens the file first; then everything is selected and
    // tested, b.exe too, and nothing else changes.
    // A double click starts with a click of its own.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, ItemCentre(*form.window, 0));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, ItemCentre(*form.window, 0));
    QCOMPARE(form.opened, (std::vector<QUrl>{
                              QUrl::fromLocalFile(QString::fromStdString(folder.path() + "/a.txt"))}));
    QCOMPARE(SelectedNames(*form.window), (Names{"a.txt", "b.exe", "c.txt"}));
    QVERIFY(form->state().riskyExtensionSelected);
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("a.txt"));  // from the first click
    QCOMPARE(form->statusText(3), QStringLiteral("a.txt"));
  }

  void doubleClickHandlerSelectsAllAndUpdatesNothingElse() {
    TempFolder folder;
    for (const char* name : {"a.txt", "b.txt", "z.com"}) folder.Create(name);
    Form form;
    OpenFolder(*form.window, folder.path());
    form->exampleEdit->setText(QStringLiteral("keep"));
    form->statusPanel(2)->setText(QStringLiteral("3"));
    form->onFileListDoubleClicked();
    QCOMPARE(SelectedNames(*form.window), (Names{"a.txt", "b.txt", "z.com"}));
    QVERIFY(form->state().riskyExtensionSelected);
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("keep"));
    QCOMPARE(form->statusText(2), QStringLiteral("3"));
    QCOMPARE(form->fromSpin->maximum(), 255);
  }

  void viewStylesAndGridLines() {
    using S = ShellListView::ViewStyle;
    Form form;
    struct Step { QAction* item; S style; bool gridItemEnabled; };
    // Grid lines checked in the details view stay checked while the item is greyed.
    form->detailsStyleAction->trigger();
    form->gridLinesAction->trigger();
    QVERIFY(form->gridLinesAction->isChecked());
    QVERIFY(form->fileList->GridLines());
    const Step steps[] = {{form->listStyleAction, S::List, false},     {form->detailsStyleAction, S::Details, true},
                          {form->largeIconsAction, S::LargeIcons, false}, {form->smallIconsAction, S::SmallIcons, false},
                          {form->detailsStyleAction, S::Details, true}};
    for (const Step& step : steps) {
      step.item->trigger();
      QCOMPARE(int(form->fileList->Style()), int(step.style));
      QCOMPARE(form->gridLinesAction->isEnabled(), step.gridItemEnabled);
      QVERIFY(form->gridLinesAction->isChecked());
      QVERIFY(form->fileList->GridLines());
      QVERIFY(!step.item->isChecked());
    }
    QCOMPARE(form->fileList->currentWidget(), form->fileList->DetailsView());
    form->gridLinesAction->trigger();
    QVERIFY(!form->fileList->GridLines());
  }

  // Guards against uniform item sizes taken from the first, short name cutting the longer ones.
  void everyStyleFitsTheLongestName() {
    TempFolder folder;
    folder.Create("a.txt");
    const std::string longName = "Ein recht langer Dateiname mit vielen Worten.txt";
    folder.Create(longName);
    Form form;
    OpenFolder(*form.window, folder.path());
    QListView* view = form->fileList->ListView();
    const int needed = view->fontMetrics().horizontalAdvance(QString::fromStdString(longName));
    for (QAction* style : {form->listStyleAction, form->smallIconsAction}) {
      style->trigger();
      const QModelIndex first = form->fileList->Model().index(0, 0);
      QStyleOptionViewItem option;
      option.initFrom(view);
      QVERIFY(view->itemDelegate()->sizeHint(option, first).width() > needed + view->iconSize().width());
    }
  }

  void detailsShowNameSizeTypeAndDate() {
    TempFolder folder;
    folder.Create("notes.txt", "12345");
    Form form({"-d"});
    OpenFolder(*form.window, folder.path());
    FileListModel& model = form->fileList->Model();
    QCOMPARE(model.columnCount(), 4);
    QStringList headers;
    for (int c = 0; c < 4; ++c) headers << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(headers, (QStringList{"Name", QString::fromUtf8("Größe"), "Typ", QString::fromUtf8("Geändert am")}));
    QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("notes.txt"));
    QVERIFY(model.data(model.index(0, 1), Qt::DisplayRole).toString().startsWith(QLatin1Char('5')));
    QVERIFY(!model.data(model.index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
  }

  void desktopRootSequence() {
    FakeHome home;
    const std::string desktop = home.Desktop();
    CreateAt(desktop + "/on-the-desktop.txt");
    MakeFolder(desktop + "/Sub");
    Form form;
    form->desktopRootAction->trigger();
    QVERIFY(form->desktopRootAction->isChecked());
    QCOMPARE(form->folderTree->Path(), FromFsName(desktop));
    // The change handler still compared with "Computer".
    QVERIFY(form->fileList->isEnabled());
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("on-the-desktop.txt"));
    QCOMPARE(form->state().rootFolderPath, FromFsName(desktop));
    OpenFolder(*form.window, desktop + "/Sub");
    QVERIFY(form->fileList->isEnabled());
    OpenFolder(*form.window, desktop);
    QVERIFY(!form->fileList->isEnabled());

    form->desktopRootAction->trigger();
    QVERIFY(!form->desktopRootAction->isChecked());
    QCOMPARE(form->folderTree->Path(), Text(kComputerName));
    QVERIFY(form->fileList->isEnabled());
    QCOMPARE(form->state().rootFolderPath, Text(kComputerName));
    OpenFolder(*form.window, desktop);
    QVERIFY(form->folderTree->SetPath(kComputerName));
    QVERIFY(!form->fileList->isEnabled());
  }

  void rereadingTheList() {
    Form form;
    form->refreshListAction->trigger();
    QCOMPARE(form.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Das Verzeichnis Computer kann nicht geöffnet "
                                                 U"werden. No such file or directory"}}));
    TempFolder folder;
    folder.Create("a.txt");
    folder.Create("c.txt");
    OpenFolder(*form.window, folder.path());
    Select(*form.window, {"a.txt", "c.txt"});
    folder.Create("b.txt");
    form->refreshListAction->trigger();
    QCOMPARE(form.prompts.shown.size(), size_t{1});
    QCOMPARE(form->fileList->Count(), 3);
    // Only the item at the former first selected index is selected again.
    QCOMPARE(SelectedNames(*form.window), (Names{"a.txt"}));
  }

  void inPlaceRenameNeverOverwritesAndKeepsNoJournal() {
    TempFolder folder;
    folder.Create("a.txt", "A");
    folder.Create("b.txt", "B");
    Form form;
    OpenFolder(*form.window, folder.path());
    FileListModel& model = form->fileList->Model();
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("b.txt"), Qt::EditRole));
    QCOMPARE(form.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Datei kann leider nicht umbenannt werden."}}));
    QCOMPARE(folder.Read("b.txt"), std::string("B"));
    QVERIFY(model.setData(model.index(0, 0), QStringLiteral("neu.txt"), Qt::EditRole));
    QCOMPARE(folder.Listing(), (Names{"b.txt", "neu.txt"}));
    QCOMPARE(folder.Read("neu.txt"), std::string("A"));
    QCOMPARE(form->fileList->Name(0), Text(U"neu.txt"));
    QVERIFY(form->state().undoJournal.empty());
    QCOMPARE(form->statusText(2), QString());
  }

  void dropOfTwoFilesFromTwoFolders() {
    TempFolder a;
    a.Create("x.mp3");
    TempFolder b;
    for (const char* name : {"setup.exe", "x.mp3", "y.txt", "z.txt"}) b.Create(name);
    Form form;
    form->statusPanel(2)->setText(QStringLiteral("7"));
    Drop(*form.window, {a.path() + "/x.mp3", b.path() + "/setup.exe", b.path() + "/y.txt"});
    QCOMPARE(form->folderTree->Path(), b.text());
    QVERIFY(form->fileList->isEnabled());
    QCOMPARE(form->pageTabs->currentWidget(), form->numberPage);
    QCOMPARE(SelectedNames(*form.window), (Names{"setup.exe", "x.mp3", "y.txt"}));
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("y.txt"));
    // A drop runs no risk test and touches neither maxima nor panels.
    QVERIFY(!form->state().riskyExtensionSelected);
    QCOMPARE(form->fromSpin->maximum(), 255);
    QCOMPARE(form->statusText(2), QStringLiteral("7"));
    QCOMPARE(form->statusText(3), QStringLiteral("file01.???"));
    // A drop into the same folder deselects nothing.
    Drop(*form.window, {b.path() + "/Z.TXT"});
    QCOMPARE(SelectedNames(*form.window), (Names{"setup.exe", "x.mp3", "y.txt", "z.txt"}));
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("z.txt"));
    QVERIFY(form.prompts.shown.empty());
  }

  void dropOfAFolder() {
    TempFolder parent;
    MakeFolder(parent.path() + "/Fotos");
    CreateAt(parent.path() + "/Fotos/a.jpg");
    CreateAt(parent.path() + "/Fotos/b.jpg");
    Form form;
    Drop(*form.window, {parent.path() + "/Fotos"});
    QCOMPARE(form->folderTree->Path(), FromFsName(parent.path() + "/Fotos"));
    QCOMPARE(SelectedNames(*form.window), Names{});
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("a.jpg"));
    // A file with the folder's name (any case) is selected.
    CreateAt(parent.path() + "/Fotos/fotos");
    OpenFolder(*form.window, parent.path());
    Drop(*form.window, {parent.path() + "/Fotos"});
    QCOMPARE(SelectedNames(*form.window), Names{"fotos"});
  }

  void dropOfAnMp3ChoosesTheTagPageWithoutThePageChange() {
    TempFolder folder;
    folder.Create("a.txt");
    folder.Create("Song.MP3");
    Form form;
    Drop(*form.window, {folder.path() + "/Song.MP3"});
    QCOMPARE(form->pageTabs->currentWidget(), form->tagPage);
    QCOMPARE(SelectedNames(*form.window), Names{"Song.MP3"});
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("Song.MP3"));
    QCOMPARE(form->statusText(3), QStringLiteral("file01.???"));
  }

  void dropOnTheDesktopRootLeavesTheListDisabled() {
    FakeHome home;
    CreateAt(home.Desktop() + "/note.txt");
    Form form({"-r"});
    TempFolder elsewhere;
    elsewhere.Create("x.txt");
    OpenFolder(*form.window, elsewhere.path());
    Drop(*form.window, {home.Desktop() + "/note.txt"});
    QCOMPARE(form->folderTree->Path(), FromFsName(home.Desktop()));
    QVERIFY(!form->fileList->isEnabled());
    QCOMPARE(SelectedNames(*form.window), Names{"note.txt"});
  }

  // Guards against cutting dropped paths at 255 characters.
  void dropOfALongPathIsTakenWhole() {
    TempFolder folder;
    std::string path = folder.path();
    while (path.size() < 300) {
      path += "/" + std::string(60, 'd');
      MakeFolder(path);
    }
    CreateAt(path + "/long.txt");
    Form form;
    Drop(*form.window, {path + "/long.txt"});
    QVERIFY(form.prompts.shown.empty());
    QCOMPARE(form->folderTree->Path(), FromFsName(path));
    QCOMPARE(SelectedNames(*form.window), Names{"long.txt"});
  }

  void dropThatTheTreeCannotShowGivesTheErrorBox() {
    TempFolder folder;
    MakeFolder(folder.path() + "/.hidden");
    CreateAt(folder.path() + "/.hidden/x.txt");
    Form form;
    Drop(*form.window, {folder.path() + "/.hidden/x.txt"});
    QCOMPARE(form.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Das Verzeichnis " + folder.text() +
                                                     U"/.hidden kann im Verzeichnisbaum nicht "
                                                     U"angezeigt werden."}}));
    QCOMPARE(form->folderTree->Path(), Text(kComputerName));
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("Beispiel DateiName.ext"));
  }
};

QTEST_MAIN(BrowserTest)
#include "browser_test.moc"
