// SPDX-License-Identifier: GPL-3.0-or-later
// The "MP3-Tag" page through the window: preview, profiles and a run on real files.
#include <QtTest>

#include "tests/app/window_fixture.h"
#include "tests/support/id3_builder.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {
using Names = std::vector<std::string>;

// Builds the content of an MP3 file whose ID3v2 tag holds artist, track and title frames but no
// album. The track is passed as text, so "7" reaches the page unpadded.
std::string Tagged(const char* artist, const char* track, const char* title) {
  return Mp3(Id3v2({TextFrame("TPE1", artist), TextFrame("TRCK", track), TextFrame("TIT2", title)}));
}
}  // namespace

// Each test builds its own window, so each starts from the same four parts: Interpret, Nichts,
// Nummer, Titel. The expected names depend on that start, and so does the test that leaves the
// second combo box alone.
class Mp3PageTest : public QObject {
  Q_OBJECT
 private slots:
  // The start text has two separators, not three, because the second part is Nichts and adds
  // neither text nor separator.
  void previewFollowsTheSixControls() {
    TestWindow window;
    window->pageTabs->setCurrentWidget(window->page(Page::Tags));
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("Interpret - 01 - Titel"));
    window.control<QSpinBox>("tagDigitsSpin")->setValue(3);
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("Interpret - 001 - Titel"));
    window.control<QComboBox>("thirdPartCombo")->setCurrentText(QStringLiteral("Nichts"));
    window.control<QComboBox>("fourthPartCombo")->setCurrentText(QStringLiteral("Nichts"));
    // The parts are now Interpret, Album, Nichts, Nichts. Album is the second part, so its
    // separator stays at the end although nothing follows.
    window.control<QComboBox>("secondPartCombo")->setCurrentText(QStringLiteral("Album"));
    // A separator follows each shown part among the first three.
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("Interpret - Album - "));
    // The example shows the colon as typed; a run replaces it, as the renaming test below checks.
    window.control<QLineEdit>("separatorEdit")->setText(QStringLiteral(":"));
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("Interpret:Album:"));
  }

  // A profile writes the combo boxes and closes the box, but the example panel keeps its old text.
  void profilesSetTheChoicesWithoutAPreview() {
    TestWindow window;
    window->pageTabs->setCurrentWidget(window->page(Page::Tags));
    const QString before = window->statusText(StatusPanel::Example);
    // isHidden reads the box's own state, while isVisible further down also needs its parents to
    // be on screen.
    QVERIFY(window->profilesBox->isHidden());
    Click(window.control<ClickLabel>("profilesLink"));
    QVERIFY(window->profilesBox->isVisible());
    Click(window->fullProfileLabel);
    QVERIFY(window->profilesBox->isHidden());
    QCOMPARE(window.control<QComboBox>("secondPartCombo")->currentText(), QStringLiteral("Album"));
    // The second part is Album by now, so a refreshed example would differ from the saved text.
    QCOMPARE(window->statusText(StatusPanel::Example), before);
    Click(window.control<ClickLabel>("profilesLink"));
    Click(window->samplerProfileLabel);
    QCOMPARE(window.control<QComboBox>("firstPartCombo")->currentText(), QStringLiteral("Nummer"));
    QCOMPARE(window.control<QComboBox>("secondPartCombo")->currentText(), QStringLiteral("Nichts"));
    QCOMPARE(window.control<QComboBox>("thirdPartCombo")->currentText(), QStringLiteral("Interpret"));
    Click(window.control<ClickLabel>("profilesLink"));
    window->profilesCloseButton->click();
    QVERIFY(window->profilesBox->isHidden());
    Click(window.control<ClickLabel>("profilesLink"));
    window->profilesCloseButton->click();
    QVERIFY(window->profilesBox->isHidden());
  }

  // Traces one run: "AC/DC" loses its slash, track "7" is padded to "07", and the extension keeps
  // its capitals. b.mp3 has an empty tag and falls back to Unknown and Track1. song.txt is
  // selected too but keeps its name.
  void renamesTheMp3FilesAndCleansTheSeparator() {
    TempFolder folder;
    folder.Create("song.txt", "x");
    folder.Create("SONG.MP3", Tagged("AC/DC", "7", "Thunder"));
    folder.Create("b.mp3", Mp3(std::string()));
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(Select(*window.main, {"song.txt", "SONG.MP3", "b.mp3"}));
    window->pageTabs->setCurrentWidget(window->page(Page::Tags));
    window.control<QLineEdit>("separatorEdit")->setText(QStringLiteral(" : "));
    window->renameButton->click();
    QVERIFY(window.prompts.shown.empty());
    // The run writes the cleaned separator back into the field, so " : " reads " - " afterwards.
    QCOMPARE(window.control<QLineEdit>("separatorEdit")->text(), QStringLiteral(" - "));
    // List order: b.mp3 comes first and takes the running number 1.
    QCOMPARE(folder.Listing(), (Names{"ACDC - 07 - Thunder.MP3", "UnDoTovrin.udo",
                                      "Unknown - 01 - Track1.mp3", "song.txt"}));
    // The override cursor belongs to the whole application, so one left behind would outlast the
    // run.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // Undo brings back both names and also removes the undo file from the folder.
    window->undoButton->click();
    QCOMPARE(folder.Listing(), (Names{"SONG.MP3", "b.mp3", "song.txt"}));
  }

  // Three combo boxes are enough, since the second already starts at Nichts. The run ends with a
  // single error, renames nothing and leaves no undo file.
  void allNothingStopsAtTheFirstMp3() {
    TempFolder folder;
    folder.Create("a.mp3", Mp3(std::string()));
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(Select(*window.main, {"a.mp3"}));
    window->pageTabs->setCurrentWidget(window->page(Page::Tags));
    for (QComboBox* combo : {window.control<QComboBox>("firstPartCombo"), window.control<QComboBox>("thirdPartCombo"), window.control<QComboBox>("fourthPartCombo")}) {
      combo->setCurrentText(QStringLiteral("Nichts"));
    }
    window->renameButton->click();
    QCOMPARE(window.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Alles Nichts macht keinen Sinn."}}));
    QCOMPARE(folder.Listing(), (Names{"a.mp3"}));
    // The cursor must be restored on the aborted path as well.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  // "MP3-Tags mit TagLib lesen (auch ID3v2.2)": unchecked at start, the
  // program's own reader names the files; checked, TagLib reads them.
  void tagLibCheckReadsTheMp3FilesWithTagLib() {
    TempFolder folder;
    folder.Create("a.mp3", Mp3V22());
    folder.Create("b.mp3", Mp3WithChapters());
    TestWindow window;
    QCOMPARE(window.control<QCheckBox>("mp3ByTagLibCheck")->text(), QStringLiteral("MP3-Tags mit TagLib lesen (auch ID3v2.2)"));
    QVERIFY(!window.control<QCheckBox>("mp3ByTagLibCheck")->isChecked());
    QCOMPARE(window.control<QCheckBox>("mp3ByTagLibCheck")->parentWidget(), window->page(Page::Tags));
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(Select(*window.main, {"a.mp3", "b.mp3"}));
    window->pageTabs->setCurrentWidget(window->page(Page::Tags));
    window->renameButton->click();
    QCOMPARE(folder.Listing(), (Names{"Artist - 02 - Contents.mp3", "UnDoTovrin.udo",
                                      "Unknown - 01 - Track1.mp3"}));
    // The undo gives both files their old names back, so the second run reads the same files and
    // differs only in the reader.
    window->undoButton->click();
    window.control<QCheckBox>("mp3ByTagLibCheck")->click();
    QVERIFY(Select(*window.main, {"a.mp3", "b.mp3"}));
    window->renameButton->click();
    QVERIFY(window.prompts.shown.empty());
    QCOMPARE(folder.Listing(), (Names{"Artist - 03 - Title.mp3", "Artist - 04 - Real title.mp3",
                                      "UnDoTovrin.udo"}));
  }
};

// Creates the QApplication the widgets need and runs each private slot as a test. The moc include
// below is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(Mp3PageTest)
#include "mp3_page_test.moc"
