// SPDX-License-Identifier: GPL-3.0-or-later
// small_en.ts has "Abbrechen" too, which no source has any more.
class Sample : public QObject {
  Q_OBJECT
  void Texts(int n) {
    tr("&Umbenennen");
    tr("%1 von %2 Dateien");
    tr("%n Datei(en)", nullptr, n);
  }
};
