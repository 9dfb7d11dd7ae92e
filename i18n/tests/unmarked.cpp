// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of small_en.ts, and a German text no translator can reach.
class Sample : public QObject {
  Q_OBJECT
  void Texts(int n) {
    tr("&Umbenennen");
    tr("Abbrechen");
    QCoreApplication::translate("Sample",
                                "%1 von %2 Dateien");
    tr("%n Datei(en)", nullptr, n);
    // A comment may say "Schließen".
    button->setText(QStringLiteral("Schließen"));
  }
};
