// SPDX-License-Identifier: GPL-3.0-or-later
// The window's language: its own texts from the Qt Linguist catalogues built
// into the program (i18n/tovrin_en.ts for English; i18n/tovrin_de.ts holds
// only the German plural forms, the German texts being the sources), Qt's own
// texts and the locale of sizes and file types.
#pragma once

#include "text/language.h"

namespace tovrin {

// Installs the window's catalogue of the language, in place of the one
// installed before; nothing when it is installed already. The application
// installs the one of the language set at its start by itself.
void InstallWindowTranslation(Language language);

// The catalogue, Qt's own German texts (qtbase_de, where installed) under
// German, and the default locale of the language.
void SetUpLanguage(Language language);

}  // namespace tovrin
