// SPDX-License-Identifier: GPL-3.0-or-later
// The window by keyboard and for screen readers: typed numbers kept and
// capped on leaving, one Tab stop for the preview table, Escape during a
// run, clicks in a multi-selection, access keys, and a name for every
// control that takes the focus.
#include <QAccessible>
#include <QComboBox>
#include <QAbstractItemView>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <set>

#include "tests/app/window_fixture.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

[[nodiscard]] bool Activate(TestWindow& window) {
  window->activateWindow();
  return QTest::qWaitForWindowActive(window.main.get());
}

// What leaving a field gives, read from the page's options.
long long OptionOf(MainWindow& window, const QString& spin) {
  const PageOptions options = window.page(Page::Number)->pageOptions();
  if (spin == "startSpin") return std::get<NumberOptions>(options).start;
  if (spin == "stepSpin") return std::get<NumberOptions>(options).step;
  if (spin == "digitsSpin") return std::get<NumberOptions>(options).digits;
  if (spin == "fromSpin") return std::get<PositionOptions>(window.page(Page::Position)->pageOptions()).from;
  if (spin == "tagDigitsSpin") return std::get<TagOptions>(window.page(Page::Tags)->pageOptions()).digits;
  return -1;
}

}  // namespace

Q_DECLARE_METATYPE(tovrin::Page)

class KeyboardTest : public QObject {
  Q_OBJECT
 private slots:
  // Guards against dropped keystrokes ("500" became 50 where 100 is the
  // maximum), values left out of range (5000 where 999 is the maximum, a
  // step of 0), more than eight typed digits, and an emptied field that
  // keeps a number it no longer shows.
  void typedNumbers_data() {
    QTest::addColumn<Page>("page");
    QTest::addColumn<QString>("spin");
    QTest::addColumn<QString>("keys");      // typed over the whole text; empty: the text deleted
    QTest::addColumn<QString>("typed");     // the field's text while it has the focus
    QTest::addColumn<long long>("options"); // read from inside the field and after leaving it
    QTest::newRow("Beginne mit über dem Maximum") << Page::Number << "startSpin" << "5000" << "5000" << 999LL;
    QTest::newRow("Beginne mit, neun Ziffern") << Page::Number << "startSpin" << "123456789" << "12345678" << 999LL;
    QTest::newRow("Beginne mit geleert") << Page::Number << "startSpin" << "" << "" << 0LL;
    QTest::newRow("Schritt 0") << Page::Number << "stepSpin" << "0" << "0" << 1LL;
    QTest::newRow("Schritt 500") << Page::Number << "stepSpin" << "500" << "500" << 100LL;
    QTest::newRow("Schritt 50") << Page::Number << "stepSpin" << "50" << "50" << 50LL;
    QTest::newRow("Von Position 300") << Page::Position << "fromSpin" << "300" << "300" << 255LL;
    QTest::newRow("Stellen der Nummer geleert") << Page::Tags << "tagDigitsSpin" << "" << "" << 1LL;
    QTest::newRow("Stellen der Nummer 9") << Page::Tags << "tagDigitsSpin" << "9" << "9" << 5LL;
  }
  void typedNumbers() {
    QFETCH(Page, page);
    QFETCH(QString, spin);
    QFETCH(QString, keys);
    QFETCH(QString, typed);
    QFETCH(long long, options);
    TestWindow window;
    // The whole 255 positions, as a long example name allows.
    window.control<QLineEdit>("exampleEdit")->setText(QString(300, QChar(u'a')));
    window->pageTabs->setCurrentWidget(window->page(page));
    QVERIFY(Activate(window));
    auto* box = window.control<SoftSpinBox>(qPrintable(spin));
    box->setFocus();
    QVERIFY(box->hasFocus());
    box->selectAll();
    if (keys.isEmpty()) {
      QTest::keyClick(box, Qt::Key_Delete);
    } else {
      QTest::keyClicks(box, keys);
    }
    QCOMPARE(box->cleanText(), typed);
    // A run started from inside the field reads the capped value.
    QCOMPARE(OptionOf(*window.main, spin), options);
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(!box->hasFocus());
    QCOMPARE(box->value(), static_cast<int>(options));
    QCOMPARE(box->cleanText(), QString::number(options));
    QCOMPARE(OptionOf(*window.main, spin), options);
  }

