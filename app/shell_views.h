// SPDX-License-Identifier: GPL-3.0-or-later
// The folder tree and the file list of the main window.
//
// Both are synchronous: when the tree's folder changes, the list has been
// filled before the window's change handler runs. Neither watches the disk;
// the list re-reads its folder only when asked to.
#pragma once

#include <QAbstractTableModel>
#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QListView>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTreeView>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/qt_text.h"
#include "engine/file_ops.h"
#include "engine/folders.h"
#include "text/text.h"

namespace tovrin {

// The tree's virtual root of the whole machine, in the window's language.
QString ComputerName();

// A file URL that holds the path's bytes, also those that are no UTF-8.
QUrl FileUrl(const Text& path);

class ShellTreeView : public QTreeView {
  Q_OBJECT
 public:
  enum class Root { MyComputer, Desktop };

  explicit ShellTreeView(QWidget* parent = nullptr);

  // The file-system path of the selected folder; empty for the virtual
  // "Computer" and when nothing is selected.
  Text Path() const;
  // The virtual "Computer" is selected: it is no folder.
  bool IsComputer() const;
  void SelectComputer();
  // Selects the folder (opening the nodes above it, hidden ones too); false
  // when the path names no folder the tree can show.
  bool SetPath(const Text& path);
  void SetRoot(Root root);
  Root RootKind() const { return root_; }
  // The desktop folder shown as root: the XDG desktop, or home without one.
  static Text DesktopPath();
  static Text HomePath();
  // How the context menu opens a folder; the window replaces it.
  std::function<void(const QUrl&)> openUrl;

 signals:
  // The selected folder changed (by the user or the program).
  void FolderChanged();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  static Text PathOf(const QStandardItem* item);
  static bool IsComputerItem(const QStandardItem* item);
  // Adds a folder node at the row (-1: at the end).
  QStandardItem* AddFolder(QStandardItem* parent, const Text& name, const Text& path,
                           bool expandable, int row = -1);
  QStandardItem* AddChild(QStandardItem* parent, const SubFolder& entry, int row = -1);
  QStandardItem* AddHiddenChild(QStandardItem* parent, const Text& path);
  void Populate(QStandardItem* item);
  QStandardItem* FindChild(QStandardItem* parent, const Text& path);
  QStandardItem* AddComputer(QStandardItem* parent);
  QStandardItem* ComputerItem() const;
  void Rebuild();

  QStandardItemModel model_;
  Root root_ = Root::MyComputer;
  QIcon folderIcon_;
  QIcon computerIcon_;
};

// The rows of the file list: the names of one folder's files.
class FileListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit FileListModel(QObject* parent = nullptr);

  void SetFolder(const Text& folder);
  void Reload();
  const Text& Folder() const { return folder_; }
  int Count() const { return static_cast<int>(names_->size()); }
  const Text& Name(int row) const { return (*names_)[static_cast<size_t>(row)]; }
  // Every name, shared: a rename in place changes a copy of its own.
  std::shared_ptr<const std::vector<Text>> Names() const { return names_; }
  int RowOf(const Text& name) const;
  // What the list's last reading of the folder found (its names and the
  // folder's other entries, ReadFolderListing), once: the preview plans on
  // the entries, and the list does not keep the other ones.
  struct Listed {
    std::shared_ptr<const std::vector<Text>> files;
    std::shared_ptr<const std::vector<std::pair<Text, FolderEntry>>> others;
  };
  Listed TakeListed() { return std::exchange(listed_, Listed()); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  // An in-place rename that the file system refused (the name stays).
  void RenameRefused(const QString& oldName, const QString& newName);

 private:
  struct Details {
    bool read = false;
    qint64 size = 0;
    qint64 modified = 0;  // seconds since 1970
  };
  const Details& DetailsOf(int row) const;
  // The shell icon of a file's type, looked up once per extension.
  const QIcon& IconOf(int row) const;

  Text folder_;
  std::shared_ptr<std::vector<Text>> names_ = std::make_shared<std::vector<Text>>();
  Listed listed_;
  mutable std::vector<Details> details_;
  QFileIconProvider icons_;
  mutable QHash<QString, QIcon> iconBySuffix_;
};

class ShellListView : public QStackedWidget {
  Q_OBJECT
 public:
  enum class ViewStyle { LargeIcons, SmallIcons, List, Details };

  explicit ShellListView(QWidget* parent = nullptr);

  // Shows the files of a folder (nothing for a path that is no folder).
  void SetFolder(const Text& folder);
  // Re-reads the folder. The selection is gone, except that the item at the
  // index of the former first selected item is selected again when at least
  // one item follows that index.
  void Refresh();

  int Count() const { return model_.Count(); }
  const Text& Name(int index) const { return model_.Name(index); }
  bool IsSelected(int index) const;
  void SetSelected(int index, bool selected);
  void SelectAll();
  void ClearSelection();
  // The selected items' indexes in list order, collected at once.
  std::vector<int> SelectedIndexes() const;
  std::vector<Text> SelectedNames() const;
  // The same, shared with the list when every file is selected.
  std::shared_ptr<const std::vector<Text>> SharedSelectedNames() const;
  // The number of selected files.
  int SelectedCount() const;
  int FirstSelected() const;

  void SetViewStyle(ViewStyle style);
  ViewStyle Style() const { return style_; }
  void SetGridLines(bool on);
  bool GridLines() const { return gridLines_; }

  FileListModel& Model() { return model_; }
  QListView* ListView() { return list_; }
  QTreeView* DetailsView() { return details_; }
  // How a double click and the context menu open a file; the window replaces it.
  std::function<void(const QUrl&)> openUrl;
  // Starts the in-place rename of an item's label.
  void EditName(int index);

 signals:
  // A mouse click in the list (also the first click of a double click).
  void Clicked();
  // A double click on an item, after the file was handed to its default program.
  void DoubleClicked();
  // An in-place rename was refused; the item keeps its name.
  void RenameRefused(const QString& oldName, const QString& newName);
  // Rows joined the selection, by the mouse, the keyboard or the program.
  void SelectionGrew(const std::vector<int>& rows);

 private:
  void ApplyGridLines();
  // Gives every item of the icon and list styles the same size, wide enough
  // for the longest names, so the view can lay out 100,000 items at once.
  void UpdateItemSize();
  void ShowContextMenu(QAbstractItemView* view, const QPoint& position);
  QAbstractItemView* CurrentView() const;

  FileListModel model_;
  QItemSelectionModel selection_;
  QListView* list_;
  QTreeView* details_;
  ViewStyle style_ = ViewStyle::List;
  class FixedSizeDelegate* itemSize_;
  bool gridLines_ = false;
};

}  // namespace tovrin
