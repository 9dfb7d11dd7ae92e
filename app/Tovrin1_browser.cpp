// The folder tree and the file list: clicks, view options, the root, drops.
#include "app/Tovrin1.h"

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

void TForm1::ShellListView1Click() {
  const std::vector<int> selected = ShellListView1->SelectedIndexes();
  if (!selected.empty()) Edit4->setText(ToQ(ShellListView1->Name(selected.front())));
  const Text example = ExampleName();
  if (example.size() > 1) {
    const int length = static_cast<int>(example.size());
    SetMaximumKeepingValue(SpinEdit3, length);
    SetMaximumKeepingValue(SpinEdit4, length);
  }
  SetName(example);
  SetCount(Text());
  for (int index : selected) CheckExt(index);
}

void TForm1::CheckExt(int index) {
  if (index < 0 || index >= ShellListView1->Count()) return;
  // List names are bare, so the extension is the part from the last dot.
  if (HasRiskyExtension(ShellListView1->Name(index))) {
    state_.RiskyExtensionSelected = true;  // never cleared here
  }
}

void TForm1::ShellListView1DblClick() {
  ShellListView1->SelectAll();
  const int count = ShellListView1->Count();
  for (int index = 0; index < count; ++index) CheckExt(index);
}

void TForm1::UpdatedateienClick() {
  Guard([this] {
    ShellTreeView1->repaint();
    SetCurrentDirectory(ShellTreeView1->Path());  // "Computer" is no folder: the I/O error
    try {
      SetCurrentDirectory(ShellTreeView1->Path());
    } catch (const TovrinError&) {
    }
    ShellListView1->repaint();
    ShellListView1->Refresh();
  });
}

void TForm1::Icons1Click() {
  ShellListView1->SetViewStyle(ShellListView::ViewStyle::LargeIcons);
  Gitterlinien1->setEnabled(false);
}

void TForm1::KleineIcons1Click() {
  ShellListView1->SetViewStyle(ShellListView::ViewStyle::SmallIcons);
  Gitterlinien1->setEnabled(false);
}

void TForm1::Liste1Click() {
  ShellListView1->SetViewStyle(ShellListView::ViewStyle::List);
  Gitterlinien1->setEnabled(false);
}

void TForm1::Details1Click() {
  ShellListView1->SetViewStyle(ShellListView::ViewStyle::Details);
  Gitterlinien1->setEnabled(true);
}

// The menu has toggled the mark already.
void TForm1::Gitterlinien1Click() { ShellListView1->SetGridLines(Gitterlinien1->isChecked()); }

// The menu has toggled the mark already. The tree's change handler runs
// while RootFolderPath still holds the former root.
void TForm1::DesktopalsRoot1Click() {
  ShellTreeView1->SetRoot(DesktopalsRoot1->isChecked() ? ShellTreeView::Root::Desktop
                                                       : ShellTreeView::Root::MyComputer);
  state_.RootFolderPath = ShellTreeView1->Path();
}

void TForm1::WMDropFiles(const QStringList& paths) {
  // Whatever happens, the window comes to the front (before an error box).
  struct ToFront {
    TForm1* form;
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
  Guard([this, &paths] {
    const ToFront front{this};
    // Names are matched without regard to case. Paths are taken whole, also
    // beyond 255 characters.
    std::unordered_set<Text> names;
    Text last;
    for (const QString& path : paths) {
      last = FromQ(path);
      names.insert(ToLower(NamePart(last)));
    }
    ShellListView1->setEnabled(true);
    if (!ShellTreeView1->SetPath(last)) {
      // A file: the tree shows its folder. A hidden folder it cannot show.
      const Text folder = QFileInfo(ToQ(last)).isDir() ? last : FolderPart(last);
      if (folder == last || !ShellTreeView1->SetPath(folder)) {
        throw TovrinError(U"Das Verzeichnis " + folder +
                          U" kann im Verzeichnisbaum nicht angezeigt werden.");
      }
    }
    ShellTreeView1->repaint();
    if (ToLower(PathExtension(last)) == U".mp3") SetActivePage(TabSheet5);
    const int count = ShellListView1->Count();
    for (int index = 0; index < count; ++index) {
      const Text& name = ShellListView1->Name(index);
      if (names.count(ToLower(name)) != 0) {
        ShellListView1->SetSelected(index, true);
        Edit4->setText(ToQ(name));
      }
    }
  });
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  event->acceptProposedAction();
  WMDropFiles(paths);
}

}  // namespace tovrin
