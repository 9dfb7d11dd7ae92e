// SPDX-License-Identifier: GPL-3.0-or-later
// small.po has "%1 Name abgelehnt" too, which no source here has any more.
void Stale() {
  Tr(U"Der Lauf wurde abgebrochen.");
  IoError(U"Datei %s kann nicht gelesen werden. %s", name, errno);
  TrMark("eine Zeile\nund noch eine \u201E%1\u201C");
}