  // Guards against panel 3 keeping the last number's preview once the field
  // is emptied while the options already read the minimum.
  void emptiedStartShowsTheMinimum() {
    TestWindow window;
    window.control<QSpinBox>("digitsSpin")->setValue(2);
    window.control<SoftSpinBox>("startSpin")->setValue(1);
    QVERIFY(Activate(window));
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("file01.???"));
    auto* start = window.control<SoftSpinBox>("startSpin");
    start->setFocus();
    start->selectAll();
    QTest::keyClick(start, Qt::Key_Delete);
    QCOMPARE(std::get<NumberOptions>(window->page(Page::Number)->pageOptions()).start, 0LL);
    QCOMPARE(window->statusText(StatusPanel::Example), QStringLiteral("file00.???"));
  }

  // Guards against Tab moving cell by cell through the preview table.
  void previewTableIsOneTabStop() {
    TempFolder folder;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) folder.Create(name);
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->fileList->SelectAll();
    QVERIFY(Activate(window));
    auto* table = window.control<QTableView>("previewTable");
    QTRY_VERIFY(table->model()->rowCount() == 3);
    table->setFocus();
    QVERIFY(table->hasFocus());
    QTest::keyClick(table, Qt::Key_Down);
    QVERIFY(table->hasFocus());
    QTest::keyClick(table, Qt::Key_Tab);
    QVERIFY(!table->hasFocus());
  }

  // Guards against a click inside a multi-selection opening the name's
  // editor and keeping every file selected.
  void clickInAMultiSelectionSelectsThatFile() {
    TempFolder folder;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) folder.Create(name);
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    QVERIFY(Activate(window));
    window->fileList->SelectAll();
    auto* view = qobject_cast<QAbstractItemView*>(window->fileList->currentWidget());
    QVERIFY(view);
    const int row = window->fileList->Model().RowOf(U"b.txt");
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    for (QLineEdit* editor : view->viewport()->findChildren<QLineEdit*>()) QVERIFY(!editor->isVisible());
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(view->selectionModel()->selectedRows().first().row(), row);
  }

  // Escape cancels a running command as "Abbrechen" does.
  void escapeCancelsARun() {
    TestWindow window;
    QVERIFY(Activate(window));
    auto* cancel = window.control<QPushButton>("cancelRunButton");
    QSignalSpy clicks(cancel, &QPushButton::clicked);
    QTest::keyClick(window.main.get(), Qt::Key_Escape);
    QCOMPARE(clicks.count(), 0);  // hidden: no run
    window->findChild<QWidget*>(QStringLiteral("runProgressArea"))->show();
    cancel->show();
    cancel->setEnabled(true);
    QTest::keyClick(window.main.get(), Qt::Key_Escape);
    QTRY_COMPARE(clicks.count(), 1);
    QVERIFY(!cancel->isEnabled());
  }

  // "Markierung" takes no focus, so the example keeps its selection; its
  // access key takes the selection from inside the example.
  void markAccessKeyKeepsTheExampleSelection() {
    TestWindow window;
    window->pageTabs->setCurrentWidget(window->page(Page::Position));
    QVERIFY(Activate(window));
    auto* example = window.control<QLineEdit>("exampleEdit");
    example->setText(QStringLiteral("Beispiel"));
    example->setFocus();
    example->setSelection(2, 3);
    QTest::keyClick(example, Qt::Key_K, Qt::AltModifier);
    QTRY_COMPARE(window.control<SoftSpinBox>("fromSpin")->value(), 3);
    QCOMPARE(window.control<SoftSpinBox>("beforeSpin")->value(), 6);
    QVERIFY(example->hasFocus());
    QCOMPARE(example->selectedText(), QStringLiteral("isp"));
  }

  // The profile links take the focus and act on Space as on a click.
  void profileLinksWorkByKeyboard() {
    TestWindow window;
    for (ClickLabel* link : window->findChildren<ClickLabel*>()) {
      QVERIFY2(link->focusPolicy() & Qt::TabFocus, qPrintable(link->text()));
      QSignalSpy clicks(link, &ClickLabel::clicked);
      QTest::keyClick(link, Qt::Key_Space);
      QCOMPARE(clicks.count(), 1);
      // A screen reader reads a link and can press it.
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(link);
      QCOMPARE(accessible->role(), QAccessible::Link);
      QCOMPARE(accessible->text(QAccessible::Name), link->text());
      QVERIFY(accessible->actionInterface());
      accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      QCOMPARE(clicks.count(), 2);
    }
  }

  // No two entries of one menu share an access key.
  void accessKeysAreDistinctPerMenu() {
    TestWindow window;
    std::vector<QMenu*> menus;
    for (QAction* action : window->menuBar()->actions()) {
      if (action->menu()) menus.push_back(action->menu());
    }
    menus.push_back(nullptr);  // the menu bar itself
    for (size_t m = 0; m < menus.size(); ++m) {
      const QList<QAction*> actions = menus[m] ? menus[m]->actions() : window->menuBar()->actions();
      std::set<QString> keys;
      for (QAction* action : actions) {
        if (action->menu() && menus[m]) menus.push_back(action->menu());
        const QString text = action->text();
        const qsizetype amp = text.indexOf(u'&');
        if (amp < 0 || amp + 1 >= text.size()) continue;
        const QString key = text.mid(amp + 1, 1).toLower();
        QVERIFY2(keys.insert(key).second, qPrintable(text));
      }
    }
  }

  // A double click on the free background between the three buttons opens
  // the About box, as the rest of the left panel's surface does.
  void buttonPanelBackgroundOpensAbout() {
    TestWindow window;
    window->show();
    auto* panel = window->buttonPanel;
    const QRect undo = window->undoButton->geometry();
    const QPoint between(undo.left() - 3, undo.center().y());
    QCOMPARE(panel->childAt(between), nullptr);
    QTest::mouseDClick(panel, Qt::LeftButton, {}, between);
    QCOMPARE(window.prompts.shown.size(), size_t{1});
    QCOMPARE(window.prompts.shown[0].kind, Dialog::Message);
  }

  // A screen reader reads the maximum in force, not the hard one the arrows
  // never reach, and a number it sets is brought into that range.
  void spinBoxesExposeTheRangeInForce() {
    TestWindow window;
    // As a click on a file of six characters sets them.
    window.control<SoftSpinBox>("fromSpin")->setSoftMaximum(6);
    window.control<SoftSpinBox>("beforeSpin")->setSoftMaximum(6);
    window.control<QSpinBox>("digitsSpin")->setValue(1);
    const struct {
      const char* spin;
      int maximum;
    } rows[] = {{"startSpin", 9}, {"fromSpin", 6}, {"beforeSpin", 6}, {"stepSpin", 100}, {"tagDigitsSpin", 5}};
    for (const auto& row : rows) {
      auto* spin = window.control<SoftSpinBox>(row.spin);
      QAccessibleValueInterface* value = QAccessible::queryAccessibleInterface(spin)->valueInterface();
      QVERIFY2(value, row.spin);
      QCOMPARE(value->maximumValue().toInt(), row.maximum);
      value->setCurrentValue(100000);
      QCOMPARE(spin->value(), row.maximum);
    }
  }

  // A screen reader's toggle acts as a click: what depends on the box follows.
  void togglesActAsClicks() {
    TestWindow window;
    window->show();
    window.control<QCheckBox>("replaceExtensionCheck")->setChecked(true);
    QVERIFY(window.control<QLineEdit>("extensionEdit")->isVisibleTo(window.main.get()));
    window.control<QCheckBox>("replaceExtensionCheck")->setChecked(false);
    QVERIFY(!window.control<QLineEdit>("extensionEdit")->isVisibleTo(window.main.get()));
    window.control<QCheckBox>("spacesToUnderscoresCheck")->setChecked(true);
    window.control<QCheckBox>("underscoresToSpacesCheck")->setChecked(true);
    QVERIFY(!window.control<QCheckBox>("spacesToUnderscoresCheck")->isChecked());
    window.control<QCheckBox>("spacesToUnderscoresCheck")->setChecked(true);
    QVERIFY(!window.control<QCheckBox>("underscoresToSpacesCheck")->isChecked());
  }

  // In list view each file is one item for a screen reader, not one per
  // column: named by the file, its size, type and time as description, its
  // selection read and set through it. The details view stays a table.
  void listViewShowsOneItemPerFile() {
    TempFolder folder;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) folder.Create(name);
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->show();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window->fileList->ListView());
    QVERIFY(list && list->tableInterface());
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->tableInterface()->columnCount(), 1);
    QCOMPARE(list->tableInterface()->rowCount(), 3);
    QCOMPARE(list->childCount(), 3);
    QVERIFY(Select(*window.main, {"b.txt"}));
    const char* names[] = {"a.txt", "b.txt", "c.txt"};
    for (int row = 0; row < 3; ++row) {
      QAccessibleInterface* item = list->child(row);
      QVERIFY(item && item->isValid());
      QCOMPARE(item->role(), QAccessible::ListItem);
      QCOMPARE(item->text(QAccessible::Name), QString::fromLatin1(names[row]));
      QVERIFY2(item->text(QAccessible::Description).startsWith(QString::fromUtf8("Größe: 1 Byte, Typ: ")),
               qPrintable(item->text(QAccessible::Description)));
      QCOMPARE(item->parent(), list);
      QCOMPARE(list->indexOfChild(item), row);
      QCOMPARE(item->state().selected, row == 1);
      QCOMPARE(list->tableInterface()->cellAt(row, 0), item);
    }
    QCOMPARE(list->tableInterface()->selectedRows(), QList<int>{1});
    // A screen reader's toggle selects as Ctrl and a click do.
    list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(window->fileList->IsSelected(2));
    QVERIFY(window->fileList->IsSelected(1));
    // A file more after F5: the items follow the rows.
    folder.Create("d.txt");
    window->refreshListAction->trigger();
    QCOMPARE(list->childCount(), 4);
    QCOMPARE(list->child(3)->text(QAccessible::Name), QStringLiteral("d.txt"));
    QAccessibleInterface* details = QAccessible::queryAccessibleInterface(window->fileList->DetailsView());
    QVERIFY(details && details->tableInterface());
    QCOMPARE(details->tableInterface()->columnCount(), 4);
  }

  // A combo box reads as its label says, not as the value it shows ("Liste",
  // "Interpret"), and so does the edit of an editable one; its value is
  // read as its value.
  void comboBoxesAreNamedByTheirLabels_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("name");
    QTest::newRow("Reihenfolge") << "orderCombo" << "Reihenfolge";
    QTest::newRow("Teil 1") << "firstPartCombo" << "Dateiname Teil 1";
    QTest::newRow("Teil 2") << "secondPartCombo" << "Dateiname Teil 2";
    QTest::newRow("Teil 3") << "thirdPartCombo" << "Dateiname Teil 3";
    QTest::newRow("Teil 4") << "fourthPartCombo" << "Dateiname Teil 4";
  }
  void comboBoxesAreNamedByTheirLabels() {
    QFETCH(QString, combo);
    QFETCH(QString, name);
    TestWindow window;
    auto* box = window.control<QComboBox>(qPrintable(combo));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::ComboBox);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QVERIFY(!box->currentText().isEmpty());
    QCOMPARE(accessible->text(QAccessible::Value), box->currentText());
    QVERIFY(accessible->actionInterface());
    QVERIFY(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    QCOMPARE(accessible->child(0)->object(), box->view());
    if (box->isEditable()) {
      QAccessibleInterface* edit = accessible->child(1);
      QVERIFY(edit);
      QCOMPARE(edit->object(), box->lineEdit());
      QCOMPARE(edit->text(QAccessible::Name), name);
      QCOMPARE(accessible->indexOfChild(edit), 1);
      box->lineEdit()->setText(QStringLiteral("Titel"));
      QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("Titel"));
    }
  }

  // The window's accessible tree as a screen reader walks it (also what is
  // hidden now: the extension's field, the lists the combo boxes open, the
  // other pages): every node that takes the focus has a name and a role;
  // the items of lists and tables are named by their text, which may be empty.
  void accessibleTreeNamesEveryFocusableNode() {
    TempFolder folder;
    folder.Create("a.txt");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->fileList->SelectAll();
    window->show();
    QStringList unnamed;
    int nodes = 0;
    std::function<void(QAccessibleInterface*, const QString&)> walk = [&](QAccessibleInterface* node,
                                                                          const QString& path) {
      ++nodes;
      const QAccessible::Role role = node->role();
      const QString name = node->text(QAccessible::Name).trimmed();
      const bool item = role == QAccessible::Cell || role == QAccessible::ListItem || role == QAccessible::TreeItem ||
                        role == QAccessible::ColumnHeader || role == QAccessible::RowHeader;
      if (node->state().focusable && !item && (name.isEmpty() || role == QAccessible::NoRole)) {
        unnamed << QStringLiteral("%1 (role %2)").arg(path).arg(int(role));
      }
      // Ten items of a list or table stand for all of them.
      const int children = std::min(node->childCount(), item || node->tableInterface() ? 10 : 1000);
      for (int i = 0; i < children; ++i) {
        if (QAccessibleInterface* child = node->child(i)) {
          const QString part = child->object() ? child->object()->objectName() : QString();
          walk(child, path + QLatin1Char('/') + (part.isEmpty() ? QString::number(i) : part));
        }
      }
    };
    walk(QAccessible::queryAccessibleInterface(window.main.get()), QStringLiteral("window"));
    QVERIFY(nodes > 100);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
  }

  // Every control that takes the focus has a name a screen reader reads.
  void everyFocusableControlHasAnAccessibleName() {
    TempFolder folder;
    folder.Create("a.txt");
    TestWindow window;
    QVERIFY(OpenFolder(*window.main, folder.path()));
    window->show();
    QStringList unnamed;
    for (RulePage* page : window->findChildren<RulePage*>()) {
      window->pageTabs->setCurrentWidget(page);
      for (QWidget* widget : window->findChildren<QWidget*>()) {
        // An edit inside a spin box hands its focus to the box, which is named.
        if (!widget->isVisible() || !(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy()) continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        const QString name = accessible->text(QAccessible::Name).trimmed();
        // A combo box named by the value it shows has no name of its own.
        const bool byValue = qobject_cast<QComboBox*>(widget) && name == accessible->text(QAccessible::Value);
        if (name.isEmpty() || name == QStringLiteral("X") || byValue) {
          unnamed << QStringLiteral("%1 %2 on %3").arg(widget->metaObject()->className(), widget->objectName(),
                                                       page->title());
        }
      }
    }
    unnamed.removeDuplicates();
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
  }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
