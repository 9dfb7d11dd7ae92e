// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/number_page.h"

#include <QValidator>

#include <algorithm>

#include "app/controls.h"
#include "app/qt_text.h"
#include "rules/numbering.h"

namespace tovrin {
namespace {

// Input of the extension field is forced to lower case, as typed.
class LowerCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Accepts every text and rewrites it in place instead of refusing capitals, so "JPG" becomes
  // "jpg" as it is typed. The cursor position is left alone.
  State validate(QString& input, int&) const override {
    input = FromQ(input).empty() ? input : ToQ(ToLower(FromQ(input)));
    return Acceptable;
  }
};

// The largest number of so many digits.
int DigitsMaximum(long long digits) {
  // Multiplies up a power of ten and subtracts one: three digits give 1000 - 1 = 999. Without
  // digits the loop does not run and the result is 0. The cap keeps the result within int, and the
  // product itself needs 18 digits or fewer to fit in long long.
  long long maximum = 1;
  for (long long k = digits; k > 0; --k) maximum *= 10;
  return static_cast<int>(std::min<long long>(maximum - 1, 999999999));
}

// "Beginne mit" starts with this soft maximum, whatever the digits.
constexpr int kStartSoftMaximum = 999;

}  // namespace

NumberPage::NumberPage(PageContext& context)
    : RulePageOf(Page::Number, tr("Nummer"), tr("Dateien durchnummerieren"), context) {
  QGridLayout* layout = grid();
  stemEdit = MakeEdit();
  Hint(stemEdit, tr("Dateinamensstamm wird mit laufender Nummer ergänzt"));
  stemLabel = MakeLabel(tr("&Namensstamm:"), stemEdit);
  layout->addWidget(stemLabel, 0, 0);
  layout->addWidget(stemEdit, 0, 1, 1, 3);
  digitsSpin = MakeSoftSpin(1, 9, 1);
  digitsLabel = MakeLabel(tr("Anzahl St&ellen der laufenden Nummer:"), digitsSpin);
  Hint(digitsLabel, tr("Anzahl der Stellen der laufenden Nummer"));
  layout->addWidget(digitsLabel, 1, 0, 1, 3);
  layout->addWidget(digitsSpin, 1, 3);
  // The upper end equals the cap in DigitsMaximum(), so nine digits reach exactly this number. The
  // two must change together.
  startSpin = MakeSoftSpin(0, 999999999, 0);
  // Eight digits typed at most; the arrows reach the nine that nine digits hold.
  startSpin->setTypedLength(8);
  startSpin->setWhenEmptied(SoftSpinBox::WhenEmptied::Minimum);
  startLabel = MakeLabel(tr("&Beginne mit:"), startSpin);
  layout->addWidget(startLabel, 2, 0);
  layout->addWidget(startSpin, 2, 1);
  stepSpin = MakeSoftSpin(1, 100, 1);
  stepLabel = MakeLabel(tr("Sch&ritt:"), stepSpin);
  layout->addWidget(stepLabel, 2, 2, Qt::AlignRight);
  layout->addWidget(stepSpin, 2, 3);
  replaceExtensionCheck = MakeCheck(tr("Extension auch umbenennen"), tr("Dies ist nicht zu empfehlen"));
  layout->addWidget(replaceExtensionCheck, 3, 0, 1, 3);
  extensionEdit = MakeEdit();
  // setValidator() takes no ownership; the field is passed as parent so that the validator is
  // deleted with it.
  extensionEdit->setValidator(new LowerCaseValidator(extensionEdit));
  // It has no label of its own: the box before it says what it is for.
  extensionEdit->setAccessibleName(tr("Neue Extension"));
  // The limit is measured in the field's own font, so the room for about six wide letters grows
  // and shrinks with the font size.
  extensionEdit->setMaximumWidth(extensionEdit->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 6);
  // The field keeps its room while hidden: ticking the box moves nothing.
  QSizePolicy extensionPolicy = extensionEdit->sizePolicy();
  extensionPolicy.setRetainSizeWhenHidden(true);
  extensionEdit->setSizePolicy(extensionPolicy);
  layout->addWidget(extensionEdit, 3, 3);
  wholeExtensionCheck = MakeCheck(tr("Extension nicht kürzen"),
                                  tr("Die Extension bleibt ganz, auch mit mehr als drei Buchstaben "
                                  "(.webp, .docx, .tar.gz)"));
  layout->addWidget(wholeExtensionCheck, 4, 0, 1, 4);
  orderCombo = new QComboBox();
  orderCombo->addItems({tr("Liste"), tr("Aufnahmedatum")});
  SetBackground(orderCombo, kCream);
  Hint(orderCombo, tr("Nummerieren in der Reihenfolge der Liste oder nach dem Aufnahmedatum der Fotos"));
  orderLabel = MakeLabel(tr("Rei&henfolge:"), orderCombo);
  layout->addWidget(orderLabel, 5, 0);
  layout->addWidget(orderCombo, 5, 1, 1, 3, Qt::AlignLeft);
  datePrefixCheck = MakeCheck(tr("Datum voranstellen"),
                              tr("Das Aufnahmedatum als JJJJ-MM-TT vor den Namensstamm setzen"));
  layout->addWidget(datePrefixCheck, 6, 0, 1, 4);
  layout->setColumnStretch(1, 1);
  finishPage();
  nameControls({{this, "numberPage"}, {stemLabel, "stemLabel"}, {stemEdit, "stemEdit"},
                {digitsLabel, "digitsLabel"}, {digitsSpin, "digitsSpin"},
                {startLabel, "startLabel"}, {startSpin, "startSpin"}, {stepLabel, "stepLabel"},
                {stepSpin, "stepSpin"}, {replaceExtensionCheck, "replaceExtensionCheck"},
                {extensionEdit, "extensionEdit"}, {wholeExtensionCheck, "wholeExtensionCheck"},
                {orderLabel, "orderLabel"}, {orderCombo, "orderCombo"},
                {datePrefixCheck, "datePrefixCheck"}});

  // The slots are connected only after the controls have their first values, so filling the page
  // above runs none of them.
  connect(stemEdit, &QLineEdit::textChanged, this, &NumberPage::showPreview);
  connect(extensionEdit, &QLineEdit::textChanged, this, &NumberPage::showPreview);
  connect(startSpin, &SoftSpinBox::numberChanged, this, &NumberPage::showPreview);
  // The digits have a slot of their own because they also move the maximum of the start number,
  // which must happen before the preview is made.
  connect(digitsSpin, &SoftSpinBox::numberChanged, this, &NumberPage::onDigitsChanged);
  connect(stepSpin, &SoftSpinBox::numberChanged, this, &NumberPage::onStepChanged);
  // On toggled, so a screen reader's toggle acts as a click does.
  connect(replaceExtensionCheck, &QCheckBox::toggled, this, &NumberPage::onReplaceExtensionClicked);
  connect(wholeExtensionCheck, &QCheckBox::toggled, this, &NumberPage::showPreview);
  connect(orderCombo, &QComboBox::currentIndexChanged, this, &NumberPage::showPreview);
  connect(datePrefixCheck, &QCheckBox::toggled, this, &NumberPage::showPreview);
}

