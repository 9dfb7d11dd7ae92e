// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell_views.h"

#include "app/accessible.h"
#include "app/counts.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QUrl>

#include <algorithm>

#include "engine/folders.h"
#include "engine/fs.h"
#include "text/language.h"
#include "text/name_order.h"

namespace tovrin {
namespace {

// The path is kept as Text beside the label, because ToQ replaces bytes that are no UTF-8 and the
// label could not lead back to the folder.
constexpr int kPathRole = Qt::UserRole + 1;    // Text; empty for "Computer"
constexpr int kLoadedRole = Qt::UserRole + 2;  // the children were read
// The name as Text, by which AddHiddenChild finds the place of a new node among its siblings.
constexpr int kNameRole = Qt::UserRole + 3;    // Text
// Set to true on the "Computer" node; other nodes lack it and read as false.
constexpr int kComputerRole = Qt::UserRole + 4;

// Views that tell the list about clicks after they handled them themselves,
// so the selection is up to date. The release that ends a double click is
// no new click.
template <class Base>
class ClickingView : public Base {
 public:
  using Base::Base;
  // The callbacks may stay unset; each is tested before it is called.
  std::function<void()> onClick;
  std::function<void(const QModelIndex&)> onDoubleClick;
  std::function<void(const QPoint&)> onContextMenu;

 protected:
  // The base handler is not called: the menu is left wholly to the callback, with the position in
  // the viewport's coordinates.
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (onContextMenu) onContextMenu(event->pos());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    Base::mouseReleaseEvent(event);
    // A double click arrives as press, release, double click, release. The first release calls
    // onClick, the double click sets the flag, and the last release clears it here without a
    // second onClick.
    if (afterDouble_) {
      afterDouble_ = false;
      return;
    }
    if (event->button() == Qt::LeftButton && onClick) onClick();
  }
  // A click on one file of several selected selects that file; the name is
  // edited in place only on a slow second click of the one selected file.
  bool edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger, QEvent* event) override {
    // Only the trigger of a click on a selected row is held back; F2 and a call of edit() for an
    // index still open the editor.
    if (trigger == QAbstractItemView::SelectedClicked && SeveralSelected()) return false;
    return Base::edit(index, trigger, event);
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // Set ahead of the handlers, so the release that follows finds the flag whatever they do.
    afterDouble_ = true;
    Base::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && onDoubleClick) {
      // A double click beside the items passes an invalid index, which the callback has to check.
      onDoubleClick(this->indexAt(event->position().toPoint()));
    }
  }

 private:
  // Adds up the heights of the selected ranges and stops at the second row, so a large selection
  // costs no more than a small one. One range over rows 3 to 5 has height 3 and is enough.
  bool SeveralSelected() const {
    int rows = 0;
    for (const QItemSelectionRange& range : this->selectionModel()->selection()) {
      rows += range.height();
      if (rows > 1) return true;
    }
    return false;
  }
  bool afterDouble_ = false;
};

// The details view's grid lines: a light line right of and below each cell.
class GridDelegate : public QStyledItemDelegate {
 public:
  // The flag is held by reference: a change to it shows at the next paint without telling the
  // delegate. The bool must therefore outlive the painting.
  GridDelegate(const bool& on, QObject* parent) : QStyledItemDelegate(parent), on_(on) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    if (!on_) return;
    // The painter is shared with the cells painted after this one, so its pen is put back at the
    // end.
    painter->save();
    painter->setPen(QColor(0xc0, 0xc0, 0xc0));
    const QRect r = option.rect;
    // Drawing just the bottom and right edges gives neighbouring cells one line between them, not
    // two.
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
  }

 private:
  const bool& on_;
};

}  // namespace

// One size for every item of the list view; the view asks the first item
// only (uniform item sizes), so that size must fit all of them.
class FixedSizeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Invalid until UpdateItemSize sets it; until then the usual size hint of the item is used.
  QSize size;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return size.isValid() ? size : QStyledItemDelegate::sizeHint(option, index);
  }
};

namespace {

void OpenWithDesktop(const QUrl& url) { QDesktopServices::openUrl(url); }

// The details speak the window's language, whatever the system's.
QLocale WindowLocale() {
  return CurrentLanguage() == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                : QLocale(QLocale::German, QLocale::Germany);
}

}  // namespace

