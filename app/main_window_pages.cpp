// The pages: their previews in status panel 3, the controls that drive
// them, the profiles box of the "MP3-Tag" page, and the page change.
#include "app/main_window.h"
#include "rules/cleanup.h"
#include "rules/numbering.h"
#include "rules/position.h"
#include "rules/text_rule.h"
#include "tags/tag_names.h"

namespace tovrin {

// ---------------------------------------------------------------- "Nummer"

NumberOptions MainWindow::numberOptions() const {
  NumberOptions options;
  options.stem = FromQ(stemEdit->text());
  options.digits = static_cast<int>(SpinValue(digitsSpin));
  options.start = SpinValue(startSpin);
  options.step = SpinValue(stepSpin);
  options.replaceExtension = replaceExtensionCheck->isChecked();
  options.extension = FromQ(extensionEdit->text());
  options.wholeExtension = wholeExtensionCheck->isChecked();
  options.order = static_cast<NumberOrder>(orderCombo->currentIndex());
  options.datePrefix = datePrefixCheck->isChecked();
  return options;
}

void MainWindow::updateNumberPreview() {
  SetName(NumberPreview(numberOptions()));
  SetCount(Text());
}

void MainWindow::onDigitsChanged() {
  long long maximum = 1;
  for (long long k = SpinValue(digitsSpin); k > 0; --k) maximum *= 10;
  startSpin->setSoftMaximum(static_cast<int>(std::min<long long>(maximum - 1, 999999999)));
  updateNumberPreview();
}

void MainWindow::onStepChanged() {
  const long long step = SpinValue(stepSpin);
  if (step > 9 && SpinValue(digitsSpin) < 3) digitsSpin->setValue(3);
  if (step > 99 && SpinValue(digitsSpin) < 4) digitsSpin->setValue(4);
}

void MainWindow::onReplaceExtensionClicked() {
  extensionEdit->setVisible(replaceExtensionCheck->isChecked());
  SetCount(Text());
}

// ---------------------------------------------------------------- "Diverse"

DiverseOptions MainWindow::diverseOptions() const {
  DiverseOptions options;
  options.percentCodes = percentCodesCheck->isChecked();
  options.joliet = jolietCheck->isChecked();
  options.spacesToUnderscores = spacesToUnderscoresCheck->isChecked();
  options.underscoresToSpaces = underscoresToSpacesCheck->isChecked();
  options.umlauts = umlautsCheck->isChecked();
  options.caseStyle = static_cast<CaseStyle>(caseStyleIndex());
  return options;
}

void MainWindow::updateCaseStylePreview() {
  SetName(ApplyCaseStyle(exampleName(), static_cast<CaseStyle>(caseStyleIndex())));
}

void MainWindow::onSpacesToUnderscoresClicked() {
  if (spacesToUnderscoresCheck->isChecked()) underscoresToSpacesCheck->setChecked(false);
}

void MainWindow::onUnderscoresToSpacesClicked() {
  if (underscoresToSpacesCheck->isChecked()) spacesToUnderscoresCheck->setChecked(false);
}

// ---------------------------------------------------------------- "Position"

PositionOptions MainWindow::positionOptions() const {
  PositionOptions options;
  options.from = SpinValue(fromSpin);
  options.before = SpinValue(beforeSpin);
  options.text = FromQ(insertEdit->text());
  return options;
}

void MainWindow::updatePositionPreview() {
  SetName(ReplaceAtPosition(exampleName(), SpinValue(fromSpin), SpinValue(beforeSpin),
                            FromQ(insertEdit->text())));
}

void MainWindow::onTakeMarkClicked() {
  // Positions count characters; the edit counts UTF-16 units.
  const QString text = exampleEdit->text();
  const bool marked = exampleEdit->hasSelectedText();
  const int start = marked ? exampleEdit->selectionStart() : exampleEdit->cursorPosition();
  const auto selStart = static_cast<long long>(FromQ(text.left(start)).size());
  const auto selLength =
      marked ? static_cast<long long>(FromQ(exampleEdit->selectedText()).size()) : 0LL;
  fromSpin->setValue(static_cast<int>(selStart + 1));
  beforeSpin->setValue(static_cast<int>(SpinValue(fromSpin) + selLength));
}

// ---------------------------------------------------------------- "Text"

TextOptions MainWindow::textOptions() const {
  TextOptions options;
  options.search = FromQ(searchEdit->text());
  options.replacement = FromQ(replacementEdit->text());
  options.capitalize = capitalizeCheck->isChecked();
  options.regex = regexCheck->isChecked();
  options.ignoreCase = ignoreCaseCheck->isChecked();
  return options;
}

// A wrong expression shows its error and position here instead of a name.
void MainWindow::updateTextPreview() { SetName(TextPreview(exampleName(), textOptions())); }

// ---------------------------------------------------------------- "MP3-Tag"

std::array<QComboBox*, 4> MainWindow::tagPartCombos() const {
  return {firstPartCombo, secondPartCombo, thirdPartCombo, fourthPartCombo};
}

TagChoices MainWindow::tagChoices() const {
  TagChoices choices;
  const std::array<QComboBox*, 4> combos = tagPartCombos();
  for (size_t i = 0; i < combos.size(); ++i) choices[i] = FromQ(combos[i]->currentText());
  return choices;
}

// The separator cleaned as the run uses it.
TagOptions MainWindow::tagOptions() const {
  TagOptions options;
  options.choices = tagChoices();
  options.separator = CleanSeparator(FromQ(separatorEdit->text()));
  options.digits = static_cast<int>(SpinValue(tagDigitsSpin));
  options.otherFormats = otherFormatsCheck->isChecked();
  options.mp3ByTagLib = mp3ByTagLibCheck->isChecked();
  return options;
}

void MainWindow::updateTagPreview() {
  SetName(TagPreview(tagChoices(), FromQ(separatorEdit->text()),
                     static_cast<int>(SpinValue(tagDigitsSpin))));
}

void MainWindow::showProfiles() {
  profilesBox->show();
  profilesBox->raise();
}

void MainWindow::hideProfiles() { profilesBox->hide(); }

// A profile sets the four combo boxes without running their change handler.
void MainWindow::applyProfile(int profile) {
  profilesBox->hide();
  const TagChoices choices = TagProfile(profile);
  const std::array<QComboBox*, 4> combos = tagPartCombos();
  for (size_t i = 0; i < combos.size(); ++i) {
    const QSignalBlocker block(combos[i]);
    combos[i]->setCurrentText(ToQ(choices[i]));
  }
}

// ---------------------------------------------------------------- page change

void MainWindow::onPageChanged() {
  QWidget* page = pageTabs->currentWidget();
  // The page's hint is its tab's tool tip.
  panels_[0]->setText(pageTabs->tabToolTip(pageTabs->currentIndex()));
  if (page == numberPage) {
    updateNumberPreview();
  } else if (page == tagPage) {
    updateTagPreview();
  } else {
    SetName(exampleName());
  }
  undoButton->setEnabled(page != diversePage);
  // Clean-ups record no undo journal; the colour stays until "UnDo-Datei" is switched.
  if (page == diversePage) SetBackground(renameFrame, kRed);
}

}  // namespace tovrin
