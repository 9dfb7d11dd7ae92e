// SPDX-License-Identifier: GPL-3.0-or-later
// Checks a Qt Linguist catalogue of the window against the sources.
//   translation_check LUPDATE CATALOGUE.ts all|plurals [-I FOLDER]... SOURCE...
// runs lupdate over the sources into a copy of the catalogue, so the file
// itself is left alone, and fails on every text that the copy then holds
// without a finished translation (a text new to the catalogue, or one left
// unfinished) and on every entry that no source has any more. "all" asks a
// translation of every text (English); "plurals" only of the texts counted
// with %n (German, whose other texts are the sources themselves). Each
// translation must hold the same places %1 ... %9 (and %n outside counted
// texts) as its text. A literal of the sources that reads German (a German
// letter or quotation mark) outside the marks (tr, QT_TR_NOOP,
// QT_TRANSLATE_NOOP, translate, and Tr of the engine's catalogue) is a fault
// too: no translator can reach it.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

struct Message {
  QString context;
  QString source;
  bool numerus = false;
  QString type;  // of the translation: "", "unfinished", "vanished", "obsolete"
  QStringList forms;
};

// The messages of a catalogue in their order; a numerus message ends with
// its translation element, which holds the forms.
QList<Message> ReadCatalogue(const QString& path, QString& error) {
  QList<Message> messages;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("cannot read %1").arg(path);
    return messages;
  }
  QXmlStreamReader xml(&file);
  QString context;
  Message message;
  bool inTranslation = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement() && xml.name() == QLatin1String("translation")) {
      inTranslation = false;
      messages << message;
      continue;
    }
    if (!xml.isStartElement()) continue;
    const auto name = xml.name();
    if (name == QLatin1String("name") && !inTranslation) {
      context = xml.readElementText();
    } else if (name == QLatin1String("message")) {
      message = Message{context, {}, xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes"), {}, {}};
    } else if (name == QLatin1String("source")) {
      message.source = xml.readElementText();
    } else if (name == QLatin1String("translation")) {
      message.type = xml.attributes().value(QLatin1String("type")).toString();
      if (message.numerus) {
        inTranslation = true;
      } else {
        message.forms << xml.readElementText();
        messages << message;
      }
    } else if (name == QLatin1String("numerusform")) {
      message.forms << xml.readElementText();
    }
  }
  if (xml.hasError()) error = QStringLiteral("%1: %2").arg(path, xml.errorString());
  return messages;
}

// The places a text fills: %1 to %9, and %n but in a counted text, whose
// singular may name its number in words.
QSet<QString> Places(const QString& text, bool counted) {
  static const QRegularExpression place(QStringLiteral("%[1-9n]"));
  static const QRegularExpression numbered(QStringLiteral("%[1-9]"));
  QSet<QString> places;
  for (const QRegularExpressionMatch& match : (counted ? numbered : place).globalMatch(text)) {
    places.insert(match.captured());
  }
  return places;
}

// Whether a text reads German: it has a German letter or quotation mark.
bool LooksGerman(const QString& text) {
  static const QRegularExpression german(QStringLiteral("[\u00E4\u00F6\u00FC\u00C4\u00D6\u00DC\u00DF\u201E]"));
  return text.contains(german);
}

// Whether the literal whose token starts at `at` is the text of a mark: it
// follows "mark(" directly, or it follows the context literal (from
// contextAt to contextEnd) and comma of translate() or QT_TRANSLATE_NOOP().
bool IsMarked(const QString& text, qsizetype at, qsizetype contextAt, qsizetype contextEnd) {
  static const QRegularExpression mark(
      QStringLiteral("\\b(tr|QT_TR_NOOP|QT_TRANSLATE_NOOP|translate|Tr|TrMark|TrCount)\\s*\\(\\s*$"));
  static const QRegularExpression context(QStringLiteral("\\b(QT_TRANSLATE_NOOP|translate)\\s*\\(\\s*$"));
  if (mark.match(text.left(at)).hasMatch()) return true;
  return contextAt >= 0 && text.mid(contextEnd, at - contextEnd).trimmed() == QLatin1String(",") &&
         context.match(text.left(contextAt)).hasMatch();
}

