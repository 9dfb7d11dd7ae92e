// SPDX-License-Identifier: GPL-3.0-or-later
// Counted nouns as the window writes them: one function per noun, so that a
// translation can take each over whole (tr("%n Datei(en)", nullptr, n)).
#pragma once

#include <QString>

namespace tovrin {

// "1 Datei", "2 Dateien".
inline QString FilesCount(long long n) {
  return n == 1 ? QStringLiteral("1 Datei") : QStringLiteral("%1 Dateien").arg(n);
}

// "1 Byte", "2 Bytes".
inline QString BytesCount(long long n) {
  return n == 1 ? QStringLiteral("1 Byte") : QStringLiteral("%1 Bytes").arg(n);
}

// The counter over the preview: "31 Dateien, 31 markiert".
inline QString SelectionCount(long long files, long long marked) {
  return FilesCount(files) + QStringLiteral(", %1 markiert").arg(marked);
}

}  // namespace tovrin
