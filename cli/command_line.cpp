#include "cli/command_line.h"

#include <charconv>
#include <climits>
#include <map>

#include "engine/fs.h"

namespace tovrin::cli {
namespace {

const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"nummer", Command::Number}, {"diverse", Command::Diverse},
      {"position", Command::Position}, {"text", Command::Text},
      {"mp3", Command::Mp3}, {"undo", Command::Undo},
      {"udo-loeschen", Command::DeleteJournal}};
  return commands;
}

long long WholeNumber(const std::string& option, const std::string& value, long long low,
                      long long high) {
  long long number = 0;
  const char* first = value.data();
  const char* last = value.data() + value.size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, number);
  if (value.empty() || error != std::errc() || end != last || number < low || number > high) {
    if (low == LLONG_MIN) {
      throw UsageError(option + " erwartet eine ganze Zahl, nicht \u201E" + value + "\u201C.");
    }
    throw UsageError(option + " erwartet eine ganze Zahl von " + std::to_string(low) + " bis " +
                     std::to_string(high) + ", nicht \u201E" + value + "\u201C.");
  }
  return number;
}

CaseStyle CaseStyleOf(const std::string& value) {
  if (value == "unveraendert" || value == "unverändert") return CaseStyle::Unchanged;
  if (value == "capitalize") return CaseStyle::Capitalize;
  if (value == "gross" || value == "groß") return CaseStyle::Upper;
  if (value == "klein") return CaseStyle::Lower;
  throw UsageError("--schreibweise erwartet unveraendert, capitalize, gross oder klein, nicht \u201E" +
                   value + "\u201C.");
}

TagChoices ChoicesOf(const std::string& value) {
  TagChoices choices;
  size_t start = 0;
  for (size_t i = 0; i < 4; ++i) {
    const size_t comma = value.find(',', start);
    if ((i < 3) == (comma == std::string::npos)) {
      throw UsageError("--teile erwartet vier Teile mit Komma dazwischen, etwa "
                       "Interpret,Nichts,Nummer,Titel.");
    }
    choices[i] = FromUtf8(value.substr(start, comma == std::string::npos ? comma : comma - start));
    start = comma + 1;
  }
  return choices;
}

// Walks the arguments; an option's value is the next argument or follows "=".
class Arguments {
 public:
  explicit Arguments(const std::vector<std::string>& args) : args_(args) {}
  bool Done() const { return next_ >= args_.size(); }
  const std::string& Take() { return args_[next_++]; }
  std::string Value(const std::string& option, const std::string& inline_value, bool hasInline) {
    if (hasInline) return inline_value;
    if (Done()) throw UsageError(option + " braucht einen Wert.");
    return Take();
  }

 private:
  const std::vector<std::string>& args_;
  size_t next_ = 0;
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool haveCommand = false;
  bool filesOnly = false;
  bool digitsGiven = false;
  bool partsGiven = false;
  bool profileGiven = false;
  bool searchGiven = false;
  bool help = false;
  Arguments in(args);
  while (!in.Done()) {
    const std::string arg = in.Take();
    if (filesOnly || arg.empty() || arg[0] != '-' || arg == "-") {
      if (!haveCommand) {
        const auto found = Commands().find(arg);
        if (found == Commands().end()) {
          throw UsageError("Unbekannter Befehl \u201E" + arg + "\u201C.");
        }
        line.command = found->second;
        haveCommand = true;
        continue;
      }
      const Text name = FromFsName(arg);
      if (!IsBareName(name)) {
        throw UsageError("\u201E" + arg + "\u201C ist kein Dateiname im Ordner (ohne \u201E/\u201C).");
      }
      line.files.push_back(name);
      continue;
    }
    if (arg == "--") {
      filesOnly = true;
      continue;
    }
    std::string option = arg;
    std::string inlineValue;
    bool hasInline = false;
    if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      option = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
      hasInline = true;
    }
    auto value = [&] { return in.Value(option, inlineValue, hasInline); };
    auto flag = [&] {
      if (hasInline) throw UsageError(option + " hat keinen Wert.");
      return true;
    };

    // Options of the whole tool, before or after the command.
    if (option == "--hilfe" || option == "-h") {
      help = flag();
      continue;
    }
    if (option == "-C") {
      line.folder = FromFsName(value());
      if (line.folder.empty()) throw UsageError("-C braucht einen Ordner.");
      continue;
    }
    if (option.starts_with("-C") && !option.starts_with("--")) {
      line.folder = FromFsName(option.substr(2));
      continue;
    }
    if (option == "--keine-udo") {
      line.journalFileOn = !flag();
      continue;
    }
    if (option == "--zeitstempel") {
      const std::string mode = value();
      if (mode == "jetzt") {
        line.timeStampMode = 1;
      } else if (mode == "inkrement") {
        line.timeStampMode = 2;
      } else {
        throw UsageError("--zeitstempel erwartet jetzt oder inkrement, nicht \u201E" + mode + "\u201C.");
      }
      continue;
    }
    if (option == "--ja") {
      line.yes = flag();
      continue;
    }
    if (option == "--probe") {
      line.probe = flag();
      continue;
    }

