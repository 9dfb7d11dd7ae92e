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
#include <QTimer>
#include <QtTest>

#include "app/controls.h"
#include "app/preview_model.h"
#include "app/qt_prompts.h"
#include "app/qt_text.h"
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

  // A box never grows wider than a QMessageBox lets it (1000 pixels on a
  // screen wider than 1024), so the elided name is never cut off again.
  void messageTextStaysInsideTheBox_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("limit");
    QTest::newRow("800") << 800 << 600;
    QTest::newRow("1024") << 1024 << 768;
    QTest::newRow("1280") << 1280 << 727;
    QTest::newRow("1920") << 1920 << 927;
    QTest::newRow("3840") << 3840 << 927;
  }
  void messageTextStaysInsideTheBox() {
    QFETCH(int, screen);
    QFETCH(int, limit);
    QCOMPARE(MessageTextLimit(screen, 73), limit);
  }

  // The error box of a long name shows it with an ellipsis, every line whole
  // inside the box.
  void errorBoxShowsALongNameElided() {
    const Text text = U"Datei kann leider nicht umbenannt werden.\n\u201E" + Text(300, U'x') +
                      U".txt\u201C \u2192 \u201Efile01.txt\u201C: existiert schon";
    QtPrompts prompts;
    bool seen = false;
    QTimer::singleShot(0, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr || !box->isVisible()) continue;
        seen = true;
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        QVERIFY(label->text().contains(QChar(0x2026)));
        QCOMPARE(label->toolTip(), ToQ(text));
        const QFontMetrics metrics(label->font());
        for (const QString& line : label->text().split(QLatin1Char('\n'))) {
          QVERIFY2(metrics.horizontalAdvance(line) <= label->contentsRect().width(), qPrintable(line));
        }
        QVERIFY(label->mapTo(box, label->rect().topRight()).x() < box->width());
        box->accept();
      }
    });
    prompts.ShowError(text);
    QVERIFY(seen);
  }

  // The note of a row shows whole in the row's tool tip, also where the
  // column is too narrow for it.
  void noteShowsWholeInTheToolTip() {
    TempFolder folder;
    const std::string stem(120, 'L');
    for (const std::string& name : {stem + "_1.txt", stem + "_2.txt", std::string("M.txt"), std::string("N.txt")}) {
      folder.Create(name);
    }
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->pageAction(Page::Text)->trigger();
    window.control<QCheckBox>("regexCheck")->setChecked(true);
    window.control<QLineEdit>("searchEdit")->setText(QStringLiteral("_\\d|^N"));
    window->fileList->SelectAll();
    window->show();
    QVERIFY(QTest::qWaitFor([&] { return window->previewCurrent(); }, 10000));
    PreviewModel* model = window->previewModel;
    QCOMPARE(model->rowCount(), 4);
    const QString givenBefore = model->index(1, PreviewModel::NoteColumn).data().toString();
    QVERIFY2(givenBefore.startsWith(QString::fromUtf8("derselbe neue Name wie für „L")), qPrintable(givenBefore));
    // Too long for its column.
    const QFontMetrics metrics(window->previewTable->font());
    QVERIFY(metrics.horizontalAdvance(givenBefore) >
            window->previewTable->horizontalHeader()->sectionSize(PreviewModel::NoteColumn));
    for (int row = 0; row < model->rowCount(); ++row) {
      const QString tip = model->index(row, PreviewModel::NoteColumn).data(Qt::ToolTipRole).toString();
      for (const QString& part : model->index(row, PreviewModel::NoteColumn).data().toString().split(QStringLiteral("; "))) {
        QVERIFY2(tip.contains(part), qPrintable(QStringLiteral("%1: %2 not in %3").arg(row).arg(part, tip)));
      }
    }
    QCOMPARE(model->index(3, PreviewModel::NoteColumn).data().toString(), QStringLiteral("nicht erreicht"));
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
