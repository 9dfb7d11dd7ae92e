// The folder tree and the file list: clicks, view options, the root, drops.
#include "app/Tovrin1.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace tovrin {

void TForm1::ShellListView1Click() {}
void TForm1::CheckExt(int) {}
void TForm1::ShellListView1DblClick() {}
void TForm1::UpdatedateienClick() {}
void TForm1::Icons1Click() {}
void TForm1::KleineIcons1Click() {}
void TForm1::Liste1Click() {}
void TForm1::Details1Click() {}
void TForm1::Gitterlinien1Click() {}
void TForm1::DesktopalsRoot1Click() {}
void TForm1::WMDropFiles(const QStringList&) {}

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
