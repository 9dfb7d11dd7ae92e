// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start_mode.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "text/translate.h"

namespace tovrin {
namespace {

// Decides, from the command line and the environment alone, whether the program prints a text or
// opens its window, and supplies some of those texts. ChooseStartMode only reads the arguments,
// while TakeLanguageArgument removes the language options from argv in place and lowers argc, so
// whatever reads the arguments afterwards no longer sees them. The message functions build their
// strings through Tr and print nothing themselves.
bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// QT_QPA_PLATFORM holds platforms to try in turn ("wayland;xcb"), each with
// options after a ":". Only xcb and the wayland ones need a display server.
bool PlatformNeedsNoDisplay() {
  // One entry that is neither empty, xcb nor wayland-like is enough: "xcb;offscreen:x" gives true
  // at its second entry, "wayland-egl;xcb" gives false.
  const char* value = std::getenv("QT_QPA_PLATFORM");
  if (!value || !*value) return false;
  std::string_view rest(value);
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    std::string_view platform = rest.substr(0, end);
    platform = platform.substr(0, platform.find(':'));
    if (!platform.empty() && platform != "xcb" && !platform.starts_with("wayland")) return true;
    // The last entry has no ";" after it. Without the npos case, end + 1 would wrap to 0 and the
    // loop would read the same entry forever.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return false;
}

}  // namespace

StartMode ChooseStartMode(int argc, char** argv) {
  bool qtDecides = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    // Help and version return at once, before any display check, so they work on a plain console
    // too. The first of them on the line wins.
    if (argument == "--help" || argument == "--hilfe" || argument == "-h") return StartMode::Help;
    if (argument == "--version" || argument == "-V") return StartMode::Version;
    // With either option the display variables no longer matter, but the loop goes on because a
    // later --help still takes precedence.
    qtDecides = qtDecides || argument == "-platform" || argument == "-display";
  }
  if (qtDecides || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || PlatformNeedsNoDisplay()) {
    return StartMode::Window;
  }
  return StartMode::NoDisplay;
}

// The environment gives the default and a valid option replaces it; among several valid ones the
// last wins. A bad value leaves the language as it was and sets wrong, which a later valid option
// does not clear.
LanguageChoice TakeLanguageArgument(int& argc, char** argv) {
  LanguageChoice choice;
  choice.language = LanguageFromEnvironment();
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    std::string_view value;
    bool isOption = false;
    for (const std::string_view name : {"--sprache", "--language"}) {
      if (argument == name) {
        isOption = true;
        // The value is the next argument, consumed here; as the last argument, the option leaves
        // value empty.
        if (i + 1 < argc) value = argv[++i];
      } else if (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=') {
        isOption = true;
        // For "--sprache=en" the name has 9 characters, so the value starts at index 10.
        // "--sprachen" fails the "=" test and stays an ordinary argument.
        value = argument.substr(name.size() + 1);
      }
    }
    if (!isOption) {
      // kept never exceeds i, so no unread argument is overwritten.
      argv[kept++] = argv[i];
      continue;
    }
    if (const std::optional<Language> named = LanguageNamed(value)) {
      choice.language = *named;
    } else {
      choice.wrong = true;
      choice.wrongValue = value;
    }
  }
  // Keeps the list null-terminated at its new length, as main's argv is.
  argv[kept] = nullptr;
  argc = kept;
  return choice;
}

std::string WrongLanguageMessage(std::string_view value) {
  return Fill(Tr("tovrin: --sprache erwartet de oder en, nicht %1.\n"), {Quoted(value)});
}

std::string NoDisplayMessage() {
  return Tr("tovrin: Kein Bildschirm gefunden, weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt; "
            "ohne Fenster geht es mit tovrin-cli.\n");
}

std::string WindowHelpText() {
  return Tr("Aufruf: tovrin [SCHALTER] [PFAD ...]\n"
         "Öffnet das Fenster \"Dateien umbenennen...\": viele Dateien eines Ordners auf einmal\n"
         "umbenennen. Ohne Fenster, für Skripte: tovrin-cli --hilfe\n"
         "\n"
         "Ein Schalter beginnt mit \"-\" (oder \"/\"); jeder dieser Buchstaben darin schaltet\n"
         "eine Vorgabe um, groß oder klein geschrieben:\n"
         "  n  keine Datei UnDoTovrin.udo schreiben (\"UnDo-Datei\" aus)\n"
         "  r  der Desktop ist die Wurzel des Ordnerbaums (\"Desktop als Root\")\n"
         "  g  die Dateiliste zeigt große Symbole\n"
         "  k  die Dateiliste zeigt kleine Symbole\n"
         "  d  die Dateiliste zeigt Details, \"Gitterlinien\" wird wählbar\n"
         "  a  umbenannte Dateien bekommen die aktuelle Systemzeit\n"
         "  t  Zeitstempel ab dem der ersten Datei, je Datei eine Sekunde mehr\n"
         "So schaltet -nd das Journal aus und zeigt Details.\n"
         "\n"
         "Jedes andere Argument ist ein Pfad. Eine Datei öffnet ihren Ordner und wird in der\n"
         "Liste markiert (bei .mp3 mit der Seite \"MP3-Tag\"); ein Ordner wird selbst geöffnet.\n"
         "\n"
         "  --sprache de|en      Sprache (sonst nach LC_ALL, LC_MESSAGES, LANG, LANGUAGE)\n"
         "  --help, --hilfe, -h  diese Hilfe\n"
         "  --version, -V        Version, Autor, Kontakt und Homepage\n"
         "Mehr: man tovrin, und im Fenster \"Hilfe\" (F1).\n");
}

}  // namespace tovrin
