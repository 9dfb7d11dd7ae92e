// SPDX-License-Identifier: GPL-3.0-or-later
// The folder tree and the file list: clicks, the selection's risk test,
// view options, the root, re-reading and drops.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <unordered_set>

#include "app/main_window.h"
#include "app/pages/position_page.h"
#include "engine/error.h"
#include "engine/folders.h"
#include "engine/fs.h"
#include "rules/numbering.h"
#include "tags/audio_tags.h"

namespace tovrin {
namespace {

// The local paths of a text/uri-list, as bytes: QUrl would turn the bytes
// of a name that is no UTF-8 into U+FFFD.
std::vector<Text> LocalPathsOf(const QByteArray& uriList) {
  std::vector<Text> paths;
  for (QByteArray line : uriList.split('\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    QByteArray rest;
    if (line.startsWith("file:///")) {
      rest = line.mid(7);
    } else if (line.startsWith("file://localhost/")) {
      rest = line.mid(16);
    } else {
      continue;  // another host's file, or no file at all
    }
    paths.push_back(FromFsName(QByteArray::fromPercentEncoding(rest).toStdString()));
  }
  return paths;
}

}  // namespace

void MainWindow::onFileListClicked() {
  const std::vector<int> selected = fileList->SelectedIndexes();
  if (!selected.empty()) positionPage_->setExampleName(fileList->Name(selected.front()));
  positionPage_->fitPositionsToExample();
  SetName(exampleName());
  SetCount(Text());
}

void MainWindow::onSelectionGrew(const std::vector<int>& rows) {
  for (int row : rows) checkRiskyExtension(row);
}

void MainWindow::checkRiskyExtension(int index) {
  if (index < 0 || index >= fileList->Count()) return;
  // List names are bare, so the extension is the part from the last dot.
  if (HasRiskyExtension(fileList->Name(index))) {
    state_.riskyExtensionSelected = true;  // never cleared here
  }
}

// The selection's growth runs the risk test.
void MainWindow::onFileListDoubleClicked() { fileList->SelectAll(); }

// A disabled list takes no double click, so it takes no "Alle markieren" either.
void MainWindow::onSelectAllClicked() {
  if (fileList->isEnabled()) onFileListDoubleClicked();
}

void MainWindow::onRefreshListClicked() {
  guard([this] {
    folderTree->repaint();
    const Text folder = commandFolder();
    SetCurrentDirectory(folder);
    fileList->repaint();
    fileList->Refresh();
  });
}

void MainWindow::setViewStyle(ShellListView::ViewStyle style) {
  fileList->SetViewStyle(style);
  // Grid lines belong to the details view.
  gridLinesAction->setEnabled(style == ShellListView::ViewStyle::Details);
}

// The menu has toggled the mark already.
void MainWindow::onGridLinesToggled() { fileList->SetGridLines(gridLinesAction->isChecked()); }

// The menu has toggled the mark already. The tree's change handler runs
// while rootFolderPath still holds the former root.
void MainWindow::onDesktopRootToggled() {
  folderTree->SetRoot(desktopRootAction->isChecked() ? ShellTreeView::Root::Desktop
                                                     : ShellTreeView::Root::MyComputer);
  state_.rootFolderPath = folderTree->Path();
}

void MainWindow::openDroppedPaths(const std::vector<Text>& paths) {
  // Whatever happens, the window comes to the front (before an error box).
  struct ToFront {
    MainWindow* window;
    ~ToFront() {
      window->raise();
      window->activateWindow();
    }
  };
  if (paths.empty()) {
    raise();
    activateWindow();
    return;
  }
  guard([this, &paths] {
    const ToFront front{this};
    // Names are matched without regard to case. Paths are taken whole, also
    // beyond 255 characters.
    std::unordered_set<Text> names;
    for (const Text& path : paths) names.insert(ToLower(LastComponent(path)));
    const Text& last = paths.back();
    fileList->setEnabled(true);
    if (!folderTree->SetPath(last)) {
      // A file: the tree shows its folder.
      const Text folder = IsFolder(last) ? last : ParentPath(last);
      if (folder == last || !folderTree->SetPath(folder)) {
        throw TovrinError(FromQ(tr("Das Verzeichnis %1 kann im Verzeichnisbaum nicht angezeigt werden.")
                                    .arg(ToQ(folder))));
      }
    }
    folderTree->repaint();
    if (IsMp3Extension(PathExtension(last))) setActivePage(Page::Tags);
    const int count = fileList->Count();
    for (int index = 0; index < count; ++index) {
      const Text& name = fileList->Name(index);
      if (names.count(ToLower(name)) != 0) {
        fileList->SetSelected(index, true);
        positionPage_->setExampleName(name);
      }
    }
  });
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const std::vector<Text> paths = LocalPathsOf(event->mimeData()->data(QStringLiteral("text/uri-list")));
  event->acceptProposedAction();
  openDroppedPaths(paths);
}

}  // namespace tovrin