QString ComputerName() { return ShellTreeView::tr("Computer"); }

QUrl FileUrl(const Text& path) {
  const QByteArray bytes = QByteArray::fromStdString(ToFsName(path));
  return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

// ---------------------------------------------------------------- the tree

ShellTreeView::ShellTreeView(QWidget* parent) : QTreeView(parent), openUrl(OpenWithDesktop) {
  QFileIconProvider icons;
  folderIcon_ = icons.icon(QAbstractFileIconProvider::Folder);
  computerIcon_ = icons.icon(QAbstractFileIconProvider::Computer);
  setModel(&model_);
  setHeaderHidden(true);
  setUniformRowHeights(true);
  setIndentation(19);
  setRootIsDecorated(false);  // no lines or buttons at the top level
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Folders are read when their node is first opened, so building the tree does not walk the disk.
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    Populate(model_.itemFromIndex(index));
  });
  // Whatever moves the current item, by mouse, keyboard or SetPath, comes through here: the
  // selection is brought in line first, then the window hears of it.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            if (current.isValid()) selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
            emit FolderChanged();
          });
  // Runs after the connections, so that the expanding and the choice of the top node in it are
  // handled by them.
  Rebuild();
}

// The home folder stands in when the desktop is not known, does not exist or is the home folder
// itself. The path is resolved because SetPath compares resolved paths with those of the nodes.
Text ShellTreeView::DesktopPath() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (!desktop.isEmpty() && QDir(desktop).exists() && desktop != QDir::homePath()) {
    return ResolvedPath(FromQ(desktop));
  }
  return HomePath();
}

// A home that does not resolve gives "/", so the tree has a folder to show in any case.
Text ShellTreeView::HomePath() {
  const Text home = ResolvedPath(FromFsName(qgetenv("HOME").toStdString()));
  return home.empty() ? Text(U"/") : home;
}

// Gives an empty Text for no item and for "Computer", which carries no path; callers use that to
// tell a folder from neither.
Text ShellTreeView::PathOf(const QStandardItem* item) {
  return item ? item->data(kPathRole).value<Text>() : Text();
}

bool ShellTreeView::IsComputerItem(const QStandardItem* item) {
  return item && item->data(kComputerRole).toBool();
}

// Adds one folder node and hands it to the parent, which owns it from then on. A negative row
// appends, another one inserts there.
QStandardItem* ShellTreeView::AddFolder(QStandardItem* parent, const Text& name,
                                        const Text& path, bool expandable, int row) {
  auto* item = new QStandardItem(folderIcon_, ToQ(name));
  item->setData(QVariant::fromValue(path), kPathRole);
  item->setData(QVariant::fromValue(name), kNameRole);
  // A node that must not open counts as loaded from the start: Populate then leaves it alone, and
  // without the placeholder it shows no arrow.
  item->setData(!expandable, kLoadedRole);
  item->setEditable(false);
  // A placeholder child, so the node can be opened before it is read.
  if (expandable) item->appendRow(new QStandardItem());
  if (row < 0) {
    parent->appendRow(item);
  } else {
    parent->insertRow(row, item);
  }
  return item;
}

// The child's path is its parent's path and its own name; a link keeps that path and is not
// replaced by its target.
QStandardItem* ShellTreeView::AddChild(QStandardItem* parent, const SubFolder& entry, int row) {
  const Text folder = PathOf(parent);
  const Text path = JoinPath(folder, entry.name);
  // A link that leads back to the folder it is in, or above it, would open
  // the same folders again at every level: it is shown, but not opened.
  bool expandable = true;
  // The link /home/a/up to /home is not expandable, as its folder /home/a lies inside the target;
  // a link to /srv is. A link that does not resolve cannot be opened either. Only links pay for
  // the resolving.
  if (entry.link) {
    const Text target = ResolvedPath(path);
    expandable = !target.empty() && !IsInsideFolder(ResolvedPath(folder), target);
  }
  return AddFolder(parent, entry.name, path, expandable, row);
}

