// Page changes and the page items of the "Datei" menu.
#include "app/Tovrin1.h"

namespace tovrin {

void TForm1::PageControl1Change() {}
void TForm1::Verzeichnisffnen1Click() {}
void TForm1::N20Entfernen1Click() {}
void TForm1::Teileersetzen1Click() {}
void TForm1::Textersetzen1Click() {}
void TForm1::MP3Tag1Click() {}

}  // namespace tovrin
