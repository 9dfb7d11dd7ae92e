// SPDX-License-Identifier: GPL-3.0-or-later
// small_en.ts has all of these but the last.
class Sample : public QObject {
  Q_OBJECT
  void Texts(int n) {
    tr("&Umbenennen");
    tr("Abbrechen");
    tr("%1 von %2 Dateien");
    tr("%n Datei(en)", nullptr, n);
    tr("Noch nicht übersetzt.");
  }
};
