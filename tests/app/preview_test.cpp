// The preview under the file list: it shows what the run then does, marks a
// refused name and the files after it, follows the pages, the selection and
// the options, plans nothing while hidden; and a long run's progress with
// its "Abbrechen".
#include <QtTest>

#include <algorithm>
#include <random>
#include <set>

#include "app/preview_model.h"
#include "engine/journal.h"
#include "tests/app/window_fixture.h"
#include "tests/support/exif_jpeg.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

using Names = std::vector<std::string>;

[[nodiscard]] bool WaitForPreview(MainWindow& form) {
  if (QTest::qWaitFor([&form] { return form.previewCurrent(); }, 10000)) return true;
  qWarning("the preview did not become current");
  return false;
}

const PlanLine& LineOf(MainWindow& form, const std::string& name) {
  for (const PlanLine& line : form.previewModel->Plan()->lines) {
    if (line.oldName == FromFsName(name)) return line;
  }
  StopTest("no preview line for " + name);
}

QVariant Cell(MainWindow& form, int row, int column, int role = Qt::DisplayRole) {
  return form.previewModel->data(form.previewModel->index(row, column), role);
}

// The folder's files without the journal files.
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
  // their note and the line over the table, and after the run in panel 0.
  void filesWithoutADateTakenAreNamed() {
    TempFolder folder;
    folder.Create("a.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, "2024:07:14 10:22:33"}}));
    folder.Create("b.jpg", ExifJpeg({}, {{kExifDateTimeOriginal, "2021:02:30 10:00:00"}}));
    folder.Create("c.mov", "x");
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    form->orderCombo->setCurrentIndex(1);
    form->fileList->SelectAll();
    QVERIFY(WaitForPreview(*form.window));
    QCOMPARE(form->previewModel->rowCount(), 3);
    QCOMPARE(Cell(*form.window, 0, PreviewModel::NoteColumn).toString(), QString());
    QCOMPARE(Cell(*form.window, 1, PreviewModel::NoteColumn).toString(), QStringLiteral("kein Aufnahmedatum"));
    QCOMPARE(Cell(*form.window, 2, PreviewModel::NoteColumn).toString(), QStringLiteral("kein Aufnahmedatum"));
    const QString line = QString::fromUtf8(
        "Ohne lesbares Aufnahmedatum, nach der Änderungszeit: 2 Dateien („b.jpg“, „c.mov“)");
    QCOMPARE(form->previewSummaryLabel->text(), QStringLiteral("3 Dateien werden umbenannt. ") + line + ".");
    form->renameButton->click();
    QCOMPARE(form->statusText(0), line);
    QCOMPARE(Files(folder), (std::set<std::string>{"file01.jpg", "file02.jpg", "file03.mov"}));
  }

  // The preview's lines are what the run does: the files renamed, the
  // message of the first refused name, the files after it untouched.
  void previewIsWhatTheRunDoes() {
    const char* const stems[] = {"a", "A", "b", "file", "File", "foto"};
    const char* const numbers[] = {"", "1", "01", "02", "2", "03"};
    const char* const extensions[] = {".txt", ".jpg", ".TXT"};
    int refusals = 0;
    int notReached = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
      std::mt19937 random(seed);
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
      Form form;
      QVERIFY(OpenFolder(*form.window, folder.path()));
      std::vector<std::string> selected;
      for (const std::string& name : created) {
        if (random() % 4 != 0) selected.push_back(name);
      }
      if (selected.empty()) selected.push_back(*created.begin());
      QVERIFY(Select(*form.window, selected));
      if (random() % 2) form->resolveConflictsAction->trigger();
      switch (random() % 3) {
        case 0:
          form->showPage(form->numberPage);
          form->startSpin->setValue(static_cast<int>(random() % 4));
          form->stemEdit->setText(QString::fromLatin1(pick(stems)));
          break;
        case 1:
          form->showPage(form->textPage);
          form->searchEdit->setText(QString::fromLatin1(pick(stems)));
          form->replacementEdit->setText(QString::fromLatin1(pick(stems)));
          form->capitalizeCheck->setChecked(random() % 2);
          break;
        default:
          form->showPage(form->positionPage);
          form->fromSpin->setValue(1);
          form->beforeSpin->setValue(static_cast<int>(1 + random() % 3));
          form->insertEdit->setText(QString::fromLatin1(pick(numbers)));
          break;
      }
      QVERIFY(WaitForPreview(*form.window));
      const RenamePlan plan = *form->previewModel->Plan();
      QCOMPARE(plan.lines.size(), selected.size());

      // What the folder holds after the plan's renames, done at once.
      std::set<std::string> expected = Files(folder);
      for (const PlanLine& line : plan.lines) {
        if (line.status == PlanStatus::Renamed) expected.erase(ToFsName(line.oldName));
      }
      for (const PlanLine& line : plan.lines) {
        if (line.status == PlanStatus::Renamed) expected.insert(ToFsName(line.newName));
      }
      form->renameButton->click();
      const std::string where = "seed " + std::to_string(seed);
      QVERIFY2(Files(folder) == expected, where.c_str());
      if (plan.firstRefused < plan.lines.size()) {
        ++refusals;
        const PlanLine& first = plan.lines[plan.firstRefused];
        QVERIFY2(!form.prompts.shown.empty(), where.c_str());
        QCOMPARE(form.prompts.shown.back(),
                 (Shown{Dialog::Error, RenameFailedMessage(first.oldName, first.newName, first.reason)}));
        notReached += static_cast<int>(std::count_if(plan.lines.begin(), plan.lines.end(), [](const PlanLine& l) {
          return l.status == PlanStatus::NotReached;
        }));
      } else {
        QVERIFY2(form.prompts.shown.empty(), where.c_str());
      }
    }
    // The random folders met the cases that matter.
    QVERIFY(refusals > 0);
    QVERIFY(notReached > 0);
  }

  void refusedNameIsMarkedAndTheFilesAfterItGreyed() {
    TempFolder folder;
    for (const char* name : {"Anna.jpg", "Berg.jpg", "Chor.jpg", "file03.jpg", "Zug.jpg"}) folder.Create(name);
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    form->fileList->SelectAll();
    QVERIFY(WaitForPreview(*form.window));
    QCOMPARE(form->previewModel->rowCount(), 5);
    QCOMPARE(Cell(*form.window, 0, PreviewModel::OldNameColumn).toString(), QStringLiteral("Anna.jpg"));
    QCOMPARE(Cell(*form.window, 0, PreviewModel::NewNameColumn).toString(), QStringLiteral("file01.jpg"));
    QCOMPARE(Cell(*form.window, 0, Qt::ForegroundRole), QVariant());
    QCOMPARE(Cell(*form.window, 2, PreviewModel::NoteColumn).toString(), QStringLiteral("existiert schon"));
    QCOMPARE(Cell(*form.window, 2, PreviewModel::NewNameColumn, Qt::ForegroundRole).value<QBrush>().color(),
             QColor(kRed));
    QVERIFY(Cell(*form.window, 2, 0, Qt::ToolTipRole).toString().contains(QStringLiteral("abgelehnt: existiert schon")));
    for (int row : {3, 4}) {
      QCOMPARE(Cell(*form.window, row, PreviewModel::NoteColumn).toString(), QStringLiteral("nicht erreicht"));
      QCOMPARE(Cell(*form.window, row, 0, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
    }
    QCOMPARE(form->previewSummaryLabel->text(),
             QString::fromUtf8("Der Lauf endet bei „Chor.jpg“: existiert schon. Vorher: 2 Dateien werden umbenannt."));
    // The example name of panel 3 stays the page's own.
    QCOMPARE(form->statusText(3), QStringLiteral("file01.???"));

    // A stop message of the run comes over the table.
    form->showPage(form->tagPage);
    for (QComboBox* combo : {form->firstPartCombo, form->secondPartCombo, form->thirdPartCombo,
                             form->fourthPartCombo}) {
      combo->setCurrentText(QStringLiteral("Nichts"));
    }
    folder.Create("lied.mp3");
    form->onRefreshListClicked();
    form->fileList->SelectAll();
    QVERIFY(WaitForPreview(*form.window));
    QCOMPARE(form->previewSummaryLabel->text(),
             QString::fromUtf8("Der Lauf endet mit: Alles Nichts macht keinen Sinn."));
  }

  // Every kind of field, the page, the selection and the options re-plan.
  void previewFollowsEveryChange_data() {
    QTest::addColumn<std::function<void(MainWindow&)>>("change");
    QTest::addColumn<QString>("firstNewName");
    using Change = std::function<void(MainWindow&)>;
    QTest::newRow("stemEdit") << Change([](MainWindow& f) { f.stemEdit->setText("bild"); }) << "bild01.jpg";
    // Guards against a spin box bound only through its edit, whose signals it blocks.
    QTest::newRow("digitsSpin") << Change([](MainWindow& f) { f.digitsSpin->setValue(3); }) << "file001.jpg";
    QTest::newRow("replaceExtensionCheck")
        << Change([](MainWindow& f) { f.extensionEdit->setText(".png"); f.replaceExtensionCheck->click(); })
        << "file01.png";
    QTest::newRow("caseStyleButtons")
        << Change([](MainWindow& f) { f.showPage(f.diversePage); f.caseStyleButtons->button(3)->click(); })
        << "anna b.jpg";
    QTest::newRow("insertEdit")
        << Change([](MainWindow& f) { f.showPage(f.positionPage); f.insertEdit->setText("X"); }) << "XAnna b.jpg";
    QTest::newRow("searchEdit")
        << Change([](MainWindow& f) { f.showPage(f.textPage); f.replacementEdit->setText("_"); f.searchEdit->setText(" "); })
        << "Anna_b.jpg";
    QTest::newRow("capitalizeCheck")
        << Change([](MainWindow& f) { f.showPage(f.textPage); f.searchEdit->setText("zz"); f.capitalizeCheck->click(); })
        << "Anna B.jpg";
    QTest::newRow("caseStyleUpper")
        << Change([](MainWindow& f) { f.showPage(f.diversePage); f.caseStyleButtons->button(2)->click(); })
        << "ANNA B.JPG";
    QTest::newRow("pageTabs")
        << Change([](MainWindow& f) { f.insertEdit->setText("X"); f.pageTabs->setCurrentWidget(f.positionPage); })
        << "XAnna b.jpg";
    // Guards against a name renamed in place in the list kept by the preview.
    QTest::newRow("renamedInTheList")
        << Change([](MainWindow& f) {
             FileListModel& list = f.fileList->Model();
             list.setData(list.index(0, 0), QStringLiteral("Zoe b.jpg"), Qt::EditRole);
             f.showPage(f.positionPage);
             f.insertEdit->setText("X");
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
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    form->fileList->SelectAll();
    QVERIFY(WaitForPreview(*form.window));
    change(*form.window);
    QVERIFY(WaitForPreview(*form.window));
    QCOMPARE(Cell(*form.window, 0, PreviewModel::NewNameColumn).toString(), firstNewName);
  }

  // The two menu items: their start, what they bind to.
  void previewAndResolveConflictsItems() {
    TempFolder folder;
    for (const char* name : {"file01", "file02", "file03"}) folder.Create(name);
    Form form;
    QVERIFY(form->previewAction->isCheckable() && form->previewAction->isChecked());
    QVERIFY(form->resolveConflictsAction->isCheckable() && !form->resolveConflictsAction->isChecked());
    QCOMPARE(form->previewAction->text(), QStringLiteral("&Vorschau"));
    QCOMPARE(form->resolveConflictsAction->text(), QString::fromUtf8("Konflikte in der Auswahl auflösen"));
    const std::pair<QObject*, const char*> named[] = {
        {form->previewAction, "previewAction"},   {form->resolveConflictsAction, "resolveConflictsAction"},
        {form->previewTable, "previewTable"},     {form->previewSummaryLabel, "previewSummaryLabel"},
        {form->listSplitter, "listSplitter"},     {form->cancelRunButton, "cancelRunButton"},
        {form->runProgressLabel, "runProgressLabel"},
    };
    for (const auto& [object, name] : named) QCOMPARE(form->findChild<QObject*>(name), object);
    QVERIFY(form->optionsMenu->actions().contains(form->previewAction));
    QVERIFY(form->optionsMenu->actions().contains(form->resolveConflictsAction));
    QVERIFY(OpenFolder(*form.window, folder.path()));
    form->fileList->SelectAll();
    form->startSpin->setValue(2);
    QVERIFY(WaitForPreview(*form.window));
    QCOMPARE(form->previewModel->Plan()->firstRefused, size_t{0});
    // The option reaches the plan and the run alike.
    form->resolveConflictsAction->trigger();
    QVERIFY(WaitForPreview(*form.window));
    QCOMPARE(form->previewModel->Plan()->refused, size_t{0});
    QCOMPARE(LineOf(*form.window, "file03").newName, Text(U"file04"));
    form->renameButton->click();
    QVERIFY(form.prompts.shown.empty());
    QCOMPARE(Files(folder), (std::set<std::string>{"file02", "file03", "file04"}));
    form->undoButton->click();
    QCOMPARE(Files(folder), (std::set<std::string>{"file01", "file02", "file03"}));

    form->previewAction->trigger();
    QVERIFY(!form->previewPanel->isVisibleTo(form.window.get()));
    form->previewAction->trigger();
    QVERIFY(form->previewPanel->isVisibleTo(form.window.get()));
  }

  void hiddenPreviewPlansNothing() {
    TempFolder folder;
    for (const char* name : {"a.txt", "b.txt"}) folder.Create(name);
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    form->fileList->SelectAll();
    QVERIFY(WaitForPreview(*form.window));
    form->previewAction->trigger();
    QCOMPARE(form->previewModel->rowCount(), 0);
    const std::uint64_t begun = form->previewPlansBegun();
    form->stemEdit->setText(QStringLiteral("x"));
    form->fileList->SetSelected(0, false);
    form->onRefreshListClicked();
    QTest::qWait(50);
    QCOMPARE(form->previewPlansBegun(), begun);
    QCOMPARE(form->previewModel->rowCount(), 0);
    // Shown again, it plans the controls as they are now.
    form->previewAction->trigger();
    form->fileList->SelectAll();
    QVERIFY(WaitForPreview(*form.window));
    QVERIFY(form->previewPlansBegun() > begun);
    QCOMPARE(LineOf(*form.window, "a.txt").newName, Text(U"x01.txt"));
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
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    form->orderCombo->setCurrentIndex(1);
    form->fileList->SelectAll();
    form->progressAfterMs = 0;
    QString progress;
    QTimer::singleShot(0, form.window.get(), [&form, &progress] {
      progress = form->runProgressLabel->text();
      form->cancelRunButton->click();
    });
    form->renameButton->click();
    // Each file is counted once for its date and once for its rename.
    QVERIFY2(progress.endsWith(QStringLiteral(" von 600 Dateien")), qPrintable(progress));
    QCOMPARE(form.prompts.shown, (std::vector<Shown>{{Dialog::Inform, kRunCancelled}}));
    QCOMPARE(Files(folder), names);
    QVERIFY(form->centralWidget()->isEnabled());
  }

  void cancelledRunKeepsWhatItDidAndItsJournal() {
    TempFolder folder;
    Names names;
    for (int i = 0; i < 300; ++i) {
      names.push_back("img" + std::to_string(1000 + i) + ".jpg");
      folder.Create(names.back());
    }
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    form->fileList->SelectAll();
    form->digitsSpin->setValue(4);
    form->progressAfterMs = 0;
    bool disabledMeanwhile = false;
    QTimer::singleShot(0, form.window.get(), [&form, &disabledMeanwhile] {
      disabledMeanwhile = !form->centralWidget()->isEnabled() && form->cancelRunButton->isVisible() &&
                          form->runProgressLabel->text().endsWith(QStringLiteral(" von 300 Dateien"));
      // A second command does not start while the first one works.
      form->renameButton->click();
      form->onUndoClicked();
      form->cancelRunButton->click();
    });
    form->renameButton->click();
    QVERIFY(disabledMeanwhile);
    QCOMPARE(form.prompts.shown, (std::vector<Shown>{{Dialog::Inform, kRunCancelled}}));
    QVERIFY(form->centralWidget()->isEnabled());
    QVERIFY(!form->cancelRunButton->isVisible());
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

    form.prompts.shown.clear();
    form->undoButton->click();
    QVERIFY(form.prompts.shown.empty());
    QCOMPARE(Files(folder), std::set<std::string>(names.begin(), names.end()));
  }
};

QTEST_MAIN(PreviewTest)
#include "preview_test.moc"
