// SPDX-License-Identifier: GPL-3.0-or-later
// A rule page of the window's tabs: its controls, which only the page
// itself knows, behind the little the window and the preview need: the
// page's options as one value, its example in the example panel, its title and
// hint, and a signal whenever a field changes.
#pragma once

#include <QGridLayout>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <utility>
#include <variant>

#include "engine/pages.h"
#include "engine/prompts.h"
#include "text/text.h"

namespace tovrin {

// What a page may use of the window around it.
struct PageContext {
  // The count and the example panel: the page's previews go there as the user types.
  StatusSink& status;
  // The example name (the field on the "Position" page).
  std::function<Text()> exampleName;
};

class RulePage : public QWidget {
  Q_OBJECT
 public:
  Page page() const { return page_; }
  // The tab's caption ("Nummer") and its tool tip, which is the page's hint.
  QString title() const { return title_; }
  QString hint() const { return hint_; }

  // The page's options as its run reads them (options() of the page's class).
  virtual PageOptions pageOptions() const = 0;
  // Sets every control to the options (setOptions() of the page's class);
  // the alternative must be the page's own.
  virtual void setPageOptions(const PageOptions& options) = 0;
  // The page's preview of the example name, as the example panel shows it while the
  // user edits the page.
  virtual Text example() const = 0;
  // The user turned to the page: the example panel shows the example name; the pages
  // that show a sample of their own show their preview as editing them does.
  virtual void showOnEntry() { context_.status.SetName(context_.exampleName()); }
  // Just before the page's run: a page may show the options as the run
  // takes them.
  virtual void prepareRun() {}

 signals:
  // A field of the page changed, typed by the user or set by the program.
  void changed();

 protected:
  RulePage(Page page, const QString& title, const QString& hint, PageContext& context);
  QGridLayout* grid() const { return grid_; }
  // After the controls are laid out: the spare height goes below the last
  // row, each control without a hint of its own takes the hint of the
  // nearest widget around it that has one, and every field reports changed().
  void finishPage();
  // Gives each control its name as object name, for tests, style sheets and accessibility.
  static void nameControls(std::initializer_list<std::pair<QObject*, const char*>> names);
  // Blocks the signals of every control of the page while it lives, so that
  // setting options runs no handler; changed() is emitted once at its end.
  class Quiet {
   public:
    explicit Quiet(RulePage* page);
    ~Quiet();
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

   private:
    RulePage* page_;
    std::vector<QObject*> blocked_;
  };

  PageContext& context_;

 private:
  Page page_;
  QString title_;
  QString hint_;
  QGridLayout* grid_;
};

// A page with its own options struct: options() and setOptions() over it.
// setOptions() runs no handler of the page and sets the controls in the
// order the page's rules allow; options() reads the values as leaving the
// field would leave them.
template <class Options>
class RulePageOf : public RulePage {
 public:
  virtual Options options() const = 0;
  virtual void setOptions(const Options& options) = 0;
  PageOptions pageOptions() const final { return options(); }
  void setPageOptions(const PageOptions& options) final { setOptions(std::get<Options>(options)); }

 protected:
  using RulePage::RulePage;
};

}  // namespace tovrin
