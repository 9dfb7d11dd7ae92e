// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/controls.h"

#include <algorithm>
#include <cmath>

namespace tovrin {

// Colours form controls through their palettes and builds the common ones ready coloured.
// SetBackground works on a copy of the widget's palette and sets it back; the field makers call it
// with kCream. Text colours are picked by contrast: Luminance feeds ContrastRatio, which StopRedOn
// and TextColourOn use to compare two candidates. The makers return widgets without a parent, so
// the caller has to place them in a layout or give them one.
void SetBackground(QWidget* widget, QRgb colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, QColor(colour));
  palette.setColor(QPalette::Window, QColor(colour));
  // Every background here is light: its text is black, also where the
  // desktop's palette has light text on dark ground; greyed text stays grey.
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText}) {
    palette.setColor(QPalette::Active, role, QColor(kBlack));
    palette.setColor(QPalette::Inactive, role, QColor(kBlack));
    palette.setColor(QPalette::Disabled, role, QColor(Qt::darkGray));
  }
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::HighlightedText,
                     QColor(TextColourOn(palette.color(group, QPalette::Highlight).rgb())));
  }
  widget->setPalette(palette);
  // Without this a plain widget such as a label would not paint its Window colour.
  widget->setAutoFillBackground(true);
}

void SetIndicatorColours(QWidget* button) {
  QPalette palette = button->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Base, QColor(kCream));
    palette.setColor(group, QPalette::Text, QColor(kBlack));
    // A button paints no ground of its own; styles such as Fusion draw the
    // edge of its box in this colour, darkened.
    palette.setColor(group, QPalette::Window, QColor(kEdgeGrey));
  }
  // A factor of 110 divides the brightness by 1.1, so the cream's 255 falls to about 232 and a
  // disabled box looks duller.
  palette.setColor(QPalette::Disabled, QPalette::Base, QColor(kCream).darker(110));
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(Qt::darkGray));
  button->setPalette(palette);
}

namespace {

// Relative luminance from 0 for black to 1 for white. Each channel is made linear first, then
// weighted; the weights add up to 1.
double Luminance(QRgb colour) {
  const auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) +
         0.0722 * channel(qBlue(colour));
}

}  // namespace

double ContrastRatio(QRgb a, QRgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // Larger over smaller, so the order of the arguments does not matter. The 0.05 also keeps black
  // from dividing by zero: white on black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb StopRedOn(QRgb background) {
  // On white kStopRed wins with about 6.5 to 2.3, on black kStopRedOnDark with about 9.2 to 3.2.
  return ContrastRatio(kStopRed, background) >= ContrastRatio(kStopRedOnDark, background) ? kStopRed
                                                                                            : kStopRedOnDark;
}

QRgb TextColourOn(QRgb background) {
  const QRgb white = qRgb(255, 255, 255);
  // A tie goes to black. Mid grey (128, 128, 128) also takes black, with about 5.3 to 3.9.
  return ContrastRatio(kBlack, background) >= ContrastRatio(white, background) ? kBlack : white;
}

QRgb Background(const QWidget* widget) {
  return widget->palette().color(QPalette::Window).rgb();
}

long long SpinValue(const SoftSpinBox* spin) { return spin->typedValue(); }

void Hint(QWidget* widget, const QString& text) {
  widget->setToolTip(text);
  widget->setStatusTip(text);
}

QLabel* MakeLabel(const QString& caption, QWidget* buddy) {
  auto* label = new QLabel(caption);
  label->setBuddy(buddy);
  return label;
}

QLineEdit* MakeEdit() {
  auto* edit = new QLineEdit();
  SetBackground(edit, kCream);
  return edit;
}

SoftSpinBox* MakeSoftSpin(int minimum, int maximum, int value) {
  auto* spin = new SoftSpinBox(minimum, maximum, value);
  SetBackground(spin, kCream);
  return spin;
}

QComboBox* MakeCombo() {
  auto* combo = new QComboBox();
  // Has to come before lineEdit() is used below, which returns null while the combo box is not
  // editable.
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  // The width follows the minimum length of nine characters, not the longest item, so long entries
  // do not widen the page.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(9);
  SetBackground(combo, kCream);
  // Its edit draws the field: cream as every other field, in a dark palette too.
  SetBackground(combo->lineEdit(), kCream);
  return combo;
}

QCheckBox* MakeCheck(const QString& caption, const QString& hint) {
  auto* box = new QCheckBox(caption);
  if (!hint.isEmpty()) Hint(box, hint);
  return box;
}

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

void MakeLink(QLabel* label) {
  SetBackground(label, kCream);
  QFont font = label->font();
  font.setUnderline(true);
  label->setFont(font);
  // Taken after SetBackground, which sets WindowText to black; the other way round the navy would
  // be lost. The disabled colour is left as the grey set there.
  QPalette palette = label->palette();
  palette.setColor(QPalette::Active, QPalette::WindowText, QColor(kNavy));
  palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(kNavy));
  label->setPalette(palette);
  label->setCursor(Qt::PointingHandCursor);
}

}  // namespace tovrin
