// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of small_en.ts, and the plural of small_de.ts.
class Sample : public QObject {
  Q_OBJECT
  void Texts(int n) {
    tr("&Umbenennen");
    tr("Abbrechen");
    tr("%1 von %2 Dateien");
    tr("%n Datei(en)", nullptr, n);
  }
};
