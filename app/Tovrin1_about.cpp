// About, help, homepage, mail to the author and closing.
#include "app/Tovrin1.h"

namespace tovrin {

void TForm1::FormDblClick() {}
void TForm1::Info2Click() {}
void TForm1::Homepage1Click() {}
void TForm1::EmailanAutor1Click() {}
void TForm1::Beenden1Click() { close(); }

}  // namespace tovrin
