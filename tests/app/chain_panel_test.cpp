// SPDX-License-Identifier: GPL-3.0-or-later
// The rule chain in the window: the panel "Regelkette" and its buttons, the
// preview and the run of the chain, "UnDo" after it, and the presets of the
// menu "Vorlagen" (load, save as, manage), also with the command-line tool.
#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <set>

#include "app/chain_panel.h"
#include "app/preview_model.h"
#include "app/presets_dialog.h"
#include "engine/journal.h"
#include "engine/presets.h"
#include "tests/app/window_fixture.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

using Names = std::vector<std::string>;

[[nodiscard]] bool WaitForPresets(MainWindow& window) {
  if (QTest::qWaitFor([&window] { return window.presetsIdle(); }, 10000)) return true;
  qWarning("the preset files were not done with");
  return false;
}

QListWidget* StepList(TestWindow& window) { return window.control<QListWidget>("stepList"); }
QPushButton* PanelButton(TestWindow& window, const char* name) { return window.control<QPushButton>(name); }

QStringList StepTexts(TestWindow& window) {
  QStringList texts;
  for (int i = 0; i < StepList(window)->count(); ++i) texts << StepList(window)->item(i)->text();
  return texts;
}

QString Summary(const PageOptions& step, int place) {
  return QStringLiteral("%1. ").arg(place) + QString::fromStdU32String(StepSummary(step));
}

// The new names of the preview, by old name.
std::map<std::string, std::string> PreviewNames(MainWindow& window) {
  std::map<std::string, std::string> names;
  for (const PlanLine& line : window.previewModel->Plan()->lines) names[ToFsName(line.oldName)] = ToFsName(line.newName);
  return names;
}

// The folder's files with their contents, without the journal files.
std::map<std::string, std::string> Contents(const TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : folder.Listing()) {
    if (name != ToFsName(kJournalFileName) && name != ToFsName(kOldJournalFileName)) files[name] = folder.Read(name);
  }
  return files;
}

// Shows the page as a click on its tab does.
void ShowPage(TestWindow& window, Page page) { window->pageTabs->setCurrentWidget(window->page(page)); }

// "a" becomes "z", then the files are numbered: the chain of the help's example.
void AddReplaceThenNumber(TestWindow& window) {
  ShowPage(window, Page::Text);
  window.control<QLineEdit>("searchEdit")->setText(QStringLiteral("a"));
  window.control<QLineEdit>("replacementEdit")->setText(QStringLiteral("z"));
  PanelButton(window, "appendStepButton")->click();
  ShowPage(window, Page::Number);
  PanelButton(window, "appendStepButton")->click();
}

// a1.txt holds "a", b1.txt holds "b": replacing "a" by "z" and numbering
// gives b1.txt the first number.
void CreateAB(const TempFolder& folder) {
  folder.Create("a1.txt", "a");
  folder.Create("b1.txt", "b");
}

// The window on that folder, every file selected, with the chain shown
// holding its two steps.
[[nodiscard]] bool OpenWithChainAB(TestWindow& window, const TempFolder& folder) {
  if (!OpenFolder(*window.main, folder.path())) return false;
  window->fileList->SelectAll();
  window->chainAction->trigger();
  AddReplaceThenNumber(window);
  return true;
}

const std::map<std::string, std::string> kChainedAB = {{"file01.txt", "b"}, {"file02.txt", "a"}};

// The preset folder in a temporary folder while it lives.
struct PresetHome {
  PresetHome() { qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit()); }
  ~PresetHome() { qunsetenv("XDG_CONFIG_HOME"); }
  std::string folder() const { return PresetFolder(); }
  bool has(const char* name) const { return QFileInfo::exists(QString::fromStdString(folder()) + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".ini")); }
  QTemporaryDir config;
};

// Runs the command-line tool to its end; its standard output, or a
// failure named in the test's log.
[[nodiscard]] bool RunCli(const QStringList& arguments, QByteArray& output) {
  QProcess cli;
  cli.start(QStringLiteral(TOVRIN_CLI_PATH), arguments);
  if (!cli.waitForFinished(30000) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0) {
    qWarning("tovrin-cli %s failed: %s", qPrintable(arguments.join(u' ')), cli.readAllStandardError().constData());
    return false;
  }
  output = cli.readAllStandardOutput();
  return true;
}

