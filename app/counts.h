// SPDX-License-Identifier: GPL-3.0-or-later
// Counted nouns as the window writes them: one function per noun, its
// singular and plural forms given by the translation of the window's
// language (German's own in tovrin_de.ts).
#pragma once

#include <QCoreApplication>
#include <QString>

namespace tovrin {

// "1 Datei", "2 Dateien".
inline QString FilesCount(long long n) {
  const int count = static_cast<int>(n);
  return QCoreApplication::translate("tovrin::Counts", "%n Datei(en)", nullptr, count);
}

// "1 Byte", "2 Bytes".
inline QString BytesCount(long long n) {
  const int count = static_cast<int>(n);
  return QCoreApplication::translate("tovrin::Counts", "%n Byte(s)", nullptr, count);
}

// The counter over the preview: "31 Dateien, 31 markiert".
inline QString SelectionCount(long long files, long long marked) {
  return QCoreApplication::translate("tovrin::Counts", "%1, %2 markiert")
      .arg(FilesCount(files), QString::number(marked));
}

}  // namespace tovrin
