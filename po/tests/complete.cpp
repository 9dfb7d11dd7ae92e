// SPDX-License-Identifier: GPL-3.0-or-later
// Each kind of mark the check reads, all of them in small.po.
void Complete() {
  Tr(U"Der Lauf wurde "
     U"abgebrochen.");
  IoError(U"Datei %s kann nicht gelesen werden. %s", name, errno);
  TrCount("%1 Name abgelehnt", "%1 Namen abgelehnt", n);
  TrMark("eine Zeile\n"
         "und noch eine \u201E%1\u201C");
  Tr(variable);  // no literal: not a text of its own
  // A comment may say „größer“, and a spelling the program only reads is no text:
  if (given == "gro\u00DF") given = "gross";  // typed, not shown
  const char32_t umlaut = U'\u00E4';
}
