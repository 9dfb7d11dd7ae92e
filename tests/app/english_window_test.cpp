// SPDX-License-Identifier: GPL-3.0-or-later
// The window in English: chosen by --sprache or the environment as main()
// chooses it, its menus, pages and messages English, a run, a refusal and
// the undo's message, and the tag page's words kept as data under English labels.
#include <QtTest>

#include <QHeaderView>
#include <QMenu>


#include <memory>

#include "app/main_window.h"
#include "app/preview_model.h"
#include "app/start_mode.h"
#include "engine/tag_run.h"
#include "tests/app/window_fixture.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

using Names = std::vector<std::string>;

// Sets the environment's variables for the test's life and gives the old
// values back after it.
class Environment {
 public:
  // Takes the four locale variables away first, so that the shell the tests are started from can't
  // decide a result. Whether a variable was set is kept apart from its value, since qgetenv gives
  // an empty array both for an unset variable and for an empty one.
  explicit Environment(const std::vector<std::pair<const char*, const char*>>& values) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
      saved_.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
      qunsetenv(name);
    }
    // This comes after the loop above, which would otherwise unset the new values again. Only the
    // four names in that loop are saved, so another name passed in here would stay changed after
    // the test.
    for (const auto& [name, value] : values) qputenv(name, value);
  }
  // Puts back a variable that was empty as empty and removes one that was not there, so the next
  // test finds the environment as it was.
  ~Environment() {
    for (const auto& [name, value, set] : saved_) {
      if (set) {
        qputenv(name, value);
      } else {
        qunsetenv(name);
      }
    }
  }

 private:
  // Name, old value and whether it was set. The names are kept as bare pointers, which holds
  // because they are string literals.
  std::vector<std::tuple<const char*, QByteArray, bool>> saved_;
};

// The language main() chooses from the arguments and the environment.
Language ChosenLanguage(const QStringList& arguments) {
  // Only the arguments are handed over; the locale variables are read from the process, so an
  // Environment has to be in place before this is called.
  MainArguments args(arguments);
  return TakeLanguageArgument(args.argc, args.argv()).language;
}

QStringList TabCaptions(const MainWindow& window) {
  QStringList captions;
  for (int i = 0; i < window.pageTabs->count(); ++i) captions << window.pageTabs->tabText(i);
  return captions;
}

}  // namespace

class EnglishWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this before each test function and each data row, so a window built in a test
  // finds English already set.
  void init() { SetLanguage(Language::English); }
  // Runs after a failed test as well, so the language does not leak into the next one.
  void cleanup() { SetLanguage(Language::German); }

  // As main() does it: the option, the locale variables and LANGUAGE pick
  // the language, and the window built after speaks it.
  void languageFromArgumentsAndEnvironment_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("fileMenu");
    QTest::newRow("LANG=en_US.UTF-8") << QStringList{} << QByteArray("en_US.UTF-8") << QByteArray() << "&File";
    // LANGUAGE goes before LANG, and the first entry of its list counts: "en:de" gives English
    // though LANG is German.
    QTest::newRow("LANGUAGE=en") << QStringList{} << QByteArray("de_DE.UTF-8") << QByteArray("en:de") << "&File";
    // Under the C locale LANGUAGE is not heeded, as in gettext, so German, the default, remains.
    QTest::newRow("LANGUAGE=en under C") << QStringList{} << QByteArray("C.UTF-8") << QByteArray("en") << "&Datei";
    // The option wins over the environment. The next row shows the same the other way round, with
    // the option's second spelling.
    QTest::newRow("--sprache en") << QStringList{"--sprache", "en"} << QByteArray("de_DE.UTF-8") << QByteArray()
                                  << "&File";
    QTest::newRow("--language de") << QStringList{"--language", "de"} << QByteArray("en_US.UTF-8") << QByteArray()
                                   << "&Datei";
    QTest::newRow("nothing set") << QStringList{} << QByteArray() << QByteArray() << "&Datei";
  }
  void languageFromArgumentsAndEnvironment() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, language);
    QFETCH(QString, fileMenu);
    std::vector<std::pair<const char*, const char*>> values;
    // An empty column means that the variable stays unset, not that it is set to an empty text.
    if (!lang.isEmpty()) values.emplace_back("LANG", lang.constData());
    if (!language.isEmpty()) values.emplace_back("LANGUAGE", language.constData());
    // It needs a name: a temporary would give the old values back at the end of this statement,
    // before the language is chosen.
    const Environment environment(values);
    // Replaces the English that init() set, so the rows expecting "&Datei" fail if the choice has
    // no effect.
    SetLanguage(ChosenLanguage(arguments));
    TestWindow window;
    QCOMPARE(window->fileMenu->title(), fileMenu);
  }

  void menusPagesAndCaptionsAreEnglish() {
    TestWindow window;
    QCOMPARE(window->windowTitle(), QStringLiteral("Rename files...  V2.6 09/2009"));
    QCOMPARE((QStringList{window->fileMenu->title(), window->optionsMenu->title(), window->toolsMenu->title(),
                          window->helpMenu->title()}),
             (QStringList{"&File", "&Options", "&Tools", "&?"}));
    QCOMPARE(window->selectAllAction->text(), QStringLiteral("Mark &all"));
    QCOMPARE(window->pageAction(Page::Tags)->text(), QStringLiteral("&MP3 tag"));
    QCOMPARE(window->previewAction->text(), QStringLiteral("&Preview"));
    QCOMPARE(window->refreshListAction->text(), QStringLiteral("&Refresh the file list"));
    QCOMPARE(TabCaptions(*window.main), (QStringList{"Number", "Clean-up", "Position", "Text", "MP3 tag"}));
    QCOMPARE(window->pageTabs->tabToolTip(0), QStringLiteral("Number the files"));
    QCOMPARE((QStringList{window->renameButton->text(), window->undoButton->text(), window->closeButton->text()}),
             (QStringList{"&Rename", "Undo", "&Close"}));
    QCOMPARE(window.control<QLabel>("stemLabel")->text(), QStringLiteral("Ste&m:"));
    QCOMPARE(window.control<QCheckBox>("regexCheck")->text(), QStringLiteral("Regular expression"));
    QCOMPARE(window->statusText(StatusPanel::CountLabel), QStringLiteral("Renamed:"));
    QCOMPARE(window.control<QLineEdit>("exampleEdit")->text(), QStringLiteral("Sample FileName.ext"));
    QCOMPARE(window->profilesBox->title(), QStringLiteral("MP3 file name profiles"));
    QStringList headers;
    for (int column = 0; column < 3; ++column) {
      headers << window->previewModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    QCOMPARE(headers, (QStringList{"Old name", "New name", "Note"}));
    QCOMPARE(window->fileList->Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Size"));
    QCOMPARE(AboutText(), QStringLiteral("Program: Rename files...\nVersion: V2.6 09/2009\nAuthor:  ") +
                              QString::fromUtf8(AuthorName) + QStringLiteral("\nContact: ") +
                              QString::fromUtf8(ContactMailAddress));
    // Compares only the end of the link, so the address before it is free to change.
    QVERIFY(MailToAuthorLink().endsWith(QStringLiteral("?subject=About Rename files... V2.6 09/2009")));
  }

  // The English access keys are as distinct as the German ones.
  void accessKeysDoNotClash() {
    TestWindow window;
    const QStringList clashes = ClashingAccessKeys(*window.main);
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral(", "))));
  }

  void runRefusalAndUndoAreEnglish() {
    TempFolder folder;
    // One byte of content each, which the size column has to show in the singular, "1 byte",
    // further down.
    for (const char* name : {"a.jpg", "b.jpg"}) folder.Create(name, "x");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(Select(*window.main, {"a.jpg", "b.jpg"}));
    window.control<QLineEdit>("stemEdit")->setText(QStringLiteral("x"));
    // The preview follows the typed stem with a delay. The wait runs the event loop until it is
    // current; read earlier, the summary could still belong to the old input.
    QTRY_VERIFY(window->previewCurrent());
    QCOMPARE(window->previewSummaryLabel->text(), QStringLiteral("2 files will be renamed."));
    QCOMPARE(window->selectionCountLabel->text(), QStringLiteral("2 files, 2 marked"));
    QCOMPARE(window->fileList->Model().index(0, 1).data().toString(), QStringLiteral("1 byte"));
    window->renameButton->click();
    QVERIFY(window.prompts.shown.empty());
    // The stem "x" and a two-digit number give x01 and x02 in the order of the list. The run also
    // leaves its journal in the folder, which is gone again after the undo.
    QCOMPARE(folder.Listing(), (Names{"UnDoTovrin.udo", "x01.jpg", "x02.jpg"}));
    window->undoButton->click();
    QCOMPARE(folder.Listing(), (Names{"a.jpg", "b.jpg"}));

    // A name taken already: the preview says where the run ends, the run refuses.
    folder.Create("x01.jpg");
    // The new file was made behind the window's back, so the list is read again before marking.
    // The stem is still "x", so a.jpg alone aims at x01.jpg, which is now taken.
    window->fileList->Refresh();
    QVERIFY(Select(*window.main, {"a.jpg"}));
    QTRY_VERIFY(window->previewCurrent());
    QCOMPARE(window->previewSummaryLabel->text(),
             QString::fromUtf8("The run ends at “a.jpg”: exists already. Before that: 0 files will be renamed."));
    QCOMPARE(window->previewModel->index(0, PreviewModel::NoteColumn).data().toString(),
             QStringLiteral("exists already"));
    window->renameButton->click();
    // The successful run and its undo showed no prompt, so comparing the whole list also proves
    // that the refusal shows just one.
    QCOMPARE(window.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Sorry, the file cannot be renamed.\n\u201Ca.jpg\u201D \u2192 "
                                                 U"\u201Cx01.jpg\u201D: exists already"}}));

    // A journal that is no journal: the undo says so.
    window.prompts.shown.clear();
    // The name is that of the journal a run writes, so the undo takes up this text in its place.
    folder.Create("UnDoTovrin.udo", "no journal line\r\n");
    window->undoButton->click();
    QCOMPARE(window.prompts.shown.size(), size_t{1});
    QCOMPARE(window.prompts.shown.front().kind, Dialog::Message);
    QVERIFY2(window.prompts.shown.front().text.starts_with(U"Undo failed.\n"),
             qPrintable(ToQ(window.prompts.shown.front().text)));
  }

  // Qt's own texts and the details in English, also after a German start
  // had brought Qt's German texts.
  void qtsOwnTextsAndTheDetailsAreEnglish() {
    SetLanguage(Language::German);
    SetUpApplication();
    SetLanguage(Language::English);
    // Set up a second time after the change of language, because Qt's texts are exchanged here and
    // not by SetLanguage() alone.
    SetUpApplication();
    QLineEdit edit;
    // The caller owns this menu. Declared after the edit, it is destroyed before it, so the edit,
    // its parent, does not delete it a second time.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    // The action's text can carry its shortcut after a tab; only the part before the tab is
    // compared.
    QCOMPARE(menu->actions().first()->text().section(QLatin1Char('\t'), 0, 0), QStringLiteral("&Undo"));
    QCOMPARE(SampleDetails(), (QStringList{"0 bytes", "12.00 KiB", "plain text document", "2026-12-22 09:14"}));
    // cleanup() sets only the language, so Qt's German texts are brought back here for the tests
    // that follow.
    SetLanguage(Language::German);
    SetUpApplication();
  }

  // The tag page shows its words in English and gives the run, the presets
  // and the profiles the German words, which are data.
  void tagWordsStayDataUnderEnglishLabels() {
    TestWindow window;
    RulePage* page = window->page(Page::Tags);
    auto* first = window.control<QComboBox>("firstPartCombo");
    QStringList items;
    for (int i = 0; i < first->count(); ++i) items << first->itemText(i);
    QCOMPARE(items, (QStringList{"Nothing", "Artist", "Album", "Track", "Title"}));
    window->applyProfile(1);
    QCOMPARE(first->currentText(), QStringLiteral("Artist"));
    TagOptions options = std::get<TagOptions>(page->pageOptions());
    // The box shows "Artist" while the options hold "Interpret". The part "Nichts" drops out of
    // the example with its separator, which leaves three parts: "Artist - 01 - Title".
    QCOMPARE(options.choices, (TagChoices{U"Interpret", U"Nichts", U"Nummer", U"Titel"}));
    QCOMPARE(page->example(), Text(U"Artist - 01 - Title"));
    // A typed text stays as typed; the German word of an item shows its label.
    options.choices = {U"Album", U"Live", U"Nichts", U"Interpret"};
    page->setPageOptions(options);
    QCOMPARE(window.control<QComboBox>("fourthPartCombo")->currentText(), QStringLiteral("Artist"));
    QCOMPARE(std::get<TagOptions>(page->pageOptions()).choices, options.choices);
    QCOMPARE(page->example(), Text(U"Album - Live - Artist"));
  }
};

QTEST_MAIN(EnglishWindowTest)
#include "english_window_test.moc"