// The node has no path, so its two children are added by hand and it is marked loaded; Populate
// would otherwise remove them and ask for the folders of an empty path.
QStandardItem* ShellTreeView::AddComputer(QStandardItem* parent) {
  auto* computer = new QStandardItem(computerIcon_, ComputerName());
  computer->setData(true, kComputerRole);
  computer->setData(true, kLoadedRole);
  computer->setEditable(false);
  parent->appendRow(computer);
  // The label shows HOME as it is set, while the node's path is the resolved one.
  AddFolder(computer, FromFsName(qgetenv("HOME").toStdString()), HomePath(), true);
  AddFolder(computer, U"/", U"/", true);
  return computer;
}

void ShellTreeView::Rebuild() {
  {
    // Keeps the selection model quiet while the tree is emptied, so FolderChanged is not emitted
    // for a tree without nodes.
    const QSignalBlocker block(selectionModel());
    model_.clear();
  }
  QStandardItem* top;
  if (root_ == Root::MyComputer) {
    top = AddComputer(model_.invisibleRootItem());
  } else {
    const Text desktop = DesktopPath();
    top = AddFolder(model_.invisibleRootItem(), desktop.substr(desktop.rfind(U'/') + 1), desktop,
                    true);
    // Must come before AddComputer: Populate removes the children it finds, which is meant for the
    // placeholder but would take "Computer" along. Reading the folders now also means that the
    // expanding below finds the node loaded.
    Populate(top);
    AddComputer(top);
  }
  expand(top->index());
  // Making the top node current emits FolderChanged through the constructor's connection, so a
  // rebuild always leaves the window at the top folder.
  setCurrentIndex(top->index());
}

// Rebuilds also when the root stays the same; the folder chosen and the nodes opened before are
// given up.
void ShellTreeView::SetRoot(Root root) {
  root_ = root;
  Rebuild();
}

// Replaces the placeholder by the real subfolders. A node is read once: folders created later do
// not show up under it until the tree is rebuilt. A folder without subfolders loses its arrow when
// it is opened.
void ShellTreeView::Populate(QStandardItem* item) {
  if (!item || item->data(kLoadedRole).toBool()) return;
  item->setData(true, kLoadedRole);
  item->removeRows(0, item->rowCount());
  for (const SubFolder& entry : ListFolders(PathOf(item))) AddChild(item, entry);
}

// Empty when "Computer" is current or nothing is.
Text ShellTreeView::Path() const { return PathOf(model_.itemFromIndex(currentIndex())); }

bool ShellTreeView::IsComputer() const {
  return IsComputerItem(model_.itemFromIndex(currentIndex()));
}

// Looks at the top node and its direct children only, the two places where Rebuild puts
// "Computer". Null when the tree holds neither.
QStandardItem* ShellTreeView::ComputerItem() const {
  // The top node, or the one below the desktop.
  QStandardItem* top = model_.item(0);
  if (IsComputerItem(top)) return top;
  for (int r = 0; top && r < top->rowCount(); ++r) {
    if (IsComputerItem(top->child(r))) return top->child(r);
  }
  return nullptr;
}

void ShellTreeView::SelectComputer() {
  if (QStandardItem* computer = ComputerItem()) setCurrentIndex(computer->index());
}

// Under "Computer" the path /home/a/music lies in both "/" and /home/a; the longer path, 7
// characters against 1, wins, so the walk goes on from home. Null when no child holds the path.
QStandardItem* ShellTreeView::FindChild(QStandardItem* parent, const Text& path) {
  // The child that holds the path; the deepest one when several do (home
  // lies inside "/" as well).
  QStandardItem* best = nullptr;
  size_t bestLength = 0;
  for (int r = 0; r < parent->rowCount(); ++r) {
    QStandardItem* child = parent->child(r);
    const Text childPath = PathOf(child);
    // Skips "Computer" below the desktop, which has no path to compare.
    if (childPath.empty()) continue;
    if (IsInsideFolder(path, childPath) && childPath.size() >= bestLength) {
      best = child;
      bestLength = childPath.size();
    }
  }
  return best;
}

