// SPDX-License-Identifier: GPL-3.0-or-later
// The preview under the file list: it shows what the run then does, marks a
// refused name and the files after it, follows the pages, the selection and
// the options, plans nothing while hidden; and a long run's progress with
// its "Abbrechen".
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

#include <algorithm>
#include <limits>
#include <random>
#include <set>

#include "app/controls.h"
#include "app/counts.h"
#include "app/folder_watch.h"
#include "app/preview_model.h"
#include "app/qt_text.h"
#include "engine/journal.h"
#include "engine/name_checks.h"
#include "engine/run.h"
#include "tests/app/window_fixture.h"
#include "tests/support/exif_jpeg.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

using Names = std::vector<std::string>;

const PlanLine& LineOf(MainWindow& window, const std::string& name) {
  for (const PlanLine& line : window.previewModel->Plan()->lines) {
    if (line.oldName == FromFsName(name)) return line;
  }
  StopTest("no preview line for " + name);
}

QVariant Cell(MainWindow& window, int row, int column, int role = Qt::DisplayRole) {
  return window.previewModel->data(window.previewModel->index(row, column), role);
}

// The folder's files without the journal files.
// count files img1000.jpg, img1001.jpg, ... in the folder, their names in order.
Names CreateImages(const TempFolder& folder, int count) {
  Names names;
  for (int i = 0; i < count; ++i) {
    names.push_back("img" + std::to_string(1000 + i) + ".jpg");
    folder.Create(names.back());
  }
  return names;
}

std::set<std::string> Files(const TempFolder& folder) {
  std::set<std::string> files;
  for (const std::string& name : folder.Listing()) {
    if (name != ToFsName(kJournalFileName) && name != ToFsName(kOldJournalFileName)) {
      files.insert(name);
    }
  }
  return files;
}

}  // namespace

