// The "MP3-Tag" page and its profiles.
#include "app/Tovrin1.h"

#include "engine/error.h"

namespace tovrin {

void TForm1::RenameByTag(RunContext&) {
  throw TovrinError(U"Diese Seite kann noch nicht umbenennen.");
}
void TForm1::ComboBox1Change() {}
void TForm1::Label5Click() {}
void TForm1::Button2Click() {}
void TForm1::GroupBox1DblClick() {}
void TForm1::Label6Click() {}
void TForm1::Label21Click() {}
void TForm1::Label22Click() {}
void TForm1::Label23Click() {}

}  // namespace tovrin