// The old and new names of `tovrin-cli --probe --json`.
std::map<std::string, std::string> ProbedNames(const QByteArray& json) {
  std::map<std::string, std::string> names;
  for (const QJsonValue& line : QJsonDocument::fromJson(json).array()) {
    names[line[QStringLiteral("old")].toString().toStdString()] = line[QStringLiteral("new")].toString().toStdString();
  }
  return names;
}

QAction* PresetItem(MainWindow& window, const QString& caption) {
  for (QAction* action : window.presetsMenu->actions()) {
    if (action->text() == caption) return action;
  }
  return nullptr;
}

// Opens the menu "Vorlagen" and chooses the preset; false when it is not listed.
[[nodiscard]] bool ChoosePreset(MainWindow& window, const QString& caption) {
  emit window.presetsMenu->aboutToShow();
  if (!WaitForPresets(window)) return false;
  QAction* preset = PresetItem(window, caption);
  if (!preset) {
    qWarning("the menu lists no preset %s", qPrintable(caption));
    return false;
  }
  preset->trigger();
  return WaitForPresets(window);
}

}  // namespace

class ChainPanelTest : public QObject {
  Q_OBJECT
 private slots:
  // The window starts as it did: the panel hidden, its item unchecked, and
  // showing it moves nothing but the folder tree below it.
  void panelIsHiddenAtStartAndMovesNothingElse() {
    TestWindow window;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.main.get()));
    QVERIFY(!window->chainAction->isChecked());
    QVERIFY(!window->chainPanel->isVisible());
    const QSize size = window->size();
    const QRect tabs = window->pageTabs->geometry();
    const QRect buttons = window->buttonPanel->geometry();
    const int leftWidth = window->leftPanel->width();
    window->chainAction->trigger();
    QVERIFY(window->chainPanel->isVisible());
    QApplication::processEvents();
    for (int round = 0; round < 2; ++round) {
      QCOMPARE(window->size(), size);
      QCOMPARE(window->pageTabs->geometry(), tabs);
      QCOMPARE(window->buttonPanel->geometry(), buttons);
      QCOMPARE(window->leftPanel->width(), leftWidth);
      window->chainAction->trigger();
      QApplication::processEvents();
    }
    window->chainAction->trigger();
    QVERIFY(!window->chainPanel->isVisible());
  }

  // Every control of the panel takes the focus by Tab and has a name a
  // screen reader reads; no two buttons of the panel and the window's
  // buttons beside it share an access key.
  void panelControlsAreReachableNamedAndKeyedApart() {
    TestWindow window;
    window->show();
    window->chainAction->trigger();
    PanelButton(window, "appendStepButton")->click();
    emit StepList(window)->activated(StepList(window)->model()->index(0, 0));
    std::set<QChar> keys;
    std::vector<QWidget*> controls{StepList(window)};
    for (QPushButton* button : window->chainPanel->findChildren<QPushButton*>()) controls.push_back(button);
    for (QPushButton* button : {window->renameButton, window->closeButton}) controls.push_back(button);
    for (QWidget* control : controls) {
      QVERIFY2(control->focusPolicy() & Qt::TabFocus, qPrintable(control->objectName()));
      const QString name = QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
      QVERIFY2(!name.isEmpty(), qPrintable(control->objectName()));
      if (auto* button = qobject_cast<QPushButton*>(control)) {
        const qsizetype amp = button->text().indexOf(u'&');
        QVERIFY2(amp >= 0, qPrintable(button->text()));
        QVERIFY2(keys.insert(button->text().at(amp + 1).toLower()).second, qPrintable(button->text()));
      }
    }
    // Tab goes from the buttons above into the panel and on to the tree below.
    QVERIFY(QTest::qWaitForWindowActive(window.main.get()));
    window->closeButton->setFocus();
    QTest::keyClick(window->closeButton, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), StepList(window));
    PanelButton(window, "clearStepsButton")->setFocus();
    QTest::keyClick(PanelButton(window, "clearStepsButton"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->folderTree);
  }

  // "Als Schritt anfügen" takes the page in front with its settings; the
  // steps are listed with their summaries and move, go and are cleared by
  // the buttons, each enabled where it can act.
  void buttonsAddMoveRemoveAndClearSteps() {
    TestWindow window;
    window->chainAction->trigger();
    QVERIFY(!PanelButton(window, "clearStepsButton")->isEnabled());
    QVERIFY(!PanelButton(window, "removeStepButton")->isEnabled());
    window.control<QLineEdit>("stemEdit")->setText(QStringLiteral("Urlaub"));
    const PageOptions number = window->page(Page::Number)->pageOptions();
    PanelButton(window, "appendStepButton")->click();
    ShowPage(window, Page::Cleanup);
    window.control<QCheckBox>("umlautsCheck")->setChecked(true);
    const PageOptions cleanup = window->page(Page::Cleanup)->pageOptions();
    PanelButton(window, "appendStepButton")->click();
    ShowPage(window, Page::Position);
    const PageOptions position = window->page(Page::Position)->pageOptions();
    PanelButton(window, "appendStepButton")->click();
    QCOMPARE(window->chainPanel->steps(), (Chain{number, cleanup, position}));
    QCOMPARE(StepTexts(window), (QStringList{Summary(number, 1), Summary(cleanup, 2), Summary(position, 3)}));
    // The step added last is marked: it cannot go further down.
    QCOMPARE(StepList(window)->currentRow(), 2);
    QVERIFY(!PanelButton(window, "stepDownButton")->isEnabled());
    QVERIFY(PanelButton(window, "stepUpButton")->isEnabled());

    PanelButton(window, "stepUpButton")->click();
    QCOMPARE(window->chainPanel->steps(), (Chain{number, position, cleanup}));
    QCOMPARE(StepList(window)->currentRow(), 1);
    PanelButton(window, "stepUpButton")->click();
    QCOMPARE(window->chainPanel->steps(), (Chain{position, number, cleanup}));
    QVERIFY(!PanelButton(window, "stepUpButton")->isEnabled());
    PanelButton(window, "stepDownButton")->click();
    QCOMPARE(window->chainPanel->steps(), (Chain{number, position, cleanup}));
    QCOMPARE(StepTexts(window), (QStringList{Summary(number, 1), Summary(position, 2), Summary(cleanup, 3)}));

    PanelButton(window, "removeStepButton")->click();
    QCOMPARE(window->chainPanel->steps(), (Chain{number, cleanup}));
    // Delete on the list removes the marked step too.
    StepList(window)->setCurrentRow(0);
    StepList(window)->setFocus();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.main.get()));
    StepList(window)->setFocus();
    QTest::keyClick(StepList(window), Qt::Key_Delete);
    QCOMPARE(window->chainPanel->steps(), (Chain{cleanup}));
    PanelButton(window, "clearStepsButton")->click();
    QVERIFY(window->chainPanel->steps().empty());
    QCOMPARE(StepList(window)->count(), 0);
    QVERIFY(!PanelButton(window, "clearStepsButton")->isEnabled());
  }

  // A step opened by double click or Enter shows its page with its
  // settings, and "Schritt ersetzen" puts the page's settings in its place.
  void openedStepShowsItsPageAndIsReplaced() {
    TestWindow window;
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.main.get()));
    window->chainAction->trigger();
    window.control<QLineEdit>("stemEdit")->setText(QStringLiteral("Urlaub"));
    PanelButton(window, "appendStepButton")->click();
    ShowPage(window, Page::Text);
    window.control<QLineEdit>("searchEdit")->setText(QStringLiteral("IMG_"));
    PanelButton(window, "appendStepButton")->click();
    QVERIFY(!PanelButton(window, "replaceStepButton")->isVisible());
    window.control<QLineEdit>("stemEdit")->setText(QStringLiteral("anders"));

    QListWidget* list = StepList(window);
    QApplication::processEvents();
    const QRect first = list->visualItemRect(list->item(0));
    // Through the window, as the window system reports a double click.
    const QPoint at = list->viewport()->mapTo(window.main.get(), first.center());
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(window->currentPage()->page(), Page::Number);
    QCOMPARE(window.control<QLineEdit>("stemEdit")->text(), QStringLiteral("Urlaub"));
    QVERIFY(PanelButton(window, "replaceStepButton")->isVisible());
    QCOMPARE(window->chainPanel->editedStep(), 0);

    window.control<QSpinBox>("digitsSpin")->setValue(3);
    PanelButton(window, "replaceStepButton")->click();
    const auto& number = std::get<NumberOptions>(window->chainPanel->steps()[0]);
    QCOMPARE(number.stem, Text(U"Urlaub"));
    QCOMPARE(number.digits, 3);
    QCOMPARE(window->chainPanel->steps().size(), size_t{2});

    // Enter on the second step.
    ShowPage(window, Page::Number);
    window.control<QLineEdit>("searchEdit")->setText(QStringLiteral("weg"));
    list->setCurrentRow(1);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(window->currentPage()->page(), Page::Text);
    QCOMPARE(window.control<QLineEdit>("searchEdit")->text(), QStringLiteral("IMG_"));
    QCOMPARE(window->chainPanel->editedStep(), 1);
    // The edited step follows its moves.
    PanelButton(window, "stepUpButton")->click();
    QCOMPARE(window->chainPanel->editedStep(), 0);
  }

  // Shown with steps, the preview shows the chain's final names and the
  // line over it says so; hidden or empty, the page's names as before.
  void previewShowsTheChainsFinalNames() {
    TempFolder folder;
    CreateAB(folder);
    TestWindow window;
    QVERIFY(OpenWithChainAB(window, folder));
    QVERIFY(WaitForPreview(*window.main));
    QCOMPARE(PreviewNames(*window.main),
             (std::map<std::string, std::string>{{"a1.txt", "file02.txt"}, {"b1.txt", "file01.txt"}}));
    QCOMPARE(window->previewSummaryLabel->text(),
             QStringLiteral("Regelkette: 2 Schritte. 2 Dateien werden umbenannt."));

    PanelButton(window, "removeStepButton")->click();
    QVERIFY(WaitForPreview(*window.main));
    QVERIFY2(window->previewSummaryLabel->text().startsWith(QStringLiteral("Regelkette: 1 Schritt. ")),
             qPrintable(window->previewSummaryLabel->text()));
    QCOMPARE(PreviewNames(*window.main),
             (std::map<std::string, std::string>{{"a1.txt", "z1.txt"}, {"b1.txt", "b1.txt"}}));

    // Hidden, the chain is kept but the page in front plans.
    window->chainAction->trigger();
    QVERIFY(WaitForPreview(*window.main));
    QCOMPARE(window->previewSummaryLabel->text(), QStringLiteral("2 Dateien werden umbenannt."));
    QCOMPARE(PreviewNames(*window.main),
             (std::map<std::string, std::string>{{"a1.txt", "file01.txt"}, {"b1.txt", "file02.txt"}}));
    window->chainAction->trigger();
    PanelButton(window, "clearStepsButton")->click();
    QVERIFY(WaitForPreview(*window.main));
    QCOMPARE(window->previewSummaryLabel->text(), QStringLiteral("2 Dateien werden umbenannt."));
  }

  // "Umbenennen" runs the chain: each file renamed once, to its final name,
  // one journal line each; one undo gives every name back.
  void chainRunRenamesOnceAndOneUndoRestoresAll() {
    TempFolder folder;
    CreateAB(folder);
    TestWindow window;
    QVERIFY(OpenWithChainAB(window, folder));
    window->renameButton->click();
    QVERIFY(window.prompts.shown.empty());
    QCOMPARE(Contents(folder), kChainedAB);
    QCOMPARE(folder.Read(ToFsName(kJournalFileName)), std::string("file01.txt\\b1.txt\r\nfile02.txt\\a1.txt\r\n"));
    QCOMPARE(window->statusText(StatusPanel::Count), QStringLiteral("2"));
    window->undoButton->click();
    QCOMPARE(Contents(folder), (std::map<std::string, std::string>{{"a1.txt", "a"}, {"b1.txt", "b"}}));
  }

  // "UnDo" follows the chain's journal whichever page is in front, also on
  // "Diverse", whose page alone has it off; without the chain as before.
  void undoFollowsTheChainOnEveryPage() {
    TempFolder folder;
    folder.Create("a b.txt");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->fileList->SelectAll();
    ShowPage(window, Page::Cleanup);
    QVERIFY(!window->undoButton->isEnabled());
    window->chainAction->trigger();
    // Shown but empty: the page's terms.
    QVERIFY(!window->undoButton->isEnabled());
    window.control<QCheckBox>("spacesToUnderscoresCheck")->setChecked(true);
    PanelButton(window, "appendStepButton")->click();
    QVERIFY(window->undoButton->isEnabled());
    ShowPage(window, Page::Number);
    ShowPage(window, Page::Cleanup);
    QVERIFY(window->undoButton->isEnabled());
    // The clean-up chain journals: its undo takes it back.
    window->renameButton->click();
    QVERIFY(window.prompts.shown.empty());
    QCOMPARE(folder.Listing(), (Names{"A_B.txt", "UnDoTovrin.udo"}));
    window->undoButton->click();
    QCOMPARE(folder.Listing(), (Names{"a b.txt"}));
    window->chainAction->trigger();
    QVERIFY(!window->undoButton->isEnabled());
    window->chainAction->trigger();
    QVERIFY(window->undoButton->isEnabled());
    PanelButton(window, "clearStepsButton")->click();
    QVERIFY(!window->undoButton->isEnabled());
  }

  // A preset of one step loads into its page's controls; one of several
  // steps into the chain, which is shown.
  void presetsLoadIntoThePageOrTheChain() {
    PresetHome home;
    TestWindow window;
    window.control<QLineEdit>("stemEdit")->setText(QStringLiteral("Urlaub"));
    window.control<QSpinBox>("digitsSpin")->setValue(3);
    window.control<QComboBox>("orderCombo")->setCurrentIndex(1);
    const PageOptions number = window->page(Page::Number)->pageOptions();
    window.prompts.AnswerName(U"Fotos & Filme");
    window->savePresetAction->trigger();
    QVERIFY(WaitForPresets(*window.main));
    QVERIFY(home.has("Fotos & Filme"));
    QCOMPARE(window.prompts.shown, (std::vector<Shown>{{Dialog::AskName, U"Name der Vorlage:"}}));

    window->chainAction->trigger();
    AddReplaceThenNumber(window);
    const Chain chain = window->chainPanel->steps();
    window.prompts.AnswerName(U"Zwei Schritte");
    window->savePresetAction->trigger();
    QVERIFY(WaitForPresets(*window.main));
    QVERIFY(home.has("Zwei Schritte"));

    // A new window, as at the next start.
    TestWindow next;
    ShowPage(next, Page::Tags);
    // A "&" of the name is shown, not taken as an access key.
    QVERIFY(ChoosePreset(*next.main, QStringLiteral("Fotos && Filme")));
    QCOMPARE(next->currentPage()->page(), Page::Number);
    QCOMPARE(next.control<QLineEdit>("stemEdit")->text(), QStringLiteral("Urlaub"));
    QCOMPARE(next.control<QSpinBox>("digitsSpin")->value(), 3);
    QCOMPARE(next.control<QComboBox>("orderCombo")->currentIndex(), 1);
    QVERIFY(next->page(Page::Number)->pageOptions() == number);
    QVERIFY(!next->chainAction->isChecked());

    QVERIFY(ChoosePreset(*next.main, QStringLiteral("Zwei Schritte")));
    QVERIFY(next->chainAction->isChecked());
    QVERIFY(next->chainPanel->steps() == chain);
    QVERIFY(next.prompts.shown.empty());
  }

  // Saving under a name that is taken asks first; "Nein" keeps the old
  // preset, "Ja" replaces it. A name that cannot be a preset's is refused.
  void saveAsATakenNameAsks() {
    PresetHome home;
    TestWindow window;
    window.control<QLineEdit>("stemEdit")->setText(QStringLiteral("alt"));
    window.prompts.AnswerName(U"Urlaub");
    window->savePresetAction->trigger();
    QVERIFY(WaitForPresets(*window.main));
    const Chain old = LoadPreset(home.folder(), U"Urlaub");

    window.control<QLineEdit>("stemEdit")->setText(QStringLiteral("neu"));
    const Chain changed{window->page(Page::Number)->pageOptions()};
    window.prompts.shown.clear();
    window.prompts.AnswerName(U"Urlaub");
    window.prompts.Answer(false);
    window->savePresetAction->trigger();
    QVERIFY(WaitForPresets(*window.main));
    const Text question = U"Die Vorlage \u201EUrlaub\u201C gibt es schon. Soll sie ersetzt werden?";
    QCOMPARE(window.prompts.shown,
             (std::vector<Shown>{{Dialog::AskName, U"Name der Vorlage:"}, {Dialog::Confirm, question}}));
    QVERIFY(LoadPreset(home.folder(), U"Urlaub") == old);

    window.prompts.AnswerName(U"Urlaub");
    window.prompts.Answer(true);
    window->savePresetAction->trigger();
    QVERIFY(WaitForPresets(*window.main));
    QVERIFY(LoadPreset(home.folder(), U"Urlaub") == changed);

    // Cancelled: nothing asked further, nothing written.
    window.prompts.shown.clear();
    window.prompts.AnswerName(std::nullopt);
    window->savePresetAction->trigger();
    QVERIFY(WaitForPresets(*window.main));
    QCOMPARE(window.prompts.shown.size(), size_t{1});

    for (const char32_t* wrong : {U"../weg", U".versteckt"}) {
      window.prompts.shown.clear();
      window.prompts.AnswerName(Text(wrong));
      window->savePresetAction->trigger();
      QVERIFY(WaitForPresets(*window.main));
      QCOMPARE(window.prompts.shown.size(), size_t{2});
      QCOMPARE(window.prompts.shown[1].kind, Dialog::Error);
    }
    QCOMPARE(ListPresets(home.folder()), (std::vector<Text>{U"Urlaub"}));
  }

  // "Vorlagen verwalten…" lists the presets to rename and delete; the menu
  // follows.
  void manageRenamesAndDeletesPresets() {
    PresetHome home;
    SavePreset(home.folder(), U"Eins", Chain{NumberOptions{}}, false);
    SavePreset(home.folder(), U"Zwei", Chain{CleanupOptions{}}, false);
    TestWindow window;
    window->managePresetsAction->trigger();
    auto* dialog = window->findChild<PresetsDialog*>();
    QVERIFY(dialog);
    QVERIFY(WaitForPresets(*window.main));
    QCOMPARE(dialog->names(), (std::vector<Text>{U"Eins", U"Zwei"}));
    auto* list = ControlOf<QListWidget>(*dialog, "presetList");
    list->setCurrentRow(0);
    window.prompts.AnswerName(U"Drei");
    ControlOf<QPushButton>(*dialog, "renamePresetButton")->click();
    QVERIFY(WaitForPresets(*window.main));
    QCOMPARE(ListPresets(home.folder()), (std::vector<Text>{U"Drei", U"Zwei"}));
    QCOMPARE(dialog->names(), (std::vector<Text>{U"Drei", U"Zwei"}));
    QVERIFY(PresetItem(*window.main, QStringLiteral("Drei")));

    // Renaming onto a taken name is refused with its message.
    list->setCurrentRow(0);
    window.prompts.AnswerName(U"Zwei");
    ControlOf<QPushButton>(*dialog, "renamePresetButton")->click();
    QVERIFY(WaitForPresets(*window.main));
    QCOMPARE(window.prompts.shown.back().kind, Dialog::Error);
    QCOMPARE(ListPresets(home.folder()), (std::vector<Text>{U"Drei", U"Zwei"}));

    list->setCurrentRow(1);
    window.prompts.shown.clear();
    window.prompts.Answer(false);
    ControlOf<QPushButton>(*dialog, "deletePresetButton")->click();
    QVERIFY(WaitForPresets(*window.main));
    QCOMPARE(window.prompts.shown,
             (std::vector<Shown>{{Dialog::Confirm, U"Die Vorlage \u201EZwei\u201C l\u00F6schen?"}}));
    QCOMPARE(ListPresets(home.folder()).size(), size_t{2});
    window.prompts.Answer(true);
    ControlOf<QPushButton>(*dialog, "deletePresetButton")->click();
    QVERIFY(WaitForPresets(*window.main));
    QCOMPARE(ListPresets(home.folder()), (std::vector<Text>{U"Drei"}));
    QCOMPARE(dialog->names(), (std::vector<Text>{U"Drei"}));
    QVERIFY(!PresetItem(*window.main, QStringLiteral("Zwei")));
    ControlOf<QPushButton>(*dialog, "closePresetsButton")->click();
  }

  // A preset saved in the window runs the same from the command-line tool.
  void presetSavedInTheWindowRunsFromTheCommandLine() {
    PresetHome home;
    TempFolder folder;
    CreateAB(folder);
    TestWindow window;
    window->chainAction->trigger();
    AddReplaceThenNumber(window);
    window.prompts.AnswerName(U"Kette");
    window->savePresetAction->trigger();
    QVERIFY(WaitForPresets(*window.main));
    QByteArray output;
    QVERIFY(RunCli({QStringLiteral("-C"), QString::fromStdString(folder.path()), QStringLiteral("--vorlage"),
                    QStringLiteral("Kette")},
                   output));
    QCOMPARE(Contents(folder), kChainedAB);
    QCOMPARE(folder.Read(ToFsName(kJournalFileName)), std::string("file01.txt\\b1.txt\r\nfile02.txt\\a1.txt\r\n"));
  }

  // A preset the command-line tool stored loads into the window with the
  // preview that the tool's probe shows.
  void presetStoredByTheCommandLineGivesTheSamePreview() {
    PresetHome home;
    TempFolder folder;
    CreateAB(folder);
    folder.Create("c a.txt", "c");
    QByteArray output;
    QVERIFY(RunCli({QStringLiteral("--als-vorlage"), QStringLiteral("Von der Shell"), QStringLiteral("text"),
                    QStringLiteral("--suchen"), QStringLiteral("a"), QStringLiteral("--ersetzen"), QStringLiteral("z"),
                    QStringLiteral("--dann"), QStringLiteral("diverse"), QStringLiteral("--leer-zu-unterstrich"),
                    QStringLiteral("--dann"), QStringLiteral("nummer"), QStringLiteral("--stamm"), QStringLiteral("Bild")},
                   output));
    QVERIFY(RunCli({QStringLiteral("-C"), QString::fromStdString(folder.path()), QStringLiteral("--probe"),
                    QStringLiteral("--json"), QStringLiteral("--vorlage"), QStringLiteral("Von der Shell")},
                   output));
    const std::map<std::string, std::string> probed = ProbedNames(output);
    QCOMPARE(probed.size(), size_t{3});
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->fileList->SelectAll();
    QVERIFY(ChoosePreset(*window.main, QStringLiteral("Von der Shell")));
    QCOMPARE(window->chainPanel->steps().size(), size_t{3});
    QVERIFY(WaitForPreview(*window.main));
    QCOMPARE(PreviewNames(*window.main), probed);
    QVERIFY(window->previewSummaryLabel->text().startsWith(QStringLiteral("Regelkette: 3 Schritte. ")));
  }

  // The window starts the same whatever presets there are: it reads none
  // before the menu opens.
  void startReadsNoPreset() {
    PresetHome home;
    SavePreset(home.folder(), U"Urlaub", Chain{NumberOptions{U"Urlaub"}}, false);
    TestWindow window;
    QVERIFY(window->presetsIdle());
    QVERIFY(!PresetItem(*window.main, QStringLiteral("Urlaub")));
    QVERIFY(PresetItem(*window.main, QStringLiteral("Vorlagen werden gelesen…")));
    QVERIFY(window->page(Page::Number)->pageOptions() == StartOptions(Page::Number));
    emit window->presetsMenu->aboutToShow();
    QVERIFY(WaitForPresets(*window.main));
    QVERIFY(PresetItem(*window.main, QStringLiteral("Urlaub")));
    QVERIFY(!PresetItem(*window.main, QStringLiteral("Vorlagen werden gelesen…")));
  }

  // A broken preset file is reported with the engine's message; nothing loads.
  void brokenPresetShowsItsMessage() {
    PresetHome home;
    QVERIFY(QDir().mkpath(QString::fromStdString(home.folder())));
    std::ofstream(home.folder() + "/Kaputt.ini") << "[Vorlage]\nversion=99\n";
    TestWindow window;
    QVERIFY(ChoosePreset(*window.main, QStringLiteral("Kaputt")));
    QCOMPARE(window.prompts.shown.size(), size_t{1});
    QCOMPARE(window.prompts.shown[0].kind, Dialog::Error);
    QVERIFY(window.prompts.shown[0].text.find(U"Kaputt") != Text::npos);
    QVERIFY(!window->chainAction->isChecked());
  }
};

QTEST_MAIN(ChainPanelTest)
#include "chain_panel_test.moc"
