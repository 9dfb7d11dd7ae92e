// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a whole: its place on the screen, the status bar's panels,
// the layouts of the pages, the colours under a dark palette, the names and
// mnemonics of the controls, and Qt's own texts in German.
#include <QtTest>

#include <sys/stat.h>

#include <QAbstractSpinBox>
#include <QScreen>
#include <QStatusBar>

#include "app/chain_panel.h"
#include "tests/app/window_fixture.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

double Luminance(const QColor& colour) {
  return 0.2126 * colour.redF() + 0.7152 * colour.greenF() + 0.0722 * colour.blueF();
}

// The visible controls of a page, without the parts inside spin and combo boxes.
std::vector<QWidget*> Controls(QWidget* page) {
  std::vector<QWidget*> controls;
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    bool inner = false;
    for (QWidget* up = w->parentWidget(); up && up != page; up = up->parentWidget()) {
      inner = inner || qobject_cast<QAbstractSpinBox*>(up) || qobject_cast<QComboBox*>(up);
    }
    if (!inner) controls.push_back(w);
  }
  return controls;
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT
 private slots:
  // Guards against the window being placed and sized in fixed pixels, so
  // that at a large scale its list and status bar lay off the screen.
  void fitsIntoTheScreen() {
    TestWindow window;
    QApplication::processEvents();
    const QRect area = window->screen()->availableGeometry();
    QVERIFY2(area.contains(window->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6").arg(window->frameGeometry().x())
                            .arg(window->frameGeometry().y()).arg(window->frameGeometry().width())
                            .arg(window->frameGeometry().height()).arg(area.width()).arg(area.height())));
    QCOMPARE(window->size(), QSize(726, 616).boundedTo(area.size()));
    QVERIFY(area.contains(window->statusBar()->mapTo(window.main.get(), QPoint()) + window->pos()));
  }

  void statusPanelsKeepTheirWidthsAndTheLastGivesWay_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("lastShrinks");
    QTest::newRow("wide") << 1000 << false;
    QTest::newRow("narrow") << 600 << true;
  }
  void statusPanelsKeepTheirWidthsAndTheLastGivesWay() {
    QFETCH(int, windowWidth);
    QFETCH(bool, lastShrinks);
    TestWindow window;
    window->resize(windowWidth, 500);
    QApplication::processEvents();
    const int widths[4] = {279, 80, 50, 453};
    for (const StatusPanel::Place place : {StatusPanel::Hint, StatusPanel::CountLabel, StatusPanel::Count}) {
      QCOMPARE(window->statusPanel(place)->width(), widths[place]);
    }
    if (lastShrinks) {
      QVERIFY(window->statusPanel(StatusPanel::Example)->width() < 453);
      QVERIFY(window->statusPanel(StatusPanel::Example)->width() >= 40);
    } else {
      QCOMPARE(window->statusPanel(StatusPanel::Example)->width(), 453);
    }
  }

  // Guards against captions cut off or running into their neighbours
  // ("Leerzeichen ersetzen" into "Schreibweise", "3:" touching its field).
  void noCaptionIsCutOrOverlapped() {
    TestWindow window;
    for (int page = 0; page < window->pageTabs->count(); ++page) {
      window->pageTabs->setCurrentIndex(page);
      if (page == 0) window.control<QCheckBox>("replaceExtensionCheck")->click();  // the extension field shows
      QApplication::processEvents();
      QWidget* surface = window->pageTabs->widget(page);
      const std::vector<QWidget*> controls = Controls(surface);
      for (QWidget* control : controls) {
        const QString name = control->objectName();
        QVERIFY2(control->width() >= control->minimumSizeHint().width(), qPrintable(name));
        QVERIFY2(control->height() >= control->minimumSizeHint().height(), qPrintable(name));
        const QRect mine(control->mapTo(surface, QPoint()), control->size());
        QVERIFY2(surface->rect().contains(mine), qPrintable(name));
        for (QWidget* other : controls) {
          if (other == control || other->isAncestorOf(control) || control->isAncestorOf(other)) continue;
          const QRect theirs(other->mapTo(surface, QPoint()), other->size());
          QVERIFY2(!mine.intersects(theirs), qPrintable(name + " / " + other->objectName()));
        }
      }
    }
  }

  // Guards against light text on the cream backgrounds under a dark palette.
  void everyBackgroundHasTheMatchingTextColour() {
    const QPalette before = QApplication::palette();
    QPalette dark;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
      dark.setColor(role, QColor(40, 40, 40));
    }
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
      dark.setColor(role, QColor(235, 235, 235));
    }
    QApplication::setPalette(dark);
    {
      TestWindow window;
      Click(window.control<ClickLabel>("profilesLink"));
      // Greyed text (the list before a folder is chosen) is grey, yet reads.
      int filled = 0;
      for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->autoFillBackground() || !w->isVisibleTo(window.main.get())) continue;
        ++filled;
        const QPalette& p = w->palette();
        QVERIFY2(std::abs(Luminance(p.color(QPalette::Window)) - Luminance(p.color(QPalette::WindowText))) > 0.4,
                 qPrintable(w->objectName() + w->metaObject()->className()));
        QVERIFY2(std::abs(Luminance(p.color(QPalette::Base)) - Luminance(p.color(QPalette::Text))) > 0.4,
                 qPrintable(w->objectName()));
      }
      QVERIFY(filled >= 10);
      // The profiles link keeps its navy on its own cream.
      QCOMPARE(window.control<ClickLabel>("profilesLink")->palette().color(QPalette::WindowText).rgb(), kNavy);
      QCOMPARE(Background(window.control<ClickLabel>("profilesLink")), kCream);
    }
    QApplication::setPalette(before);
  }

  void labelsFocusTheirControls_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("control");
    const char* const pairs[][2] = {
        {"stemLabel", "stemEdit"},           {"digitsLabel", "digitsSpin"},
        {"startLabel", "startSpin"},         {"stepLabel", "stepSpin"},
        {"fromLabel", "fromSpin"},           {"beforeLabel", "beforeSpin"},
        {"insertLabel", "insertEdit"},       {"searchLabel", "searchEdit"},
        {"replacementLabel", "replacementEdit"}, {"firstPartLabel", "firstPartCombo"},
        {"secondPartLabel", "secondPartCombo"},  {"thirdPartLabel", "thirdPartCombo"},
        {"fourthPartLabel", "fourthPartCombo"},  {"tagDigitsLabel", "tagDigitsSpin"},
        {"separatorLabel", "separatorEdit"},     {"orderLabel", "orderCombo"},
    };
    for (const auto& pair : pairs) QTest::newRow(pair[0]) << pair[0] << pair[1];
  }
  void labelsFocusTheirControls() {
    QFETCH(QString, label);
    QFETCH(QString, control);
    TestWindow window;
    auto* caption = window->findChild<QLabel*>(label);
    QVERIFY(caption);
    QCOMPARE(caption->buddy(), window->findChild<QWidget*>(control));
    QVERIFY2(caption->text().contains(QLatin1Char('&')), qPrintable(caption->text()));
  }

  // One mnemonic letter per page among the page's labels and the buttons
  // and menus that are always there, and none twice among those.
  void mnemonicsDoNotClash() {
    TestWindow window;
    const QStringList clashes = ClashingAccessKeys(*window.main);
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral(", "))));
  }

  // Every control on the pages carries the name it has in the code.
  void controlsCarryTheirNames() {
    TestWindow window;
    for (int page = 0; page < window->pageTabs->count(); ++page) {
      for (QWidget* control : Controls(window->pageTabs->widget(page))) {
        QVERIFY2(!control->objectName().isEmpty(), control->metaObject()->className());
        QCOMPARE(window->findChild<QWidget*>(control->objectName()), control);
      }
    }
    QCOMPARE(window->findChild<QAction*>("journalFileAction"), window->journalFileAction);
  }

  // Guards against Qt's own texts in English (the line edits' context menu).
  void qtsOwnTextsAreGerman() {
    SetUpApplication();
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    QCOMPARE(texts.first(), QString::fromUtf8("&Rückgängig"));
    QVERIFY2(texts.contains(QString::fromUtf8("Einf&ügen")), qPrintable(texts.join(", ")));
  }

  // Guards against the details speaking the system's language ("0 bytes",
  // "plain text document", "22 Dec 2026 09:14:42").
  void detailsSpeakGerman() {
    SetUpApplication();
    QCOMPARE(SampleDetails(),
             (QStringList{"0 Bytes", "12,00 KiB", "Einfaches Textdokument", "22.12.2026 09:14"}));
  }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
