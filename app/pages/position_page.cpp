// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/position_page.h"

#include <algorithm>
#include <limits>

#include <QStyle>

#include "app/controls.h"
#include "app/qt_text.h"
#include "rules/position.h"

namespace tovrin {

// Builds the page that replaces a range of characters in a name, given by a start position, an end
// position and a text. The read-only example field holds the name that the other methods work on:
// setExampleName() fills it, fitPositionsToExample() takes the limits of the positions from its
// length, and a mark made in it can be taken over as the two positions. Changes of the positions
// or the text send a new preview to the status, while options() and setOptions() exchange the same
// three values with the caller.
PositionPage::PositionPage(PageContext& context)
    : RulePageOf(Page::Position, tr("Position"), tr("Teile des Dateinamens an fester Position ersetzen"),
                 context) {
  QGridLayout* layout = grid();
  exampleEdit = new QLineEdit();
  exampleEdit->setReadOnly(true);
  exampleEdit->setAccessibleName(tr("Beispielname"));
  SetBackground(exampleEdit, kSkyBlue);
  layout->addWidget(exampleEdit, 0, 0, 1, 3);
  takeMarkButton = new QPushButton(tr("Mar&kierung"));
  takeMarkButton->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  takeMarkButton->setLayoutDirection(Qt::RightToLeft);  // the picture right of the caption
  // Taking no focus keeps the mark in the example alive while the button is
  // clicked or its access key (Alt+K) pressed in the example.
  takeMarkButton->setFocusPolicy(Qt::NoFocus);
  Hint(takeMarkButton, tr("Position des markierten Bereiches oben übernehmen"));
  layout->addWidget(takeMarkButton, 1, 0);
  fromSpin = MakeSoftSpin(1, 255, 1);
  Hint(fromSpin, tr("Position des zu ersetzenden Textes"));
  fromLabel = MakeLabel(tr("Vo&n Position:"), fromSpin);
  layout->addWidget(fromLabel, 1, 1);
  layout->addWidget(fromSpin, 1, 2);
  beforeSpin = MakeSoftSpin(1, 255, 1);
  Hint(beforeSpin, tr("Position des zu ersetzenden Textes"));
  beforeLabel = MakeLabel(tr("&Bis vor Position:"), beforeSpin);
  layout->addWidget(beforeLabel, 2, 1);
  layout->addWidget(beforeSpin, 2, 2);
  insertEdit = MakeEdit();
  Hint(insertEdit, tr("Dieser Text wird eingefügt bzw. damit wird ersetzt"));
  insertLabel = MakeLabel(tr("&Ersetzen durch:"), insertEdit);
  layout->addWidget(insertLabel, 3, 0);
  layout->addWidget(insertEdit, 3, 1, 1, 2);
  layout->setColumnStretch(1, 1);
  finishPage();
  nameControls({{this, "positionPage"}, {exampleEdit, "exampleEdit"},
                {takeMarkButton, "takeMarkButton"}, {fromLabel, "fromLabel"},
                {fromSpin, "fromSpin"}, {beforeLabel, "beforeLabel"}, {beforeSpin, "beforeSpin"},
                {insertLabel, "insertLabel"}, {insertEdit, "insertEdit"}});

  // The example field is not connected, so setExampleName() alone sends no preview.
  connect(insertEdit, &QLineEdit::textChanged, this, &PositionPage::showPreview);
  connect(fromSpin, &SoftSpinBox::numberChanged, this, &PositionPage::showPreview);
  connect(beforeSpin, &SoftSpinBox::numberChanged, this, &PositionPage::showPreview);
  connect(takeMarkButton, &QPushButton::clicked, this, &PositionPage::onTakeMarkClicked);
}

// The positions come from valueOnLeaving(), whereas example() uses SpinValue(), so the two can
// differ while a number is being typed.
PositionOptions PositionPage::options() const {
  PositionOptions options;
  options.from = fromSpin->valueOnLeaving();
  options.before = beforeSpin->valueOnLeaving();
  options.text = FromQ(insertEdit->text());
  return options;
}

void PositionPage::setOptions(const PositionOptions& options) {
  const Quiet quiet(this);
  // A preset may hold any whole number; one beyond int is held as int's
  // limit, which the field brings to its own, rather than cut to a negative.
  auto field = [](long long position) {
    // 3000000000 becomes 2147483647 here. The type is named explicitly because the position is
    // long long and the limits are int, from which clamp could not deduce a single type.
    return static_cast<int>(std::clamp<long long>(position, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
  };
  fromSpin->holdValue(field(options.from));
  beforeSpin->holdValue(field(options.before));
  insertEdit->setText(ToQ(options.text));
}

Text PositionPage::example() const {
  return ReplaceAtPosition(exampleName(), SpinValue(fromSpin), SpinValue(beforeSpin),
                           FromQ(insertEdit->text()));
}

Text PositionPage::exampleName() const { return FromQ(exampleEdit->text()); }

void PositionPage::setExampleName(const Text& name) { exampleEdit->setText(ToQ(name)); }

// Reads the example field, so the name must be set before this is called. "IMG_01.jpg" has ten
// characters and sets both maxima to 10. An example of one character or none leaves the former
// maxima, so an empty field does not shrink the range to nothing.
void PositionPage::fitPositionsToExample() {
  const Text example = exampleName();
  if (example.size() <= 1) return;
  const int length = static_cast<int>(example.size());
  fromSpin->setSoftMaximum(length);
  beforeSpin->setSoftMaximum(length);
}

void PositionPage::showPreview() { context_.status.SetName(example()); }

void PositionPage::onTakeMarkClicked() {
  // Positions count characters; the edit counts UTF-16 units.
  const QString text = exampleEdit->text();
  // Without a mark the cursor's place counts as a mark of length 0. Both positions then become
  // equal, which describes an empty range at the cursor.
  const bool marked = exampleEdit->hasSelectedText();
  const int start = marked ? exampleEdit->selectionStart() : exampleEdit->cursorPosition();
  // The text before the mark is converted and then measured, which turns the offset into
  // characters. A character outside the basic plane takes two units in QString, so using the
  // offset itself would put the positions too far right.
  const auto selStart = static_cast<long long>(FromQ(text.left(start)).size());
  const auto selLength =
      marked ? static_cast<long long>(FromQ(exampleEdit->selectedText()).size()) : 0LL;
  // Positions start at 1 and the second one lies just behind the range. Marking "0123" in
  // "IMG_0123" gives start 4 and length 4, hence from 5 and before 9. The second line reads the
  // first field back, so this order matters: the end is counted from the value that field really
  // holds.
  fromSpin->setValue(static_cast<int>(selStart + 1));
  beforeSpin->setValue(static_cast<int>(SpinValue(fromSpin) + selLength));
}

}  // namespace tovrin
