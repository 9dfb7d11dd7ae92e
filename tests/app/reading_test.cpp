// SPDX-License-Identifier: GPL-3.0-or-later
// How the window reads: boxes that show a long name whole or with a visible
// ellipsis, name columns that can be widened, a page that does not move when
// one of its fields comes and goes, and an active tab that stands out.
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

#include "app/controls.h"
#include "app/preview_model.h"
#include "app/qt_prompts.h"
#include "tests/app/window_fixture.h"

using namespace tovrin;
using namespace tovrin::test;

class ReadingTest : public QObject {
  Q_OBJECT
 private slots:
  // A box is as wide as its longest line up to its limit; a word wider than
  // that loses its middle to "…" and the whole text is in the tool tip.
  void longLinesShowWholeOrElided_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("elided");
    QTest::newRow("short") << QStringLiteral("Kurz.") << false;
    QTest::newRow("long words wrap") << QStringLiteral("ein Satz ").repeated(60) << false;
    QTest::newRow("long name") << QString::fromUtf8("„") + QStringLiteral("x").repeated(400) +
                                      QString::fromUtf8("“ existiert schon.\nZweite Zeile")
                               << true;
  }
  void longLinesShowWholeOrElided() {
    QFETCH(QString, text);
    QFETCH(bool, elided);
    constexpr int kLimit = 500;
    QLabel label(text);
    label.setWordWrap(true);
    const int width = FitMessageText(&label, kLimit);
    QVERIFY(width <= kLimit);
    QVERIFY(label.minimumWidth() <= kLimit);
    const QFontMetrics metrics(label.font());
    for (const QString& line : label.text().split(QLatin1Char('\n'))) {
      for (const QString& word : line.split(QLatin1Char(' '))) {
        QVERIFY2(metrics.horizontalAdvance(word) <= kLimit, qPrintable(word.left(40)));
      }
    }
    QCOMPARE(label.text().contains(QChar(0x2026)), elided);
    QCOMPARE(label.toolTip(), elided ? text : QString());
    if (elided) QVERIFY(label.text().endsWith(QStringLiteral("\nZweite Zeile")));
    // A short text makes the box no wider than it needs.
    if (text.size() < 10) QVERIFY(label.minimumWidth() < 100);
  }

  // The name columns take a drag; the note takes the rest.
  void nameColumnsCanBeWidened() {
    TestWindow window;
    QHeaderView* columns = window->previewTable->horizontalHeader();
    for (int column : {PreviewModel::OldNameColumn, PreviewModel::NewNameColumn}) {
      QCOMPARE(columns->sectionResizeMode(column), QHeaderView::Interactive);
    }
    QVERIFY(columns->stretchLastSection());
    // Shown, the names share the width and the note is in sight.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.main.get()));
    const int viewport = window->previewTable->viewport()->width();
    QCOMPARE(columns->sectionSize(PreviewModel::OldNameColumn), columns->sectionSize(PreviewModel::NewNameColumn));
    QVERIFY(columns->sectionViewportPosition(PreviewModel::NoteColumn) < viewport - 40);
    // A column widened by hand stays as wide when the window grows.
    columns->resizeSection(PreviewModel::OldNameColumn, 300);
    window->resize(window->width() + 200, window->height());
    QApplication::processEvents();
    QCOMPARE(columns->sectionSize(PreviewModel::OldNameColumn), 300);
  }

  // Ticking "Extension auch umbenennen" shows its field without moving
  // anything below it.
  void extensionFieldMovesNothing() {
    TestWindow window;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.main.get()));
    auto* check = window.control<QCheckBox>("replaceExtensionCheck");
    auto* below = window.control<QCheckBox>("wholeExtensionCheck");
    const QPoint listAt = window->fileList->mapTo(window.main.get(), QPoint());
    const QPoint belowAt = below->mapTo(window.main.get(), QPoint());
    check->click();
    QVERIFY(window.control<QLineEdit>("extensionEdit")->isVisible());
    QApplication::processEvents();
    QCOMPARE(window->fileList->mapTo(window.main.get(), QPoint()), listAt);
    QCOMPARE(below->mapTo(window.main.get(), QPoint()), belowAt);
  }

  // The active tab carries a bar in the highlight colour; the others do not.
  void activeTabStandsOut() {
    TestWindow window;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.main.get()));
    QTabBar* tabs = window->pageTabs->tabBar();
    const QColor highlight = tabs->palette().color(QPalette::Highlight);
    for (int active : {0, 2}) {
      window->pageTabs->setCurrentIndex(active);
      QApplication::processEvents();
      const QImage image = tabs->grab().toImage();
      for (int tab = 0; tab < tabs->count(); ++tab) {
        const QRect rect = tabs->tabRect(tab);
        const QPoint bar(rect.center().x(), rect.bottom() - 1);
        QCOMPARE(QColor(image.pixel(bar * image.devicePixelRatio())) == highlight, tab == active);
      }
    }
  }
};

QTEST_MAIN(ReadingTest)
#include "reading_test.moc"
