// Undo, the journal file commands and the time stamp options.
#include "app/Tovrin1.h"

#include "engine/undo.h"

namespace tovrin {

void TForm1::UnDo1Click() {
  Guard([this] {
    RunContext ctx = MakeContext({});
    UndoLastRun(ctx, ShellTreeView1->Path());
  });
}

// The menu has toggled the mark already.
void TForm1::UnDoDatei1Click() { SetBackground(Panel3, UnDoDatei1->isChecked() ? kLime : kFuchsia); }

void TForm1::UnDoDateilschen1Click() {
  Guard([this] {
    RunContext ctx = MakeContext({});
    DeleteJournalFile(ctx);
  });
}

void TForm1::TimeAClick() {
  TimeT->setChecked(false);
  state_.TimeStampMode = TimeA->isChecked() ? 1 : 0;
}

void TForm1::TimeTClick() {
  TimeA->setChecked(false);
  state_.TimeStampMode = TimeT->isChecked() ? 2 : 0;
}

}  // namespace tovrin
