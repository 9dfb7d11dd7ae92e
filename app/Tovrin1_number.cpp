// The rename command and the "Nummer" page.
#include "app/Tovrin1.h"

#include "engine/fs.h"
#include "engine/number_run.h"
#include "rules/numbering.h"

namespace tovrin {

// Starts a rename run for the page in front and keeps the number page's preview in step with its
// fields. The selected names and the tree's folder go through BeginRenameCommand first; then the
// page's own method copies its fields into an options struct and passes that to the engine. The
// number fields depend on one another: the digits limit the start number, and a large step raises
// the digits.
void TForm1::BitBtn1Click() {
  Guard([this] {
    RunContext ctx = MakeContext(ShellListView1->SelectedNames());
    BeginRenameCommand(ctx, ShellTreeView1->Path());
    QWidget* page = PageControl1->currentWidget();
    if (page == TabSheet1) {
      RenameByNumber(ctx);
    } else if (page == TabSheet2) {
      RenameDiverse(ctx);
    } else if (page == TabSheet3) {
      RenameByPosition(ctx);
    } else if (page == TabSheet4) {
      RenameByText(ctx);
    } else if (page == TabSheet5) {
      RenameByTag(ctx);
    }
  });
}

void TForm1::RenameByNumber(RunContext& ctx) {
  NumberOptions options;
  options.stem = FromQ(Edit1->text());
  options.digits = static_cast<int>(SpinValue(SpinEdit1));
  options.start = SpinValue(SpinEdit2);
  options.step = SpinValue(SpinEdit6);
  options.replaceExtension = CheckBox1->isChecked();
  options.extension = FromQ(Edit3->text());
  tovrin::RenameByNumber(ctx, options);
}

void TForm1::SpinEdit2Change() {
  SetName(FromQ(Edit1->text()) +
          PadNumber(SpinValue(SpinEdit2), static_cast<int>(SpinValue(SpinEdit1))) +
          FromQ(Edit3->text()));
  SetCount(Text());
}

void TForm1::SpinEdit1Change() {
  // Ten to the power of the digits, less one, is the largest start number that fits: 3 digits give
  // 1000 - 1 = 999. From 10 digits on, the cap of 999999999 keeps the maximum within an int.
  long long maximum = 1;
  for (long long k = SpinValue(SpinEdit1); k > 0; --k) maximum *= 10;
  SpinEdit2->setMaximum(static_cast<int>(std::min<long long>(maximum - 1, 999999999)));
  // Called directly, because setMaximum changes the value, and so signals, only when the start
  // number lies above the new maximum.
  SpinEdit2Change();
}

void TForm1::SpinEdit6Change() {
  const long long step = SpinValue(SpinEdit6);
  // Both lines can act in turn: with a step of 150 and 2 digits, the first raises 2 to 3 and the
  // second 3 to 4. Digits already large enough stay.
  if (step > 9 && SpinValue(SpinEdit1) < 3) SpinEdit1->setValue(3);
  if (step > 99 && SpinValue(SpinEdit1) < 4) SpinEdit1->setValue(4);
}

void TForm1::CheckBox1Click() {
  Edit3->setVisible(CheckBox1->isChecked());
  SetCount(Text());
}

}  // namespace tovrin
