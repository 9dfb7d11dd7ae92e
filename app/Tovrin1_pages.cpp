// Page changes and the page items of the "Datei" menu.
#include "app/Tovrin1.h"

namespace tovrin {

void TForm1::PageControl1Change() {
  QWidget* page = PageControl1->currentWidget();
  // The page's hint is its tab's tool tip.
  panels_[0]->setText(PageControl1->tabToolTip(PageControl1->currentIndex()));
  if (page == TabSheet1) {
    SpinEdit2Change();
  } else if (page == TabSheet5) {
    ComboBox1Change();
  } else {
    SetName(ExampleName());
  }
  Button1->setEnabled(page != TabSheet2);
  // Clean-ups record no undo journal; the colour stays until "UnDo-Datei" is switched.
  if (page == TabSheet2) SetBackground(Panel3, kRed);
}

void TForm1::Verzeichnisffnen1Click() {
  SetActivePage(TabSheet1);
  PageControl1Change();
}

void TForm1::N20Entfernen1Click() {
  SetActivePage(TabSheet2);
  PageControl1Change();
}

void TForm1::Teileersetzen1Click() {
  SetActivePage(TabSheet3);
  PageControl1Change();
}

void TForm1::Textersetzen1Click() {
  SetActivePage(TabSheet4);
  PageControl1Change();
}

// Only the page; the status texts, "UnDo" and the panel colour stay.
void TForm1::MP3Tag1Click() { SetActivePage(TabSheet5); }

}  // namespace tovrin
