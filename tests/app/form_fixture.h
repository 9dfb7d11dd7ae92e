// What the window tests share: scripted dialogs, a window on a real folder,
// and small readers of the window's state.
#pragma once

#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

#include "app/Tovrin1.h"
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
    window = std::make_unique<TForm1>(prompts, arguments);
    window->openUrl = [this](const QUrl& url) { opened.push_back(url); };
  }
  TForm1* operator->() { return window.get(); }

  FormPrompts prompts;
  std::unique_ptr<TForm1> window;
  std::vector<QUrl> opened;
};

// Opens a folder in the tree as the user would and selects the named files.
inline void OpenFolder(TForm1& form, const std::string& path) {
  QVERIFY(form.ShellTreeView1->SetPath(FromFsName(path)));
}

inline void Select(TForm1& form, const std::vector<std::string>& names) {
  form.ShellListView1->ClearSelection();
  for (const std::string& name : names) {
    const int row = form.ShellListView1->Model().RowOf(FromFsName(name));
    QVERIFY2(row >= 0, name.c_str());
    form.ShellListView1->SetSelected(row, true);
  }
}

inline QString Panel(TForm1& form, int index) { return form.PanelText(index); }

}  // namespace tovrin::test
