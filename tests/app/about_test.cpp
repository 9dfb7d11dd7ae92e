// SPDX-License-Identifier: GPL-3.0-or-later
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
    TestWindow window;
    window->aboutAction->trigger();
    const Text expected = U"Programm: Dateien umbenennen...\nVersion:  V2.6 09/2009\nAutor:    " +
                          FromUtf8(AuthorName) + U"\nKontakt:  " + FromUtf8(ContactMailAddress);
    QCOMPARE(window.prompts.shown, (std::vector<Shown>{{Dialog::Message, expected}}));
    QVERIFY(*AuthorName && *ContactMailAddress && *HomepageUrl);
  }

  // Guards against a double click on the left panel or the profiles box
  // reaching the window too and opening the About box twice.
  void doubleClicksOpenTheAboutBoxOnce() {
    TestWindow window;
    QTest::mouseDClick(window->leftPanel, Qt::LeftButton, {}, QPoint(5, window->leftPanel->height() - 5));
    QTest::mouseDClick(window->centralWidget(), Qt::LeftButton);
    QCOMPARE(window.prompts.shown.size(), size_t{2});
    QCOMPARE(window.prompts.shown[0], window.prompts.shown[1]);
    Click(window.control<ClickLabel>("profilesLink"));
    QTest::mouseDClick(window->profilesBox, Qt::LeftButton, {}, QPoint(3, window->profilesBox->height() - 3));
    QVERIFY(window->profilesBox->isHidden());
    QCOMPARE(window.prompts.shown.size(), size_t{2});
  }

  // Guards against the status bar and the menu bar passing their double
  // clicks on to the window's About box.
  void barsAreNoPartOfTheWindowSurface() {
    TestWindow window;
    QTest::mouseDClick(static_cast<QWidget*>(window->statusBar()), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(window->menuBar(), Qt::LeftButton, {},
                       QPoint(window->menuBar()->width() - 5, 5));
    QVERIFY(window.prompts.shown.empty());
  }

  // Guards against the pages, their labels and the panels around the
  // buttons passing their double clicks on to the About box.
  void controlsOnTheLeftPanelKeepTheirDoubleClicks() {
    TestWindow window;
    struct Spot { QWidget* widget; QPoint at; };
    const Spot spots[] = {
        {window->page(Page::Number), QPoint(window->page(Page::Number)->width() - 3, window->page(Page::Number)->height() - 3)},
        {window.control<QLabel>("stemLabel"), QPoint(3, 3)},
        {window->commandPanel, QPoint(window->commandPanel->width() - 2, 2)},
        {window->renameFrame, QPoint(2, 2)},
    };
    for (const Spot& spot : spots) {
      QCOMPARE(spot.widget->childAt(spot.at), nullptr);
      QTest::mouseDClick(spot.widget, Qt::LeftButton, {}, spot.at);
      QVERIFY2(window.prompts.shown.empty(), qPrintable(spot.widget->metaObject()->className()));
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
    TestWindow window;
    window->helpAction->trigger();
    QCOMPARE(window.prompts.shown,
             (std::vector<Shown>{{Dialog::Inform, U"Hilfedateien nicht installiert."}}));
    QVERIFY(window.opened.empty());
  }

  // Installed, the page is data in <prefix>/share/tovrin beside <prefix>/bin.
  void helpIsFoundInTheInstalledDataFolder() {
    const QString shared = QCoreApplication::applicationDirPath() + "/../share/tovrin";
    QVERIFY(QDir().mkpath(shared));
    const QString page = QDir::cleanPath(shared + "/tovrin.htm");
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    TestWindow window;
    window->helpAction->trigger();
    QFile::remove(page);
    QDir().rmpath(shared);
    QVERIFY(window.prompts.shown.empty());
    QCOMPARE(window.opened, (std::vector<QUrl>{QUrl::fromLocalFile(page)}));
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
    TestWindow window;
    window->helpAction->trigger();
    SetLanguage(Language::German);
    QFile::remove(englishPath);
    QCOMPARE(window.opened,
             (std::vector<QUrl>{QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/" + opened)}));
  }

  void helpIsFoundBesideTheProgramFromAnotherFolder() {
    const HelpBesideProgram help(HelpBesideProgram::File);
    TempFolder elsewhere;  // the working folder while it lives
    TestWindow window;
    window->helpAction->trigger();
    QVERIFY(window.prompts.shown.empty());
    QCOMPARE(window.opened, (std::vector<QUrl>{QUrl::fromLocalFile(help.Path())}));
  }

  void homepageAndMail() {
    TestWindow window;
    window->homepageAction->trigger();
    window->mailAuthorAction->trigger();
    QVERIFY(window.prompts.shown.empty());
    QCOMPARE(window.opened.size(), size_t{2});
    QCOMPARE(window.opened[0], QUrl(QString::fromUtf8(HomepageUrl)));
    const QUrl& mail = window.opened[1];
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
      TestWindow window;
      QVERIFY(OpenFolder(*window.main, folder.path()));
      QVERIFY(Select(*window.main, {"a.txt"}));
      window->renameButton->click();
      QVERIFY(QFileInfo::exists(QString::fromStdString(folder.path() + "/UnDoTovrin.udo")));
      QVERIFY(window->isVisible());
      if (way == 0) {
        window->quitAction->trigger();
      } else {
        window->closeButton->click();
      }
      QVERIFY(!window->isVisible());
      QVERIFY(window.prompts.shown.empty());
    }
  }
};

QTEST_MAIN(AboutTest)
#include "about_test.moc"