// Reads the three numbers through SpinValue(), whereas options() asks the fields for
// valueOnLeaving(). The extension is passed on even while its field is hidden; replaceExtension
// travels with it to tell whether it was asked for.
NumberOptions NumberPage::typedOptions() const {
  NumberOptions options;
  options.stem = FromQ(stemEdit->text());
  options.digits = static_cast<int>(SpinValue(digitsSpin));
  options.start = SpinValue(startSpin);
  options.step = SpinValue(stepSpin);
  options.replaceExtension = replaceExtensionCheck->isChecked();
  options.extension = FromQ(extensionEdit->text());
  options.wholeExtension = wholeExtensionCheck->isChecked();
  // The index of the chosen item is cast to the enum, so the items added in the constructor must
  // keep NumberOrder's order.
  options.order = static_cast<NumberOrder>(orderCombo->currentIndex());
  options.datePrefix = datePrefixCheck->isChecked();
  return options;
}

// Takes everything from typedOptions() and then overwrites only the three numbers, so a new option
// needs to be read in one place only. While a number is being typed, the result can differ from
// what the preview is made of.
NumberOptions NumberPage::options() const {
  NumberOptions options = typedOptions();
  options.digits = digitsSpin->valueOnLeaving();
  options.start = startSpin->valueOnLeaving();
  options.step = stepSpin->valueOnLeaving();
  return options;
}

