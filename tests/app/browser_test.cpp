// The folder tree and the file list through the window: clicks, the
// risky-extension test, view options, the Desktop root, re-reading, in-place
// renames and dropped files.
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <QMimeData>

#include "tests/app/window_fixture.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {
using Names = std::vector<std::string>;

[[nodiscard]] bool MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) == 0) return true;
  qWarning("cannot make the folder %s", path.c_str());
  return false;
}

[[nodiscard]] bool CreateAt(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    qWarning("cannot create %s", path.c_str());
    return false;
  }
  std::fclose(f);
  return true;
}

Names SelectedNames(MainWindow& form) {
  Names names;
  for (const Text& n : form.fileList->SelectedNames()) names.push_back(ToFsName(n));
  return names;
}

// Drops the paths onto the window as a file manager does: enter, then drop,
// with the paths' bytes percent-encoded in a text/uri-list.
[[nodiscard]] bool Drop(MainWindow& form, const Names& paths) {
  QMimeData data;
  QByteArray list;
  for (const std::string& p : paths) {
    list += "file://" + QByteArray::fromStdString(p).toPercentEncoding("/") + "\r\n";
  }
  data.setData(QStringLiteral("text/uri-list"), list);
  const QPoint at(form.width() / 2, form.height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  if (!enter.isAccepted()) {
    qWarning("the window refused the drag");
    return false;
  }
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
  return true;
}

// The names of the selected tree node's children, once it is opened, and
// whether each can be opened.
std::vector<std::pair<std::string, bool>> Children(MainWindow& form) {
  const QAbstractItemModel* model = form.folderTree->model();
  const QModelIndex current = form.folderTree->currentIndex();
  form.folderTree->expand(current);
  std::vector<std::pair<std::string, bool>> children;
  for (int r = 0; r < model->rowCount(current); ++r) {
    const QModelIndex child = model->index(r, 0, current);
    children.emplace_back(model->data(child).toString().toStdString(), model->hasChildren(child));
  }
  return children;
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
    if (!MakeFolder(home_.path() + "/Desktop")) std::abort();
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
    QVERIFY(OpenFolder(*form.window, folder.path()));
    form->fromSpin->setValue(30);
    form->beforeSpin->setValue(40);
    form->exampleEdit->setText(QStringLiteral("Beispiel DateiName.ext"));
    form->statusPanel(2)->setText(QStringLiteral("7"));
    QVERIFY(Select(*form.window, selected));
    form->onFileListClicked();
    QCOMPARE(form->exampleEdit->text(), example);
    QCOMPARE(form->statusText(3), example);
    QCOMPARE(form->statusText(2), QString());
    QCOMPARE(form->fromSpin->softMaximum(), maximum);
    QCOMPARE(form->beforeSpin->softMaximum(), maximum);
    // A new maximum leaves the numbers the spin boxes hold.
    QCOMPARE(SpinValue(form->fromSpin), 30LL);
    QCOMPARE(SpinValue(form->beforeSpin), 40LL);
  }

  void emptyFolderKeepsTheExampleAndTheMaxima() {
    TempFolder full;
    full.Create("name.txt");
    TempFolder empty;
    Form form;
    QVERIFY(OpenFolder(*form.window, full.path()));
    QVERIFY(OpenFolder(*form.window, empty.path()));
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("name.txt"));
    QCOMPARE(form->fromSpin->softMaximum(), 255);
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
    QVERIFY(OpenFolder(*form.window, folder.path()));
    QVERIFY(Select(*form.window, {name.toStdString()}));
    form->onFileListClicked();
    QCOMPARE(form->state().riskyExtensionSelected, risky);
  }

  void aLaterClickDoesNotClearTheRiskFlag() {
    TempFolder folder;
    folder.Create("setup.exe");
    folder.Create("photo.jpg");
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    QVERIFY(Select(*form.window, {"setup.exe"}));
    form->onFileListClicked();
    QVERIFY(Select(*form.window, {"photo.jpg"}));
    form->onFileListClicked();
    QVERIFY(form->state().riskyExtensionSelected);
  }

  void mouseClicksReachTheHandlers() {
    TempFolder folder;
    for (const char* name : {"a.txt", "b.exe", "c.txt"}) folder.Create(name);
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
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
                              FileUrl(folder.text() + U"/a.txt")}));
    QCOMPARE(SelectedNames(*form.window), (Names{"a.txt", "b.exe", "c.txt"}));
    QVERIFY(form->state().riskyExtensionSelected);
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("a.txt"));  // from the first click
    QCOMPARE(form->statusText(3), QStringLiteral("a.txt"));
  }

  void doubleClickHandlerSelectsAllAndUpdatesNothingElse() {
    TempFolder folder;
    for (const char* name : {"a.txt", "b.txt", "z.com"}) folder.Create(name);
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    form->exampleEdit->setText(QStringLiteral("keep"));
    form->statusPanel(2)->setText(QStringLiteral("3"));
    form->onFileListDoubleClicked();
    QCOMPARE(SelectedNames(*form.window), (Names{"a.txt", "b.txt", "z.com"}));
    QVERIFY(form->state().riskyExtensionSelected);
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("keep"));
    QCOMPARE(form->statusText(2), QStringLiteral("3"));
    QCOMPARE(form->fromSpin->softMaximum(), 255);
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
    QVERIFY(OpenFolder(*form.window, folder.path()));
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
    QVERIFY(OpenFolder(*form.window, folder.path()));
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
    QVERIFY(CreateAt(desktop + "/on-the-desktop.txt"));
    QVERIFY(MakeFolder(desktop + "/Sub"));
    Form form;
    form->desktopRootAction->trigger();
    QVERIFY(form->desktopRootAction->isChecked());
    QCOMPARE(form->folderTree->Path(), FromFsName(desktop));
    // The change handler still compared with "Computer".
    QVERIFY(form->fileList->isEnabled());
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("on-the-desktop.txt"));
    QCOMPARE(form->state().rootFolderPath, FromFsName(desktop));
    QVERIFY(OpenFolder(*form.window, desktop + "/Sub"));
    QVERIFY(form->fileList->isEnabled());
    QVERIFY(OpenFolder(*form.window, desktop));
    QVERIFY(!form->fileList->isEnabled());

    form->desktopRootAction->trigger();
    QVERIFY(!form->desktopRootAction->isChecked());
    QCOMPARE(form->folderTree->IsComputer(), true);
    QVERIFY(form->fileList->isEnabled());
    QCOMPARE(form->state().rootFolderPath, Text());
    QVERIFY(OpenFolder(*form.window, desktop));
    form->folderTree->SelectComputer();
    QVERIFY(!form->fileList->isEnabled());
  }

  void rereadingTheList() {
    Form form;
    form->refreshListAction->trigger();
    QCOMPARE(form.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Das Verzeichnis Computer kann nicht geöffnet "
                                                 U"werden. Datei oder Verzeichnis nicht gefunden"}}));
    TempFolder folder;
    folder.Create("a.txt");
    folder.Create("c.txt");
    QVERIFY(OpenFolder(*form.window, folder.path()));
    QVERIFY(Select(*form.window, {"a.txt", "c.txt"}));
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
    QVERIFY(OpenFolder(*form.window, folder.path()));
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
    QVERIFY(Drop(*form.window, {a.path() + "/x.mp3", b.path() + "/setup.exe", b.path() + "/y.txt"}));
    QCOMPARE(form->folderTree->Path(), b.text());
    QVERIFY(form->fileList->isEnabled());
    QCOMPARE(form->pageTabs->currentWidget(), form->numberPage);
    QCOMPARE(SelectedNames(*form.window), (Names{"setup.exe", "x.mp3", "y.txt"}));
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("y.txt"));
    // The dropped setup.exe is selected, so the risk test has run; a drop
    // touches neither maxima nor panels.
    QVERIFY(form->state().riskyExtensionSelected);
    QCOMPARE(form->fromSpin->softMaximum(), 255);
    QCOMPARE(form->statusText(2), QStringLiteral("7"));
    QCOMPARE(form->statusText(3), QStringLiteral("file01.???"));
    // A drop into the same folder deselects nothing.
    QVERIFY(Drop(*form.window, {b.path() + "/Z.TXT"}));
    QCOMPARE(SelectedNames(*form.window), (Names{"setup.exe", "x.mp3", "y.txt", "z.txt"}));
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("z.txt"));
    QVERIFY(form.prompts.shown.empty());
  }

  void dropOfAFolder() {
    TempFolder parent;
    QVERIFY(MakeFolder(parent.path() + "/Fotos"));
    QVERIFY(CreateAt(parent.path() + "/Fotos/a.jpg"));
    QVERIFY(CreateAt(parent.path() + "/Fotos/b.jpg"));
    Form form;
    QVERIFY(Drop(*form.window, {parent.path() + "/Fotos"}));
    QCOMPARE(form->folderTree->Path(), FromFsName(parent.path() + "/Fotos"));
    QCOMPARE(SelectedNames(*form.window), Names{});
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("a.jpg"));
    // A file with the folder's name (any case) is selected.
    QVERIFY(CreateAt(parent.path() + "/Fotos/fotos"));
    QVERIFY(OpenFolder(*form.window, parent.path()));
    QVERIFY(Drop(*form.window, {parent.path() + "/Fotos"}));
    QCOMPARE(SelectedNames(*form.window), Names{"fotos"});
  }

  void dropOfAnMp3ChoosesTheTagPageWithoutThePageChange() {
    TempFolder folder;
    folder.Create("a.txt");
    folder.Create("Song.MP3");
    Form form;
    QVERIFY(Drop(*form.window, {folder.path() + "/Song.MP3"}));
    QCOMPARE(form->pageTabs->currentWidget(), form->tagPage);
    QCOMPARE(SelectedNames(*form.window), Names{"Song.MP3"});
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("Song.MP3"));
    QCOMPARE(form->statusText(3), QStringLiteral("file01.???"));
  }

  void dropOnTheDesktopRootLeavesTheListDisabled() {
    FakeHome home;
    QVERIFY(CreateAt(home.Desktop() + "/note.txt"));
    Form form({"-r"});
    TempFolder elsewhere;
    elsewhere.Create("x.txt");
    QVERIFY(OpenFolder(*form.window, elsewhere.path()));
    QVERIFY(Drop(*form.window, {home.Desktop() + "/note.txt"}));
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
      QVERIFY(MakeFolder(path));
    }
    QVERIFY(CreateAt(path + "/long.txt"));
    Form form;
    QVERIFY(Drop(*form.window, {path + "/long.txt"}));
    QVERIFY(form.prompts.shown.empty());
    QCOMPARE(form->folderTree->Path(), FromFsName(path));
    QCOMPARE(SelectedNames(*form.window), Names{"long.txt"});
  }

  void dropThatTheTreeCannotShowGivesTheErrorBox() {
    TempFolder folder;
    Form form;
    QVERIFY(Drop(*form.window, {folder.path() + "/gone/x.txt"}));
    QCOMPARE(form.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Das Verzeichnis " + folder.text() +
                                                     U"/gone kann im Verzeichnisbaum nicht "
                                                     U"angezeigt werden."}}));
    QVERIFY(form->folderTree->IsComputer());
    QCOMPARE(form->exampleEdit->text(), QStringLiteral("Beispiel DateiName.ext"));
  }

  // Guards against a hidden folder that was asked for being refused, and
  // against hidden folders showing up elsewhere in the tree.
  void dropIntoAHiddenFolderOpensItAndShowsNoOtherHiddenFolder() {
    TempFolder folder;
    for (const char* name : {"/.hidden", "/.other", "/seen"}) QVERIFY(MakeFolder(folder.path() + name));
    QVERIFY(CreateAt(folder.path() + "/.hidden/x.txt"));
    Form form;
    QVERIFY(Drop(*form.window, {folder.path() + "/.hidden/x.txt"}));
    QVERIFY(form.prompts.shown.empty());
    QCOMPARE(form->folderTree->Path(), folder.text() + U"/.hidden");
    QCOMPARE(SelectedNames(*form.window), Names{"x.txt"});
    QVERIFY(OpenFolder(*form.window, folder.path()));
    QCOMPARE(Children(*form.window), (std::vector<std::pair<std::string, bool>>{
                                         {".hidden", true}, {"seen", true}}));
  }

  // Guards against folder names that are no UTF-8 being lost on the way
  // through QString ("caf\uFFFD"): dropped, shown, renamed in.
  void folderNamedInLatin1BytesOpensAndRenames() {
    TempFolder folder;
    const std::string cafe = folder.path() + "/caf\xE9";
    QVERIFY(MakeFolder(cafe));
    QVERIFY(CreateAt(cafe + "/a.txt"));
    Form form;
    QVERIFY(Drop(*form.window, {cafe + "/a.txt"}));
    QVERIFY(form.prompts.shown.empty());
    QCOMPARE(form->folderTree->Path(), FromFsName(cafe));
    QCOMPARE(SelectedNames(*form.window), Names{"a.txt"});
    form->renameButton->click();
    QVERIFY(form.prompts.shown.empty());
    QCOMPARE(::access((cafe + "/file01.txt").c_str(), F_OK), 0);
    QVERIFY(OpenFolder(*form.window, folder.path()));
    QCOMPARE(Children(*form.window), (std::vector<std::pair<std::string, bool>>{
                                         {"caf\uFFFD", true}}));
  }

  // Guards against linked folders missing from the tree (/bin, /lib), and
  // against a link that opens its own ancestors again and again.
  void linkedFoldersAreShownButNeverOpenIntoTheirAncestors() {
    TempFolder folder;
    QVERIFY(MakeFolder(folder.path() + "/real"));
    QVERIFY(MakeFolder(folder.path() + "/real/sub"));
    QCOMPARE(::symlink("real", (folder.path() + "/link").c_str()), 0);
    QCOMPARE(::symlink(".", (folder.path() + "/self").c_str()), 0);
    QCOMPARE(::symlink("..", (folder.path() + "/real/up").c_str()), 0);
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    QCOMPARE(Children(*form.window), (std::vector<std::pair<std::string, bool>>{
                                         {"link", true}, {"real", true}, {"self", false}}));
    QVERIFY(OpenFolder(*form.window, folder.path() + "/real"));
    QCOMPARE(Children(*form.window), (std::vector<std::pair<std::string, bool>>{
                                         {"sub", true}, {"up", false}}));
  }

  // Guards against the virtual "Computer" node being taken as the relative
  // folder "Computer" of the working folder.
  void theComputerNodeIsNoFolder() {
    TempFolder folder;  // the working folder while it lives
    QVERIFY(MakeFolder(folder.path() + "/Computer"));
    QVERIFY(CreateAt(folder.path() + "/Computer/x.txt"));
    Form form;
    form->show();
    form->folderTree->setFocus();
    QTest::keyClick(form->folderTree, Qt::Key_End);
    QTest::keyClick(form->folderTree, Qt::Key_Home);
    QVERIFY(form->folderTree->IsComputer());
    QCOMPARE(form->folderTree->Path(), Text());
    QCOMPARE(form->fileList->Count(), 0);
    form->renameButton->click();
    QCOMPARE(form.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Das Verzeichnis Computer kann nicht geöffnet "
                                                 U"werden. Datei oder Verzeichnis nicht gefunden"}}));
    QCOMPARE(folder.Listing(), Names{"Computer"});
  }

  // Guards against keyboard selections skipping the risky-extension test.
  void everySelectionRunsTheRiskTest() {
    TempFolder folder;
    for (const char* name : {"a.jpg", "setup.exe"}) folder.Create(name);
    Form form;
    form->show();
    QVERIFY(OpenFolder(*form.window, folder.path()));
    QWidget* viewport = form->fileList->ListView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, ItemCentre(*form.window, 0));
    QVERIFY(!form->state().riskyExtensionSelected);
    QTest::keyClick(form->fileList->ListView(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(SelectedNames(*form.window), (Names{"a.jpg", "setup.exe"}));
    QVERIFY(form->state().riskyExtensionSelected);
    form.prompts.Answer(false);
    form->renameButton->click();
    QCOMPARE(form.prompts.shown.size(), size_t{1});
    QCOMPARE(form.prompts.shown[0].kind, Dialog::Warn);
    QCOMPARE(folder.Listing(), (Names{"a.jpg", "setup.exe"}));
  }
};

QTEST_MAIN(BrowserTest)
#include "browser_test.moc"
