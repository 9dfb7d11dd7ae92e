// SPDX-License-Identifier: GPL-3.0-or-later
// small.po has all of these but the last.
void Untranslated() {
  Tr(U"Der Lauf wurde abgebrochen.");
  IoError(U"Datei %s kann nicht gelesen werden. %s", name, errno);
  TrCount("%1 Name abgelehnt", "%1 Namen abgelehnt", n);
  TrMark("eine Zeile\nund noch eine \u201E%1\u201C");
  Tr("Noch nicht \u00FCbersetzt.");
}
