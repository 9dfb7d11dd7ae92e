// The "MP3-Tag" page through the window: preview, profiles and a run on real files.
#include <QtTest>

#include "tests/app/window_fixture.h"
#include "tests/support/id3_builder.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {
using Names = std::vector<std::string>;

std::string Tagged(const char* artist, const char* track, const char* title) {
  return Mp3(Id3v2({TextFrame("TPE1", artist), TextFrame("TRCK", track), TextFrame("TIT2", title)}));
}
}  // namespace

class Mp3PageTest : public QObject {
  Q_OBJECT
 private slots:
  void previewFollowsTheSixControls() {
    Form form;
    form->pageTabs->setCurrentWidget(form->tagPage);
    QCOMPARE(form->statusText(3), QStringLiteral("Interpret - 01 - Titel"));
    form->tagDigitsSpin->setValue(3);
    QCOMPARE(form->statusText(3), QStringLiteral("Interpret - 001 - Titel"));
    form->thirdPartCombo->setCurrentText(QStringLiteral("Nichts"));
    form->fourthPartCombo->setCurrentText(QStringLiteral("Nichts"));
    form->secondPartCombo->setCurrentText(QStringLiteral("Album"));
    // A separator follows each shown part among the first three.
    QCOMPARE(form->statusText(3), QStringLiteral("Interpret - Album - "));
    form->separatorEdit->setText(QStringLiteral(":"));
    QCOMPARE(form->statusText(3), QStringLiteral("Interpret:Album:"));
  }

  void profilesSetTheChoicesWithoutAPreview() {
    Form form;
    form->pageTabs->setCurrentWidget(form->tagPage);
    const QString before = form->statusText(3);
    QVERIFY(form->profilesBox->isHidden());
    form->showProfiles();
    QVERIFY(form->profilesBox->isVisible());
    form->applyProfile(4);
    QVERIFY(form->profilesBox->isHidden());
    QCOMPARE(form->secondPartCombo->currentText(), QStringLiteral("Album"));
    QCOMPARE(form->statusText(3), before);
    form->showProfiles();
    form->applyProfile(2);
    QCOMPARE(form->firstPartCombo->currentText(), QStringLiteral("Nummer"));
    QCOMPARE(form->secondPartCombo->currentText(), QStringLiteral("Nichts"));
    QCOMPARE(form->thirdPartCombo->currentText(), QStringLiteral("Interpret"));
    form->showProfiles();
    form->profilesCloseButton->click();
    QVERIFY(form->profilesBox->isHidden());
    form->showProfiles();
    form->hideProfiles();
    QVERIFY(form->profilesBox->isHidden());
  }

  void renamesTheMp3FilesAndCleansTheSeparator() {
    TempFolder folder;
    folder.Create("song.txt", "x");
    folder.Create("SONG.MP3", Tagged("AC/DC", "7", "Thunder"));
    folder.Create("b.mp3", Mp3(std::string()));
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    QVERIFY(Select(*form.window, {"song.txt", "SONG.MP3", "b.mp3"}));
    form->pageTabs->setCurrentWidget(form->tagPage);
    form->separatorEdit->setText(QStringLiteral(" : "));
    form->renameButton->click();
    QVERIFY(form.prompts.shown.empty());
    QCOMPARE(form->separatorEdit->text(), QStringLiteral(" - "));
    // List order: b.mp3 comes first and takes the running number 1.
    QCOMPARE(folder.Listing(), (Names{"ACDC - 07 - Thunder.MP3", "UnDoTovrin.udo",
                                      "Unknown - 01 - Track1.mp3", "song.txt"}));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    form->undoButton->click();
    QCOMPARE(folder.Listing(), (Names{"SONG.MP3", "b.mp3", "song.txt"}));
  }

  void allNothingStopsAtTheFirstMp3() {
    TempFolder folder;
    folder.Create("a.mp3", Mp3(std::string()));
    Form form;
    QVERIFY(OpenFolder(*form.window, folder.path()));
    QVERIFY(Select(*form.window, {"a.mp3"}));
    form->pageTabs->setCurrentWidget(form->tagPage);
    for (QComboBox* combo : {form->firstPartCombo, form->thirdPartCombo, form->fourthPartCombo}) {
      combo->setCurrentText(QStringLiteral("Nichts"));
    }
    form->renameButton->click();
    QCOMPARE(form.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Alles Nichts macht keinen Sinn."}}));
    QCOMPARE(folder.Listing(), (Names{"a.mp3"}));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  // "MP3-Tags mit TagLib lesen (auch ID3v2.2)": unchecked at start, the
  // program's own reader names the files; checked, TagLib reads them.
  void tagLibCheckReadsTheMp3FilesWithTagLib() {
    TempFolder folder;
    folder.Create("a.mp3", Mp3V22());
    folder.Create("b.mp3", Mp3WithChapters());
    Form form;
    QCOMPARE(form->mp3ByTagLibCheck->text(), QStringLiteral("MP3-Tags mit TagLib lesen (auch ID3v2.2)"));
    QVERIFY(!form->mp3ByTagLibCheck->isChecked());
    QCOMPARE(form->mp3ByTagLibCheck->parentWidget(), form->tagPage);
    QVERIFY(OpenFolder(*form.window, folder.path()));
    QVERIFY(Select(*form.window, {"a.mp3", "b.mp3"}));
    form->pageTabs->setCurrentWidget(form->tagPage);
    form->renameButton->click();
    QCOMPARE(folder.Listing(), (Names{"Artist - 02 - Contents.mp3", "UnDoTovrin.udo",
                                      "Unknown - 01 - Track1.mp3"}));
    form->undoButton->click();
    form->mp3ByTagLibCheck->click();
    QVERIFY(Select(*form.window, {"a.mp3", "b.mp3"}));
    form->renameButton->click();
    QVERIFY(form.prompts.shown.empty());
    QCOMPARE(folder.Listing(), (Names{"Artist - 03 - Title.mp3", "Artist - 04 - Real title.mp3",
                                      "UnDoTovrin.udo"}));
  }
};

QTEST_MAIN(Mp3PageTest)
#include "mp3_page_test.moc"