class PreviewTest : public QObject {
  Q_OBJECT
 private slots:
  // Numbered by date taken, the files without a readable one are named: in
  // their note and the line over the table, and after the run in the hint panel.
  void filesWithoutADateTakenAreNamed() {
    TempFolder folder;
    folder.Create("a.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, "2024:07:14 10:22:33"}}));
    folder.Create("b.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, "2021:02:30 10:00:00"}}));
    folder.Create("c.mov", "x");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window.control<QComboBox>("orderCombo")->setCurrentIndex(1);
    window->fileList->SelectAll();
    QVERIFY(WaitForPreview(*window.main));
    QCOMPARE(window->previewModel->rowCount(), 3);
    QCOMPARE(Cell(*window.main, 0, PreviewModel::NoteColumn).toString(), QString());
    QCOMPARE(Cell(*window.main, 1, PreviewModel::NoteColumn).toString(), QStringLiteral("kein Aufnahmedatum"));
    QCOMPARE(Cell(*window.main, 2, PreviewModel::NoteColumn).toString(), QStringLiteral("kein Aufnahmedatum"));
    const QString line = QString::fromUtf8(
        "Ohne lesbares Aufnahmedatum, nach der Änderungszeit: 2 Dateien („b.jpg“, „c.mov“)");
    QCOMPARE(window->previewSummaryLabel->text(), QStringLiteral("3 Dateien werden umbenannt. ") + line + ".");
    window->renameButton->click();
    QCOMPARE(window->statusText(StatusPanel::Hint), line);
    QCOMPARE(Files(folder), (std::set<std::string>{"file01.jpg", "file02.jpg", "file03.mov"}));
  }

  // The preview's lines are what the run does: the files renamed, the
  // message of the first refused name, the files after it untouched; also
  // when another program takes a new name between the plan and the run.
  void previewIsWhatTheRunDoes() {
    const char* const stems[] = {"a", "A", "b", "file", "File", "foto"};
    const char* const numbers[] = {"", "1", "01", "02", "2", "03"};
    const char* const extensions[] = {".txt", ".jpg", ".TXT"};
    int refusals = 0;
    int notReached = 0;
    int changedOutside = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
      std::mt19937 random(seed);
      std::mt19937 outsideRandom(seed + 1000);  // apart, so the folders stay those of each seed
      auto pick = [&random](auto& items) {
        return items[std::uniform_int_distribution<size_t>(0, std::size(items) - 1)(random)];
      };
      TempFolder folder;
      std::set<std::string> created;
      const int count = std::uniform_int_distribution<int>(2, 9)(random);
      while (static_cast<int>(created.size()) < count) {
        const std::string name = std::string(pick(stems)) + pick(numbers) + pick(extensions);
        if (created.insert(name).second) folder.Create(name);
      }
      TestWindow window;
      QVERIFY(OpenFolder(*window.main, folder.path()));
      std::vector<std::string> selected;
      for (const std::string& name : created) {
        if (random() % 4 != 0) selected.push_back(name);
      }
      if (selected.empty()) selected.push_back(*created.begin());
      QVERIFY(Select(*window.main, selected));
      if (random() % 2) window->resolveConflictsAction->trigger();
      switch (random() % 3) {
        case 0:
          window->pageAction(Page::Number)->trigger();
          window.control<SoftSpinBox>("startSpin")->setValue(static_cast<int>(random() % 4));
          window.control<QLineEdit>("stemEdit")->setText(QString::fromLatin1(pick(stems)));
          break;
        case 1:
          window->pageAction(Page::Text)->trigger();
          window.control<QLineEdit>("searchEdit")->setText(QString::fromLatin1(pick(stems)));
          window.control<QLineEdit>("replacementEdit")->setText(QString::fromLatin1(pick(stems)));
          window.control<QCheckBox>("capitalizeCheck")->setChecked(random() % 2);
          break;
        default:
          window->pageAction(Page::Position)->trigger();
          window.control<SoftSpinBox>("fromSpin")->setValue(1);
          window.control<SoftSpinBox>("beforeSpin")->setValue(static_cast<int>(1 + random() % 3));
          window.control<QLineEdit>("insertEdit")->setText(QString::fromLatin1(pick(numbers)));
          break;
      }
      QVERIFY(WaitForPreview(*window.main));
      // Now and then another program creates a file under a new name of
      // the plan: the preview plans again before the run, or the run stops
      // there at once, naming the file.
      const int outside = static_cast<int>(outsideRandom() % 3);
      const PlanLine* taken = nullptr;
      for (const PlanLine& line : window->previewModel->Plan()->lines) {
        if (line.status == PlanStatus::Renamed && !Files(folder).contains(ToFsName(line.newName))) {
          taken = &line;
          break;
        }
      }
      if (outside != 0 && taken != nullptr) {
        const Text newName = taken->newName;
        const size_t at = static_cast<size_t>(taken - window->previewModel->Plan()->lines.data());
        const RenamePlan before = *window->previewModel->Plan();
        folder.Create(ToFsName(newName));
        ++changedOutside;
        if (outside == 2) {
          window->renameButton->click();
          const std::string where = "seed " + std::to_string(seed) + ", at once";
          QVERIFY2(!window.prompts.shown.empty(), where.c_str());
          const Shown expected =
              at < before.firstRefused
                  ? Shown{Dialog::Error,
                          RenameFailedMessage(before.lines[at].oldName, newName, RefusalText(Refusal::Exists))}
                  : Shown{Dialog::Error, RenameFailedMessage(before.lines[before.firstRefused].oldName,
                                                             before.lines[before.firstRefused].newName,
                                                             before.lines[before.firstRefused].reason)};
          QCOMPARE(window.prompts.shown.back(), expected);
          QVERIFY2(Files(folder).contains(ToFsName(before.lines[std::min(at, before.firstRefused)].oldName)),
                   where.c_str());
          continue;
        }
        QVERIFY(QTest::qWaitFor(
            [&] {
              return window->previewCurrent() && window->previewModel->Plan()->lines.size() > at &&
                     window->previewModel->Plan()->lines[at].status != PlanStatus::Renamed;
            },
            10000));
      }
      const RenamePlan plan = *window->previewModel->Plan();
      QCOMPARE(plan.lines.size(), selected.size());

      // What the folder holds after the plan's renames, done at once.
      std::set<std::string> expected = Files(folder);
      for (const PlanLine& line : plan.lines) {
        if (line.status == PlanStatus::Renamed) expected.erase(ToFsName(line.oldName));
      }
      for (const PlanLine& line : plan.lines) {
        if (line.status == PlanStatus::Renamed) expected.insert(ToFsName(line.newName));
      }
      window->renameButton->click();
      const std::string where = "seed " + std::to_string(seed);
      QVERIFY2(Files(folder) == expected, where.c_str());
      if (plan.firstRefused < plan.lines.size()) {
        ++refusals;
        const PlanLine& first = plan.lines[plan.firstRefused];
        QVERIFY2(!window.prompts.shown.empty(), where.c_str());
        QCOMPARE(window.prompts.shown.back(),
                 (Shown{Dialog::Error, RenameFailedMessage(first.oldName, first.newName, first.reason)}));
        notReached += static_cast<int>(std::count_if(plan.lines.begin(), plan.lines.end(), [](const PlanLine& l) {
          return l.status == PlanStatus::NotReached;
        }));
      } else {
        QVERIFY2(window.prompts.shown.empty(), where.c_str());
      }
    }
    // The random folders met the cases that matter.
    QVERIFY(refusals > 0);
    QVERIFY(notReached > 0);
    QVERIFY(changedOutside > 0);
  }

  void refusedNameIsMarkedAndTheFilesAfterItGreyed() {
    TempFolder folder;
    for (const char* name : {"Anna.jpg", "Berg.jpg", "Chor.jpg", "file03.jpg", "Zug.jpg"}) folder.Create(name);
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->fileList->SelectAll();
    QVERIFY(WaitForPreview(*window.main));
    QCOMPARE(window->previewModel->rowCount(), 5);
    QCOMPARE(Cell(*window.main, 0, PreviewModel::OldNameColumn).toString(), QStringLiteral("Anna.jpg"));
    QCOMPARE(Cell(*window.main, 0, PreviewModel::NewNameColumn).toString(), QStringLiteral("file01.jpg"));
    QCOMPARE(Cell(*window.main, 0, Qt::ForegroundRole), QVariant());
    QCOMPARE(Cell(*window.main, 2, PreviewModel::NoteColumn).toString(), QStringLiteral("existiert schon"));
    QCOMPARE(Cell(*window.main, 2, PreviewModel::NewNameColumn, Qt::ForegroundRole).value<QBrush>().color(),
             QColor(kStopRed));
    QVERIFY(Cell(*window.main, 2, 0, Qt::ToolTipRole).toString().contains(QStringLiteral("abgelehnt: existiert schon")));
    for (int row : {3, 4}) {
      QCOMPARE(Cell(*window.main, row, PreviewModel::NoteColumn).toString(), QStringLiteral("nicht erreicht"));
      QCOMPARE(Cell(*window.main, row, 0, Qt::ForegroundRole).value<QBrush>().color(), QColor(kPassedGrey));
    }
    QCOMPARE(window->previewSummaryLabel->text(),
             QString::fromUtf8("Der Lauf endet bei „Chor.jpg“: existiert schon. Vorher: 2 Dateien werden umbenannt."));
    // The example name of the example panel stays the page's own.
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("file01.???"));

    // A stop message of the run comes over the table.
    window->pageAction(Page::Tags)->trigger();
    for (QComboBox* combo : {window.control<QComboBox>("firstPartCombo"), window.control<QComboBox>("secondPartCombo"), window.control<QComboBox>("thirdPartCombo"),
                             window.control<QComboBox>("fourthPartCombo")}) {
      combo->setCurrentText(QStringLiteral("Nichts"));
    }
    folder.Create("lied.mp3");
    window->refreshListAction->trigger();
    window->fileList->SelectAll();
    QVERIFY(WaitForPreview(*window.main));
    QCOMPARE(window->previewSummaryLabel->text(),
             QString::fromUtf8("Der Lauf endet mit: Alles Nichts macht keinen Sinn."));
  }

