// The "?" menu: About box, help page, homepage and mail; closing the window.
#include <QMenuBar>
#include <QStatusBar>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/app/window_fixture.h"
#include "text/language.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

// Puts something named tovrin.htm beside the test program while it lives.
class HelpBesideProgram {
 public:
  enum Kind { File, Folder };
  explicit HelpBesideProgram(Kind kind)
      : path_((QCoreApplication::applicationDirPath() + "/tovrin.htm").toStdString()), kind_(kind) {
    if (kind == File) {
      FILE* f = std::fopen(path_.c_str(), "w");
      if (f) std::fclose(f);
    } else {
      ::mkdir(path_.c_str(), 0755);
    }
  }
  ~HelpBesideProgram() { kind_ == File ? ::unlink(path_.c_str()) : ::rmdir(path_.c_str()); }
  QString Path() const { return QString::fromStdString(path_); }

 private:
  std::string path_;
  Kind kind_;
};

}  // namespace

class AboutTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QVERIFY2(!QFileInfo::exists(QCoreApplication::applicationDirPath() + "/tovrin.htm"),
             "a tovrin.htm beside the test program would hide the missing-help case");
  }

  void aboutTextOnFourPaddedLines() {
    Form form;
    form->aboutAction->trigger();
    const Text expected = U"Programm: Dateien umbenennen...\nVersion:  V2.6 09/2009\nAutor:    " +
                          FromUtf8(AuthorName) + U"\nKontakt:  " + FromUtf8(ContactMailAddress);
    QCOMPARE(form.prompts.shown, (std::vector<Shown>{{Dialog::Message, expected}}));
    QVERIFY(*AuthorName && *ContactMailAddress && *HomepageUrl);
  }

  // Guards against a double click on the left panel or the profiles box
  // reaching the window too and opening the About box twice.
  void doubleClicksOpenTheAboutBoxOnce() {
    Form form;
    QTest::mouseDClick(form->leftPanel, Qt::LeftButton, {}, QPoint(5, form->leftPanel->height() - 5));
    QTest::mouseDClick(form->centralWidget(), Qt::LeftButton);
    QCOMPARE(form.prompts.shown.size(), size_t{2});
    QCOMPARE(form.prompts.shown[0], form.prompts.shown[1]);
    form->showProfiles();
    QTest::mouseDClick(form->profilesBox, Qt::LeftButton, {}, QPoint(3, form->profilesBox->height() - 3));
    QVERIFY(form->profilesBox->isHidden());
    QCOMPARE(form.prompts.shown.size(), size_t{2});
  }

  // Guards against the status bar and the menu bar passing their double
  // clicks on to the window's About box.
  void barsAreNoPartOfTheWindowSurface() {
    Form form;
    QTest::mouseDClick(static_cast<QWidget*>(form->statusBar()), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(form->menuBar(), Qt::LeftButton, {},
                       QPoint(form->menuBar()->width() - 5, 5));
    QVERIFY(form.prompts.shown.empty());
  }

  // Guards against the pages, their labels and the panels around the
  // buttons passing their double clicks on to the About box.
  void controlsOnTheLeftPanelKeepTheirDoubleClicks() {
    Form form;
    struct Spot { QWidget* widget; QPoint at; };
    const Spot spots[] = {
        {form->numberPage, QPoint(form->numberPage->width() - 3, form->numberPage->height() - 3)},
        {form->stemLabel, QPoint(3, 3)},
        {form->commandPanel, QPoint(form->commandPanel->width() - 2, 2)},
        {form->renameFrame, QPoint(2, 2)},
    };
    for (const Spot& spot : spots) {
      QCOMPARE(spot.widget->childAt(spot.at), nullptr);
      QTest::mouseDClick(spot.widget, Qt::LeftButton, {}, spot.at);
      QVERIFY2(form.prompts.shown.empty(), qPrintable(spot.widget->metaObject()->className()));
    }
  }

  void helpMissingOrAFolder_data() {
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("missing") << false;
    QTest::newRow("folder of that name") << true;
  }
  void helpMissingOrAFolder() {
    QFETCH(bool, asFolder);
    std::unique_ptr<HelpBesideProgram> folder;
    if (asFolder) folder = std::make_unique<HelpBesideProgram>(HelpBesideProgram::Folder);
    Form form;
    form->helpAction->trigger();
    QCOMPARE(form.prompts.shown,
             (std::vector<Shown>{{Dialog::Inform, U"Hilfedateien nicht installiert."}}));
    QVERIFY(form.opened.empty());
  }

  // Installed, the page is data in <prefix>/share/tovrin beside <prefix>/bin.
  void helpIsFoundInTheInstalledDataFolder() {
    const QString shared = QCoreApplication::applicationDirPath() + "/../share/tovrin";
    QVERIFY(QDir().mkpath(shared));
    const QString page = QDir::cleanPath(shared + "/tovrin.htm");
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Form form;
    form->helpAction->trigger();
    QFile::remove(page);
    QDir().rmpath(shared);
    QVERIFY(form.prompts.shown.empty());
    QCOMPARE(form.opened, (std::vector<QUrl>{QUrl::fromLocalFile(page)}));
  }

  // In English F1 opens the English page, and the German one where no
  // English page is installed; in German always the German one.
  void helpPageOfTheLanguage_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("englishPage");
    QTest::addColumn<QString>("opened");
    QTest::newRow("German") << false << true << "tovrin.htm";
    QTest::newRow("English") << true << true << "tovrin.en.htm";
    QTest::newRow("English without its page") << true << false << "tovrin.htm";
  }
  void helpPageOfTheLanguage() {
    QFETCH(bool, english);
    QFETCH(bool, englishPage);
    QFETCH(QString, opened);
    const HelpBesideProgram german(HelpBesideProgram::File);
    const QString englishPath = QCoreApplication::applicationDirPath() + "/tovrin.en.htm";
    if (englishPage) {
      QFile file(englishPath);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    SetLanguage(english ? Language::English : Language::German);
    Form form;
    form->helpAction->trigger();
    SetLanguage(Language::German);
    QFile::remove(englishPath);
    QCOMPARE(form.opened,
             (std::vector<QUrl>{QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/" + opened)}));
  }

  void helpIsFoundBesideTheProgramFromAnotherFolder() {
    const HelpBesideProgram help(HelpBesideProgram::File);
    TempFolder elsewhere;  // the working folder while it lives
    Form form;
    form->helpAction->trigger();
    QVERIFY(form.prompts.shown.empty());
    QCOMPARE(form.opened, (std::vector<QUrl>{QUrl::fromLocalFile(help.Path())}));
  }

  void homepageAndMail() {
    Form form;
    form->homepageAction->trigger();
    form->mailAuthorAction->trigger();
    QVERIFY(form.prompts.shown.empty());
    QCOMPARE(form.opened.size(), size_t{2});
    QCOMPARE(form.opened[0], QUrl(QString::fromUtf8(HomepageUrl)));
    const QUrl& mail = form.opened[1];
    QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
    QCOMPARE(mail.path(), QString::fromUtf8(ContactMailAddress));
    // The subject is held as typed: blanks and the "Ü" unencoded.
    QCOMPARE(mail.query(QUrl::PrettyDecoded),
             QString::fromUtf8("subject=Über Dateien umbenennen... V2.6 09/2009"));
    QCOMPARE(mail.toString(), QString::fromUtf8("mailto:") + QString::fromUtf8(ContactMailAddress) +
                                  QString::fromUtf8("?subject=Über Dateien umbenennen... V2.6 09/2009"));
    // Handed on to the mail program, the URL is percent-encoded as a mailto link must be.
    QVERIFY(mail.toEncoded().endsWith("?subject=%C3%9Cber%20Dateien%20umbenennen...%20V2.6%2009/2009"));
  }

  void closingEndsAtOnceAlsoAfterARun() {
    for (int way = 0; way < 2; ++way) {
      TempFolder folder;
      folder.Create("a.txt");
      Form form;
      QVERIFY(OpenFolder(*form.window, folder.path()));
      QVERIFY(Select(*form.window, {"a.txt"}));
      form->renameButton->click();
      QVERIFY(QFileInfo::exists(QString::fromStdString(folder.path() + "/UnDoTovrin.udo")));
      QVERIFY(form->isVisible());
      if (way == 0) {
        form->quitAction->trigger();
      } else {
        form->closeButton->click();
      }
      QVERIFY(!form->isVisible());
      QVERIFY(form.prompts.shown.empty());
    }
  }
};

QTEST_MAIN(AboutTest)
#include "about_test.moc"
