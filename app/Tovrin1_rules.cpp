// The "Position", "Text" and "Diverse" pages.
#include "app/Tovrin1.h"

#include "engine/error.h"

namespace tovrin {

void TForm1::RenameByPosition(RunContext&) {
  throw TovrinError(U"Diese Seite kann noch nicht umbenennen.");
}
void TForm1::RenameByText(RunContext&) {
  throw TovrinError(U"Diese Seite kann noch nicht umbenennen.");
}
void TForm1::RenameDiverse(RunContext&) {
  throw TovrinError(U"Diese Seite kann noch nicht umbenennen.");
}
void TForm1::Edit2Change() {}
void TForm1::BitBtn3Click() {}
void TForm1::Edit5Change() {}
void TForm1::RadioGroup1Click() {}
void TForm1::CheckBox5Click() {}
void TForm1::CheckBox6Click() {}

}  // namespace tovrin
