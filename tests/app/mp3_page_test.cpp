// The "MP3-Tag" page through the window: preview, profiles and a run on real files.
#include <QtTest>

#include "tests/app/form_fixture.h"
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
    form->PageControl1->setCurrentWidget(form->TabSheet5);
    QCOMPARE(Panel(*form.window, 3), QStringLiteral("Interpret - 01 - Titel"));
    form->SpinEdit5->setValue(3);
    QCOMPARE(Panel(*form.window, 3), QStringLiteral("Interpret - 001 - Titel"));
    form->ComboBox3->setCurrentText(QStringLiteral("Nichts"));
    form->ComboBox4->setCurrentText(QStringLiteral("Nichts"));
    form->ComboBox2->setCurrentText(QStringLiteral("Album"));
    // A separator follows each shown part among the first three.
    QCOMPARE(Panel(*form.window, 3), QStringLiteral("Interpret - Album - "));
    form->Edit7->setText(QStringLiteral(":"));
    QCOMPARE(Panel(*form.window, 3), QStringLiteral("Interpret:Album:"));
  }

  void profilesSetTheChoicesWithoutAPreview() {
    Form form;
    form->PageControl1->setCurrentWidget(form->TabSheet5);
    const QString before = Panel(*form.window, 3);
    QVERIFY(form->GroupBox1->isHidden());
    form->Label5Click();
    QVERIFY(form->GroupBox1->isVisible());
    form->Label23Click();
    QVERIFY(form->GroupBox1->isHidden());
    QCOMPARE(form->ComboBox2->currentText(), QStringLiteral("Album"));
    QCOMPARE(Panel(*form.window, 3), before);
    form->Label5Click();
    form->Label21Click();
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("Nummer"));
    QCOMPARE(form->ComboBox2->currentText(), QStringLiteral("Nichts"));
    QCOMPARE(form->ComboBox3->currentText(), QStringLiteral("Interpret"));
    form->Label5Click();
    form->Button2->click();
    QVERIFY(form->GroupBox1->isHidden());
    form->Label5Click();
    form->GroupBox1DblClick();
    QVERIFY(form->GroupBox1->isHidden());
  }

  void renamesTheMp3FilesAndCleansTheSeparator() {
    TempFolder folder;
    folder.Create("song.txt", "x");
    folder.Create("SONG.MP3", Tagged("AC/DC", "7", "Thunder"));
    folder.Create("b.mp3", Mp3(std::string()));
    Form form;
    OpenFolder(*form.window, folder.path());
    Select(*form.window, {"song.txt", "SONG.MP3", "b.mp3"});
    form->PageControl1->setCurrentWidget(form->TabSheet5);
    form->Edit7->setText(QStringLiteral(" : "));
    form->BitBtn1->click();
    QVERIFY(form.prompts.shown.empty());
    QCOMPARE(form->Edit7->text(), QStringLiteral(" - "));
    // List order: b.mp3 comes first and takes the running number 1.
    QCOMPARE(folder.Listing(), (Names{"ACDC - 07 - Thunder.MP3", "UnDoTovrin.udo",
                                      "Unknown - 01 - Track1.mp3", "song.txt"}));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    form->Button1->click();
    QCOMPARE(folder.Listing(), (Names{"SONG.MP3", "b.mp3", "song.txt"}));
  }

  void allNothingStopsAtTheFirstMp3() {
    TempFolder folder;
    folder.Create("a.mp3", Mp3(std::string()));
    Form form;
    OpenFolder(*form.window, folder.path());
    Select(*form.window, {"a.mp3"});
    form->PageControl1->setCurrentWidget(form->TabSheet5);
    for (QComboBox* combo : {form->ComboBox1, form->ComboBox3, form->ComboBox4}) {
      combo->setCurrentText(QStringLiteral("Nichts"));
    }
    form->BitBtn1->click();
    QCOMPARE(form.prompts.shown,
             (std::vector<Shown>{{Dialog::Error, U"Alles Nichts macht keinen Sinn."}}));
    QCOMPARE(folder.Listing(), (Names{"a.mp3"}));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }
};

QTEST_MAIN(Mp3PageTest)
#include "mp3_page_test.moc"
