// SPDX-License-Identifier: GPL-3.0-or-later
// A German sentence glued together outside the marks reaches no translator.
void Unmarked() {
  Tr(U"Der Lauf wurde abgebrochen.");
  IoError(U"Datei %s kann nicht gelesen werden. %s", name, errno);
  TrCount("%1 Name abgelehnt", "%1 Namen abgelehnt", n);
  TrMark("eine Zeile\nund noch eine \u201E%1\u201C");
  return U"Datei " + name + U" ist gr\u00F6\u00DFer als erlaubt.";
}