    // Options of the command.
    bool known = true;
    switch (haveCommand ? line.command : Command::Help) {
      case Command::Number:
        if (option == "--stamm") {
          line.number.stem = FromUtf8(value());
        } else if (option == "--stellen") {
          line.number.digits = static_cast<int>(WholeNumber(option, value(), 1, 9));
          digitsGiven = true;
        } else if (option == "--start") {
          line.number.start = WholeNumber(option, value(), 0, 999999999);
        } else if (option == "--schritt") {
          line.number.step = WholeNumber(option, value(), 1, 100);
        } else if (option == "--extension") {
          line.number.replaceExtension = true;
          line.number.extension = ToLower(FromUtf8(value()));  // the edit takes lower case only
        } else {
          known = false;
        }
        break;
      case Command::Diverse:
        if (option == "--ohne-prozent") {
          line.diverse.percentCodes = !flag();
        } else if (option == "--joliet") {
          line.diverse.joliet = flag();
        } else if (option == "--leer-zu-unterstrich") {
          line.diverse.spacesToUnderscores = flag();
        } else if (option == "--unterstrich-zu-leer") {
          line.diverse.underscoresToSpaces = flag();
        } else if (option == "--umlaute") {
          line.diverse.umlauts = flag();
        } else if (option == "--schreibweise") {
          line.diverse.caseStyle = CaseStyleOf(value());
        } else {
          known = false;
        }
        break;
      case Command::Position:
        if (option == "--von") {
          line.position.from = WholeNumber(option, value(), LLONG_MIN, LLONG_MAX);
        } else if (option == "--bis") {
          line.position.before = WholeNumber(option, value(), LLONG_MIN, LLONG_MAX);
        } else if (option == "--text") {
          line.position.text = FromUtf8(value());
        } else {
          known = false;
        }
        break;
      case Command::Text:
        if (option == "--suchen") {
          line.text.search = FromUtf8(value());
          searchGiven = true;
        } else if (option == "--ersetzen") {
          line.text.replacement = FromUtf8(value());
        } else if (option == "--capitalize") {
          line.text.capitalize = flag();
        } else {
          known = false;
        }
        break;
      case Command::Mp3:
        if (option == "--teile") {
          line.tag.choices = ChoicesOf(value());
          partsGiven = true;
        } else if (option == "--profil") {
          line.tag.choices = TagProfile(static_cast<int>(WholeNumber(option, value(), 1, 4)));
          profileGiven = true;
        } else if (option == "--trenner") {
          line.tag.separator = FromUtf8(value());
        } else if (option == "--stellen") {
          line.tag.digits = static_cast<int>(WholeNumber(option, value(), 1, 5));
        } else {
          known = false;
        }
        break;
      default:
        known = false;
        break;
    }
    if (!known) {
      if (!haveCommand) throw UsageError("Unbekannte Option \u201E" + option + "\u201C vor dem Befehl.");
      throw UsageError("Unbekannte Option \u201E" + option + "\u201C f\u00FCr " +
                       [&] {
                         for (const auto& [name, command] : Commands()) {
                           if (command == line.command) return name;
                         }
                         return std::string();
                       }() +
                       ".");
    }
  }

  if (help) {
    line.command = Command::Help;
    return line;
  }
  if (!haveCommand) throw UsageError("Es fehlt der Befehl.");
  if (line.diverse.spacesToUnderscores && line.diverse.underscoresToSpaces) {
    throw UsageError("--leer-zu-unterstrich und --unterstrich-zu-leer schlie\u00DFen sich aus.");
  }
  if (partsGiven && profileGiven) throw UsageError("--teile und --profil schlie\u00DFen sich aus.");
  if (line.command == Command::Text && !searchGiven) throw UsageError("text braucht --suchen.");
  if (line.command == Command::Undo || line.command == Command::DeleteJournal) {
    if (!line.files.empty()) throw UsageError("Dieser Befehl nimmt keine Dateien.");
    if (line.probe) throw UsageError("--probe gibt es nur f\u00FCr die Umbenennungsbefehle.");
  }
  // A larger step needs more digits: the window raises them as the step is set.
  if (line.command == Command::Number && !digitsGiven) {
    if (line.number.step > 9 && line.number.digits < 3) line.number.digits = 3;
    if (line.number.step > 99 && line.number.digits < 4) line.number.digits = 4;
  }
  return line;
}

std::string ShortUsage() {
  return "Aufruf: tovrin-cli [-C ORDNER] [--keine-udo] [--zeitstempel jetzt|inkrement] [--ja]\n"
         "                  [--probe] BEFEHL [OPTIONEN] [DATEI ...]\n"
         "Befehle: nummer, diverse, position, text, mp3, undo, udo-loeschen\n"
         "Mehr mit: tovrin-cli --hilfe\n";
}

