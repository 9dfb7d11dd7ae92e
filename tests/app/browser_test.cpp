// SPDX-License-Identifier: GPL-3.0-or-later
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

// mkdir makes one level only and fails when the path already exists, so nested folders need one
// call per level, parents first. False is meant for QVERIFY, which then ends the test at the step
// that failed.
[[nodiscard]] bool MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) == 0) return true;
  qWarning("cannot make the folder %s", path.c_str());
  return false;
}

// Takes a full path, for places below a TempFolder's top level. Mode "w" leaves an empty file and
// would empty an existing one; the parent folder must be there already.
[[nodiscard]] bool CreateAt(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    qWarning("cannot create %s", path.c_str());
    return false;
  }
  std::fclose(f);
  return true;
}

// Tests compare the result as a vector, so the order in which the list reports the names counts as
// well as the names. ToFsName turns the window's text back into file-system bytes.
Names SelectedNames(MainWindow& window) {
  Names names;
  for (const Text& n : window.fileList->SelectedNames()) names.push_back(ToFsName(n));
  return names;
}

// Drops the paths onto the window as a file manager does: enter, then drop,
// with the paths' bytes percent-encoded in a text/uri-list.
[[nodiscard]] bool Drop(MainWindow& window, const Names& paths) {
  // Both events keep only a pointer to this object, so it must outlive the two sendEvent calls.
  QMimeData data;
  QByteArray list;
  for (const std::string& p : paths) {
    list += "file://" + QByteArray::fromStdString(p).toPercentEncoding("/") + "\r\n";
  }
  data.setData(QStringLiteral("text/uri-list"), list);
  const QPoint at(window.width() / 2, window.height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  // sendEvent goes past Qt's own drag handling, which would not deliver a drop after a refused
  // drag, so that rule is applied here by hand.
  if (!enter.isAccepted()) {
    qWarning("the window refused the drag");
    return false;
  }
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
  // True means only that the drag was accepted and the drop was sent. What the drop achieved,
  // errors included, has to be read from the window afterwards.
  return true;
}

// The names of the selected tree node's children, once it is opened, and
// whether each can be opened.
std::vector<std::pair<std::string, bool>> Children(MainWindow& window) {
  // The result depends on the tree's current node, so callers open the wanted folder first.
  const QAbstractItemModel* model = window.folderTree->model();
  const QModelIndex current = window.folderTree->currentIndex();
  window.folderTree->expand(current);
  std::vector<std::pair<std::string, bool>> children;
  for (int r = 0; r < model->rowCount(current); ++r) {
    const QModelIndex child = model->index(r, 0, current);
    // This is the display text converted to UTF-8, not the name on disk: a lone byte E9 in a
    // folder name arrives here as U+FFFD.
    children.emplace_back(model->data(child).toString().toStdString(), model->hasChildren(child));
  }
  return children;
}

// The centre of an item of the list on screen, once the list is laid out.
QPoint ItemCentre(MainWindow& window, int row) {
  QAbstractItemView* view = window.fileList->ListView();
  QRect rect;
  // The item's rectangle stays empty until the view has done its layout, which needs events to be
  // processed. The limit of 50 rounds keeps an item that never gets a rectangle from hanging the
  // test. The point is in viewport coordinates, so clicks must go to the viewport and not to the
  // view.
  for (int i = 0; i < 50 && rect.isEmpty(); ++i) {
    QApplication::processEvents();
    rect = view->visualRect(window.fileList->Model().index(row, 0));
  }
  return rect.center();
}

// HOME points at a fresh folder with a Desktop folder while the object lives.
class FakeHome {
 public:
  // The old HOME is read in the initializer list, before the body overwrites it.
  FakeHome() : previous_(qgetenv("HOME")) {
    // QVERIFY would only return from this constructor and let the test go on without a Desktop
    // folder, so a failure here ends the whole process.
    if (!MakeFolder(home_.path() + "/Desktop")) std::abort();
    qputenv("HOME", QByteArray::fromStdString(home_.path()));
  }
  // The destructor's body runs before the members are destroyed, so HOME no longer names the
  // temporary folder when home_ goes.
  ~FakeHome() { qputenv("HOME", previous_); }
  std::string Desktop() const { return home_.path() + "/Desktop"; }

 private:
  TempFolder home_;
  QByteArray previous_;
};

}  // namespace