// Below /home/a the path /home/a/.config/x gives start 8 and the next slash at 15, so the name is
// the 7 characters ".config". For the last component no slash is found and substr runs to the end.
// Below "/" the name starts at 1, as there is no further slash to skip.
QStandardItem* ShellTreeView::AddHiddenChild(QStandardItem* parent, const Text& path) {
  // The next component of the path below the parent, when it is a hidden folder.
  const Text folder = PathOf(parent);
  const size_t start = folder == U"/" ? 1 : folder.size() + 1;
  const Text name = path.substr(start, path.find(U'/', start) - start);
  if (name.empty() || name[0] != U'.' || !IsFolder(JoinPath(folder, name))) return nullptr;
  // The new node goes before the first sibling whose name does not sort ahead of it, so the
  // children stay in order.
  int row = 0;
  while (row < parent->rowCount() &&
         NaturalLess(parent->child(row)->data(kNameRole).value<Text>(), name)) {
    ++row;
  }
  return AddChild(parent, SubFolder{name, true, false}, row);
}

// Walks from the top node down to the folder, reading the levels on the way, and makes it current.
// When it returns false the current folder is unchanged, though nodes may have been read
// meanwhile.
bool ShellTreeView::SetPath(const Text& rawPath) {
  if (rawPath.empty() || rawPath[0] != U'/' || !IsFolder(rawPath)) return false;
  // Links are resolved before the walk, as it compares path components and the top nodes hold
  // resolved paths.
  const Text path = ResolvedPath(rawPath);
  if (path.empty()) return false;
  QStandardItem* item = model_.item(0);
  if (!item) return false;
  // Under the desktop root, folders outside the desktop are reached through "Computer".
  if (root_ == Root::Desktop && !IsInsideFolder(path, PathOf(item))) item = ComputerItem();
  if (!item) return false;
  // Each round goes one level deeper. For /home/a/music outside the desktop the walk runs from
  // "Computer" to home, reads it and finds the music folder there. Populate comes first, since a
  // node not yet read has just its placeholder to search.
  while (PathOf(item) != path) {
    Populate(item);
    QStandardItem* next = FindChild(item, path);
    // A hidden folder is shown only on the path that was asked for.
    if (!next && !IsComputerItem(item)) next = AddHiddenChild(item, path);
    if (!next) return false;
    item = next;
  }
  // Opens the ancestors, not the folder itself. They are loaded already, so the expanded signal
  // does not read them again.
  for (QStandardItem* up = item->parent(); up; up = up->parent()) expand(up->index());
  // FolderChanged follows from this when the current node changes; asking for the folder that is
  // current already emits nothing.
  setCurrentIndex(item->index());
  scrollTo(item->index());
  return true;
}

void ShellTreeView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) setCurrentIndex(index);  // a right click selects
  }
  QTreeView::mousePressEvent(event);
}

void ShellTreeView::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex index = indexAt(event->pos());
  if (!index.isValid()) return;
  const Text path = PathOf(model_.itemFromIndex(index));
  QMenu menu(this);
  QAction* open = menu.addAction(tr("Im Dateimanager ö&ffnen"));
  open->setEnabled(IsFolder(path));
  QAction* expandItem = menu.addAction(tr("&Aufklappen"));
  // The placeholder counts as a child, so a folder not read yet can be opened from here, while a
  // link that leads back cannot.
  expandItem->setEnabled(!isExpanded(index) && model_.itemFromIndex(index)->hasChildren());
  QAction* chosen = menu.exec(event->globalPos());
  // A menu closed without a choice returns null, which matches neither action.
  if (chosen == open) {
    openUrl(FileUrl(path));
  } else if (chosen == expandItem) {
    expand(index);
  }
}

// ---------------------------------------------------------------- the model

FileListModel::FileListModel(QObject* parent) : QAbstractTableModel(parent) {}

void FileListModel::SetFolder(const Text& folder) {
  folder_ = folder;
  Reload();
}