std::string HelpText() {
  return R"(Aufruf: tovrin-cli [-C ORDNER] [--keine-udo] [--zeitstempel jetzt|inkrement] [--ja]
                  [--probe] BEFEHL [OPTIONEN] [DATEI ...]

Benennt Dateien eines Ordners um, mit denselben Regeln, demselben Journal
(UnDoTovrin.udo) und denselben Rückfragen wie das Fenster von Tovrin. Ein Lauf
des einen lässt sich im anderen rückgängig machen.

Der Ordner ist ORDNER oder der aktuelle Ordner. DATEI nennt Dateien darin
(bloße Namen, ohne "/"); ohne DATEI sind alle Dateien des Ordners gewählt, wie
in der Dateiliste des Fensters (keine Ordner, keine versteckten Dateien, und
ohne die Journaldateien UnDoTovrin.udo und Old_UnDoTovrin.udo). Die Dateien
werden stets in der Reihenfolge der Liste bearbeitet (natürliche Ordnung, die
Zahlen nach ihrem Wert), gleich in welcher Reihenfolge sie genannt sind. Eine
genannte Datei, die es nicht gibt, wird wie im Fenster gemeldet und übergangen.

Optionen (vor oder nach dem Befehl):
  -C ORDNER                 in diesem Ordner arbeiten
  --keine-udo               keine Datei UnDoTovrin.udo schreiben ("UnDo-Datei" aus);
                            der Lauf lässt sich dann nicht mehr rückgängig machen
  --zeitstempel jetzt       umbenannte Dateien bekommen die aktuelle Systemzeit
  --zeitstempel inkrement   Zeitstempel ab dem der ersten Datei, je Datei eine Sekunde mehr
  --ja                      Rückfragen mit "Ja" beantworten (sonst "Nein"): den
                            Schreibschutz entfernen, Programmdateien doch umbenennen
  --probe                   nichts ändern, nur für jede gewählte Datei den alten und
                            den neuen Namen zeigen; abgelehnte Namen sind markiert,
                            ebenso die Dateien, die der Lauf nach dem ersten
                            abgelehnten Namen nicht mehr erreicht; Steuerzeichen
                            in Namen stehen als \n, \r, \t oder \xNN, ein
                            Backslash als \\
  --hilfe                   diese Hilfe
  --                        alles danach sind Dateinamen, auch solche, die mit
                            "-" beginnen

Befehle und ihre Optionen (Vorgaben wie im Fenster):
  nummer      Stamm, laufende Nummer und Extension
    --stamm TEXT            Dateinamensstamm (file)
    --stellen N             Stellen der Nummer, 1 bis 9 (2; --schritt über 9
                            hebt die Vorgabe auf 3, über 99 auf 4)
    --start N               erste Nummer, 0 bis 999999999 (1; bei 1 beginnt
                            die Zählung mit der Schrittweite)
    --schritt N             Schrittweite, 1 bis 100 (1)
    --extension EXT         alle Dateien bekommen diese Extension (klein
                            geschrieben, höchstens vier Zeichen, etwa .jpg)
  diverse     Aufräumen, ohne UnDo
    --ohne-prozent          %nn nicht ersetzen (sonst wird %20 zum Leerzeichen)
    --joliet                auf 64 Zeichen kürzen
    --leer-zu-unterstrich   Leerzeichen durch Unterstrich ersetzen
    --unterstrich-zu-leer   Unterstrich durch Leerzeichen ersetzen
    --umlaute               ä zu ae, ö zu oe, ü zu ue, ß zu ss usw.
    --schreibweise S        unveraendert, capitalize, gross oder klein (capitalize)
  position    Zeichen an fester Position ersetzen
    --von N                 erstes ersetztes Zeichen, ab 1 gezählt (1)
    --bis N                 erstes Zeichen, das bleibt (1; gleich --von fügt ein)
    --text TEXT             der eingesetzte Text (leer)
  text        Text suchen und ersetzen
    --suchen TEXT           der gesuchte Text (Groß- und Kleinschreibung zählt)
    --ersetzen TEXT         der Ersatz (leer)
    --capitalize            danach jedes Wort groß beginnen
  mp3         Namen aus den ID3-Tags der MP3-Dateien
    --teile A,B,C,D         vier Teile aus Interpret, Album, Nummer, Titel und
                            Nichts (Interpret,Nichts,Nummer,Titel)
    --profil N              1 Interpret - Nummer - Titel, 2 Nummer - Interpret - Titel,
                            3 Interpret - Titel, 4 Interpret - Album - Nummer - Titel
    --trenner TEXT          zwischen den Teilen (" - ")
    --stellen N             Stellen der Tracknummer, 1 bis 5 (2)
  undo        den letzten Lauf im Ordner rückgängig machen
  udo-loeschen  die Datei UnDoTovrin.udo des Ordners löschen

Meldungen und Fehler stehen auf der Standardfehlerausgabe, die Liste von
--probe auf der Standardausgabe. Läuft ein Befehl auf einem Terminal länger als
eine Sekunde, zeigt eine Zeile, wie viele Dateien fertig sind.

Rückgabewert: 0 der Befehl ist durchgelaufen; 1 ein Fehler hat ihn beendet, eine
Rückfrage mit "Nein" hat ihn vor der ersten Datei beendet, oder (mit --probe)
der Lauf würde an einem abgelehnten Namen enden; 2 die Befehlszeile ist falsch.
)";
}

}  // namespace tovrin::cli
