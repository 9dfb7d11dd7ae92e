// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <optional>

namespace tovrin {
namespace {

// The catalogue installed and its language; the application owns it.
struct Installed {
  QPointer<QTranslator> translator;
  std::optional<Language> language;
};

Installed& WindowCatalogue() {
  static Installed installed;
  return installed;
}

// Every window speaks the language of the start from its first text on,
// also where no one calls SetUpLanguage (the tests build windows without).
void InstallAtStart() { InstallWindowTranslation(CurrentLanguage()); }
Q_COREAPP_STARTUP_FUNCTION(InstallAtStart)

}  // namespace

void InstallWindowTranslation(Language language) {
  Installed& installed = WindowCatalogue();
  if (installed.translator && installed.language == language) return;
  if (installed.translator) {
    QCoreApplication::removeTranslator(installed.translator);
    delete installed.translator;
  }
  auto* translator = new QTranslator(QCoreApplication::instance());
  const QString name = language == Language::English ? QStringLiteral("tovrin_en") : QStringLiteral("tovrin_de");
  if (translator->load(name, QStringLiteral(":/i18n"))) {
    QCoreApplication::installTranslator(translator);
    installed.translator = translator;
  } else {
    delete translator;
  }
  installed.language = language;
}

void SetUpLanguage(Language language) {
  InstallWindowTranslation(language);
  // Qt's own texts (the line edits' context menu, the standard buttons) and
  // the file types in the window's language, whatever the system's: Qt's own
  // are English, German comes from Qt's translations, which the package only
  // recommends; without them those few texts stay English.
  static QPointer<QTranslator> qtTexts;
  if (language == Language::English) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (qtTexts) {
      QCoreApplication::removeTranslator(qtTexts);
      delete qtTexts;
    }
    return;
  }
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  if (qtTexts) return;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
    qtTexts = translator;
  } else {
    delete translator;
  }
}

}  // namespace tovrin
