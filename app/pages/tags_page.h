// SPDX-License-Identifier: GPL-3.0-or-later
// The "MP3-Tag" page: names composed from the tags of the audio files.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <array>

#include "app/pages/rule_page.h"
#include "app/widgets.h"
#include "engine/tag_run.h"

namespace tovrin {

class TagsPage : public RulePageOf<TagOptions> {
  Q_OBJECT
 public:
  explicit TagsPage(PageContext& context);
  // The separator cleaned as the run uses it.
  TagOptions options() const override;
  // The separator as given; the part choices may be any text, as typed.
  void setOptions(const TagOptions& options) override;
  // A sample name made of the four parts.
  Text example() const override;
  void showOnEntry() override { showPreview(); }
  // The user sees the separator as the run uses it.
  void prepareRun() override;
  // A profile of the profiles box sets the four parts without running their
  // change handler.
  void applyProfile(const TagChoices& choices);

 signals:
  // The "Profiles" link was clicked.
  void profilesAsked();

 private:
  std::array<QComboBox*, 4> partCombos() const;
  TagChoices choices() const;
  void showPreview();

  QLabel* firstPartLabel;
  QComboBox* firstPartCombo;
  ClickLabel* profilesLink;
  QLabel* secondPartLabel;
  QComboBox* secondPartCombo;
  QLabel* tagDigitsLabel;
  SoftSpinBox* tagDigitsSpin;
  QLabel* thirdPartLabel;
  QComboBox* thirdPartCombo;
  QLabel* separatorLabel;
  QLineEdit* separatorEdit;
  QLabel* fourthPartLabel;
  QComboBox* fourthPartCombo;
  QCheckBox* otherFormatsCheck;
  QCheckBox* mp3ByTagLibCheck;
};

}  // namespace tovrin
