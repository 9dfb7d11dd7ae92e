// The folder tree and the file list through the window: clicks, the
// risky-extension test, view options, the Desktop root, re-reading, in-place
// renames and dropped files.
#include <QtTest>

#include <sys/stat.h>

#include <QMimeData>

#include "tests/app/form_fixture.h"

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

Names SelectedNames(TForm1& form) {
  Names names;
  for (const Text& n : form.ShellListView1->SelectedNames()) names.push_back(ToUtf8(n));
  return names;
}

// Drops the paths onto the window as a file manager does: enter, then drop.
void Drop(TForm1& form, const Names& paths) {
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
QPoint ItemCentre(TForm1& form, int row) {
  QAbstractItemView* view = form.ShellListView1->ListView();
  QRect rect;
  for (int i = 0; i < 50 && rect.isEmpty(); ++i) {
    QApplication::processEvents();
    rect = view->visualRect(form.ShellListView1->Model().index(row, 0));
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
    form->SpinEdit3->setValue(30);
    form->SpinEdit4->setValue(40);
    form->Edit4->setText(QStringLiteral("Beispiel DateiName.ext"));
    form->Panel(2)->setText(QStringLiteral("7"));
    Select(*form.window, selected);
    form->ShellListView1Click();
    QCOMPARE(form->Edit4->text(), example);
    QCOMPARE(Panel(*form.window, 3), example);
    QCOMPARE(Panel(*form.window, 2), QString());
    QCOMPARE(form->SpinEdit3->maximum(), maximum);
    QCOMPARE(form->SpinEdit4->maximum(), maximum);
    // A new maximum leaves the numbers the spin edits hold.
    QCOMPARE(SpinValue(form->SpinEdit3), 30LL);
    QCOMPARE(SpinValue(form->SpinEdit4), 40LL);
  }

  void emptyFolderKeepsTheExampleAndTheMaxima() {
    TempFolder full;
    full.Create("name.txt");
    TempFolder empty;
    Form form;
    OpenFolder(*form.window, full.path());
    OpenFolder(*form.window, empty.path());
    QCOMPARE(form->Edit4->text(), QStringLiteral("name.txt"));
    QCOMPARE(form->SpinEdit3->maximum(), 255);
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
    form->ShellListView1Click();
    QCOMPARE(form->State().RiskyExtensionSelected, risky);
  }

  void aLaterClickDoesNotClearTheRiskFlag() {
    TempFolder folder;
    folder.Create("setup.exe");
    folder.Create("photo.jpg");
    Form form;
    OpenFolder(*form.window, folder.path());
    Select(*form.window, {"setup.exe"});
    form->ShellListView1Click();
    Select(*form.window, {"photo.jpg"});
    form->ShellListView1Click();
    QVERIFY(form->State().RiskyExtensionSelected);
  }

  void mouseClicksReachTheHandlers() {
    TempFolder folder;
    for (const char* name : {"a.txt", "b.exe", "c.txt"}) folder.Create(name);
    Form form;
    OpenFolder(*form.window, folder.path());
    QWidget* viewport = form->ShellListView1->ListView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, ItemCentre(*form.window, 2));
    QCOMPARE(form->Edit4->text(), QStringLiteral("c.txt"));
    QVERIFY(!form->State().RiskyExtensionSelected);
    // The double click opens the file first; then everything is selected and
    // tested, b.exe too, and nothing else changes.
    // A double click starts with a click of its own.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, ItemCentre(*form.window, 0));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, ItemCentre(*form.window, 0));
    QCOMPARE(form.opened, (std::vector<QUrl>{
                              QUrl::fromLocalFile(QString::fromStdString(folder.path() + "/a.txt"))}));
    QCOMPARE(SelectedNames(*form.window), (Names{"a.txt", "b.exe", "c.txt"}));
    QVERIFY(form->State().RiskyExtensionSelected);
    QCOMPARE(form->Edit4->text(), QStringLiteral("a.txt"));  // from the first click
    QCOMPARE(Panel(*form.window, 3), QStringLiteral("a.txt"));
  }

  void doubleClickHandlerSelectsAllAndUpdatesNothingElse() {
    TempFolder folder;
    for (const char* name : {"a.txt", "b.txt", "z.com"}) folder.Create(name);
    Form form;
    OpenFolder(*form.window, folder.path());
    form->Edit4->setText(QStringLiteral("keep"));
    form->Panel(2)->setText(QStringLiteral("3"));
    form->ShellListView1DblClick();
    QCOMPARE(SelectedNames(*form.window), (Names{"a.txt", "b.txt", "z.com"}));
    QVERIFY(form->State().RiskyExtensionSelected);
    QCOMPARE(form->Edit4->text(), QStringLiteral("keep"));
    QCOMPARE(Panel(*form.window, 2), QStringLiteral("3"));
    QCOMPARE(form->SpinEdit3->maximum(), 255);
  }

  void viewStylesAndGridLines() {
    using S = ShellListView::ViewStyle;
    Form form;
    struct Step { QAction* item; S style; bool gridItemEnabled; };
    // Grid lines checked in the details view stay checked while the item is greyed.
    form->Details1->trigger();
    form->Gitterlinien1->trigger();
    QVERIFY(form->Gitterlinien1->isChecked());
    QVERIFY(form->ShellListView1->GridLines());
    const Step steps[] = {{form->Liste1, S::List, false},     {form->Details1, S::Details, true},
                          {form->Icons1, S::LargeIcons, false}, {form->KleineIcons1, S::SmallIcons, false},
                          {form->Details1, S::Details, true}};
    for (const Step& step : steps) {
      step.item->trigger();
      QCOMPARE(int(form->ShellListView1->Style()), int(step.style));
      QCOMPARE(form->Gitterlinien1->isEnabled(), step.gridItemEnabled);
      QVERIFY(form->Gitterlinien1->isChecked());
      QVERIFY(form->ShellListView1->GridLines());
      QVERIFY(!step.item->isChecked());
    }
    QCOMPARE(form->ShellListView1->currentWidget(), form->ShellListView1->DetailsView());
    form->Gitterlinien1->trigger();
    QVERIFY(!form->ShellListView1->GridLines());
  }

  // Guards against uniform item sizes taken from the first, short name cutting the longer ones.
  void everyStyleFitsTheLongestName() {
    TempFolder folder;
    folder.Create("a.txt");
    const std::string longName = "Ein recht langer Dateiname mit vielen Worten.txt";
    folder.Create(longName);
    Form form;
    OpenFolder(*form.window, folder.path());
    QListView* view = form->ShellListView1->ListView();
    const int needed = view->fontMetrics().horizontalAdvance(QString::fromStdString(longName));
    for (QAction* style : {form->Liste1, form->KleineIcons1}) {
      style->trigger();
      const QModelIndex first = form->ShellListView1->Model().index(0, 0);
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
    FileListModel& model = form->ShellListView1->Model();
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
    form->DesktopalsRoot1->trigger();
    QVERIFY(form->DesktopalsRoot1->isChecked());
    QCOMPARE(form->ShellTreeView1->Path(), FromFsName(desktop));
    // The change handler still compared with "Computer".
    QVERIFY(form->ShellListView1->isEnabled());
    QCOMPARE(form->Edit4->text(), QStringLiteral("on-the-desktop.txt"));
    QCOMPARE(form->State().RootFolderPath, FromFsName(desktop));
    OpenFolder(*form.window, desktop + "/Sub");
    QVERIFY(form->ShellListView1->isEnabled());
    OpenFolder(*form.window, desktop);
    QVERIFY(!form->ShellListView1->isEnabled());

    form->DesktopalsRoot1->trigger();
    QVERIFY(!form->DesktopalsRoot1->isChecked());
    QCOMPARE(form->ShellTreeView1->Path(), Text(kComputerName));
    QVERIFY(form->ShellListView1->isEnabled());
    QCOMPARE(form->State().RootFolderPath, Text(kComputerName));
    OpenFolder(*form.window, desktop);
    QVERIFY(form->ShellTreeView1->SetPath(kComputerName));
    QVERIFY(!form->ShellListView1->isEnabled());
  }

  void rereadingTheList() {
    Form form;
    form->Updatedateien->trigger();
    QCOMPARE(form.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Das Verzeichnis Computer kann nicht geöffnet "
                                                 U"werden. Datei oder Verzeichnis nicht gefunden"}}));
    TempFolder folder;
    folder.Create("a.txt");
    folder.Create("c.txt");
    OpenFolder(*form.window, folder.path());
    Select(*form.window, {"a.txt", "c.txt"});
    folder.Create("b.txt");
    form->Updatedateien->trigger();
    QCOMPARE(form.prompts.shown.size(), size_t{1});
    QCOMPARE(form->ShellListView1->Count(), 3);
    // Only the item at the former first selected index is selected again.
    QCOMPARE(SelectedNames(*form.window), (Names{"a.txt"}));
  }

  void inPlaceRenameNeverOverwritesAndKeepsNoJournal() {
    TempFolder folder;
    folder.Create("a.txt", "A");
    folder.Create("b.txt", "B");
    Form form;
    OpenFolder(*form.window, folder.path());
    FileListModel& model = form->ShellListView1->Model();
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("b.txt"), Qt::EditRole));
    QCOMPARE(form.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Datei kann leider nicht umbenannt werden."}}));
    QCOMPARE(folder.Read("b.txt"), std::string("B"));
    QVERIFY(model.setData(model.index(0, 0), QStringLiteral("neu.txt"), Qt::EditRole));
    QCOMPARE(folder.Listing(), (Names{"b.txt", "neu.txt"}));
    QCOMPARE(folder.Read("neu.txt"), std::string("A"));
    QCOMPARE(form->ShellListView1->Name(0), Text(U"neu.txt"));
    QVERIFY(form->State().UndoJournal.empty());
    QCOMPARE(Panel(*form.window, 2), QString());
  }

  void dropOfTwoFilesFromTwoFolders() {
    TempFolder a;
    a.Create("x.mp3");
    TempFolder b;
    for (const char* name : {"setup.exe", "x.mp3", "y.txt", "z.txt"}) b.Create(name);
    Form form;
    form->Panel(2)->setText(QStringLiteral("7"));
    Drop(*form.window, {a.path() + "/x.mp3", b.path() + "/setup.exe", b.path() + "/y.txt"});
    QCOMPARE(form->ShellTreeView1->Path(), b.text());
    QVERIFY(form->ShellListView1->isEnabled());
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);
    QCOMPARE(SelectedNames(*form.window), (Names{"setup.exe", "x.mp3", "y.txt"}));
    QCOMPARE(form->Edit4->text(), QStringLiteral("y.txt"));
    // A drop runs no risk test and touches neither maxima nor panels.
    QVERIFY(!form->State().RiskyExtensionSelected);
    QCOMPARE(form->SpinEdit3->maximum(), 255);
    QCOMPARE(Panel(*form.window, 2), QStringLiteral("7"));
    QCOMPARE(Panel(*form.window, 3), QStringLiteral("file01.???"));
    // A drop into the same folder deselects nothing.
    Drop(*form.window, {b.path() + "/Z.TXT"});
    QCOMPARE(SelectedNames(*form.window), (Names{"setup.exe", "x.mp3", "y.txt", "z.txt"}));
    QCOMPARE(form->Edit4->text(), QStringLiteral("z.txt"));
    QVERIFY(form.prompts.shown.empty());
  }

  void dropOfAFolder() {
    TempFolder parent;
    MakeFolder(parent.path() + "/Fotos");
    CreateAt(parent.path() + "/Fotos/a.jpg");
    CreateAt(parent.path() + "/Fotos/b.jpg");
    Form form;
    Drop(*form.window, {parent.path() + "/Fotos"});
    QCOMPARE(form->ShellTreeView1->Path(), FromFsName(parent.path() + "/Fotos"));
    QCOMPARE(SelectedNames(*form.window), Names{});
    QCOMPARE(form->Edit4->text(), QStringLiteral("a.jpg"));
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
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet5);
    QCOMPARE(SelectedNames(*form.window), Names{"Song.MP3"});
    QCOMPARE(form->Edit4->text(), QStringLiteral("Song.MP3"));
    QCOMPARE(Panel(*form.window, 3), QStringLiteral("file01.???"));
  }

  void dropOnTheDesktopRootLeavesTheListDisabled() {
    FakeHome home;
    CreateAt(home.Desktop() + "/note.txt");
    Form form({"-r"});
    TempFolder elsewhere;
    elsewhere.Create("x.txt");
    OpenFolder(*form.window, elsewhere.path());
    Drop(*form.window, {home.Desktop() + "/note.txt"});
    QCOMPARE(form->ShellTreeView1->Path(), FromFsName(home.Desktop()));
    QVERIFY(!form->ShellListView1->isEnabled());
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
    QCOMPARE(form->ShellTreeView1->Path(), FromFsName(path));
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
    QCOMPARE(form->ShellTreeView1->Path(), Text(kComputerName));
    QCOMPARE(form->Edit4->text(), QStringLiteral("Beispiel DateiName.ext"));
  }
};

QTEST_MAIN(BrowserTest)
#include "browser_test.moc"
