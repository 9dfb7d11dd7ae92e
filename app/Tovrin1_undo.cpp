// Undo, the journal file commands and the time stamp options.
#include "app/Tovrin1.h"

namespace tovrin {

void TForm1::UnDo1Click() {}
void TForm1::UnDoDatei1Click() {}
void TForm1::UnDoDateilschen1Click() {}
void TForm1::TimeAClick() {}
void TForm1::TimeTClick() {}

}  // namespace tovrin
