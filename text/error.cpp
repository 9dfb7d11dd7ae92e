// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/error.h"

#include <cerrno>
#include "text/display.h"
#include "text/translate.h"

namespace tovrin {

// Each German text is also the id under which the catalogue holds its translation, so rewording
// one here means rewording its catalogue entry too.
Text SystemReason(int errnum) {
  // The program's own German texts for the errors a file command can meet,
  // so the messages read German without a generated German locale.
  switch (errnum) {
    case EPERM: return Tr(U"Die Operation ist nicht erlaubt");
    case ENOENT: return Tr(U"Datei oder Verzeichnis nicht gefunden");
    case EINTR: return Tr(U"Unterbrechung während des Betriebssystemaufrufs");
    case EIO: return Tr(U"Eingabe-/Ausgabefehler");
    case ENXIO: return Tr(U"Kein solches Gerät oder keine solche Adresse");
    case EBADF: return Tr(U"Ungültiger Dateideskriptor");
    // On Linux EWOULDBLOCK has the same value as EAGAIN, so a case of its own would be a duplicate
    // label and not compile.
    case EAGAIN: return Tr(U"Die Ressource ist zur Zeit nicht verfügbar");
    case ENOMEM: return Tr(U"Nicht genügend Hauptspeicher verfügbar");
    case EACCES: return Tr(U"Keine Berechtigung");
    case EBUSY: return Tr(U"Das Gerät oder die Ressource ist belegt");
    case EEXIST: return Tr(U"Die Datei existiert bereits");
    case EXDEV: return Tr(U"Ungültiger Link über Gerätegrenzen hinweg");
    case ENODEV: return Tr(U"Kein passendes Gerät gefunden");
    case ENOTDIR: return Tr(U"Ist kein Verzeichnis");
    case EISDIR: return Tr(U"Ist ein Verzeichnis");
    case EINVAL: return Tr(U"Das Argument ist ungültig");
    case ENFILE: return Tr(U"Zu viele offene Dateien im System");
    case EMFILE: return Tr(U"Zu viele offene Dateien");
    case ETXTBSY: return Tr(U"Das Programm kann nicht ausgeführt oder verändert werden (busy)");
    case EFBIG: return Tr(U"Die Datei ist zu groß");
    case ENOSPC: return Tr(U"Auf dem Gerät ist kein Speicherplatz mehr verfügbar");
    case EROFS: return Tr(U"Das Dateisystem ist nur lesbar");
    case EMLINK: return Tr(U"Zu viele Links");
    case ENAMETOOLONG: return Tr(U"Der Dateiname ist zu lang");
    case ENOLCK: return Tr(U"Keine Sperren verfügbar");
    case ENOSYS: return Tr(U"Die Funktion ist nicht implementiert");
    case ENOTEMPTY: return Tr(U"Das Verzeichnis ist nicht leer");
    case ELOOP: return Tr(U"Zu viele Ebenen aus symbolischen Links");
    case EOPNOTSUPP: return Tr(U"Die Operation wird nicht unterstützt");
    case EOVERFLOW: return Tr(U"Der Wert ist zu groß für den Datentyp");
    case ESTALE: return Tr(U"Veraltete Dateizugriffsnummer (file handle)");
    case EDQUOT: return Tr(U"Der zugewiesene Plattenplatz (Quota) ist überschritten");
    // The number goes in after the translation, so a single catalogue entry serves every unlisted
    // error: 200 gives "Unbekannter Fehler 200".
    default: return Fill(Tr(U"Unbekannter Fehler %1"), {ToText(errnum)});
  }
}

TovrinError IoError(const Text& pattern, const Text& path, int errnum) {
  // Translated while the placeholders are still in it, since the catalogue knows only the bare
  // pattern. The two are filled by position, so a translation has to keep the path before the
  // reason.
  Text message = Tr(pattern);
  // The reason goes after the path, never into a "%s" of the path itself.
  size_t from = 0;
  if (const size_t at = message.find(U"%s"); at != Text::npos) {
    // The path is escaped because a line feed in a file name would otherwise break the message.
    const Text shown = EscapeForDisplay(path);
    message.replace(at, 2, shown);
    // The next search starts behind the inserted path. With the path "a%s" in "Datei %s kann", the
    // placeholder is at 6 and the path has 3 characters, so the search goes on from 9 and passes
    // over the path's own "%s".
    from = at + shown.size();
  }
  // A pattern with one placeholder gets the path but no reason; one with none stays as translated.
  if (const size_t at = message.find(U"%s", from); at != Text::npos) {
    message.replace(at, 2, SystemReason(errnum));
  }
  return TovrinError(message);
}

}  // namespace tovrin
