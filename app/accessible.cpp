// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "app/widgets.h"

namespace tovrin {
namespace {

// Gives Qt's accessibility layer special readings of combo boxes, click labels and marked list
// views. InstallAccessibleReadings registers a factory, which returns a matching adapter for an
// object or null to leave it to Qt's other sources. The list adapter makes row items on demand and
// keeps their ids until the model changes; the row items read texts and states from the view at
// each call. ReadAsOneItemPerRow has to mark a view before Qt first asks for its interface,
// because Qt keeps the one it got.
constexpr char kOneItemPerRow[] = "tovrinOneItemPerRow";

// ---------------------------------------------------------------- combo boxes

// A combo box as Qt reads it on other systems: its name from its accessible
// name or its label, its value the text it shows; the list it opens and, in
// an editable one, its edit as its two children.
class ComboBoxAccessible : public QAccessibleWidget {
 public:
  explicit ComboBoxAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

  QString text(QAccessible::Text kind) const override {
    switch (kind) {
      case QAccessible::Value:
        // In an editable box the typed text may match no entry, so the edit is read instead of the
        // current item.
        return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
      case QAccessible::Accelerator:
        return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
      default:
        return QAccessibleWidget::text(kind);
    }
  }
  // The numbering is shared with child() and indexOfChild(): 0 is the list view, 1 the edit, which
  // exists only while the box is editable.
  int childCount() const override { return combo()->isEditable() ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0) return QAccessible::queryAccessibleInterface(combo()->view());
    if (index == 1 && combo()->isEditable()) return QAccessible::queryAccessibleInterface(combo()->lineEdit());
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    if (child->object() == combo()->view()) return 0;
    if (combo()->isEditable() && child->object() == combo()->lineEdit()) return 1;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // lineEdit() is null in a box that is not editable. A point outside the edit gives null as
    // well, so the hit is not assigned to a child; the popup list is not tested here.
    QLineEdit* edit = combo()->lineEdit();
    if (edit != nullptr && edit->isVisible() && edit->rect().contains(edit->mapFromGlobal(QPoint(x, y)))) {
      return child(1);
    }
    return nullptr;
  }
  // The edit never takes the focus itself (the combo box is its proxy), but
  // it is where the typing goes.
  QAccessibleInterface* focusChild() const override { return combo()->isEditable() ? child(1) : nullptr; }
  QStringList actionNames() const override {
    return QStringList() << QAccessibleActionInterface::showMenuAction()
                         << QAccessibleActionInterface::pressAction();
  }
  // Both action names do the same: they close an open list and open a closed one. Other names go
  // to the base class.
  void doAction(const QString& action) override {
    if (action != QAccessibleActionInterface::showMenuAction() &&
        action != QAccessibleActionInterface::pressAction()) {
      QAccessibleWidget::doAction(action);
      return;
    }
    if (combo()->view()->isVisible()) {
      combo()->hidePopup();
    } else {
      combo()->showPopup();
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  // The cast holds because the constructor accepts nothing but a QComboBox.
  QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

// ---------------------------------------------------------------- the file list

class OneItemPerRowAccessible;

// One row of the list: the file's name, and the other columns of its row
// as description ("Größe: 1 Byte, Typ: …").
class RowItemAccessible : public QAccessibleInterface,
                          public QAccessibleTableCellInterface,
                          public QAccessibleActionInterface {
 public:
  RowItemAccessible(QListView* view, int row) : view_(view), row_(row) {}

  // An item can outlast its view or its row: the QPointer turns null when the view is destroyed,
  // and the fixed row_ lies past the end once enough rows are gone. Methods that go through
  // index() need this test first, since index() uses the view and its model unchecked.
  bool isValid() const override {
    return view_ && view_->model() && row_ < view_->model()->rowCount(view_->rootIndex());
  }
  // A row is not a QObject. Qt finds it by the id it was registered with, and parent() leads back
  // to the list.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text kind) const override {
    if (!isValid()) return {};
    const QAbstractItemModel* model = view_->model();
    // This column supplies the name and is therefore left out of the description.
    const int shown = view_->modelColumn();
    switch (kind) {
      case QAccessible::Name:
        return index().data(Qt::DisplayRole).toString();
      case QAccessible::Description: {
        QStringList details;
        for (int column = 0; column < model->columnCount(view_->rootIndex()); ++column) {
          if (column == shown) continue;
          const QString value = model->index(row_, column, view_->rootIndex()).data(Qt::DisplayRole).toString();
          // Empty cells leave no trace, not even their header: with "1 Byte" under "Größe" and
          // nothing under "Typ", the description is just "Größe: 1 Byte". A value without a header
          // stands alone.
          if (value.isEmpty()) continue;
          const QString header = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
          details << (header.isEmpty() ? value : header + QStringLiteral(": ") + value);
        }
        return details.join(QStringLiteral(", "));
      }
      case QAccessible::Help:
        return index().data(Qt::ToolTipRole).toString();
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!isValid()) return {};
    // visualRect() is in viewport coordinates and can reach beyond the visible area. A row 20
    // pixels high that starts at 190 in a viewport of height 200 is cut to 10 before it is moved
    // to screen coordinates; a row scrolled out entirely gives an empty rectangle.
    const QRect area = view_->visualRect(index()).intersected(view_->viewport()->rect());
    if (area.isEmpty()) return {};
    return QRect(view_->viewport()->mapToGlobal(area.topLeft()), area.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) return state;
    state.selectable = true;
    state.focusable = true;
    if (view_->selectionMode() == QAbstractItemView::ExtendedSelection ||
        view_->selectionMode() == QAbstractItemView::MultiSelection) {
      state.multiSelectable = true;
      state.extSelectable = view_->selectionMode() == QAbstractItemView::ExtendedSelection;
    }
    state.selected = isSelected();
    // The keyboard focus belongs to the view, so a row has it only as the view's current row and
    // while the view is focused.
    state.focused = view_->hasFocus() && view_->currentIndex().row() == row_;
    // A row that is merely scrolled out is offscreen but not invisible; a hidden view sets both.
    if (!view_->isVisible() || view_->visualRect(index()).intersected(view_->viewport()->rect()).isEmpty()) {
      state.invisible = !view_->isVisible();
      state.offscreen = true;
    }
    if (index().flags() & Qt::ItemIsEditable) state.editable = true;
    return state;
  }
  // Each interface is a separate base class at its own address, so the pointer has to be cast to
  // that base before it becomes a void*. Handing out this itself would make Qt read the wrong
  // object.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // The cell of a table of one column.
  bool isSelected() const override {
    return isValid() && view_->selectionModel() != nullptr && view_->selectionModel()->isSelected(index());
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return 0; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  // Selected or not by a toggle, as a click with Ctrl does; the focus.
  QStringList actionNames() const override {
    return QStringList() << QAccessibleActionInterface::toggleAction()
                         << QAccessibleActionInterface::setFocusAction();
  }
  void doAction(const QString& action) override {
    if (!isValid() || view_->selectionModel() == nullptr) return;
    if (action == QAccessibleActionInterface::toggleAction()) {
      // Rows extends the toggle to all columns of the row, because isRowSelected() in the list
      // adapter does not accept a row of which just one column is selected.
      view_->selectionModel()->select(index(), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    } else if (action == QAccessibleActionInterface::setFocusAction()) {
      view_->setFocus();
      // NoUpdate moves the current row and leaves the selection alone, so setting the focus does
      // not select.
      view_->selectionModel()->setCurrentIndex(index(), QItemSelectionModel::NoUpdate);
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QModelIndex index() const { return view_->model()->index(row_, view_->modelColumn(), view_->rootIndex()); }
  QPointer<QListView> view_;
  int row_;
};

// A list view read as a list of one item per row and as a table of one
// column. The items are made when asked for and let go when the rows change.
class OneItemPerRowAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit OneItemPerRowAccessible(QListView* view) : QAccessibleWidget(view, QAccessible::List) {}
  // Registered interfaces stay with Qt until they are deleted by id, so the row items must be
  // released along with the list.
  ~OneItemPerRowAccessible() override { forgetItems(); }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  int childCount() const override { return rowCount(); }
  // Hands out the cached item of a row or makes a new one; null for a row outside the model.
  // Repeated calls give the same object until forgetItems() runs, so a pointer to an item must not
  // be kept across a model change.
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= rowCount()) return nullptr;
    auto found = items_.constFind(index);
    if (found != items_.constEnd()) return QAccessible::accessibleInterface(*found);
    auto* item = new RowItemAccessible(view(), index);
    // Registration passes ownership to Qt, and the id is all that is kept here, for looking the
    // item up and deleting it later.
    items_.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // A row item's parent() asks Qt for the interface of its view, so this comparison turns away
    // rows of other lists. The const_cast below is needed because tableCellInterface() is not a
    // const method.
    if (child == nullptr || child->parent() != this) return -1;
    const QAccessibleTableCellInterface* cell =
        const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    return cell != nullptr ? cell->rowIndex() : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // indexAt() expects viewport coordinates and gives an invalid index where no item lies, such
    // as below the last row.
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    const QModelIndex current = view()->currentIndex();
    return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override { return column == 0 ? child(row) : nullptr; }
  int selectedCellCount() const override { return selectedRowCount(); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (int row : selectedRows()) cells << child(row);
    return cells;
  }
  QString columnDescription(int) const override { return {}; }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
  // One column however many the model has, since the others are read as part of each row's
  // description; none without a model.
  int columnCount() const override { return view()->model() != nullptr && rowCount() >= 0 ? 1 : 0; }
  int rowCount() const override {
    return view()->model() != nullptr ? view()->model()->rowCount(view()->rootIndex()) : 0;
  }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override {
    QList<int> rows;
    if (view()->selectionModel() == nullptr) return rows;
    // Ranges may share rows, for instance when columns were selected separately. Ranges 3 to 4 and
    // 1 to 3 collect 3, 4, 1, 2, 3, which the steps below turn into 1, 2, 3, 4.
    for (const QItemSelectionRange& range : view()->selectionModel()->selection()) {
      for (int row = range.top(); row <= range.bottom(); ++row) rows << row;
    }
    // Sorting has to come first, because std::unique drops only equal neighbours. Without this,
    // selectedRowCount() would count a row twice.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
  }
  bool isColumnSelected(int) const override { return false; }
  // True only when the row is selected across its columns, whereas selectedRows() also lists a row
  // with a single selected cell.
  bool isRowSelected(int row) const override {
    return view()->selectionModel() != nullptr && view()->selectionModel()->isRowSelected(row, view()->rootIndex());
  }
  bool selectRow(int row) override { return selectRowAs(row, QItemSelectionModel::Select); }
  bool unselectRow(int row) override { return selectRowAs(row, QItemSelectionModel::Deselect); }
  bool selectColumn(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  // Rows came, went or moved: the items are made again when asked for.
  void modelChange(QAccessibleTableModelChangeEvent*) override { forgetItems(); }

 private:
  QListView* view() const { return static_cast<QListView*>(widget()); }
  bool selectRowAs(int row, QItemSelectionModel::SelectionFlags how) {
    if (row < 0 || row >= rowCount() || view()->selectionModel() == nullptr) return false;
    // The selection model does not know the view's mode and would accept any change, so the mode
    // is enforced here and in the next step.
    if (view()->selectionMode() == QAbstractItemView::NoSelection) return false;
    if (view()->selectionMode() == QAbstractItemView::SingleSelection && how == QItemSelectionModel::Select) {
      // Clear drops the former selection in the same call; otherwise a second row would be
      // selected in a view meant for one. Deselecting does not need it.
      how |= QItemSelectionModel::Clear;
    }
    view()->selectionModel()->select(view()->model()->index(row, view()->modelColumn(), view()->rootIndex()),
                                     how | QItemSelectionModel::Rows);
    return true;
  }
  void forgetItems() {
    // The cache is emptied before the first item is deleted, so a call that reaches child() during
    // the loop cannot find an id that is about to go.
    const QHash<int, QAccessible::Id> items = std::exchange(items_, {});
    for (QAccessible::Id id : items) QAccessible::deleteAccessibleInterface(id);
  }
  mutable QHash<int, QAccessible::Id> items_;
};

// ---------------------------------------------------------------- links

// A label that acts as a link is read as a link that can be pressed.
class ClickLabelAccessible : public QAccessibleWidget {
 public:
  explicit ClickLabelAccessible(ClickLabel* label) : QAccessibleWidget(label, QAccessible::Link) {
    // Lets Qt report the objects connected to this signal as controlled by the label.
    addControllingSignal(QStringLiteral("clicked()"));
  }
  QString text(QAccessible::Text kind) const override {
    // An accessible name set on the widget takes precedence; the label's own text is the fallback.
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      return static_cast<ClickLabel*>(widget())->text();
    }
    return QAccessibleWidget::text(kind);
  }
  QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
  void doAction(const QString& action) override {
    // Emits the signal directly, without a mouse event, so a disabled label has to be ruled out
    // here.
    if (action == QAccessibleActionInterface::pressAction() && widget()->isEnabled()) {
      emit static_cast<ClickLabel*>(widget())->clicked();
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// Qt calls the factory with the object's own class name and then with those of its base classes
// until an interface is returned. A class derived from QComboBox is thus caught when the name of
// its base arrives. Qt takes over the adapter made here.
QAccessibleInterface* WindowReadings(const QString& className, QObject* object) {
  if (className == QLatin1String(ClickLabel::staticMetaObject.className())) {
    if (auto* label = qobject_cast<ClickLabel*>(object)) return new ClickLabelAccessible(label);
  }
  if (className == QLatin1String("QComboBox")) {
    if (auto* combo = qobject_cast<QComboBox*>(object)) return new ComboBoxAccessible(combo);
  }
  // A view without the mark has an invalid property value, which toBool() reads as false, so it
  // falls through to null and keeps Qt's usual reading.
  if (className == QLatin1String("QListView") && object->property(kOneItemPerRow).toBool()) {
    if (auto* view = qobject_cast<QListView*>(object)) return new OneItemPerRowAccessible(view);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleReadings() {
  // The initialiser of a static local runs once, so further calls do not register the factory
  // again.
  static const bool installed = [] {
    QAccessible::installFactory(WindowReadings);
    return true;
  }();
  (void)installed;
}

// The mark is a dynamic property of the view itself, so it disappears with the view and needs no
// clean-up.
void ReadAsOneItemPerRow(QListView* view) { view->setProperty(kOneItemPerRow, true); }

}  // namespace tovrin
