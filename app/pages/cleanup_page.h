// SPDX-License-Identifier: GPL-3.0-or-later
// The "Diverse" page: the clean-ups, which record no undo journal.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "app/pages/rule_page.h"
#include "rules/cleanup.h"

namespace tovrin {

class CleanupPage : public RulePageOf<CleanupOptions> {
  Q_OBJECT
 public:
  explicit CleanupPage(PageContext& context);
  CleanupOptions options() const override;
  // The check boxes in their order, as clicks would set them: with both
  // replacements of spaces and underscores asked, the second one wins.
  void setOptions(const CleanupOptions& options) override;
  // The example name in the chosen case style.
  Text example() const override;

 private:
  void onSpacesToUnderscoresClicked();
  void onUnderscoresToSpacesClicked();

  QLabel* noUndoLabel;
  QCheckBox* percentCodesCheck;
  QCheckBox* jolietCheck;
  QCheckBox* spacesToUnderscoresCheck;
  QCheckBox* underscoresToSpacesCheck;
  QCheckBox* umlautsCheck;
  QGroupBox* caseStyleBox;
  QButtonGroup* caseStyleButtons;  // ids in CaseStyle's order
};

}  // namespace tovrin