  // Files created, deleted or written by others after the table is shown:
  // the preview plans again from the folder as it is and says that the list
  // is behind; the program's own journal files are no change; F5 reads the
  // list again.
  void folderChangedOutsideIsPlannedAgain() {
    TempFolder folder;
    for (const char* name : {"Anna.jpg", "Berg.jpg", "Chor.jpg"}) folder.Create(name);
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->fileList->SelectAll();
    QVERIFY(WaitForPreview(*window.main));
    QCOMPARE(Cell(*window.main, 1, PreviewModel::NewNameColumn).toString(), QStringLiteral("file02.jpg"));
    const QString behind = QString::fromUtf8("Der Ordner hat sich geändert; F5 liest die Liste neu.");
    QVERIFY(!window->previewSummaryLabel->text().contains(behind));

    // Only the program's own files: nothing to tell.
    folder.Create(ToFsName(kJournalFileName));
    folder.Create(".UnDoTovrin.udo.part");
    QTest::qWait(600);
    QVERIFY(!window->previewSummaryLabel->text().contains(behind));

    folder.Remove("Anna.jpg");
    folder.Create("file02.jpg");
    QVERIFY(QTest::qWaitFor(
        [&] {
          return window->previewCurrent() &&
                 Cell(*window.main, 0, PreviewModel::NoteColumn).toString() == QStringLiteral("fehlt");
        },
        10000));
    QVERIFY(window->previewSummaryLabel->text().startsWith(behind));
    // Berg.jpg now is the first file and becomes file01; Chor.jpg meets the new file02.jpg.
    QCOMPARE(Cell(*window.main, 1, PreviewModel::NewNameColumn).toString(), QStringLiteral("file01.jpg"));
    QCOMPARE(Cell(*window.main, 2, PreviewModel::NoteColumn).toString(), QStringLiteral("existiert schon"));
    // The list itself is as it was read.
    QCOMPARE(window->fileList->Model().RowOf(U"Anna.jpg"), 0);

    // What the preview now says is what the run does.
    const RenamePlan plan = *window->previewModel->Plan();
    window->renameButton->click();
    for (const PlanLine& line : plan.lines) {
      if (line.status == PlanStatus::Renamed) QVERIFY(Files(folder).contains(ToFsName(line.newName)));
      if (line.status == PlanStatus::Refused) QVERIFY(Files(folder).contains(ToFsName(line.oldName)));
    }

    window->refreshListAction->trigger();
    window->fileList->SelectAll();
    QVERIFY(WaitForPreview(*window.main));
    QVERIFY(!window->previewSummaryLabel->text().contains(behind));
  }