// Reads the folder afresh and resets the model, which drops the views' selection. Names, details
// and icons are replaced together, since details_ is indexed by the row in names_.
void FileListModel::Reload() {
  beginResetModel();
  // A folder that is gone gives an empty list.
  FolderListing listing = IsFolder(folder_) ? ReadFolderListing(folder_) : FolderListing();
  // A new vector is made and the old one left untouched, so a plan that still shares the old names
  // is not disturbed. listed_ shares this same vector.
  names_ = std::make_shared<std::vector<Text>>(std::move(listing.files));
  listed_ = {names_, std::make_shared<const std::vector<std::pair<Text, FolderEntry>>>(std::move(listing.others))};
  details_.assign(names_->size(), Details());
  iconBySuffix_.clear();
  endResetModel();
}

// Compares the names exactly and searches from the start, so the cost grows with the list; -1 when
// the name is not there.
int FileListModel::RowOf(const Text& name) const {
  const auto it = std::find(names_->begin(), names_->end(), name);
  return it == names_->end() ? -1 : static_cast<int>(it - names_->begin());
}

int FileListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Count();
}

int FileListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

// Reads size and time when a row is first asked for, so a large folder is not slowed by files that
// are not shown. The row must be valid.
const FileListModel::Details& FileListModel::DetailsOf(int row) const {
  Details& d = details_[static_cast<size_t>(row)];
  if (!d.read) {
    // Marked before the call: a file that cannot be read keeps the default values and is not tried
    // again at every paint.
    d.read = true;
    struct stat st;
    if (::stat(ToFsName(JoinPath(folder_, Name(row))).c_str(), &st) == 0) {
      d.size = st.st_size;
      d.modified = st.st_mtim.tv_sec;
    }
  }
  return d;
}

const QIcon& FileListModel::IconOf(int row) const {
  // Only the rows on screen ask, and each extension asks the shell once; a
  // folder of 100,000 files never looks up every file.
  const QString name = ShownQ(Name(row));
  // A dot at the start is no extension: ".profile" gets the icon for files without one, "A.TAR.GZ"
  // counts as "gz".
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString suffix = dot > 0 ? name.mid(dot + 1).toLower() : QString();
  auto it = iconBySuffix_.find(suffix);
  if (it == iconBySuffix_.end()) {
    // The first file met with an extension stands for the others; its icon is kept under the
    // extension until the next Reload.
    QIcon icon = icons_.icon(QFileInfo(ToQ(JoinPath(folder_, Name(row)))));
    if (icon.isNull()) icon = icons_.icon(QAbstractFileIconProvider::File);
    it = iconBySuffix_.insert(suffix, icon);
  }
  // The reference points into the cache, so the caller has to copy the icon before the cache
  // changes; data() does so by putting it into a QVariant.
  return *it;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count()) return QVariant();
  const int row = index.row();
  // The editor gets the name itself, the list shows it on one line.
  if (role == Qt::EditRole && index.column() == 0) return ToQ(Name(row));
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    switch (index.column()) {
      case 0:
        return ShownQ(Name(row));
      case 1: {
        const long long size = DetailsOf(row).size;
        // 1023 bytes are shown as a count of bytes; 1536 become "1,50 KiB" in German and "1.50
        // KiB" in English.
        return size < 1024 ? BytesCount(size) : WindowLocale().formattedDataSize(size);
      }
      case 2: {
        static const QMimeDatabase mime;
        // The type is told from the name alone; the file is not opened for it.
        return mime.mimeTypeForFile(ShownQ(Name(row)), QMimeDatabase::MatchExtension)
            .comment();
      }
      case 3:
        return QDateTime::fromSecsSinceEpoch(DetailsOf(row).modified)
            //: The modification time in the details, in the letters of QDateTime::toString.
            .toString(tr("dd.MM.yyyy HH:mm"));
      default:
        return QVariant();
    }
  }
  if (role == Qt::DecorationRole && index.column() == 0) return IconOf(row);
  if (role == Qt::TextAlignmentRole && index.column() == 1) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  return QVariant();
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
  switch (section) {
    case 0: return tr("Name");
    case 1: return tr("Größe");
    case 2: return tr("Typ");
    case 3: return tr("Geändert am");
    default: return QVariant();
  }
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // Just the name column can be edited, as setData takes no other.
  if (index.isValid() && index.column() == 0) f |= Qt::ItemIsEditable;
  return f;
}

bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // A rename of one label in place: the rename that never overwrites, in the
  // list's folder; no journal, no time stamp, no count.
  if (role != Qt::EditRole || !index.isValid() || index.column() != 0) return false;
  const Text newName = FromQ(value.toString());
  const size_t row = static_cast<size_t>(index.row());
  // Leaving the editor without a change touches nothing on the disk and reports no refusal.
  if (newName == (*names_)[row]) return false;
  const Text oldName = (*names_)[row];
  const Text previous = CurrentDirectory();
  bool renamed = false;
  try {
    // RenameFile gets bare names, so the list's folder must be the working directory during the
    // call.
    SetCurrentDirectory(folder_);
    renamed = RenameFile(oldName, newName);
    if (!previous.empty()) SetCurrentDirectory(previous);
  } catch (const std::exception&) {
    renamed = false;
  }
  if (!renamed) {
    // The view takes the old label back by itself; the signal lets the window say why nothing
    // changed.
    emit RenameRefused(ShownQ(oldName), ShownQ(newName));
    return false;
  }
  // The names handed to the preview stay as they were.
  if (names_.use_count() > 1) names_ = std::make_shared<std::vector<Text>>(*names_);
  (*names_)[row] = newName;
  // Size and time are read again under the new name when the row is next shown.
  details_[row] = Details();
  // Covers the whole row, since the type follows the name. The row keeps its place; the list is
  // not sorted again until the next Reload.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), 3));
  return true;
}

// ---------------------------------------------------------------- the list

ShellListView::ShellListView(QWidget* parent)
    : QStackedWidget(parent), openUrl(OpenWithDesktop), selection_(&model_) {
  // Two views share one model and one selection model, so switching between list and details keeps
  // what is selected.
  auto* list = new ClickingView<QListView>(this);
  auto* details = new ClickingView<QTreeView>(this);
  list_ = list;
  details_ = details;
  // Shown in one column of four: read as one item per file.
  ReadAsOneItemPerRow(list_);
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(list_),
                                  static_cast<QAbstractItemView*>(details_)}) {
    // The model has to be set before the selection model: setModel gives the view a selection
    // model of its own, which would replace the shared one.
    view->setModel(&model_);
    view->setSelectionModel(&selection_);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click on a selected label or F2 renames in place, as in a file manager.
    view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // The selection stays visible when the list loses the focus.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight).lighter(130));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    view->setPalette(palette);
    addWidget(view);
  }
  connect(&model_, &FileListModel::RenameRefused, this, &ShellListView::RenameRefused);
  // Reports just the rows newly selected by a change; when rows are only deselected nothing is
  // emitted.
  connect(&selection_, &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection&) {
            std::vector<int> rows;
            for (const QItemSelectionRange& range : selected) {
              for (int r = range.top(); r <= range.bottom(); ++r) rows.push_back(r);
            }
            if (!rows.empty()) emit SelectionGrew(rows);
          });
  // A rename in place can make a name the widest one, so the item size is worked out again.
  connect(&model_, &QAbstractItemModel::dataChanged, this, [this] { UpdateItemSize(); });
  itemSize_ = new FixedSizeDelegate(list_);
  list_->setItemDelegate(itemSize_);
  list_->setUniformItemSizes(true);
  // Items are laid out 2000 at a time with events handled in between, so a large folder does not
  // block the window.
  list_->setLayoutMode(QListView::Batched);
  list_->setBatchSize(2000);
  list_->setResizeMode(QListView::Adjust);
  details_->setUniformRowHeights(true);
  details_->setRootIsDecorated(false);
  details_->setItemsExpandable(false);
  details_->header()->setStretchLastSection(false);
  details_->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  details_->setColumnWidth(0, 260);
  details_->setItemDelegate(new GridDelegate(gridLines_, details_));

  auto click = [this] { emit Clicked(); };
  auto doubleClick = [this](const QModelIndex& index) {
    // The file opens with its default program first, then the window's handler runs.
    if (index.isValid()) {
      openUrl(FileUrl(JoinPath(model_.Folder(), model_.Name(index.row()))));
    }
    // Emitted for a double click on empty space too, where no file is opened.
    emit DoubleClicked();
  };
  list->onClick = click;
  details->onClick = click;
  list->onDoubleClick = doubleClick;
  details->onDoubleClick = doubleClick;
  list->onContextMenu = [this](const QPoint& at) { ShowContextMenu(list_, at); };
  details->onContextMenu = [this](const QPoint& at) { ShowContextMenu(details_, at); };
  // Comes last, as it needs both views and the item size delegate in place.
  SetViewStyle(ViewStyle::List);
}

