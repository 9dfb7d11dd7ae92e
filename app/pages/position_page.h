// SPDX-License-Identifier: GPL-3.0-or-later
// The "Position" page: replacement at fixed positions of the name, and the
// example name that every page's preview works on.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/pages/rule_page.h"
#include "app/widgets.h"
#include "engine/page_runs.h"

namespace tovrin {

class PositionPage : public RulePageOf<PositionOptions> {
  Q_OBJECT
 public:
  explicit PositionPage(PageContext& context);
  PositionOptions options() const override;
  // The positions are kept as given up to 255, also beyond the soft maximum
  // that the example name set, as the boxes keep a number when that maximum
  // drops: the options do not depend on the file clicked last. Leaving a
  // field brings it down as ever.
  void setOptions(const PositionOptions& options) override;
  Text example() const override;

  // The example name: "Beispiel DateiName.ext", or a name of the list.
  Text exampleName() const;
  void setExampleName(const Text& name);
  // A click in the list: the example name's length, when it has more than
  // one character, becomes the soft maximum of both positions.
  void fitPositionsToExample();

 private:
  void showPreview();
  void onTakeMarkClicked();

  QLineEdit* exampleEdit;
  QPushButton* takeMarkButton;
  QLabel* fromLabel;
  SoftSpinBox* fromSpin;
  QLabel* beforeLabel;
  SoftSpinBox* beforeSpin;
  QLabel* insertLabel;
  QLineEdit* insertEdit;
};

}  // namespace tovrin
