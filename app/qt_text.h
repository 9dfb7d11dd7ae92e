// SPDX-License-Identifier: GPL-3.0-or-later
// Text and QString: a QString is made from a Text for display, and typed
// QString input becomes Text.
#pragma once

#include <QString>

#include "text/display.h"
#include "text/text.h"

namespace tovrin {

// The bytes of a name that are no UTF-8 (held as U+DC80 to U+DCFF) show as
// U+FFFD: a QString cannot carry them back to the disk anyway.
inline QString ToQ(const Text& text) {
  QString shown = QString::fromStdU32String(text);
  for (QChar& c : shown) {
    if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF) c = QChar(QChar::ReplacementCharacter);
  }
  return shown;
}

inline Text FromQ(const QString& text) { return text.toStdU32String(); }

// A name as the window shows it on one line (EscapeForDisplay): line feeds,
// tabs, invisible and turning characters and bytes that are no UTF-8
// written out. Only for showing; the name itself stays as it is.
inline QString ShownQ(const Text& name) { return QString::fromStdU32String(EscapeForDisplay(name)); }

}  // namespace tovrin
