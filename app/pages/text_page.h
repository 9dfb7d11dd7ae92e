// SPDX-License-Identifier: GPL-3.0-or-later
// The "Text" page: search and replace in the names.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "app/pages/rule_page.h"
#include "rules/text_rule.h"

namespace tovrin {

class TextPage : public RulePageOf<TextOptions> {
  Q_OBJECT
 public:
  explicit TextPage(PageContext& context);
  TextOptions options() const override;
  void setOptions(const TextOptions& options) override;
  // A wrong expression shows its error and position here instead of a name.
  Text example() const override;

 private:
  QLabel* textTitleLabel;
  QLabel* searchLabel;
  QLineEdit* searchEdit;
  QLabel* replacementLabel;
  QLineEdit* replacementEdit;
  QCheckBox* capitalizeCheck;
  QCheckBox* regexCheck;
  QCheckBox* ignoreCaseCheck;
};

}  // namespace tovrin