// QtTest runs each private slot as a test; a slot ending in _data fills the table for its
// namesake, which then runs once per row. Every test builds its own window and files, so none
// depends on the order of the slots. A failed QVERIFY or QCOMPARE returns from the slot, so later
// lines can rely on earlier checks.
class BrowserTest : public QObject {
  Q_OBJECT
 private slots:
  void clickCopiesTheFirstSelectedNameAndSetsTheMaxima_data() {
    QTest::addColumn<Names>("selected");
    QTest::addColumn<QString>("example");
    QTest::addColumn<int>("maximum");
    // The maximum is the length of the example: with nothing selected the old text stays, and
    // "Beispiel DateiName.ext" has 8 + 1 + 9 + 4 = 22 characters. A name of one character is the
    // exception and gives 255 instead of 1.
    QTest::newRow("empty space") << Names{} << QStringLiteral("Beispiel DateiName.ext") << 22;
    QTest::newRow("one character") << Names{"a"} << QStringLiteral("a") << 255;
    QTest::newRow("four characters") << Names{"ab.c"} << QStringLiteral("ab.c") << 4;
    // The names are selected in reverse to show that "first" means first in the list, not first
    // selected.
    QTest::newRow("first of two") << Names{"zz.txt", "ab.c"} << QStringLiteral("ab.c") << 4;
  }
  void clickCopiesTheFirstSelectedNameAndSetsTheMaxima() {
    QFETCH(Names, selected);
    QFETCH(QString, example);
    QFETCH(int, maximum);
    TempFolder folder;
    for (const char* name : {"a", "ab.c", "zz.txt"}) folder.Create(name);
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    // 30 and 40 lie above the maxima of 22 and 4 that some rows expect, so the last two checks
    // would catch a spin box that clamps its value.
    window.control<SoftSpinBox>("fromSpin")->setValue(30);
    window.control<SoftSpinBox>("beforeSpin")->setValue(40);
    // Opening the folder has already put a file name into the example, so the text is set again
    // for the row that expects it to survive.
    window.control<QLineEdit>("exampleEdit")->setText(QStringLiteral("Beispiel DateiName.ext"));
    // A planted value makes it visible that the click empties this panel.
    window->statusPanel(StatusPanel::Count)->setText(QStringLiteral("7"));
    QVERIFY(Select(*window.main, selected));
    // Emitting the signal runs the handler without a mouse; mouseClicksReachTheHandlers covers the
    // way from a real click.
    emit window->fileList->Clicked();
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), example);
    QCOMPARE(window->statusText(StatusPanel::Example), example);
    QCOMPARE(window->statusText(StatusPanel::Count), QString());
    QCOMPARE(window.control<SoftSpinBox>("fromSpin")->softMaximum(), maximum);
    QCOMPARE(window.control<SoftSpinBox>("beforeSpin")->softMaximum(), maximum);
    // A new maximum leaves the numbers the spin boxes hold.
    QCOMPARE(SpinValue(window.control<SoftSpinBox>("fromSpin")), 30LL);
    QCOMPARE(SpinValue(window.control<SoftSpinBox>("beforeSpin")), 40LL);
  }

  // Opening a folder takes its first file as the example but, unlike a click, leaves the maxima
  // alone: "name.txt" has 8 characters, yet the maximum stays 255. A folder without files then
  // keeps the example of the folder before it.
  void emptyFolderKeepsTheExampleAndTheMaxima() {
    TempFolder full;
    full.Create("name.txt");
    TempFolder empty;
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, full.path()));
    QVERIFY(OpenFolder(*window.main, empty.path()));
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("name.txt"));
    QCOMPARE(window.control<SoftSpinBox>("fromSpin")->softMaximum(), 255);
  }

  void riskyExtensions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("risky");
    // Case does not matter (run.Bat), one extra character after the extension still counts
    // (tool.EXE1, old.bat~), and with several dots the last part decides (a.b.PAS).
    for (const char* name : {"setup.exe", "tool.EXE1", "run.Bat", "x.dcu", "old.bat~", "a.b.PAS"}) {
      QTest::newRow(name) << QString::fromUtf8(name) << true;
    }
    // The counterparts: a risky part before the last dot (notes.exe.txt), an extension cut short
    // (archive.ex), and names without a dot, even when the name itself is "exe".
    for (const char* name : {"notes.exe.txt", "archive.ex", "README", "exe", "photo.jpg"}) {
      QTest::newRow(name) << QString::fromUtf8(name) << false;
    }
  }
  void riskyExtensions() {
    QFETCH(QString, name);
    QFETCH(bool, risky);
    TempFolder folder;
    folder.Create(name.toStdString());
    // Each row needs a new window, because a flag once set is not cleared by a later click.
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(Select(*window.main, {name.toStdString()}));
    emit window->fileList->Clicked();
    QCOMPARE(window->state().riskyExtensionSelected, risky);
  }

  // The click on photo.jpg alone would leave the flag false, as the table above shows, so the true
  // at the end can only come from the earlier click on setup.exe.
  void aLaterClickDoesNotClearTheRiskFlag() {
    TempFolder folder;
    folder.Create("setup.exe");
    folder.Create("photo.jpg");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(Select(*window.main, {"setup.exe"}));
    emit window->fileList->Clicked();
    QVERIFY(Select(*window.main, {"photo.jpg"}));
    emit window->fileList->Clicked();
    QVERIFY(window->state().riskyExtensionSelected);
  }

  void mouseClicksReachTheHandlers() {
    TempFolder folder;
    for (const char* name : {"a.txt", "b.exe", "c.txt"}) folder.Create(name);
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    // Item views take mouse events on their viewport, and ItemCentre returns its point in the
    // viewport's coordinates.
    QWidget* viewport = window->fileList->ListView()->viewport();
    // Row 2 is c.txt. The click must leave the flag false, so that the true further down can be
    // put down to the double click.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, ItemCentre(*window.main, 2));
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("c.txt"));
    QVERIFY(!window->state().riskyExtensionSelected);
    // The double click opens the file first; then everything is selected and
    // tested, b.exe too, and nothing else changes.
    // A double click starts with a click of its own.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, ItemCentre(*window.main, 0));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, ItemCentre(*window.main, 0));
    // Exactly one entry: the single clicks on c.txt and a.txt opened nothing.
    QCOMPARE(window.opened, (std::vector<QUrl>{
                              FileUrl(folder.text() + U"/a.txt")}));
    QCOMPARE(SelectedNames(*window.main), (Names{"a.txt", "b.exe", "c.txt"}));
    QVERIFY(window->state().riskyExtensionSelected);
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("a.txt"));  // from the first click
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("a.txt"));
  }

  // Only the signal is sent, without the click that comes before a real double click. That click
  // would have made a.txt the example, emptied the count and set the maximum to 5, so the checks
  // below separate the two handlers.
  void doubleClickHandlerSelectsAllAndUpdatesNothingElse() {
    TempFolder folder;
    for (const char* name : {"a.txt", "b.txt", "z.com"}) folder.Create(name);
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window.control<QLineEdit>("exampleEdit")->setText(QStringLiteral("keep"));
    window->statusPanel(StatusPanel::Count)->setText(QStringLiteral("3"));
    emit window->fileList->DoubleClicked();
    QCOMPARE(SelectedNames(*window.main), (Names{"a.txt", "b.txt", "z.com"}));
    // z.com is what sets the flag; the two text files would not.
    QVERIFY(window->state().riskyExtensionSelected);
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("keep"));
    QCOMPARE(window->statusText(StatusPanel::Count), QStringLiteral("3"));
    QCOMPARE(window.control<SoftSpinBox>("fromSpin")->softMaximum(), 255);
  }

  void viewStylesAndGridLines() {
    using S = ShellListView::ViewStyle;
    TestWindow window;
    struct Step { QAction* item; S style; bool gridItemEnabled; };
    // Grid lines checked in the details view stay checked while the item is greyed.
    window->detailsStyleAction->trigger();
    // The details style has to come first: the grid item is disabled in the other styles, and
    // trigger() on a disabled action does nothing.
    window->gridLinesAction->trigger();
    QVERIFY(window->gridLinesAction->isChecked());
    QVERIFY(window->fileList->GridLines());
    // Details comes up twice, once after the list and once after the icon styles, so that the
    // return from different styles is covered.
    const Step steps[] = {{window->listStyleAction, S::List, false},     {window->detailsStyleAction, S::Details, true},
                          {window->largeIconsAction, S::LargeIcons, false}, {window->smallIconsAction, S::SmallIcons, false},
                          {window->detailsStyleAction, S::Details, true}};
    for (const Step& step : steps) {
      step.item->trigger();
      QCOMPARE(int(window->fileList->Style()), int(step.style));
      QCOMPARE(window->gridLinesAction->isEnabled(), step.gridItemEnabled);
      QVERIFY(window->gridLinesAction->isChecked());
      QVERIFY(window->fileList->GridLines());
      // The style items carry no check mark, not even the one whose style is now in force.
      QVERIFY(!step.item->isChecked());
    }
    QCOMPARE(window->fileList->currentWidget(), window->fileList->DetailsView());
    // The last step ended in the details view, so the item is enabled and can be switched off
    // again.
    window->gridLinesAction->trigger();
    QVERIFY(!window->fileList->GridLines());
  }

  // Guards against uniform item sizes taken from the first, short name cutting the longer ones.
  void everyStyleFitsTheLongestName() {
    TempFolder folder;
    folder.Create("a.txt");
    const std::string longName = "Ein recht langer Dateiname mit vielen Worten.txt";
    folder.Create(longName);
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QListView* view = window->fileList->ListView();
    // The width of the text alone, measured in the view's own font.
    const int needed = view->fontMetrics().horizontalAdvance(QString::fromStdString(longName));
    for (QAction* style : {window->listStyleAction, window->smallIconsAction}) {
      style->trigger();
      // Row 0 is the short a.txt. With uniform sizes the view gives every item the size of the
      // first, so the hint for this row must already have room for the longest name.
      const QModelIndex first = window->fileList->Model().index(0, 0);
      QStyleOptionViewItem option;
      // Gives the option the view's font and style, so the hint is measured in the same terms as
      // the width above.
      option.initFrom(view);
      QVERIFY(view->itemDelegate()->sizeHint(option, first).width() > needed + view->iconSize().width());
    }
  }

  void detailsShowNameSizeTypeAndDate() {
    TempFolder folder;
    folder.Create("notes.txt", "12345");
    TestWindow window({"-d"});
    QVERIFY(OpenFolder(*window.main, folder.path()));
    FileListModel& model = window->fileList->Model();
    QCOMPARE(model.columnCount(), 4);
    QStringList headers;
    for (int c = 0; c < 4; ++c) headers << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(headers, (QStringList{"Name", QString::fromUtf8("Größe"), "Typ", QString::fromUtf8("Geändert am")}));
    QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("notes.txt"));
    // The file holds "12345", five bytes. Only the first digit is compared, which leaves the unit
    // and the format open.
    QVERIFY(model.data(model.index(0, 1), Qt::DisplayRole).toString().startsWith(QLatin1Char('5')));
    QVERIFY(!model.data(model.index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
  }

  void desktopRootSequence() {
    // Declared before the window, so HOME already points at the temporary folder when the window
    // is built and still does when it is destroyed.
    FakeHome home;
    const std::string desktop = home.Desktop();
    QVERIFY(CreateAt(desktop + "/on-the-desktop.txt"));
    QVERIFY(MakeFolder(desktop + "/Sub"));
    TestWindow window;
    window->desktopRootAction->trigger();
    QVERIFY(window->desktopRootAction->isChecked());
    QCOMPARE(window->folderTree->Path(), FromFsName(desktop));
    // The change handler still compared with "Computer".
    QVERIFY(window->fileList->isEnabled());
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("on-the-desktop.txt"));
    QCOMPARE(window->state().rootFolderPath, FromFsName(desktop));
    // Goes to a subfolder and back, because the root behaves differently when it is reached
    // through the tree: the switch by the menu left the list enabled, while coming back to the
    // root disables it.
    QVERIFY(OpenFolder(*window.main, desktop + "/Sub"));
    QVERIFY(window->fileList->isEnabled());
    QVERIFY(OpenFolder(*window.main, desktop));
    QVERIFY(!window->fileList->isEnabled());

    // The second trigger returns to "Computer", again with the list left enabled. An empty
    // rootFolderPath stands for that root.
    window->desktopRootAction->trigger();
    QVERIFY(!window->desktopRootAction->isChecked());
    QCOMPARE(window->folderTree->IsComputer(), true);
    QVERIFY(window->fileList->isEnabled());
    QCOMPARE(window->state().rootFolderPath, Text());
    // With "Computer" as the root, Desktop is an ordinary folder. Going there first makes
    // SelectComputer a real change of node, and that change disables the list.
    QVERIFY(OpenFolder(*window.main, desktop));
    window->folderTree->SelectComputer();
    QVERIFY(!window->fileList->isEnabled());
  }

  void rereadingTheList() {
    TestWindow window;
    // Nothing has been opened yet, so the tree stands on "Computer", which has no folder to read,
    // and the error box appears.
    window->refreshListAction->trigger();
    QCOMPARE(window.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Das Verzeichnis Computer kann nicht geöffnet "
                                                 U"werden. Datei oder Verzeichnis nicht gefunden"}}));
    TempFolder folder;
    folder.Create("a.txt");
    folder.Create("c.txt");
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(Select(*window.main, {"a.txt", "c.txt"}));
    // b.txt sorts between the two selected files and moves c.txt from row 1 to row 2, so a
    // selection restored by all the old row numbers would pick b.txt.
    folder.Create("b.txt");
    window->refreshListAction->trigger();
    // Still only the message from the start: this second reading raised none.
    QCOMPARE(window.prompts.shown.size(), size_t{1});
    QCOMPARE(window->fileList->Count(), 3);
    // Only the item at the former first selected index is selected again.
    QCOMPARE(SelectedNames(*window.main), (Names{"a.txt"}));
  }

  void inPlaceRenameNeverOverwritesAndKeepsNoJournal() {
    TempFolder folder;
    folder.Create("a.txt", "A");
    folder.Create("b.txt", "B");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    FileListModel& model = window->fileList->Model();
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    // setData is the call an editor in the view ends with, so the in-place rename is tested
    // without opening one. A taken name must give false, show the message and leave both files as
    // they were.
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("b.txt"), Qt::EditRole));
    QCOMPARE(window.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Datei kann leider nicht umbenannt werden."}}));
    QCOMPARE(folder.Read("b.txt"), std::string("B"));
    QVERIFY(model.setData(model.index(0, 0), QStringLiteral("neu.txt"), Qt::EditRole));
    // The listing covers the whole folder, so it also shows that no journal file was written.
    QCOMPARE(folder.Listing(), (Names{"b.txt", "neu.txt"}));
    QCOMPARE(folder.Read("neu.txt"), std::string("A"));
    // The renamed file keeps row 0, although "neu.txt" sorts after "b.txt": a rename does not sort
    // the list again.
    QCOMPARE(window->fileList->Name(0), Text(U"neu.txt"));
    QVERIFY(window->state().undoJournal.empty());
    QCOMPARE(window->statusText(StatusPanel::Count), QString());
  }

  void dropOfTwoFilesFromTwoFolders() {
    TempFolder a;
    a.Create("x.mp3");
    TempFolder b;
    // x.mp3 exists in both folders, but only the one in the first folder is dropped.
    for (const char* name : {"setup.exe", "x.mp3", "y.txt", "z.txt"}) b.Create(name);
    TestWindow window;
    window->statusPanel(StatusPanel::Count)->setText(QStringLiteral("7"));
    QVERIFY(Drop(*window.main, {a.path() + "/x.mp3", b.path() + "/setup.exe", b.path() + "/y.txt"}));
    QCOMPARE(window->folderTree->Path(), b.text());
    QVERIFY(window->fileList->isEnabled());
    // A mixed drop that ends with y.txt brings up the number page, although an mp3 file is among
    // the paths.
    QCOMPARE(window->pageTabs->currentWidget(), window->page(Page::Number));
    // The names are looked up in the folder shown at the end, so the second folder's x.mp3 is
    // selected for the one dropped from the first.
    QCOMPARE(SelectedNames(*window.main), (Names{"setup.exe", "x.mp3", "y.txt"}));
    // The example is the file dropped last, not the first one selected.
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("y.txt"));
    // The dropped setup.exe is selected, so the risk test has run; a drop
    // touches neither maxima nor panels.
    QVERIFY(window->state().riskyExtensionSelected);
    QCOMPARE(window.control<SoftSpinBox>("fromSpin")->softMaximum(), 255);
    QCOMPARE(window->statusText(StatusPanel::Count), QStringLiteral("7"));
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("file01.???"));
    // A drop into the same folder deselects nothing.
    QVERIFY(Drop(*window.main, {b.path() + "/Z.TXT"}));
    QCOMPARE(SelectedNames(*window.main), (Names{"setup.exe", "x.mp3", "y.txt", "z.txt"}));
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("z.txt"));
    QVERIFY(window.prompts.shown.empty());
  }

  void dropOfAFolder() {
    TempFolder parent;
    QVERIFY(MakeFolder(parent.path() + "/Fotos"));
    QVERIFY(CreateAt(parent.path() + "/Fotos/a.jpg"));
    QVERIFY(CreateAt(parent.path() + "/Fotos/b.jpg"));
    TestWindow window;
    QVERIFY(Drop(*window.main, {parent.path() + "/Fotos"}));
    QCOMPARE(window->folderTree->Path(), FromFsName(parent.path() + "/Fotos"));
    // The dropped folder is opened and its first file becomes the example, but no file in it is
    // called "Fotos", so nothing is selected.
    QCOMPARE(SelectedNames(*window.main), Names{});
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("a.jpg"));
    // A file with the folder's name (any case) is selected.
    QVERIFY(CreateAt(parent.path() + "/Fotos/fotos"));
    // Leaving the folder makes the second drop change folders again, so the list is read with the
    // new file in it.
    QVERIFY(OpenFolder(*window.main, parent.path()));
    QVERIFY(Drop(*window.main, {parent.path() + "/Fotos"}));
    QCOMPARE(SelectedNames(*window.main), Names{"fotos"});
  }

  // A single mp3 file, with its extension in any case, brings the tag page to the front. The
  // example panel keeps its text all the same, so choosing the page in this way does not refresh
  // it.
  void dropOfAnMp3ChoosesTheTagPageWithoutThePageChange() {
    TempFolder folder;
    folder.Create("a.txt");
    folder.Create("Song.MP3");
    TestWindow window;
    QVERIFY(Drop(*window.main, {folder.path() + "/Song.MP3"}));
    QCOMPARE(window->pageTabs->currentWidget(), window->page(Page::Tags));
    QCOMPARE(SelectedNames(*window.main), Names{"Song.MP3"});
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("Song.MP3"));
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("file01.???"));
  }

  void dropOnTheDesktopRootLeavesTheListDisabled() {
    FakeHome home;
    QVERIFY(CreateAt(home.Desktop() + "/note.txt"));
    TestWindow window({"-r"});
    TempFolder elsewhere;
    elsewhere.Create("x.txt");
    // Moves the window away from the Desktop, so that the drop has to bring it back to the root.
    QVERIFY(OpenFolder(*window.main, elsewhere.path()));
    QVERIFY(Drop(*window.main, {home.Desktop() + "/note.txt"}));
    QCOMPARE(window->folderTree->Path(), FromFsName(home.Desktop()));
    QVERIFY(!window->fileList->isEnabled());
    // Files are selected even though the list is disabled.
    QCOMPARE(SelectedNames(*window.main), Names{"note.txt"});
  }

  // Guards against cutting dropped paths at 255 characters.
  void dropOfALongPathIsTakenWhole() {
    TempFolder folder;
    std::string path = folder.path();
    // Each round adds 61 characters, a slash and a name of 60, so no single name comes near the
    // usual limit of 255 while the path passes it. From 20 characters it grows to 81, 142, 203,
    // 264 and 325, where the loop stops.
    while (path.size() < 300) {
      path += "/" + std::string(60, 'd');
      QVERIFY(MakeFolder(path));
    }
    QVERIFY(CreateAt(path + "/long.txt"));
    TestWindow window;
    QVERIFY(Drop(*window.main, {path + "/long.txt"}));
    QVERIFY(window.prompts.shown.empty());
    QCOMPARE(window->folderTree->Path(), FromFsName(path));
    QCOMPARE(SelectedNames(*window.main), Names{"long.txt"});
  }

  void dropThatTheTreeCannotShowGivesTheErrorBox() {
    TempFolder folder;
    TestWindow window;
    // The folder "gone" was never made. The message names that folder and not the file; the tree
    // ends on "Computer" and the example keeps its starting text.
    QVERIFY(Drop(*window.main, {folder.path() + "/gone/x.txt"}));
    QCOMPARE(window.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Das Verzeichnis " + folder.text() +
                                                     U"/gone kann im Verzeichnisbaum nicht "
                                                     U"angezeigt werden."}}));
    QVERIFY(window->folderTree->IsComputer());
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("Beispiel DateiName.ext"));
  }

  // Guards against a hidden folder that was asked for being refused, and
  // against hidden folders showing up elsewhere in the tree.
  void dropIntoAHiddenFolderOpensItAndShowsNoOtherHiddenFolder() {
    TempFolder folder;
    for (const char* name : {"/.hidden", "/.other", "/seen"}) QVERIFY(MakeFolder(folder.path() + name));
    QVERIFY(CreateAt(folder.path() + "/.hidden/x.txt"));
    TestWindow window;
    QVERIFY(Drop(*window.main, {folder.path() + "/.hidden/x.txt"}));
    QVERIFY(window.prompts.shown.empty());
    QCOMPARE(window->folderTree->Path(), folder.text() + U"/.hidden");
    QCOMPARE(SelectedNames(*window.main), Names{"x.txt"});
    // Back in the parent, .hidden stays listed because it was asked for, while .other does not
    // appear.
    QVERIFY(OpenFolder(*window.main, folder.path()));
    // Neither folder has subfolders, yet both are reported as openable: true does not promise that
    // there is anything inside.
    QCOMPARE(Children(*window.main), (std::vector<std::pair<std::string, bool>>{
                                         {".hidden", true}, {"seen", true}}));
  }

  // Guards against folder names that are no UTF-8 being lost on the way
  // through QString ("caf\uFFFD"): dropped, shown, renamed in.
  void folderNamedInLatin1BytesOpensAndRenames() {
    TempFolder folder;
    // A byte E9 on its own is not valid UTF-8, so the name cannot pass through QString unchanged.
    const std::string cafe = folder.path() + "/caf\xE9";
    QVERIFY(MakeFolder(cafe));
    QVERIFY(CreateAt(cafe + "/a.txt"));
    TestWindow window;
    QVERIFY(Drop(*window.main, {cafe + "/a.txt"}));
    QVERIFY(window.prompts.shown.empty());
    QCOMPARE(window->folderTree->Path(), FromFsName(cafe));
    QCOMPARE(SelectedNames(*window.main), Names{"a.txt"});
    window->renameButton->click();
    QVERIFY(window.prompts.shown.empty());
    // Asks the system with the raw bytes, past any QString, so the renamed file must really be in
    // the folder with the E9 byte.
    QCOMPARE(::access((cafe + "/file01.txt").c_str(), F_OK), 0);
    QVERIFY(OpenFolder(*window.main, folder.path()));
    // Only the label shows the replacement character; the path checked above still carries the
    // original byte.
    QCOMPARE(Children(*window.main), (std::vector<std::pair<std::string, bool>>{
                                         {"caf\uFFFD", true}}));
  }

  // Guards against linked folders missing from the tree (/bin, /lib), and
  // against a link that opens its own ancestors again and again.
  void linkedFoldersAreShownButNeverOpenIntoTheirAncestors() {
    TempFolder folder;
    QVERIFY(MakeFolder(folder.path() + "/real"));
    QVERIFY(MakeFolder(folder.path() + "/real/sub"));
    // The targets are relative to the folder holding the link: "link" leads to its neighbour
    // "real", "self" to the temporary folder itself, and "real/up" back to that same folder.
    QCOMPARE(::symlink("real", (folder.path() + "/link").c_str()), 0);
    QCOMPARE(::symlink(".", (folder.path() + "/self").c_str()), 0);
    QCOMPARE(::symlink("..", (folder.path() + "/real/up").c_str()), 0);
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    // "link" can be opened because "real" is not above it. "self" leads to the folder that
    // contains it, so it is listed but cannot be opened.
    QCOMPARE(Children(*window.main), (std::vector<std::pair<std::string, bool>>{
                                         {"link", true}, {"real", true}, {"self", false}}));
    QVERIFY(OpenFolder(*window.main, folder.path() + "/real"));
    QCOMPARE(Children(*window.main), (std::vector<std::pair<std::string, bool>>{
                                         {"sub", true}, {"up", false}}));
  }

  // Guards against the virtual "Computer" node being taken as the relative
  // folder "Computer" of the working folder.
  void theComputerNodeIsNoFolder() {
    TempFolder folder;  // the working folder while it lives
    // A real folder with the node's name, holding one file, so that reading it by mistake would
    // give a count of 1 instead of 0.
    QVERIFY(MakeFolder(folder.path() + "/Computer"));
    QVERIFY(CreateAt(folder.path() + "/Computer/x.txt"));
    TestWindow window;
    window->show();
    window->folderTree->setFocus();
    // End and Home bring the current node back to the first one by keyboard.
    QTest::keyClick(window->folderTree, Qt::Key_End);
    QTest::keyClick(window->folderTree, Qt::Key_Home);
    QVERIFY(window->folderTree->IsComputer());
    QCOMPARE(window->folderTree->Path(), Text());
    QCOMPARE(window->fileList->Count(), 0);
    window->renameButton->click();
    QCOMPARE(window.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Das Verzeichnis Computer kann nicht geöffnet "
                                                 U"werden. Datei oder Verzeichnis nicht gefunden"}}));
    // Nothing was added to the working folder either, such as a journal.
    QCOMPARE(folder.Listing(), Names{"Computer"});
  }

  // Guards against keyboard selections skipping the risky-extension test.
  void everySelectionRunsTheRiskTest() {
    TempFolder folder;
    for (const char* name : {"a.jpg", "setup.exe"}) folder.Create(name);
    TestWindow window;
    window->show();
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QWidget* viewport = window->fileList->ListView()->viewport();
    // Starts from a.jpg alone with the flag false, so it must be Ctrl+A, with no click on
    // setup.exe, that sets it.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, ItemCentre(*window.main, 0));
    QVERIFY(!window->state().riskyExtensionSelected);
    QTest::keyClick(window->fileList->ListView(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(SelectedNames(*window.main), (Names{"a.jpg", "setup.exe"}));
    QVERIFY(window->state().riskyExtensionSelected);
    // The answer has to be ready before the click, because the question is asked while click()
    // runs. "No" must leave both names as they are.
    window.prompts.Answer(false);
    window->renameButton->click();
    QCOMPARE(window.prompts.shown.size(), size_t{1});
    QCOMPARE(window.prompts.shown[0].kind, Dialog::Warn);
    QCOMPARE(folder.Listing(), (Names{"a.jpg", "setup.exe"}));
  }
};

// Supplies main() with an application object and runs the slots above. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(BrowserTest)
#include "browser_test.moc"