  // The watch tells a burst of changes a few times, not once per event,
  // also when the kernel's queue overflows meanwhile; a change after that is
  // told again, the program's own journal files never.
  void folderWatchTellsABurstOnce() {
    TempFolder folder;
    FolderWatch watch;
    QSignalSpy told(&watch, &FolderWatch::Changed);
    watch.Watch(folder.text());
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 20000; ++i) folder.Create("f" + std::to_string(i));  // beyond the queue's 16,384
    const qint64 burst = clock.elapsed();
    QVERIFY(told.wait(5000));
    QTest::qWait(600);
    QVERIFY2(told.count() >= 1 && told.count() <= 2 + burst / 250, qPrintable(QString::number(told.count())));
    const qsizetype afterBurst = told.count();
    folder.Create(".UnDoTovrin.udo.part");
    QTest::qWait(600);
    QCOMPARE(told.count(), afterBurst);
    folder.Remove("f7");
    QTRY_COMPARE_WITH_TIMEOUT(told.count(), afterBurst + 1, 5000);
  }

  // The notes and looks of the rows, the names written out on one line, the
  // counter over the table.
  void rowsSayWhatHappensToThem() {
    TempFolder folder;
    for (const char* name : {"file01.txt", "lied.txt", "a\nb.txt", "c\u202Eab.txt", "caf\xE9.txt"}) {
      folder.Create(name);
    }
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->fileList->SelectAll();
    QVERIFY(WaitForPreview(*window.main));
    QCOMPARE(window->selectionCountLabel->text(), QStringLiteral("5 Dateien, 5 markiert"));
    const struct {
      const char* name;
      QString shown;
    } rows[] = {
        {"a\nb.txt", QStringLiteral("a\\nb.txt")},
        {"c\u202Eab.txt", QStringLiteral("c<U+202E>ab.txt")},
        {"caf\xE9.txt", QStringLiteral("caf\\xE9.txt")},
    };
    for (const auto& r : rows) {
      const int row = static_cast<int>(
          std::find_if(window->previewModel->Plan()->lines.begin(), window->previewModel->Plan()->lines.end(),
                       [&](const PlanLine& l) { return l.oldName == FromFsName(r.name); }) -
          window->previewModel->Plan()->lines.begin());
      QVERIFY2(row < window->previewModel->rowCount(), r.name);
      QCOMPARE(Cell(*window.main, row, PreviewModel::OldNameColumn).toString(), r.shown);
      // The list shows the same, its editor gets the name itself.
      const QModelIndex item = window->fileList->Model().index(window->fileList->Model().RowOf(FromFsName(r.name)), 0);
      QCOMPARE(item.data(Qt::DisplayRole).toString(), r.shown);
      QCOMPARE(FromQ(item.data(Qt::EditRole).toString()), FromFsName(r.name).find(U'\xDCE9') == Text::npos
                                                              ? FromFsName(r.name)
                                                              : FromQ(ToQ(FromFsName(r.name))));
    }
    QVERIFY(Select(*window.main, {"file01.txt"}));
    QVERIFY(WaitForPreview(*window.main));
    QCOMPARE(window->selectionCountLabel->text(), QStringLiteral("5 Dateien, 1 markiert"));
    // A file that keeps its name says so and looks apart.
    QCOMPARE(Cell(*window.main, 0, PreviewModel::NoteColumn).toString(), QString::fromUtf8("unverändert"));
    QVERIFY(Cell(*window.main, 0, 0, Qt::FontRole).value<QFont>().italic());

    // The MP3-Tag page leaves what is no MP3 file alone, and says why.
    window->pageAction(Page::Tags)->trigger();
    QVERIFY(WaitForPreview(*window.main));
    QCOMPARE(Cell(*window.main, 0, PreviewModel::NoteColumn).toString(), QStringLiteral("keine MP3-Datei"));
  }

  // Every text colour of the preview and the line over it reads at 4.5:1 on
  // its ground, in a light and in a dark palette.
  void textColoursReadInLightAndDark() {
    QCOMPARE(ContrastRatio(kBlack, qRgb(255, 255, 255)), 21.0);
    for (QRgb colour : {kStopRed, kPassedGrey, kBlack}) {
      QVERIFY2(ContrastRatio(colour, kCream) >= 4.5, qPrintable(QColor(colour).name()));
    }
    const QRgb grounds[] = {QPalette().color(QPalette::Window).rgb(), qRgb(239, 239, 239), qRgb(53, 53, 53),
                            qRgb(30, 30, 30)};
    for (QRgb ground : grounds) {
      QVERIFY2(ContrastRatio(StopRedOn(ground), ground) >= 4.5, qPrintable(QColor(ground).name()));
    }
  }

  // Without a folder the list says what to do; with one, it says nothing.
  void emptyListSaysToPickAFolder() {
    TestWindow window;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.main.get()));
    const auto* hint = window->findChild<QLabel*>(QStringLiteral("emptyListHint"));
    QVERIFY(hint != nullptr);
    QCOMPARE(hint->text(), QString::fromUtf8("Wähle links einen Ordner"));
    QCOMPARE(hint->isVisible(), window->fileList->ListView()->isVisible());
    QVERIFY(!hint->isHidden());
    TempFolder folder;
    folder.Create("a.txt");
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(hint->isHidden());
  }

  // Sizes in the details view count in the same words: "1 Byte".
  void sizesCountInWords() {
    QCOMPARE(BytesCount(1), QStringLiteral("1 Byte"));
    QCOMPARE(BytesCount(0), QStringLiteral("0 Bytes"));
    QCOMPARE(FilesCount(1), QStringLiteral("1 Datei"));
    QCOMPARE(SelectionCount(31, 31), QStringLiteral("31 Dateien, 31 markiert"));
    TempFolder folder;
    folder.Create("a.txt", "x");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QCOMPARE(window->fileList->Model().index(0, 1).data().toString(), QStringLiteral("1 Byte"));
  }

  // German's own forms of the counted words, from the German catalogue: one
  // and every other number.
  void germanCountsInItsForms_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("files");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("summary");
    QTest::newRow("0") << 0 << "0 Dateien" << "0 Bytes" << "0 Dateien werden umbenannt.";
    QTest::newRow("1") << 1 << "1 Datei" << "1 Byte" << "1 Datei wird umbenannt.";
    QTest::newRow("2") << 2 << "2 Dateien" << "2 Bytes" << "2 Dateien werden umbenannt.";
  }
  void germanCountsInItsForms() {
    QFETCH(int, count);
    QFETCH(QString, files);
    QFETCH(QString, bytes);
    QFETCH(QString, summary);
    QCOMPARE(FilesCount(count), files);
    QCOMPARE(BytesCount(count), bytes);
    if (count == 0) return;
    TempFolder folder;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      names.push_back("f" + std::to_string(i) + ".txt");
      folder.Create(names.back());
    }
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(Select(*window.main, names));
    QVERIFY(WaitForPreview(*window.main));
    QCOMPARE(window->previewSummaryLabel->text(), summary);
    QCOMPARE(window->selectionCountLabel->text(), files + QStringLiteral(", %1 markiert").arg(count));
  }

  // Every kind of field, the page, the selection and the options re-plan.
  void previewFollowsEveryChange_data() {
    QTest::addColumn<std::function<void(MainWindow&)>>("change");
    QTest::addColumn<QString>("firstNewName");
    using Change = std::function<void(MainWindow&)>;
    QTest::newRow("stemEdit") << Change([](MainWindow& f) { ControlOf<QLineEdit>(f, "stemEdit")->setText("bild"); }) << "bild01.jpg";
    // Guards against a spin box bound only through its edit, whose signals it blocks.
    QTest::newRow("digitsSpin") << Change([](MainWindow& f) { ControlOf<QSpinBox>(f, "digitsSpin")->setValue(3); }) << "file001.jpg";
    QTest::newRow("replaceExtensionCheck")
        << Change([](MainWindow& f) { ControlOf<QLineEdit>(f, "extensionEdit")->setText(".png"); ControlOf<QCheckBox>(f, "replaceExtensionCheck")->click(); })
        << "file01.png";
    QTest::newRow("caseStyleButtons")
        << Change([](MainWindow& f) { f.pageAction(Page::Cleanup)->trigger(); ControlOf<QButtonGroup>(f, "caseStyleButtons")->button(3)->click(); })
        << "anna b.jpg";
    QTest::newRow("insertEdit")
        << Change([](MainWindow& f) { f.pageAction(Page::Position)->trigger(); ControlOf<QLineEdit>(f, "insertEdit")->setText("X"); }) << "XAnna b.jpg";
    QTest::newRow("searchEdit")
        << Change([](MainWindow& f) { f.pageAction(Page::Text)->trigger(); ControlOf<QLineEdit>(f, "replacementEdit")->setText("_"); ControlOf<QLineEdit>(f, "searchEdit")->setText(" "); })
        << "Anna_b.jpg";
    QTest::newRow("capitalizeCheck")
        << Change([](MainWindow& f) { f.pageAction(Page::Text)->trigger(); ControlOf<QLineEdit>(f, "searchEdit")->setText("zz"); ControlOf<QCheckBox>(f, "capitalizeCheck")->click(); })
        << "Anna B.jpg";
    QTest::newRow("caseStyleUpper")
        << Change([](MainWindow& f) { f.pageAction(Page::Cleanup)->trigger(); ControlOf<QButtonGroup>(f, "caseStyleButtons")->button(2)->click(); })
        << "ANNA B.JPG";
    QTest::newRow("pageTabs")
        << Change([](MainWindow& f) { ControlOf<QLineEdit>(f, "insertEdit")->setText("X"); f.pageTabs->setCurrentWidget(f.page(Page::Position)); })
        << "XAnna b.jpg";
    // Guards against a name renamed in place in the list kept by the preview.
    QTest::newRow("renamedInTheList")
        << Change([](MainWindow& f) {
             FileListModel& list = f.fileList->Model();
             list.setData(list.index(0, 0), QStringLiteral("Zoe b.jpg"), Qt::EditRole);
             f.pageAction(Page::Position)->trigger();
             ControlOf<QLineEdit>(f, "insertEdit")->setText("X");
           })
        << "XZoe b.jpg";
    QTest::newRow("selection")
        << Change([](MainWindow& f) { f.fileList->SetSelected(0, false); }) << "file01.jpg";
  }
  void previewFollowsEveryChange() {
    QFETCH(std::function<void(MainWindow&)>, change);
    QFETCH(QString, firstNewName);
    TempFolder folder;
    folder.Create("Anna b.jpg");
    folder.Create("Cäsar.jpg");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->fileList->SelectAll();
    QVERIFY(WaitForPreview(*window.main));
    change(*window.main);
    QVERIFY(WaitForPreview(*window.main));
    QCOMPARE(Cell(*window.main, 0, PreviewModel::NewNameColumn).toString(), firstNewName);
  }

  // The two menu items: their start, what they bind to.
  void previewAndResolveConflictsItems() {
    TempFolder folder;
    for (const char* name : {"file01", "file02", "file03"}) folder.Create(name);
    TestWindow window;
    QVERIFY(window->previewAction->isCheckable() && window->previewAction->isChecked());
    QVERIFY(window->resolveConflictsAction->isCheckable() && !window->resolveConflictsAction->isChecked());
    QCOMPARE(window->previewAction->text(), QStringLiteral("&Vorschau"));
    QCOMPARE(window->resolveConflictsAction->text(), QString::fromUtf8("Konflikte in der Auswahl auflösen"));
    const std::pair<QObject*, const char*> named[] = {
        {window->previewAction, "previewAction"},   {window->resolveConflictsAction, "resolveConflictsAction"},
        {window->previewTable, "previewTable"},     {window->previewSummaryLabel, "previewSummaryLabel"},
        {window->listSplitter, "listSplitter"},     {window->cancelRunButton, "cancelRunButton"},
        {window->runProgressLabel, "runProgressLabel"},
    };
    for (const auto& [object, name] : named) QCOMPARE(window->findChild<QObject*>(name), object);
    QVERIFY(window->optionsMenu->actions().contains(window->previewAction));
    QVERIFY(window->optionsMenu->actions().contains(window->resolveConflictsAction));
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->fileList->SelectAll();
    window.control<SoftSpinBox>("startSpin")->setValue(2);
    QVERIFY(WaitForPreview(*window.main));
    QCOMPARE(window->previewModel->Plan()->firstRefused, size_t{0});
    // The option reaches the plan and the run alike.
    window->resolveConflictsAction->trigger();
    QVERIFY(WaitForPreview(*window.main));
    QCOMPARE(window->previewModel->Plan()->refused, size_t{0});
    QCOMPARE(LineOf(*window.main, "file03").newName, Text(U"file04"));
    window->renameButton->click();
    QVERIFY(window.prompts.shown.empty());
    QCOMPARE(Files(folder), (std::set<std::string>{"file02", "file03", "file04"}));
    window->undoButton->click();
    QCOMPARE(Files(folder), (std::set<std::string>{"file01", "file02", "file03"}));

    window->previewAction->trigger();
    QVERIFY(!window->previewPanel->isVisibleTo(window.main.get()));
    window->previewAction->trigger();
    QVERIFY(window->previewPanel->isVisibleTo(window.main.get()));
  }

  void hiddenPreviewPlansNothing() {
    TempFolder folder;
    for (const char* name : {"a.txt", "b.txt"}) folder.Create(name);
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->fileList->SelectAll();
    QVERIFY(WaitForPreview(*window.main));
    window->previewAction->trigger();
    QCOMPARE(window->previewModel->rowCount(), 0);
    const std::uint64_t begun = window->previewPlansBegun();
    window.control<QLineEdit>("stemEdit")->setText(QStringLiteral("x"));
    window->fileList->SetSelected(0, false);
    window->refreshListAction->trigger();
    QTest::qWait(50);
    QCOMPARE(window->previewPlansBegun(), begun);
    QCOMPARE(window->previewModel->rowCount(), 0);
    // Shown again, it plans the controls as they are now.
    window->previewAction->trigger();
    window->fileList->SelectAll();
    QVERIFY(WaitForPreview(*window.main));
    QVERIFY(window->previewPlansBegun() > begun);
    QCOMPARE(LineOf(*window.main, "a.txt").newName, Text(U"x01.txt"));
  }

  // "Abbrechen" stops a run between two files: the files before renamed and
  // journalled, the rest untouched, every command disabled meanwhile; the
  // undo gives the renamed ones their names back.
  // The dates taken are read before the first rename, with the progress
  // counting them and "Abbrechen" stopping the reading: nothing is renamed.
  void cancelWhileTheDatesAreReadRenamesNothing() {
    TempFolder folder;
    std::set<std::string> names;
    for (int i = 0; i < 300; ++i) {
      names.insert("img" + std::to_string(1000 + i) + ".jpg");
      folder.Create(*names.rbegin(), ExifJpeg({}, {{kExifDateTimeOriginal, "2024:07:14 10:22:33"}}));
    }
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window.control<QComboBox>("orderCombo")->setCurrentIndex(1);
    window->fileList->SelectAll();
    window->progressAfterMs = 0;
    QString progress;
    QTimer::singleShot(0, window.main.get(), [&window, &progress] {
      progress = window->runProgressLabel->text();
      window->cancelRunButton->click();
    });
    window->renameButton->click();
    // Each file is counted once for its date and once for its rename.
    QVERIFY2(progress.endsWith(QStringLiteral(" von 600 Dateien")), qPrintable(progress));
    QCOMPARE(window.prompts.shown, (std::vector<Shown>{{Dialog::Inform, kRunCancelled}}));
    QCOMPARE(Files(folder), names);
    QVERIFY(window->centralWidget()->isEnabled());
  }

  void cancelledRunKeepsWhatItDidAndItsJournal() {
    TempFolder folder;
    const Names names = CreateImages(folder, 300);
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->fileList->SelectAll();
    window.control<QSpinBox>("digitsSpin")->setValue(4);
    window->progressAfterMs = 0;
    bool disabledMeanwhile = false;
    // The progress takes no room of its own: the window and panel 3 keep their sizes.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.main.get()));
    const QSize sizeBefore = window->size();
    const int panelBefore = window->statusPanel(StatusPanel::Example)->width();
    QSize sizeMeanwhile;
    int panelMeanwhile = 0;
    bool progressInside = false;
    QTimer::singleShot(0, window.main.get(), [&] {
      disabledMeanwhile = !window->centralWidget()->isEnabled() && window->cancelRunButton->isVisible() &&
                          window->runProgressLabel->text().endsWith(QStringLiteral(" von 300 Dateien"));
      sizeMeanwhile = window->size();
      panelMeanwhile = window->statusPanel(StatusPanel::Example)->width();
      progressInside = window->statusBar()->rect().contains(window->runProgressArea->geometry());
      // A second command does not start while the first one works.
      window->renameButton->click();
      window->undoAction->trigger();
      window->cancelRunButton->click();
    });
    window->renameButton->click();
    QVERIFY(disabledMeanwhile);
    QCOMPARE(sizeMeanwhile, sizeBefore);
    QCOMPARE(panelMeanwhile, panelBefore);
    QVERIFY(progressInside);
    QCOMPARE(window.prompts.shown, (std::vector<Shown>{{Dialog::Inform, kRunCancelled}}));
    QVERIFY(window->centralWidget()->isEnabled());
    QVERIFY(!window->cancelRunButton->isVisible());
    const std::set<std::string> files = Files(folder);
    const auto renamed = static_cast<size_t>(std::count_if(files.begin(), files.end(), [](const std::string& n) {
      return n.rfind("file", 0) == 0;
    }));
    QVERIFY(renamed > 0 && renamed < names.size());
    for (size_t i = 0; i < names.size(); ++i) {
      QCOMPARE(files.count(i < renamed ? "file" + std::to_string(10001 + i).substr(1) + ".jpg" : names[i]),
               size_t{1});
    }
    const std::string journal = folder.Read(ToFsName(kJournalFileName));
    QCOMPARE(static_cast<size_t>(std::count(journal.begin(), journal.end(), '\n')), renamed);

    window.prompts.shown.clear();
    window->undoButton->click();
    QVERIFY(window.prompts.shown.empty());
    QCOMPARE(Files(folder), std::set<std::string>(names.begin(), names.end()));
  }

  // Before its progress shows, a command still lets the window answer (its
  // timers, its painting), between the files and before its closing steps
  // read the list again; its controls stay as they were, and no input of the
  // user gets in: the run and its undo end as if nothing had come between.
  void windowAnswersBeforeTheProgressShows() {
    TempFolder folder;
    const Names names = CreateImages(folder, 30);
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->fileList->SelectAll();
    window.control<QSpinBox>("digitsSpin")->setValue(4);
    window->progressAfterMs = std::numeric_limits<qint64>::max();
    // The files that are no journal.
    const auto renamedFiles = [&folder] {
      std::set<std::string> files = Files(folder);
      std::erase_if(files, [](const std::string& name) { return name.find("UnDoTovrin") != std::string::npos; });
      return files;
    };
    for (QAbstractButton* command : {static_cast<QAbstractButton*>(window->renameButton),
                                     static_cast<QAbstractButton*>(window->undoButton)}) {
      bool answered = false;
      bool enabledMeanwhile = false;
      std::set<std::string> filesMeanwhile;
      QTimer::singleShot(0, window.main.get(), [&] {
        answered = true;
        enabledMeanwhile = window->centralWidget()->isEnabled() && !window->cancelRunButton->isVisible();
        filesMeanwhile = renamedFiles();
      });
      command->click();
      QVERIFY(answered);
      QVERIFY(enabledMeanwhile);
      // The timer came once every file had its new name, before the list was read again.
      QCOMPARE(filesMeanwhile, renamedFiles());
      QVERIFY(window.prompts.shown.empty());
    }
    QCOMPARE(Files(folder), std::set<std::string>(names.begin(), names.end()));
  }
};

QTEST_MAIN(PreviewTest)
#include "preview_test.moc"
