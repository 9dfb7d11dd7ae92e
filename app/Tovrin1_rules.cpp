// The "Position", "Text" and "Diverse" pages: previews and runs.
#include "app/Tovrin1.h"

#include "engine/page_runs.h"
#include "rules/cleanup.h"
#include "rules/position.h"
#include "rules/text_rule.h"

namespace tovrin {

// Copies the fields of three pages into options structs for the engine runs, and previews the same
// kinds of change on the example name. In the run methods the tovrin:: prefix is needed to reach
// the free function, since the member of the same name hides it. The two position fields can also
// be filled from the text marked in Edit4.
void TForm1::RenameByPosition(RunContext& ctx) {
  PositionOptions options;
  options.from = SpinValue(SpinEdit3);
  options.before = SpinValue(SpinEdit4);
  options.text = FromQ(Edit2->text());
  tovrin::RenameByPosition(ctx, options);
}

void TForm1::RenameByText(RunContext& ctx) {
  TextOptions options;
  options.search = FromQ(Edit5->text());
  options.replacement = FromQ(Edit6->text());
  options.capitalize = CheckBox3->isChecked();
  tovrin::RenameByText(ctx, options);
}

void TForm1::RenameDiverse(RunContext& ctx) {
  DiverseOptions options;
  options.percentCodes = CheckBox2->isChecked();
  options.joliet = CheckBox4->isChecked();
  options.spacesToUnderscores = CheckBox5->isChecked();
  options.underscoresToSpaces = CheckBox6->isChecked();
  options.umlauts = CheckBox7->isChecked();
  // The cast ties the order of the radio buttons to the values of CaseStyle, so neither can be
  // reordered alone.
  options.caseStyle = static_cast<CaseStyle>(RadioGroup1ItemIndex());
  tovrin::RenameDiverse(ctx, options);
}

void TForm1::Edit2Change() {
  SetName(ReplaceAtPosition(ExampleName(), SpinValue(SpinEdit3), SpinValue(SpinEdit4),
                            FromQ(Edit2->text())));
}

void TForm1::BitBtn3Click() {
  // Positions count characters; the edit counts UTF-16 units.
  const QString text = Edit4->text();
  const bool marked = Edit4->hasSelectedText();
  const int start = marked ? Edit4->selectionStart() : Edit4->cursorPosition();
  // Converting the text before the start yields a character count: one character that takes two
  // UTF-16 units makes start 2, but selStart 1.
  const auto selStart = static_cast<long long>(FromQ(text.left(start)).size());
  const auto selLength =
      marked ? static_cast<long long>(FromQ(Edit4->selectedText()).size()) : 0LL;
  // Positions begin at 1, and the second lies just past the marked text: 3 characters marked after
  // the first 2 give 3 and 6. With nothing marked, both are equal.
  SpinEdit3->setValue(static_cast<int>(selStart + 1));
  // Built on the value SpinEdit3 took, not on selStart, so a start limited by the spin edit's
  // range moves the end with it.
  SpinEdit4->setValue(static_cast<int>(SpinValue(SpinEdit3) + selLength));
}

void TForm1::Edit5Change() {
  SetName(ReplaceFirstText(ExampleName(), FromQ(Edit5->text()), FromQ(Edit6->text()),
                           CheckBox3->isChecked()));
}

void TForm1::RadioGroup1Click() {
  SetName(ExampleName());
  SetName(ApplyCaseStyle(ExampleName(), static_cast<CaseStyle>(RadioGroup1ItemIndex())));
}

void TForm1::CheckBox5Click() {
  // Both boxes may be off, but not both on. Acting only on a checked box also keeps the two
  // handlers from answering each other without end.
  if (CheckBox5->isChecked()) CheckBox6->setChecked(false);
}

void TForm1::CheckBox6Click() {
  if (CheckBox6->isChecked()) CheckBox5->setChecked(false);
}

}  // namespace tovrin
