#include "text/error.h"

#include <cerrno>

namespace tovrin {

Text SystemReason(int errnum) {
  // The program's own German texts for the errors a file command can meet,
  // so the messages read German without a generated German locale.
  switch (errnum) {
    case EPERM: return U"Die Operation ist nicht erlaubt";
    case ENOENT: return U"Datei oder Verzeichnis nicht gefunden";
    case EINTR: return U"Unterbrechung während des Betriebssystemaufrufs";
    case EIO: return U"Eingabe-/Ausgabefehler";
    case ENXIO: return U"Kein solches Gerät oder keine solche Adresse";
    case EBADF: return U"Ungültiger Dateideskriptor";
    case EAGAIN: return U"Die Ressource ist zur Zeit nicht verfügbar";
    case ENOMEM: return U"Nicht genügend Hauptspeicher verfügbar";
    case EACCES: return U"Keine Berechtigung";
    case EBUSY: return U"Das Gerät oder die Ressource ist belegt";
    case EEXIST: return U"Die Datei existiert bereits";
    case EXDEV: return U"Ungültiger Link über Gerätegrenzen hinweg";
    case ENODEV: return U"Kein passendes Gerät gefunden";
    case ENOTDIR: return U"Ist kein Verzeichnis";
    case EISDIR: return U"Ist ein Verzeichnis";
    case EINVAL: return U"Das Argument ist ungültig";
    case ENFILE: return U"Zu viele offene Dateien im System";
    case EMFILE: return U"Zu viele offene Dateien";
    case ETXTBSY: return U"Das Programm kann nicht ausgeführt oder verändert werden (busy)";
    case EFBIG: return U"Die Datei ist zu groß";
    case ENOSPC: return U"Auf dem Gerät ist kein Speicherplatz mehr verfügbar";
    case EROFS: return U"Das Dateisystem ist nur lesbar";
    case EMLINK: return U"Zu viele Links";
    case ENAMETOOLONG: return U"Der Dateiname ist zu lang";
    case ENOLCK: return U"Keine Sperren verfügbar";
    case ENOSYS: return U"Die Funktion ist nicht implementiert";
    case ENOTEMPTY: return U"Das Verzeichnis ist nicht leer";
    case ELOOP: return U"Zu viele Ebenen aus symbolischen Links";
    case EOPNOTSUPP: return U"Die Operation wird nicht unterstützt";
    case EOVERFLOW: return U"Der Wert ist zu groß für den Datentyp";
    case ESTALE: return U"Veraltete Dateizugriffsnummer (file handle)";
    case EDQUOT: return U"Der zugewiesene Plattenplatz (Quota) ist überschritten";
    default: return U"Unbekannter Fehler " + ToText(errnum);
  }
}

TovrinError IoError(const Text& pattern, const Text& path, int errnum) {
  Text message = pattern;
  // The reason goes after the path, never into a "%s" of the path itself.
  size_t from = 0;
  if (const size_t at = message.find(U"%s"); at != Text::npos) {
    message.replace(at, 2, path);
    from = at + path.size();
  }
  if (const size_t at = message.find(U"%s", from); at != Text::npos) {
    message.replace(at, 2, SystemReason(errnum));
  }
  return TovrinError(message);
}

}  // namespace tovrin
