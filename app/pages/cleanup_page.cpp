// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/cleanup_page.h"

#include <QRadioButton>
#include <QVBoxLayout>

#include "app/controls.h"

namespace tovrin {

// Builds the page of clean-up check boxes and case style radio buttons, and converts between these
// controls and a CleanupOptions value. options() reads the controls, setOptions() writes them, and
// example() applies the chosen case style to the example name held by the context. The two boxes
// that swap spaces and underscores exclude each other through a pair of slots, which run on
// toggling and are also called directly by setOptions(). Choosing a case style sends a fresh
// example to the status.
CleanupPage::CleanupPage(PageContext& context)
    : RulePageOf(Page::Cleanup, tr("Diverse"), tr("Platzhalter %20 durch Leerzeichen ersetzen"), context) {
  QGridLayout* layout = grid();
  noUndoLabel = new QLabel(tr("Alle Änderungen ohne UnDo"));
  noUndoLabel->setFont(Bold(noUndoLabel->font()));
  layout->addWidget(noUndoLabel, 0, 0, 1, 2);
  percentCodesCheck =
      MakeCheck(tr("%nn ersetzen"), tr("Platzhalter %nn (z.B. %20 für Leerzeichen) ersetzen"));
  jolietCheck = MakeCheck(tr("Auf Joliet kürzen"), tr("Joliet erlaubt maximal 64 Zeichen im Dateinamen"));
  spacesToUnderscoresCheck =
      MakeCheck(tr("Leerzeichen ersetzen"), tr("Leerzeichen durch Unterstrich ersetzen"));
  underscoresToSpacesCheck =
      MakeCheck(tr("Unterstrich ersetzen"), tr("Unterstrich durch Leerzeichen ersetzen"));
  umlautsCheck = MakeCheck(tr("Umlaute ersetzen"),
                           tr("Deutsche Umlaute durch Doppelbuchstaben ersetzen (ä --> ae usw.)"));
  auto* checks = new QVBoxLayout();
  checks->setSpacing(2);
  for (QCheckBox* box : {percentCodesCheck, jolietCheck, spacesToUnderscoresCheck,
                         underscoresToSpacesCheck, umlautsCheck}) {
    checks->addWidget(box);
  }
  // The stretch takes the spare height, so the boxes stay together at the top.
  checks->addStretch(1);
  layout->addLayout(checks, 1, 0);
  caseStyleBox = new QGroupBox(tr("Schreibweise"));
  caseStyleButtons = new QButtonGroup(caseStyleBox);
  auto* radios = new QVBoxLayout(caseStyleBox);
  radios->setSpacing(2);
  const QString items[] = {tr("Unverändert"), tr("Capitalize"), tr("Alles groß"), tr("Alles klein")};
  // The loop index becomes the button's id, which options() and example() cast straight to
  // CaseStyle. Reordering the captions without the enum would therefore change the meaning of each
  // button.
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(items[i], caseStyleBox);
    radios->addWidget(radio);
    caseStyleButtons->addButton(radio, i);
  }
  layout->addWidget(caseStyleBox, 1, 1, Qt::AlignTop);
  layout->setColumnStretch(0, 1);
  finishPage();
  nameControls({{this, "diversePage"}, {noUndoLabel, "noUndoLabel"},
                {percentCodesCheck, "percentCodesCheck"}, {jolietCheck, "jolietCheck"},
                {spacesToUnderscoresCheck, "spacesToUnderscoresCheck"},
                {underscoresToSpacesCheck, "underscoresToSpacesCheck"},
                {umlautsCheck, "umlautsCheck"}, {caseStyleBox, "caseStyleBox"},
                {caseStyleButtons, "caseStyleButtons"}});

  // On toggled, so a screen reader's toggle acts as a click does.
  connect(spacesToUnderscoresCheck, &QCheckBox::toggled, this,
          &CleanupPage::onSpacesToUnderscoresClicked);
  connect(underscoresToSpacesCheck, &QCheckBox::toggled, this,
          &CleanupPage::onUnderscoresToSpacesClicked);
  // A change of choice emits idToggled twice, for instance (0, false) and (2, true). The test lets
  // only the newly checked button update the name.
  connect(caseStyleButtons, &QButtonGroup::idToggled, this,
          [this](int, bool checked) { if (checked) context_.status.SetName(example()); });
}

CleanupOptions CleanupPage::options() const {
  CleanupOptions options;
  options.percentCodes = percentCodesCheck->isChecked();
  options.joliet = jolietCheck->isChecked();
  options.spacesToUnderscores = spacesToUnderscoresCheck->isChecked();
  options.underscoresToSpaces = underscoresToSpacesCheck->isChecked();
  options.umlauts = umlautsCheck->isChecked();
  options.caseStyle = static_cast<CaseStyle>(caseStyleButtons->checkedId());
  return options;
}

void CleanupPage::setOptions(const CleanupOptions& options) {
  const Quiet quiet(this);
  percentCodesCheck->setChecked(options.percentCodes);
  jolietCheck->setChecked(options.joliet);
  spacesToUnderscoresCheck->setChecked(options.spacesToUnderscores);
  // Called directly because setChecked() emits toggled only when the state changes. With both
  // replacements asked, this call clears the second box, the next line checks it again, and its
  // own slot then clears the first.
  onSpacesToUnderscoresClicked();
  underscoresToSpacesCheck->setChecked(options.underscoresToSpaces);
  onUnderscoresToSpacesClicked();
  umlautsCheck->setChecked(options.umlauts);
  // button() returns null for an id outside the group, so a case style other than 0 to 3 leaves
  // the present choice as it is.
  if (QAbstractButton* button = caseStyleButtons->button(static_cast<int>(options.caseStyle))) {
    button->setChecked(true);
  }
}

// Only the case style shows in the example; the check boxes have no effect on it.
Text CleanupPage::example() const {
  return ApplyCaseStyle(context_.exampleName(), static_cast<CaseStyle>(caseStyleButtons->checkedId()));
}

// Acts only when its own box is checked. Clearing the other box may run that box's slot, which
// finds it unchecked and stops, so the two never call each other in a circle. Both boxes may be
// off together.
void CleanupPage::onSpacesToUnderscoresClicked() {
  if (spacesToUnderscoresCheck->isChecked()) underscoresToSpacesCheck->setChecked(false);
}

void CleanupPage::onUnderscoresToSpacesClicked() {
  if (underscoresToSpacesCheck->isChecked()) spacesToUnderscoresCheck->setChecked(false);
}

}  // namespace tovrin
