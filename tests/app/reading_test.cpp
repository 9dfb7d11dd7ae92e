// SPDX-License-Identifier: GPL-3.0-or-later
// How the window reads: boxes that show a long name whole or with a visible
// ellipsis, name columns that can be widened, a page that does not move when
// one of its fields comes and goes, and an active tab that stands out.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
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

namespace {

// A dark palette as dark desktop themes give it: light text on dark ground,
// fields darker than the page.
QPalette DarkPalette() {
  QPalette dark;
  const QColor page(53, 53, 53), field(35, 35, 35), text(Qt::white), dim(127, 127, 127);
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::AlternateBase}) {
    dark.setColor(role, page);
  }
  dark.setColor(QPalette::Base, field);
  dark.setColor(QPalette::ToolTipBase, field);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
    dark.setColor(role, text);
    dark.setColor(QPalette::Disabled, role, dim);
  }
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  return dark;
}

// The most a pixel of the row from..to differs from the ground.
double MostContrast(const QImage& image, QPoint from, QPoint to, QRgb ground) {
  double most = 1;
  for (int x = from.x(); x <= to.x(); ++x) {
    for (int y = from.y(); y <= to.y(); ++y) {
      most = std::max(most, ContrastRatio(image.pixel(x, y), ground));
    }
  }
  return most;
}

}  // namespace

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

  // In a light and in a dark palette, the box of every unchecked check box
  // and radio button stands out of its page at 3:1 (by its edge or its
  // inside), its label and every selected name read at 4.5:1.
  void controlsReadInLightAndDark() {
    const QPalette before = QApplication::palette();
    const QPalette palettes[] = {QApplication::style()->standardPalette(), DarkPalette()};
    for (const QPalette& palette : palettes) {
      QApplication::setPalette(palette);
      TestWindow window;
      window->show();
      QVERIFY(QTest::qWaitForWindowExposed(window.main.get()));
      const QString theme = palette.color(QPalette::Window).lightness() < 128 ? "dark" : "light";
      for (RulePage* page : window->findChildren<RulePage*>()) {
        window->pageTabs->setCurrentWidget(page);
        QApplication::processEvents();
        const QImage image = page->grab().toImage();
        const qreal scale = image.devicePixelRatio();
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
          const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
          if (!button->isVisible() || (!radio && !qobject_cast<QCheckBox*>(button))) continue;
          const QString what = QStringLiteral("%1 %2").arg(theme, button->text());
          const QSignalBlocker quiet(button);
          if (!radio) button->setChecked(false);
          if (radio && button->isChecked()) continue;
          QStyleOptionButton option;
          option.initFrom(button);
          const QRect indicator = button->style()->subElementRect(
              radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
          const QPoint at = button->mapTo(page, indicator.topLeft()) * scale;
          const QSize size = indicator.size() * scale;
          const int middle = at.y() + size.height() / 2;
          const QRgb ground = image.pixel(at.x() - 2, middle);
          // The page beside the box (the tab's pane is a shade off the window).
          QVERIFY2(ContrastRatio(ground, page->palette().color(QPalette::Window).rgb()) < 1.25, qPrintable(what));
          const double edge = MostContrast(image, QPoint(at.x(), middle), QPoint(at.x() + 2, middle), ground);
          const double inside = ContrastRatio(image.pixel(at.x() + size.width() / 2, middle), ground);
          QVERIFY2(std::max(edge, inside) >= 3.0, qPrintable(QStringLiteral("%1: %2 %3").arg(what).arg(edge).arg(inside)));
          QVERIFY2(ContrastRatio(button->palette().color(QPalette::WindowText).rgb(), ground) >= 4.5, qPrintable(what));
        }
      }
      for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(window->fileList->ListView()),
                                      static_cast<QAbstractItemView*>(window->fileList->DetailsView()),
                                      static_cast<QAbstractItemView*>(window->folderTree),
                                      static_cast<QAbstractItemView*>(window->previewTable)}) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
          const QPalette& colours = view->palette();
          QVERIFY2(ContrastRatio(colours.color(group, QPalette::HighlightedText).rgb(),
                                 colours.color(group, QPalette::Highlight).rgb()) >= 4.5,
                   qPrintable(theme + view->accessibleName()));
          QVERIFY(ContrastRatio(colours.color(group, QPalette::Text).rgb(), colours.color(group, QPalette::Base).rgb()) >=
                  4.5);
        }
      }
    }
    QApplication::setPalette(before);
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
    // The three fill the table: it does not scroll sideways by itself.
    QCOMPARE(columns->length(), viewport);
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
