// The folder tree and the file list: clicks, view options, the root, drops.
#include "app/main_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

#include <unordered_set>

#include "engine/error.h"
#include "engine/fs.h"
#include "rules/numbering.h"

namespace tovrin {
namespace {

// The part of a path from its last "." on, when no "/" follows; else empty.
Text PathExtension(const Text& path) {
  const size_t dot = path.rfind(U'.');
  if (dot == Text::npos || path.find(U'/', dot) != Text::npos) return Text();
  return path.substr(dot);
}

// The text after the last "/".
Text NamePart(const Text& path) {
  const size_t slash = path.rfind(U'/');
  return slash == Text::npos ? path : path.substr(slash + 1);
}

// The path without its last component and without a trailing "/" ("/" stays).
Text FolderPart(const Text& path) {
  const size_t slash = path.rfind(U'/');
  if (slash == Text::npos) return Text();
  return slash == 0 ? Text(U"/") : path.substr(0, slash);
}

// Sets a spin edit's maximum without touching the number it shows: Qt would
// bring the value down into the new range and run the change handler.
void SetMaximumKeepingValue(QSpinBox* spin, int maximum) {
  QLineEdit* edit = spin->findChild<QLineEdit*>();
  const QString shown = edit ? edit->text() : QString();
  const QSignalBlocker block(spin);
  spin->setMaximum(maximum);
  if (edit && edit->text() != shown) edit->setText(shown);
}

}  // namespace

void MainWindow::onFileListClicked() {
  const std::vector<int> selected = fileList->SelectedIndexes();
  if (!selected.empty()) exampleEdit->setText(ToQ(fileList->Name(selected.front())));
  const Text example = exampleName();
  if (example.size() > 1) {
    const int length = static_cast<int>(example.size());
    SetMaximumKeepingValue(fromSpin, length);
    SetMaximumKeepingValue(beforeSpin, length);
  }
  SetName(example);
  SetCount(Text());
  for (int index : selected) checkRiskyExtension(index);
}

void MainWindow::checkRiskyExtension(int index) {
  if (index < 0 || index >= fileList->Count()) return;
  // List names are bare, so the extension is the part from the last dot.
  if (HasRiskyExtension(fileList->Name(index))) {
    state_.riskyExtensionSelected = true;  // never cleared here
  }
}

void MainWindow::onFileListDoubleClicked() {
  fileList->SelectAll();
  const int count = fileList->Count();
  for (int index = 0; index < count; ++index) checkRiskyExtension(index);
}

void MainWindow::onRefreshListClicked() {
  guard([this] {
    folderTree->repaint();
    SetCurrentDirectory(folderTree->Path());  // "Computer" is no folder: the I/O error
    try {
      SetCurrentDirectory(folderTree->Path());
    } catch (const TovrinError&) {
    }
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

void MainWindow::openDroppedPaths(const QStringList& paths) {
  // Whatever happens, the window comes to the front (before an error box).
  struct ToFront {
    MainWindow* form;
    ~ToFront() {
      form->raise();
      form->activateWindow();
    }
  };
  if (paths.isEmpty()) {
    raise();
    activateWindow();
    return;
  }
  guard([this, &paths] {
    const ToFront front{this};
    // Names are matched without regard to case. Paths are taken whole, also
    // beyond 255 characters.
    std::unordered_set<Text> names;
    Text last;
    for (const QString& path : paths) {
      last = FromQ(path);
      names.insert(ToLower(NamePart(last)));
    }
    fileList->setEnabled(true);
    if (!folderTree->SetPath(last)) {
      // A file: the tree shows its folder. A hidden folder it cannot show.
      const Text folder = QFileInfo(ToQ(last)).isDir() ? last : FolderPart(last);
      if (folder == last || !folderTree->SetPath(folder)) {
        throw TovrinError(U"Das Verzeichnis " + folder +
                          U" kann im Verzeichnisbaum nicht angezeigt werden.");
      }
    }
    folderTree->repaint();
    if (ToLower(PathExtension(last)) == U".mp3") setActivePage(tagPage);
    const int count = fileList->Count();
    for (int index = 0; index < count; ++index) {
      const Text& name = fileList->Name(index);
      if (names.count(ToLower(name)) != 0) {
        fileList->SetSelected(index, true);
        exampleEdit->setText(ToQ(name));
      }
    }
  });
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  event->acceptProposedAction();
  openDroppedPaths(paths);
}

}  // namespace tovrin
