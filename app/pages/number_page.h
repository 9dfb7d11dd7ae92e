// SPDX-License-Identifier: GPL-3.0-or-later
// The "Nummer" page: stem, running number and extension.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "app/pages/rule_page.h"
#include "app/widgets.h"
#include "engine/number_run.h"

namespace tovrin {

class NumberPage : public RulePageOf<NumberOptions> {
  Q_OBJECT
 public:
  explicit NumberPage(PageContext& context);
  NumberOptions options() const override;
  // The digits first, which decide the soft maximum of "Beginne mit" (never
  // below 999, as the window starts), then the start, kept as given even
  // beyond that maximum, then the step, which raises the digits as typing it
  // does; the extension is lower-cased as its field forces.
  void setOptions(const NumberOptions& options) override;
  Text example() const override;
  void showOnEntry() override { showPreview(); }

 private:
  // The options as typed: the preview in the example panel follows the typing.
  NumberOptions typedOptions() const;
  void showPreview();
  void onDigitsChanged();
  void onStepChanged();
  // A step over 9 needs three digits, one over 99 four.
  void raiseDigitsForStep();
  void onReplaceExtensionClicked();
  // The soft maximum of "Beginne mit" for the digits.
  void fitStartToDigits();

  QLabel* stemLabel;
  QLineEdit* stemEdit;
  QLabel* digitsLabel;
  SoftSpinBox* digitsSpin;
  QLabel* startLabel;
  SoftSpinBox* startSpin;
  QLabel* stepLabel;
  SoftSpinBox* stepSpin;
  QCheckBox* replaceExtensionCheck;
  QLineEdit* extensionEdit;
  QCheckBox* wholeExtensionCheck;
  QLabel* orderLabel;
  QComboBox* orderCombo;  // "Liste" or "Aufnahmedatum", in NumberOrder's order
  QCheckBox* datePrefixCheck;
};

}  // namespace tovrin
