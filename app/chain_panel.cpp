// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chain_panel.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <utility>

#include "app/controls.h"
#include "app/qt_text.h"

namespace tovrin {

// Keeps an ordered chain of steps and mirrors it in a list widget, whose row numbers are indexes
// into steps_. Edits share one path: change steps_, correct edited_ where positions shift, rebuild
// the list through showSteps, then emit changed. edited_ is a second index, independent of the
// current row. The append and replace buttons only emit signals; the receiver hands the options
// back through appendStep and replaceEditedStep.
ChainPanel::ChainPanel(QWidget* parent) : QGroupBox(tr("Regelkette"), parent) {
  // The pages set the left panel's width, not the steps' summaries.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  setStatusTip(tr("Mehrere Regeln nacheinander in einem Lauf, mit einem UnDo"));
  stepList = new QListWidget(this);
  SetBackground(stepList, kCream);
  stepList->setAccessibleName(tr("Schritte der Regelkette"));
  stepList->setStatusTip(tr("Doppelklick oder Eingabetaste zeigt den Schritt auf seiner Seite"));
  // A long summary loses its end to an ellipsis and is shown whole in its tool tip.
  stepList->setTextElideMode(Qt::ElideRight);
  stepList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  stepList->setUniformItemSizes(true);
  stepList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // As high as the buttons beside it, room for three steps at least; more scroll.
  stepList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  // The vertical policy ignores the list's own size hint, so this minimum is its only floor. With
  // a font 16 pixels high and a frame of 1 it is 48 + 2 + 8 = 58.
  stepList->setMinimumHeight(stepList->fontMetrics().height() * 3 + 2 * stepList->frameWidth() + 8);

  const auto button = [this](const QString& caption, const QString& hint) {
    auto* made = new QPushButton(caption, this);
    made->setStatusTip(hint);
    made->setAutoDefault(false);
    return made;
  };
  appendButton = button(tr("Als Schritt anfü&gen"), tr("Die Seite vorn mit ihren Einstellungen als letzten Schritt anfügen"));
  replaceButton = button(tr("Schr&itt ersetzen"), tr("Den geöffneten Schritt durch die Seite vorn mit ihren Einstellungen ersetzen"));
  removeButton = button(tr("Ent&fernen"), tr("Den markierten Schritt entfernen"));
  upButton = button(tr("N&ach oben"), tr("Den markierten Schritt einen Platz früher ausführen"));
  downButton = button(tr("Na&ch unten"), tr("Den markierten Schritt einen Platz später ausführen"));
  clearButton = button(tr("&Leeren"), tr("Alle Schritte entfernen"));

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(4);
  grid->addWidget(stepList, 0, 0, 4, 2);
  grid->addWidget(upButton, 0, 2);
  grid->addWidget(downButton, 1, 2);
  grid->addWidget(removeButton, 2, 2);
  grid->addWidget(clearButton, 3, 2);
  grid->addWidget(appendButton, 4, 0);
  grid->addWidget(replaceButton, 4, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  // Shown or not, "Schritt ersetzen" keeps its place: nothing moves.
  QSizePolicy keepPlace = replaceButton->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  replaceButton->setSizePolicy(keepPlace);
  replaceButton->hide();


  const std::pair<QObject*, const char*> names[] = {
      {stepList, "stepList"},         {appendButton, "appendStepButton"}, {replaceButton, "replaceStepButton"},
      {removeButton, "removeStepButton"}, {upButton, "stepUpButton"},     {downButton, "stepDownButton"},
      {clearButton, "clearStepsButton"}};
  for (const auto& [object, name] : names) object->setObjectName(QString::fromLatin1(name));

  connect(appendButton, &QPushButton::clicked, this, &ChainPanel::appendAsked);
  connect(replaceButton, &QPushButton::clicked, this, &ChainPanel::replaceAsked);
  connect(removeButton, &QPushButton::clicked, this, &ChainPanel::onRemoveClicked);
  connect(upButton, &QPushButton::clicked, this, &ChainPanel::onUpClicked);
  connect(downButton, &QPushButton::clicked, this, &ChainPanel::onDownClicked);
  connect(clearButton, &QPushButton::clicked, this, &ChainPanel::onClearClicked);
  // Only reports the row; edited_ stays as it is until editStep is called.
  connect(stepList, &QListWidget::activated, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit stepOpened(index.row());
  });
  connect(stepList, &QListWidget::currentRowChanged, this, &ChainPanel::updateButtons);
  // With no steps yet, this greys the buttons that need a step or a row.
  showSteps(-1);
}

// Each call puts the second widget right after the first, so the pairs must run front to back:
// nine widgets give eight calls. Qt accepts a pair only when both are in the same window.
void ChainPanel::placeInTabOrder(QWidget* before, QWidget* after) {
  QWidget* const order[] = {before,   stepList,   appendButton, replaceButton, upButton,
                            downButton, removeButton, clearButton,  after};
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void ChainPanel::setSteps(Chain steps) {
  steps_ = std::move(steps);
  // The old index pointed into the chain just replaced and could lie past the end of the new one.
  edited_ = -1;
  showSteps(steps_.empty() ? -1 : 0);
  emit changed();
}

// Appending shifts no earlier step, so edited_ stays valid. The new step becomes the current row.
void ChainPanel::appendStep(const PageOptions& step) {
  steps_.push_back(step);
  showSteps(static_cast<int>(steps_.size()) - 1);
  emit changed();
}

// An index outside the chain is ignored and leaves an earlier mark standing. No changed signal
// follows, since the steps themselves stay the same.
void ChainPanel::editStep(int index) {
  if (index < 0 || index >= static_cast<int>(steps_.size())) return;
  edited_ = index;
  stepList->setCurrentRow(index);
  // Needed although the row change is connected to it: when the row is already current,
  // setCurrentRow emits nothing and the replace button would stay hidden.
  updateButtons();
}

// Does nothing unless a step is marked. The mark survives, so the same step can be replaced again.
void ChainPanel::replaceEditedStep(const PageOptions& step) {
  if (edited_ < 0) return;
  steps_[static_cast<size_t>(edited_)] = step;
  showSteps(edited_);
  emit changed();
}

void ChainPanel::keyPressEvent(QKeyEvent* event) {
  // Delete on a step removes it, as "Entfernen" does.
  if (event->key() == Qt::Key_Delete && stepList->hasFocus() && removeButton->isEnabled()) {
    onRemoveClicked();
    return;
  }
  QGroupBox::keyPressEvent(event);
}

void ChainPanel::onRemoveClicked() {
  const int row = stepList->currentRow();
  if (row < 0) return;
  steps_.erase(steps_.begin() + row);
  // Keeps the mark on the same step. With step index 2 being edited, removing row 0 moves the mark
  // to 1, removing row 2 clears it, and removing row 3 leaves it alone.
  if (edited_ == row) {
    edited_ = -1;
  } else if (edited_ > row) {
    --edited_;
  }
  // The step that moved up into the gap becomes current, or the new last one. Removing row 2 of
  // three gives min(2, 1) = 1; removing the only step gives -1, no row.
  showSteps(std::min(row, static_cast<int>(steps_.size()) - 1));
  emit changed();
}

void ChainPanel::onUpClicked() { moveCurrent(-1); }
void ChainPanel::onDownClicked() { moveCurrent(1); }

void ChainPanel::moveCurrent(int by) {
  const int row = stepList->currentRow();
  const int to = row + by;
  // The row is tested by itself because -1 moved down gives 0, which would pass the range check on
  // the target alone.
  if (row < 0 || to < 0 || to >= static_cast<int>(steps_.size())) return;
  std::swap(steps_[static_cast<size_t>(row)], steps_[static_cast<size_t>(to)]);
  // The edited step is followed to its new place.
  if (edited_ == row) {
    edited_ = to;
  } else if (edited_ == to) {
    edited_ = row;
  }
  showSteps(to);
  emit changed();
}

void ChainPanel::onClearClicked() {
  // An empty chain returns early, so changed is not emitted for nothing.
  if (steps_.empty()) return;
  steps_.clear();
  edited_ = -1;
  showSteps(-1);
  emit changed();
}

void ChainPanel::showSteps(int current) {
  {
    // Clearing and filling the list would otherwise emit currentRowChanged and run updateButtons
    // on a half-built list. The blocker ends with this inner scope, and updateButtons is then
    // called once by hand.
    const QSignalBlocker quiet(stepList);
    stepList->clear();
    for (size_t i = 0; i < steps_.size(); ++i) {
      const QString summary = QStringLiteral("%1. ").arg(i + 1) + ShownQ(StepSummary(steps_[i]));
      // Constructing the item with the list appends it and gives the list ownership; clear() above
      // deletes the items of the round before.
      auto* item = new QListWidgetItem(summary, stepList);
      item->setToolTip(summary);
    }
    stepList->setCurrentRow(current);
  }
  updateButtons();
}

// Works from the current row and the step count, so both must be up to date before the call. With
// three steps and row 2 current, up is enabled and down is not, as 2 + 1 < 3 fails.
void ChainPanel::updateButtons() {
  const int row = stepList->currentRow();
  const int count = static_cast<int>(steps_.size());
  removeButton->setEnabled(row >= 0);
  upButton->setEnabled(row > 0);
  downButton->setEnabled(row >= 0 && row + 1 < count);
  clearButton->setEnabled(count > 0);
  replaceButton->setVisible(edited_ >= 0);
  if (edited_ >= 0) {
    replaceButton->setToolTip(tr("Schritt %1 ersetzen").arg(edited_ + 1));
  }
}

}  // namespace tovrin