void ShellListView::SetFolder(const Text& folder) {
  model_.SetFolder(folder);
  UpdateItemSize();
}

// Works out the one size used for all items. The number of characters picks the 64 candidates and
// the font then measures those, so the result is close but a short name of wide letters can be
// missed.
void ShellListView::UpdateItemSize() {
  const QFontMetrics metrics(list_->font());
  const int line = metrics.height();
  // Measure only the names with the most characters, not every name.
  constexpr size_t kMeasured = 64;
  std::vector<std::pair<size_t, int>> lengths;
  lengths.reserve(static_cast<size_t>(Count()));
  for (int row = 0; row < Count(); ++row) lengths.emplace_back(model_.Name(row).size(), row);
  const size_t measured = std::min(kMeasured, lengths.size());
  // Puts just the candidates in order, which is cheaper than sorting all the names.
  std::partial_sort(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(measured),
                    lengths.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  int widest = 0;
  for (size_t i = 0; i < measured; ++i) {
    // The text as shown is measured, since characters written out make it longer than the name.
    const QString name = model_.data(model_.index(lengths[i].second, 0), Qt::DisplayRole).toString();
    widest = std::max(widest, metrics.horizontalAdvance(name));
  }
  const int icon = list_->iconSize().width();
  switch (style_) {
    case ViewStyle::LargeIcons: {
      // Up to two lines of text under the icon.
      const QSize size(std::clamp(widest + 8, 90, 120), icon + 2 * line + 12);
      itemSize_->size = size;
      list_->setGridSize(size + QSize(6, 6));
      break;
    }
    case ViewStyle::SmallIcons:
    case ViewStyle::List:
      // With icons of 16, a line height of 16 and a widest name of 200, an item is 232 by 20.
      // Beyond 480 the text no longer widens the columns, so one long name does not fill the
      // window.
      itemSize_->size = QSize(icon + std::min(widest, 480) + 16, std::max(icon, line) + 4);
      // An invalid grid size turns off the grid left over from the large icons.
      list_->setGridSize(QSize());
      break;
    case ViewStyle::Details:
      break;
  }
  list_->doItemsLayout();
}

void ShellListView::Refresh() {
  // Noted before Reload, whose reset clears the selection.
  const int first = FirstSelected();
  model_.Reload();
  UpdateItemSize();
  if (first >= 0 && first + 1 < Count()) SetSelected(first, true);
}

bool ShellListView::IsSelected(int index) const {
  return selection_.isRowSelected(index, QModelIndex());
}

// An index outside the list is ignored. The Rows flag extends the change to all columns, as both
// views select whole rows.
void ShellListView::SetSelected(int index, bool selected) {
  if (index < 0 || index >= Count()) return;
  selection_.select(model_.index(index, 0), (selected ? QItemSelectionModel::Select
                                                      : QItemSelectionModel::Deselect) |
                                                QItemSelectionModel::Rows);
}

void ShellListView::SelectAll() {
  // An empty list has no last row to build the range from.
  if (Count() == 0) return;
  selection_.select(QItemSelection(model_.index(0, 0), model_.index(Count() - 1, 0)),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void ShellListView::ClearSelection() { selection_.clearSelection(); }

// The ranges come in no set order: selecting row 7 and then rows 2 to 3 has to give 2, 3, 7.
// Sorting and removing doubles makes the result follow the list.
std::vector<int> ShellListView::SelectedIndexes() const {
  std::vector<int> rows;
  for (const QItemSelectionRange& range : selection_.selection()) {
    for (int r = range.top(); r <= range.bottom(); ++r) rows.push_back(r);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

std::vector<Text> ShellListView::SelectedNames() const {
  std::vector<Text> names;
  for (int r : SelectedIndexes()) names.push_back(model_.Name(r));
  return names;
}

// With everything selected the model's own names are shared and not copied, which matters in large
// folders. An in-place rename copies the names before changing them while they are shared, so the
// receiver's list stays as it was.
std::shared_ptr<const std::vector<Text>> ShellListView::SharedSelectedNames() const {
  if (Count() > 0 && SelectedCount() == Count()) return model_.Names();
  return std::make_shared<const std::vector<Text>>(SelectedNames());
}

int ShellListView::SelectedCount() const { return static_cast<int>(SelectedIndexes().size()); }

// Compares the tops of the ranges without building the list of rows; -1 when nothing is selected.
int ShellListView::FirstSelected() const {
  int first = -1;
  for (const QItemSelectionRange& range : selection_.selection()) {
    if (first < 0 || range.top() < first) first = range.top();
  }
  return first;
}

void ShellListView::SetViewStyle(ViewStyle style) {
  // Stored first, as UpdateItemSize below reads it.
  style_ = style;
  switch (style) {
    case ViewStyle::LargeIcons:
      list_->setViewMode(QListView::IconMode);
      list_->setIconSize(QSize(32, 32));
      list_->setWordWrap(true);
      list_->setFlow(QListView::LeftToRight);
      list_->setWrapping(true);
      // Icon mode would let the icons be dragged about; Static keeps them in their places.
      list_->setMovement(QListView::Static);
      setCurrentWidget(list_);
      break;
    case ViewStyle::SmallIcons:
      list_->setViewMode(QListView::ListMode);
      list_->setIconSize(QSize(16, 16));
      list_->setWordWrap(false);
      // The flow is what sets small icons apart from the list: these fill rows from left to right,
      // the list fills columns from top to bottom.
      list_->setFlow(QListView::LeftToRight);
      list_->setWrapping(true);
      setCurrentWidget(list_);
      break;
    case ViewStyle::List:
      list_->setViewMode(QListView::ListMode);
      list_->setIconSize(QSize(16, 16));
      list_->setWordWrap(false);
      list_->setFlow(QListView::TopToBottom);
      list_->setWrapping(true);
      setCurrentWidget(list_);
      break;
    case ViewStyle::Details:
      // The details have a view of their own, so the settings of list_ stay as they were.
      setCurrentWidget(details_);
      break;
  }
  // Runs after the switch, since the item size depends on the new icon size.
  UpdateItemSize();
  ApplyGridLines();
}

void ShellListView::SetGridLines(bool on) {
  gridLines_ = on;
  ApplyGridLines();
}

void ShellListView::ApplyGridLines() {
  // Grid lines show only in the details view, whose delegate draws them.
  details_->viewport()->update();
}

QAbstractItemView* ShellListView::CurrentView() const {
  if (style_ == ViewStyle::Details) return details_;
  return list_;
}

void ShellListView::EditName(int index) {
  if (index < 0 || index >= Count()) return;
  QAbstractItemView* view = CurrentView();
  // The row is made current first, so the name being edited is the one marked; an index outside
  // the list was turned away above.
  view->setCurrentIndex(model_.index(index, 0));
  view->edit(model_.index(index, 0));
}

void ShellListView::ShowContextMenu(QAbstractItemView* view, const QPoint& position) {
  const QModelIndex index = view->indexAt(position);
  QMenu menu(this);
  QAction* open = nullptr;
  QAction* rename = nullptr;
  if (index.isValid()) {
    open = menu.addAction(tr("Ö&ffnen"));
    rename = menu.addAction(tr("&Umbenennen"));
    menu.addSeparator();
  }
  QAction* folder = menu.addAction(tr("&Ordner im Dateimanager öffnen"));
  folder->setEnabled(IsFolder(model_.Folder()));
  QAction* chosen = menu.exec(view->viewport()->mapToGlobal(position));
  // Needed before the comparisons: over empty space open and rename are null, and so is the result
  // of a dismissed menu, which would then pass for "open" without a valid row.
  if (!chosen) return;
  if (chosen == open) {
    openUrl(FileUrl(JoinPath(model_.Folder(), model_.Name(index.row()))));
  } else if (chosen == rename) {
    EditName(index.row());
  } else if (chosen == folder) {
    openUrl(FileUrl(model_.Folder()));
  }
}

}  // namespace tovrin