// The German-looking literals of a source outside the marks, as "file:line: text".
QStringList UnmarkedGerman(const QString& path) {
  QStringList found;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("%1: cannot be read").arg(path)};
  const QString text = QString::fromUtf8(file.readAll());
  qsizetype at = 0;
  int line = 1;
  // The literal before: whether it was marked, where its token began and where it ended.
  bool lastMarked = false;
  qsizetype lastToken = -1;
  qsizetype lastEnd = -1;
  while (at < text.size()) {
    const QChar c = text[at];
    if (c == u'\n') {
      ++line;
      ++at;
    } else if (text.mid(at, 2) == QLatin1String("//")) {
      at = text.indexOf(u'\n', at);
      if (at < 0) break;
    } else if (text.mid(at, 2) == QLatin1String("/*")) {
      const qsizetype end = text.indexOf(QLatin1String("*/"), at + 2);
      line += text.mid(at, (end < 0 ? text.size() : end) - at).count(u'\n');
      at = end < 0 ? text.size() : end + 2;
    } else if (c == u'\'') {
      ++at;
      while (at < text.size() && text[at] != u'\'') at += text[at] == u'\\' ? 2 : 1;
      ++at;
    } else if (c == u'"') {
      const qsizetype start = at;
      // The prefix of u8"", U"" and L"" literals belongs to the token before.
      qsizetype token = start;
      while (token > 0 && (text[token - 1] == u'u' || text[token - 1] == u'U' || text[token - 1] == u'8' ||
                           text[token - 1] == u'L')) {
        --token;
      }
      ++at;
      while (at < text.size() && text[at] != u'"') at += text[at] == u'\\' ? 2 : 1;
      ++at;
      const QString literal = text.mid(start + 1, at - start - 2);
      const bool adjacent = lastEnd >= 0 && text.mid(lastEnd, token - lastEnd).trimmed().isEmpty();
      const bool marked = adjacent ? lastMarked : IsMarked(text, token, lastToken, lastEnd);
      if (!marked && LooksGerman(literal)) {
        found << QStringLiteral("%1:%2: a German text outside the marks: \"%3\"").arg(path).arg(line).arg(literal);
      }
      lastMarked = marked;
      lastToken = token;
      lastEnd = at;
    } else {
      ++at;
    }
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QStringList arguments = application.arguments().mid(1);
  if (arguments.size() < 4 || (arguments[2] != QLatin1String("all") && arguments[2] != QLatin1String("plurals"))) {
    std::fputs("Aufruf: translation_check LUPDATE KATALOG.ts all|plurals [-I ORDNER]... QUELLE...\n", stderr);
    return 2;
  }
  const QString lupdate = arguments.takeFirst();
  const QString catalogue = arguments.takeFirst();
  const bool pluralsOnly = arguments.takeFirst() == QLatin1String("plurals");

  QTemporaryDir folder;
  const QString copy = folder.filePath(QStringLiteral("copy.ts"));
  if (!folder.isValid() || !QFile::copy(catalogue, copy)) {
    std::fprintf(stderr, "cannot copy %s\n", qPrintable(catalogue));
    return 2;
  }
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  QStringList lupdateArguments{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none")};
  if (pluralsOnly) lupdateArguments << QStringLiteral("-pluralonly");
  lupdateArguments << arguments << QStringLiteral("-ts") << copy;
  QProcess run;
  run.setProcessChannelMode(QProcess::ForwardedChannels);
  run.start(lupdate, lupdateArguments);
  if (!run.waitForFinished(120000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
    std::fprintf(stderr, "lupdate failed on %s\n", qPrintable(catalogue));
    return 2;
  }

  QString error;
  const QList<Message> messages = ReadCatalogue(copy, error);
  if (!error.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 2;
  }
  int faults = 0;
  const auto report = [&faults](const Message& message, const char* what) {
    std::printf("%s: \"%s\": %s\n", qPrintable(message.context), qPrintable(message.source), what);
    ++faults;
  };
  for (const QString& source : arguments) {
    if (source.startsWith(QLatin1Char('-')) || !QFileInfo(source).isFile()) continue;
    for (const QString& fault : UnmarkedGerman(source)) {
      std::printf("%s\n", qPrintable(fault));
      ++faults;
    }
  }
  for (const Message& message : messages) {
    if (message.type == QLatin1String("vanished") || message.type == QLatin1String("obsolete")) {
      report(message, "no source has this text any more");
      continue;
    }
    if (pluralsOnly && !message.numerus) continue;
    if (message.type == QLatin1String("unfinished")) {
      report(message, "not translated");
      continue;
    }
    for (const QString& form : message.forms) {
      if (form.isEmpty()) {
        report(message, "a form of the translation is empty");
      } else if (Places(form, message.numerus) != Places(message.source, message.numerus)) {
        report(message, "the translation has other places than the text");
      }
    }
  }
  if (faults > 0) {
    std::printf("%d fault(s) in the texts of the sources and %s; the README's \"Languages\" tells how "
                "lupdate brings the texts into the catalogue.\n",
                faults, qPrintable(catalogue));
    return 1;
  }
  std::printf("%s: %lld texts, every one translated.\n", qPrintable(catalogue), static_cast<long long>(messages.size()));
  return 0;
}
