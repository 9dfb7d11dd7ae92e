// SPDX-License-Identifier: GPL-3.0-or-later
// The panel of the rule chain ("Regelkette") under the pages: the steps in
// the order they run, each listed with its one-line summary, and the
// buttons that add, replace, move and remove them. The panel holds the
// steps; the window gives it the current page's options to add and shows a
// step's page when the user opens it.
#pragma once

#include <QGroupBox>

#include "engine/chain.h"

class QListWidget;
class QPushButton;

namespace tovrin {

class ChainPanel : public QGroupBox {
  Q_OBJECT
 public:
  explicit ChainPanel(QWidget* parent = nullptr);

  const Chain& steps() const { return steps_; }
  // Replaces every step (a preset loaded); no step is being edited then.
  void setSteps(Chain steps);
  void appendStep(const PageOptions& step);
  // The step opened last (double click or Enter), -1 when none is.
  int editedStep() const { return edited_; }
  // Marks a step as the one being edited: "Schritt ersetzen" is shown.
  void editStep(int index);
  void replaceEditedStep(const PageOptions& step);
  // Puts the panel's controls between these two in the window's Tab order.
  void placeInTabOrder(QWidget* before, QWidget* after);

 signals:
  // "Als Schritt anfügen": the window adds the current page's options.
  void appendAsked();
  // "Schritt ersetzen": the window replaces the edited step with them.
  void replaceAsked();
  // A step was opened: the window shows its page with its options.
  void stepOpened(int index);
  // The steps changed.
  void changed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void onRemoveClicked();
  void onUpClicked();
  void onDownClicked();
  void onClearClicked();
  void moveCurrent(int by);
  // The list and the buttons after the steps or the current row changed.
  void showSteps(int current);
  void updateButtons();

  Chain steps_;
  int edited_ = -1;
  QListWidget* stepList;
  QPushButton* appendButton;
  QPushButton* replaceButton;
  QPushButton* removeButton;
  QPushButton* upButton;
  QPushButton* downButton;
  QPushButton* clearButton;
};

}  // namespace tovrin
