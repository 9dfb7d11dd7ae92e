// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/rule_page.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "app/controls.h"

namespace tovrin {

RulePage::RulePage(Page page, const QString& title, const QString& hint, PageContext& context)
    : context_(context),
      page_(page),
      title_(title),
      hint_(hint),
      grid_(new QGridLayout(this)) {
  grid_->setContentsMargins(6, 6, 6, 6);
  grid_->setHorizontalSpacing(6);
  grid_->setVerticalSpacing(4);
  Hint(this, hint);
}

void RulePage::finishPage() {
  grid_->setRowStretch(grid_->rowCount(), 1);
  for (QWidget* control : findChildren<QWidget*>()) {
    if (!control->statusTip().isEmpty()) continue;
    QWidget* around = control->parentWidget();
    while (around != this && around->statusTip().isEmpty()) around = around->parentWidget();
    control->setStatusTip(around->statusTip());
  }
  // Each labelled control is named by its label for screen readers (a combo
  // box not by its value), the edit of a combo box as the combo box.
  for (QLabel* label : findChildren<QLabel*>()) {
    QWidget* buddy = label->buddy();
    if (!buddy || !buddy->accessibleName().isEmpty()) continue;
    QString name = label->text().remove(u'&').replace(u'\n', u' ').trimmed();
    if (name.endsWith(u':')) name.chop(1);
    buddy->setAccessibleName(name);
  }
  for (QComboBox* combo : findChildren<QComboBox*>()) {
    if (combo->lineEdit()) combo->lineEdit()->setAccessibleName(combo->accessibleName());
    combo->view()->setAccessibleName(combo->accessibleName());  // the list it opens
  }
  // The line edits (also those inside the combo boxes, so a text set with
  // the combo's signals blocked counts too), the spin boxes (which set their
  // own edit's text with its signals blocked), the check and radio buttons,
  // the lists to choose from.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    connect(edit, &QLineEdit::textChanged, this, &RulePage::changed);
  }
  for (QSpinBox* spin : findChildren<QSpinBox*>()) {
    connect(spin, &QSpinBox::textChanged, this, &RulePage::changed);
  }
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
    if (!button->isCheckable()) continue;
    connect(button, &QAbstractButton::toggled, this, &RulePage::changed);
    SetIndicatorColours(button);
  }
  for (QComboBox* combo : findChildren<QComboBox*>()) {
    connect(combo, &QComboBox::currentIndexChanged, this, &RulePage::changed);
  }
}

void RulePage::nameControls(std::initializer_list<std::pair<QObject*, const char*>> names) {
  for (const auto& [object, name] : names) object->setObjectName(QString::fromLatin1(name));
}

RulePage::Quiet::Quiet(RulePage* page) : page_(page) {
  for (QObject* control : page->findChildren<QObject*>()) {
    if (!control->signalsBlocked()) {
      control->blockSignals(true);
      blocked_.push_back(control);
    }
  }
}

RulePage::Quiet::~Quiet() {
  for (QObject* control : blocked_) control->blockSignals(false);
  emit page_->changed();
}

}  // namespace tovrin