void NumberPage::setOptions(const NumberOptions& options) {
  const Quiet quiet(this);
  stemEdit->setText(ToQ(options.stem));
  digitsSpin->setValue(options.digits);
  // The maximum has to fit the new digits before the start is held. Two digits give 99, which is
  // lifted to 999; five digits give 99999.
  fitStartToDigits();
  startSpin->holdValue(static_cast<int>(options.start));
  stepSpin->setValue(static_cast<int>(options.step));
  // The step may raise the digits, so the start's maximum is fitted a second time. With two digits
  // and a step of 150 the digits go to 3 and then to 4, and the maximum moves from 999 to 9999.
  raiseDigitsForStep();
  fitStartToDigits();
  replaceExtensionCheck->setChecked(options.replaceExtension);
  extensionEdit->setText(ToQ(ToLower(options.extension)));
  // Set directly, because setChecked() emits nothing when the box already has the wanted state.
  extensionEdit->setVisible(options.replaceExtension);
  wholeExtensionCheck->setChecked(options.wholeExtension);
  orderCombo->setCurrentIndex(static_cast<int>(options.order));
  datePrefixCheck->setChecked(options.datePrefix);
}

Text NumberPage::example() const { return NumberPreview(typedOptions()); }

// Empties the count text together with setting the name, so a new preview does not stand beside an
// earlier count.
void NumberPage::showPreview() {
  context_.status.SetName(example());
  context_.status.SetCount(Text());
}

// Used by setOptions(), with the floor of 999 that onDigitsChanged() does not apply.
void NumberPage::fitStartToDigits() {
  startSpin->setSoftMaximum(std::max(DigitsMaximum(SpinValue(digitsSpin)), kStartSoftMaximum));
}

// Here the maximum follows the digits exactly: two digits give 99, where fitStartToDigits() would
// give 999. It is set first, so the preview reads the start field after its limit has changed.
void NumberPage::onDigitsChanged() {
  startSpin->setSoftMaximum(DigitsMaximum(SpinValue(digitsSpin)));
  showPreview();
}

// Each test reads the digits field anew. From one digit, a step of 10 leads to 3, and a step of
// 100 passes through 3 to 4. The digits are only ever raised, so a smaller step later leaves them
// as they are.
void NumberPage::raiseDigitsForStep() {
  const long long step = SpinValue(stepSpin);
  if (step > 9 && SpinValue(digitsSpin) < 3) digitsSpin->setValue(3);
  if (step > 99 && SpinValue(digitsSpin) < 4) digitsSpin->setValue(4);
}

// Sends no preview of its own. A change of step refreshes the name only by way of
// onDigitsChanged(), when the digits field reports a change.
void NumberPage::onStepChanged() { raiseDigitsForStep(); }

// Hiding the field keeps its text, so ticking the box again brings the former extension back. The
// count is emptied, but the name in the status is not set here.
void NumberPage::onReplaceExtensionClicked() {
  extensionEdit->setVisible(replaceExtensionCheck->isChecked());
  context_.status.SetCount(Text());
}

}  // namespace tovrin
