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

// A window started with the given arguments, as the bytes main() would get;
// it opens no URLs.
struct Form {
  explicit Form(const std::vector<std::string>& arguments = {}) {
    std::vector<Text> texts;
    for (const std::string& argument : arguments) texts.push_back(FromFsName(argument));
    window = std::make_unique<MainWindow>(prompts, texts);
    window->openUrl = [this](const QUrl& url) { opened.push_back(url); };
  }
  MainWindow* operator->() { return window.get(); }

  FormPrompts prompts;
  std::unique_ptr<MainWindow> window;
  std::vector<QUrl> opened;
};

// The helpers report what failed and return false, so the test stops with
// QVERIFY(Helper(...)); a QVERIFY inside a helper would only end the helper.

// Opens a folder in the tree as the user would.
[[nodiscard]] inline bool OpenFolder(MainWindow& form, const std::string& path) {
  if (form.folderTree->SetPath(FromFsName(path))) return true;
  qWarning("the tree cannot show %s", path.c_str());
  return false;
}

// Selects exactly the named files of the list.
[[nodiscard]] inline bool Select(MainWindow& form, const std::vector<std::string>& names) {
  form.fileList->ClearSelection();
  for (const std::string& name : names) {
    const int row = form.fileList->Model().RowOf(FromFsName(name));
    if (row < 0) {
      qWarning("no file %s in the list", name.c_str());
      return false;
    }
    form.fileList->SetSelected(row, true);
  }
  return true;
}

}  // namespace tovrin::test
