// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tests share: scripted dialogs, a window on a real folder,
// the controls of its pages by name, and small readers of the window's state.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStringList>

#include <utime.h>
#include <QTest>

#include <memory>
#include <vector>

#include "app/chain_panel.h"
#include "app/main_window.h"
#include "tests/support/fakes.h"
#include "tests/support/window_controls.h"

namespace tovrin::test {

// The scripted fake; an unexpected question fails the Qt test.
struct WindowPrompts : ScriptedPrompts {
  WindowPrompts() {
    failUnexpected = [](const std::string& what) { QTest::qFail(what.c_str(), __FILE__, __LINE__); };
  }
};

// The main window started with the given arguments, as the bytes main()
// would get, with scripted dialogs; it opens no URLs but keeps them.
struct TestWindow {
  explicit TestWindow(const std::vector<std::string>& arguments = {}) {
    std::vector<Text> texts;
    for (const std::string& argument : arguments) texts.push_back(FromFsName(argument));
    main = std::make_unique<MainWindow>(prompts, texts);
    main->openUrl = [this](const QUrl& url) { opened.push_back(url); };
  }
  MainWindow* operator->() { return main.get(); }
  // A control of a page, by its object name: control<QLineEdit>("stemEdit").
  template <class Control>
  Control* control(const char* name) {
    return ControlOf<Control>(*main, name);
  }

  WindowPrompts prompts;
  std::unique_ptr<MainWindow> main;
  std::vector<QUrl> opened;
};

// A click on a label that acts as a link.
inline void Click(ClickLabel* link) { emit link->clicked(); }

// Arguments as main() gets them: "tovrin" first, a null pointer after the
// last; argc and argv may be changed as main()'s may.
class MainArguments {
 public:
  explicit MainArguments(const QStringList& arguments) {
    bytes_.push_back("tovrin");
    for (const QString& argument : arguments) bytes_.push_back(argument.toUtf8());
    for (QByteArray& argument : bytes_) pointers_.push_back(argument.data());
    argc = static_cast<int>(pointers_.size());
    pointers_.push_back(nullptr);
  }
  char** argv() { return pointers_.data(); }
  int argc = 0;

 private:
  std::vector<QByteArray> bytes_;
  std::vector<char*> pointers_;
};

// The details view of a folder with an empty file of 2026-12-22 08:14:42
// UTC and one of 12 KiB, as the list shows them: both sizes, the first
// file's type and its date.
[[nodiscard]] inline QStringList SampleDetails() {
  TempFolder folder;
  folder.Create("empty.txt", "");
  folder.Create("twelve.txt", std::string(12 * 1024, 'x'));
  struct utimbuf times {};
  times.modtime = 1797927282;
  if (::utime("empty.txt", &times) != 0) return {QStringLiteral("utime failed")};
  TestWindow window({"-d"});
  if (!window.main->folderTree->SetPath(FromFsName(folder.path()))) return {QStringLiteral("no folder")};
  const FileListModel& model = window->fileList->Model();
  auto cell = [&model](int row, int column) {
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
  };
  return {cell(0, 1), cell(1, 1), cell(0, 2), cell(0, 3)};
}

// The texts whose access key (the letter after "&") another text already
// takes: among the buttons, menus and chain-panel buttons that are always
// there, and among those and the labels of each page.
inline QStringList ClashingAccessKeys(const MainWindow& window) {
  QStringList clashes;
  auto take = [&clashes](const QString& text, QString& letters) {
    const int at = text.indexOf(QLatin1Char('&'));
    if (at < 0 || at + 1 >= text.size()) return;
    const QChar letter = text.at(at + 1).toLower();
    if (letters.contains(letter)) clashes << text;
    letters += letter;
  };
  QString always;
  take(window.renameButton->text(), always);
  take(window.closeButton->text(), always);
  for (const QMenu* menu : {window.fileMenu, window.optionsMenu, window.presetsMenu, window.toolsMenu,
                            window.helpMenu}) {
    take(menu->title(), always);
  }
  // The chain panel's buttons stand beside every page once it is shown.
  for (const QPushButton* button : window.chainPanel->findChildren<QPushButton*>()) take(button->text(), always);
  for (int page = 0; page < window.pageTabs->count(); ++page) {
    QString letters = always;
    for (const QLabel* label : window.pageTabs->widget(page)->findChildren<QLabel*>()) take(label->text(), letters);
  }
  return clashes;
}

// The helpers report what failed and return false, so the test stops with
// QVERIFY(Helper(...)); a QVERIFY inside a helper would only end the helper.

// Opens a folder in the tree as the user would.
[[nodiscard]] inline bool OpenFolder(MainWindow& window, const std::string& path) {
  if (window.folderTree->SetPath(FromFsName(path))) return true;
  qWarning("the tree cannot show %s", path.c_str());
  return false;
}

// Selects exactly the named files of the list.
[[nodiscard]] inline bool Select(MainWindow& window, const std::vector<std::string>& names) {
  window.fileList->ClearSelection();
  for (const std::string& name : names) {
    const int row = window.fileList->Model().RowOf(FromFsName(name));
    if (row < 0) {
      qWarning("no file %s in the list", name.c_str());
      return false;
    }
    window.fileList->SetSelected(row, true);
  }
  return true;
}

// Waits until the preview shows the plan of the controls as they are.
[[nodiscard]] bool WaitForPreview(MainWindow& window) {
  if (QTest::qWaitFor([&window] { return window.previewCurrent(); }, 10000)) return true;
  qWarning("the preview did not become current");
  return false;
}

}  // namespace tovrin::test
