// What the window tests share: scripted dialogs, a window on a real folder,
// and small readers of the window's state.
#pragma once

#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

#include "app/main_window.h"
#include "tests/support/fakes.h"

namespace tovrin::test {

// The scripted fake; an unexpected question fails the Qt test.
struct FormPrompts : ScriptedPrompts {
  FormPrompts() {
    failUnexpected = [](const std::string& what) { QTest::qFail(what.c_str(), __FILE__, __LINE__); };
  }
};

// A window started with the given arguments; it opens no URLs.
struct Form {
  explicit Form(const QStringList& arguments = {}) {
    window = std::make_unique<MainWindow>(prompts, arguments);
    window->openUrl = [this](const QUrl& url) { opened.push_back(url); };
  }
  MainWindow* operator->() { return window.get(); }

  FormPrompts prompts;
  std::unique_ptr<MainWindow> window;
  std::vector<QUrl> opened;
};

// Opens a folder in the tree as the user would and selects the named files.
inline void OpenFolder(MainWindow& form, const std::string& path) {
  QVERIFY(form.folderTree->SetPath(FromFsName(path)));
}

inline void Select(MainWindow& form, const std::vector<std::string>& names) {
  form.fileList->ClearSelection();
  for (const std::string& name : names) {
    const int row = form.fileList->Model().RowOf(FromFsName(name));
    QVERIFY2(row >= 0, name.c_str());
    form.fileList->SetSelected(row, true);
  }
}

inline QString Panel(MainWindow& form, int index) { return form.statusText(index); }

}  // namespace tovrin::test
