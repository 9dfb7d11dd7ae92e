// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>

#include "engine/build_settings.h"
#include "engine/fs.h"
#include "engine/presets.h"
#include "text/display.h"
#include "text/error.h"
#include "text/translate.h"

namespace tovrin::cli {
namespace {

// The name of an option for the current language.
std::string ShownName(const Option& option) {
  // An option without an English name keeps its one name in both languages, so --json is shown as
  // --json either way. Parser messages about a wrong value use this name, even when the user typed
  // the other language's word.
  return std::string(CurrentLanguage() == Language::English && !option.english.empty() ? option.english
                                                                                        : option.name);
}

// The name of a value for the current language.
std::string_view ShownName(const AllowedValue& value) {
  // Falls back to the German word when the row has no English one, as with capitalize. The result
  // is only a view, so it must not outlive the row it came from.
  return CurrentLanguage() == Language::English && !value.english.empty() ? value.english : value.name;
}

// "a, b oder c"
std::string Listed(const std::vector<AllowedValue>& values) {
  // Joins the words as the sentence in an error message needs them: a comma between words, and "
  // oder " before the last. The four words of --schreibweise give "unveraendert, capitalize, gross
  // oder klein", while the two of --zeitstempel get just the " oder ". A single word stands alone,
  // and an empty list gives an empty text.
  std::string listed;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) listed += i + 1 == values.size() ? Tr(" oder ") : ", ";
    listed += ShownName(values[i]);
  }
  return listed;
}

// The English words of --teile name the same parts as the German ones, which
// are the data words of the tag page.
constexpr struct {
  std::string_view english;
  const char32_t* choice;
} kEnglishChoices[] = {{"Nothing", kChoiceNothing}, {"Artist", kChoiceArtist}, {"Album", kChoiceAlbum},
                       {"Track", kChoiceTrack},     {"Title", kChoiceTitle}};

// The English words are tried whatever the current language is, and they must match letter for
// letter. A word that matches none of them is passed on as typed, so the German data words come
// through here, and an unknown word is not refused at this point.
Text TagChoiceOf(const std::string& word) {
  for (const auto& [english, choice] : kEnglishChoices) {
    if (word == english) return choice;
  }
  return FromUtf8(word);
}

// A part of the tag page as the current language names it.
std::string ShownChoice(const Text& choice) {
  // The reverse of TagChoiceOf, for the help text. In English a data word is looked up in the same
  // table; one that is not there, or any word in German, is shown as the data has it.
  if (CurrentLanguage() == Language::English) {
    for (const auto& [english, data] : kEnglishChoices) {
      if (choice == data) return std::string(english);
    }
  }
  return ToUtf8(choice);
}

// Cuts the value at its commas into exactly four parts. "Interpret,Nichts,Nummer,Titel" has its
// commas at 9, 16 and 23, so the parts start at 0, 10, 17 and 24. An empty part still counts as a
// part.
TagChoices ChoicesOf(const std::string& value) {
  TagChoices choices;
  size_t start = 0;
  for (size_t i = 0; i < 4; ++i) {
    const size_t comma = value.find(',', start);
    // The first three rounds must find a comma and the fourth must not. "A,B" fails in round two,
    // where the comma is missing, and "A,B,C,D,E" fails in round four, where there is one too
    // many.
    if ((i < 3) == (comma == std::string::npos)) {
      throw UsageError(Tr("--teile erwartet vier Teile mit Komma dazwischen, etwa "
                          "Interpret,Nichts,Nummer,Titel."));
    }
    // Without a comma the count is npos, which makes substr take everything up to the end.
    choices[i] = TagChoiceOf(value.substr(start, comma == std::string::npos ? comma : comma - start));
    // In the last round comma is npos and the sum wraps to 0. That does no harm, because the loop
    // ends there and start is not read again.
    start = comma + 1;
  }
  return choices;
}

// The start values as --hilfe and the man page name them, in the language
// shown: a number, a text ("leer" when empty), and the mark of the value that
// is the start value.
std::string Start(long long number) { return std::to_string(number); }
// An empty start value gets a word of its own, as the help would otherwise show empty brackets.
std::string Start(const Text& text) { return text.empty() ? Tr("leer") : ToUtf8(text); }
std::string StartMark(bool isStart) { return isStart ? Tr(" (Vorgabe)") : ""; }

// The values of --schreibweise, in CaseStyle's order.
constexpr std::string_view kCaseStyleNames[] = {"unveraendert", "capitalize", "gross", "klein"};

// Joined by commas without spaces, so the start value in the help has the very form that ChoicesOf
// takes and can be copied behind --teile.
std::string StartChoices() {
  std::string joined;
  for (const Text& choice : TagOptions().choices) joined += (joined.empty() ? "" : ",") + ShownChoice(choice);
  return joined;
}

using Values = std::vector<std::string>;

// The name of a preset as given, as the preset files check it.
Text PresetNameOf(const std::string& given) {
  // The check runs while the command line is still being read. Its PresetError is turned into a
  // UsageError with the same message, so a bad name is reported like other mistakes on the command
  // line.
  Text name = FromFsName(given);
  try {
    CheckPresetName(name);
  } catch (const PresetError& error) {
    throw UsageError(ToUtf8(error.message()));
  }
  return name;
}

// Each row holds the name, the English name, further spellings, the name of the value, the allowed
// words, the help and the function that stores the value. An empty value name means that the
// option takes no value, and the parser refuses "=..." for it. A row whose last field is nullptr
// stores nothing: the parser handles these options by name, and the row is there for the help and
// the lookup. The help shows the rows in this order.
const std::vector<Option> kGlobalOptions = {
    {"-C", {}, {}, TrMark("ORDNER"), {}, TrMark("in diesem Ordner arbeiten"),
     [](CommandLine& line, const OptionValue& value) {
       line.folder = FromFsName(value.text);
       // An empty folder must stop here, because later code reads an empty line.folder as "no -C
       // given" and takes the current folder.
       if (line.folder.empty()) throw UsageError(Tr("-C braucht einen Ordner."));
     }},
    {"--keine-udo", "--no-journal", {}, {}, {},
     TrMark("keine Datei UnDoTovrin.udo schreiben (\"UnDo-Datei\" aus);\n"
     "der Lauf l\u00E4sst sich dann nicht mehr r\u00FCckg\u00E4ngig machen"),
     [](CommandLine& line, const OptionValue&) { line.journalFileOn = false; }},
    {"--zeitstempel", "--timestamp", {}, TrMark("ART"),
     {{"jetzt", TrMark("umbenannte Dateien bekommen die aktuelle Systemzeit"), "now"},
      {"inkrement", TrMark("Zeitstempel ab dem der ersten Datei, je Datei eine Sekunde mehr"), "increment"}},
     {},
     [](CommandLine& line, const OptionValue& value) {
       // The position of the word plus one is the enum value: jetzt is 0 and becomes 1, inkrement
       // is 1 and becomes 2. The order of the words above therefore has to follow TimeStampMode,
       // whose value 0 cannot be chosen by this option.
       line.timeStampMode = static_cast<TimeStampMode>(value.Choice() + 1);
     }},
    {"--ja", "--yes", {}, {}, {},
     TrMark("R\u00FCckfragen mit \"Ja\" beantworten (sonst \"Nein\"): den\n"
     "Schreibschutz entfernen, Programmdateien doch umbenennen"),
     [](CommandLine& line, const OptionValue&) { line.yes = true; }},
    {"--probe", "--dry-run", {"--dry-run"}, {}, {},
     TrMark("nichts \u00E4ndern, nur f\u00FCr jede gew\u00E4hlte Datei den alten und\n"
     "den neuen Namen zeigen; abgelehnte Namen sind markiert,\n"
     "ebenso die Dateien, die der Lauf nach dem ersten\n"
     "abgelehnten Namen nicht mehr erreicht; Steuerzeichen\n"
     "in Namen stehen als \\n, \\r, \\t oder \\xNN, ein\n"
     "Backslash als \\\\, ein Byte, das kein UTF-8 ist, als\n"
     "\\xNN in Gro\u00DFbuchstaben, unsichtbare Formatzeichen\n"
     "(etwa die Schreibrichtung) als <U+202E>"),
     [](CommandLine& line, const OptionValue&) { line.probe = true; }},
    {"--json", {}, {}, {}, {},
     TrMark("mit --probe: die Liste als ein JSON-Array, je gew\u00E4hlte Datei\n"
     "ein Objekt mit old, new (null f\u00FCr eine fehlende Datei),\n"
     "status (renamed, unchanged, refused, not-reached, missing),\n"
     "reason (der Grund oder null) und code (ein festes Wort je\n"
     "Grund: exists, same-new-name, invalid-name, journal-name,\n"
     "journal-cannot-hold, too-long, file-system-refuses);\n"
     "Bytes eines Namens, die kein UTF-8 sind, als \\udc80 bis \\udcff"),
     [](CommandLine& line, const OptionValue&) { line.json = true; }},
    {"--dateien-aus", "--files-from", {}, TrMark("DATEI"), {},
     TrMark("die Dateien aus DATEI lesen (- f\u00FCr die Standardeingabe),\n"
     "eine je Zeile, wie DATEI-Argumente"),
     [](CommandLine& line, const OptionValue& value) {
       line.filesFrom = value.text;
       // An empty filesFrom stands for "option not given" in all later checks, so an empty value
       // cannot be let through.
       if (line.filesFrom.empty()) throw UsageError(Tr("--dateien-aus braucht eine Datei."));
     }},
    {"-0", {}, {}, {}, {},
     TrMark("mit --dateien-aus: die Namen enden mit NUL statt mit dem\n"
     "Zeilenende (find -print0)"),
     [](CommandLine& line, const OptionValue&) { line.nulSeparated = true; }},
    {"--umordnen", "--reorder", {}, {}, {},
     TrMark("Konflikte in der Auswahl aufl\u00F6sen: ein neuer Name, den eine\n"
     "sp\u00E4tere Datei des Laufs noch tr\u00E4gt, wird erst vergeben,\n"
     "wenn sie ihn frei gemacht hat (etwa beim Umnummerieren\n"
     "oder Vertauschen zweier Namen)"),
     [](CommandLine& line, const OptionValue&) { line.resolveConflicts = true; }},
    {"--dann", "--then", {}, {}, {},
     TrMark("verbindet zwei Befehle zu einer Regelkette: der Befehl\n"
     "danach arbeitet mit den Namen, die der davor gemacht hat,\n"
     "und jede Datei wird einmal umbenannt, mit einem Journal"),
     nullptr},
    {"--vorlage", "--preset", {}, TrMark("NAME"), {},
     TrMark("die Schritte der Vorlage NAME ausf\u00FChren, statt eines\n"
     "Befehls (mit --probe: zeigen, was sie t\u00E4te)"),
     [](CommandLine& line, const OptionValue& value) { line.preset = PresetNameOf(value.text); }},
    {"--als-vorlage", "--save-preset", {}, TrMark("NAME"), {},
     TrMark("die Schritte nicht ausf\u00FChren, sondern als Vorlage NAME\n"
     "speichern; eine, die es schon gibt, nur mit --ja ersetzen"),
     [](CommandLine& line, const OptionValue& value) { line.saveAsPreset = PresetNameOf(value.text); }},
    {"--sprache", "--language", {"--language"}, TrMark("SPRACHE"),
     {{"de", TrMark("deutsch (sonst nach LC_ALL, LC_MESSAGES, LANG und LANGUAGE)"), {}},
      {"en", TrMark("englisch"), {}}},
     {},
     [](CommandLine& line, const OptionValue& value) {
       // Depends on "de" being the first word of the row. LanguageOfArguments finds the same
       // option in a search of its own, apart from this table.
       line.language = value.Choice() == 0 ? Language::German : Language::English;
     }},
    {"--hilfe", "--help", {"--help", "-h"}, {}, {}, TrMark("diese Hilfe"), nullptr},
    {"--version", {}, {"-V"}, {}, {}, TrMark("Version, Autor, Kontakt und Homepage"), nullptr},
    {"--", {}, {}, {}, {}, TrMark("alles danach sind Dateinamen, auch solche, die mit\n\"-\" beginnen"), nullptr},
};

// Each row names a command, its English name, the Command value, the help, its page and its
// options. The parser reads the page of a command that renames without testing it, so such a row
// must have one; the others carry std::nullopt. The start values in the help come from small
// functions that build a fresh options object when the help is shown, so a changed default or
// another language shows up there without an edit to the texts.
const std::vector<CommandSpec> kCommands = {
    {"nummer", "number", Command::Number, TrMark("Stamm, laufende Nummer und Extension"), Page::Number,
     {
         {"--stamm", "--stem", {}, "TEXT", {}, {TrMark("Dateinamensstamm (%1)"), [] { return Values{Start(NumberOptions().stem)}; }},
          [](CommandLine& line, const OptionValue& value) { line.number.stem = FromUtf8(value.text); }},
         {"--stellen", "--digits", {}, "N", {},
          {TrMark("Stellen der Nummer, 1 bis 9 (%1; --schritt \u00FCber 9\n"
                  "hebt die Vorgabe auf 3, \u00FCber 99 auf 4)"),
           [] { return Values{Start(NumberOptions().digits)}; }},
          [](CommandLine& line, const OptionValue& value) {
            // The range check comes before the cast, so the narrowing to int cannot lose anything.
            line.number.digits = static_cast<int>(value.Number(1, 9));
          }},
         {"--start", {}, {}, "N", {},
          {TrMark("erste Nummer, 0 bis 999999999 (%1; bei 1 beginnt\n"
                  "die Z\u00E4hlung mit der Schrittweite)"),
           [] { return Values{Start(NumberOptions().start)}; }},
          [](CommandLine& line, const OptionValue& value) {
            line.number.start = value.Number(0, 999999999);
          }},
         {"--schritt", "--step", {}, "N", {}, {TrMark("Schrittweite, 1 bis 100 (%1)"), [] { return Values{Start(NumberOptions().step)}; }},
          [](CommandLine& line, const OptionValue& value) { line.number.step = value.Number(1, 100); }},
         {"--extension", {}, {}, "EXT", {},
          TrMark("alle Dateien bekommen diese Extension (klein\n"
          "geschrieben, h\u00F6chstens vier Zeichen, etwa .jpg)"),
          [](CommandLine& line, const OptionValue& value) {
            // The flag is set apart from the text, so "--extension=" with an empty value still
            // differs from a line without the option.
            line.number.replaceExtension = true;
            line.number.extension = ToLower(FromUtf8(value.text));  // the edit takes lower case only
          }},
         {"--ganze-extension", "--whole-extension", {}, {}, {},
          TrMark("die Extension nicht k\u00FCrzen (x.webp wird file01.webp);\n"
          ".tar.gz, .tar.bz2, .tar.xz, .tar.zst, .tar.lz,\n"
          ".tar.lzma, .tar.lz4, .tar.lzo und .tar.Z bleiben\n"
          "ganz; Leerzeichen und Punkte am Ende geh\u00F6ren zu\n"
          "keiner Extension"),
          [](CommandLine& line, const OptionValue&) { line.number.wholeExtension = true; }},
         {"--reihenfolge", "--order", {}, "R",
          {{"liste",
            {TrMark("in der Reihenfolge der Liste nummerieren%1"),
             [] { return Values{StartMark(NumberOptions().order == NumberOrder::List)}; }},
            "list"},
           {"aufnahme",
            {TrMark("nach dem Aufnahmedatum der Fotos (Exif), ohne eines\n"
                    "nach der letzten \u00C4nderung; Gleichstand wie in der Liste%1"),
             [] { return Values{StartMark(NumberOptions().order == NumberOrder::DateTaken)}; }},
            "taken"}},
          {},
          [](CommandLine& line, const OptionValue& value) {
            line.number.order = value.Choice() == 0 ? NumberOrder::List : NumberOrder::DateTaken;
          }},
         {"--datum-voran", "--date-prefix", {}, {}, {},
          TrMark("dasselbe Datum als \"JJJJ-MM-TT \" vor den Stamm:\n"
          "2024-07-14 Urlaub01.jpg"),
          [](CommandLine& line, const OptionValue&) { line.number.datePrefix = true; }},
     }},
    {"diverse", "cleanup", Command::Cleanup, TrMark("Aufr\u00E4umen, ohne UnDo"), Page::Cleanup,
     {
         {"--ohne-prozent", "--keep-percent", {}, {}, {}, TrMark("%nn nicht ersetzen (sonst wird %20 zum Leerzeichen)"),
          [](CommandLine& line, const OptionValue&) { line.cleanup.percentCodes = false; }},
         {"--joliet", {}, {}, {}, {}, TrMark("auf 64 Zeichen k\u00FCrzen"),
          [](CommandLine& line, const OptionValue&) { line.cleanup.joliet = true; }},
         {"--leer-zu-unterstrich", "--spaces-to-underscores", {}, {}, {}, TrMark("Leerzeichen durch Unterstrich ersetzen"),
          [](CommandLine& line, const OptionValue&) { line.cleanup.spacesToUnderscores = true; }},
         {"--unterstrich-zu-leer", "--underscores-to-spaces", {}, {}, {}, TrMark("Unterstrich durch Leerzeichen ersetzen"),
          [](CommandLine& line, const OptionValue&) { line.cleanup.underscoresToSpaces = true; }},
         {"--umlaute", "--umlauts", {}, {}, {}, TrMark("\u00E4 zu ae, \u00F6 zu oe, \u00FC zu ue, \u00DF zu ss usw."),
          [](CommandLine& line, const OptionValue&) { line.cleanup.umlauts = true; }},
         {"--schreibweise", "--case", {}, "S", {{"unveraendert", {}, "unchanged"}, {"capitalize", {}, {}}, {"gross", {}, "upper"}, {"klein", {}, "lower"}},
          {TrMark("unveraendert, capitalize, gross oder klein (%1)"),
           [] {
             constexpr std::string_view kEnglish[] = {"unchanged", "capitalize", "upper", "lower"};
             const auto style = static_cast<int>(CleanupOptions().caseStyle);
             // Both word lists are indexed by the value of CaseStyle. A new style needs an entry
             // in each, and in the allowed words of this row, at the same position.
             return Values{std::string(CurrentLanguage() == Language::English ? kEnglish[style] : kCaseStyleNames[style])};
           }},
          [](CommandLine& line, const OptionValue& value) {
            // The spellings with umlaut and ß are taken too.
            const std::string& given = value.text == "unver\u00E4ndert" ? "unveraendert"  // typed, not shown
                                       : value.text == "gro\u00DF"      ? "gross"  // typed, not shown
                                                                        : value.text;
            // The lookup uses the normalized word, while the error message of Choice quotes
            // value.text as it was typed. The index becomes the enum value: gross and upper both
            // give 2. The words of the row must therefore stay in the order of CaseStyle.
            line.cleanup.caseStyle = static_cast<CaseStyle>(value.Choice(given));
          }},
     }},
    {"position", {}, Command::Position, TrMark("Zeichen an fester Position ersetzen"), Page::Position,
     {
         {"--von", "--from", {}, "N", {}, {TrMark("erstes ersetztes Zeichen, ab 1 gez\u00E4hlt (%1)"), [] { return Values{Start(PositionOptions().from)}; }},
          [](CommandLine& line, const OptionValue& value) {
            // The widest range means that no limit is checked here: each whole number that fits
            // into long long passes. It also selects the shorter error message of Number, which
            // names no range.
            line.position.from = value.Number(LLONG_MIN, LLONG_MAX);
          }},
         {"--bis", "--to", {}, "N", {}, {TrMark("erstes Zeichen, das bleibt (%1; gleich --von f\u00FCgt ein)"), [] { return Values{Start(PositionOptions().before)}; }},
          [](CommandLine& line, const OptionValue& value) {
            line.position.before = value.Number(LLONG_MIN, LLONG_MAX);
          }},
         {"--text", {}, {}, "TEXT", {}, {TrMark("der eingesetzte Text (%1)"), [] { return Values{Start(PositionOptions().text)}; }},
          [](CommandLine& line, const OptionValue& value) { line.position.text = FromUtf8(value.text); }},
     }},
    {"text", {}, Command::Text, TrMark("Text suchen und ersetzen"), Page::Text,
     {
         {"--suchen", "--search", {}, "TEXT", {}, TrMark("der gesuchte Text (Gro\u00DF- und Kleinschreibung z\u00E4hlt)"),
          [](CommandLine& line, const OptionValue& value) { line.text.search = FromUtf8(value.text); }},
         {"--ersetzen", "--replace", {}, "TEXT", {}, {TrMark("der Ersatz (%1)"), [] { return Values{Start(TextOptions().replacement)}; }},
          [](CommandLine& line, const OptionValue& value) {
            line.text.replacement = FromUtf8(value.text);
          }},
         {"--capitalize", {}, {}, {}, {}, TrMark("danach jedes Wort gro\u00DF beginnen"),
          [](CommandLine& line, const OptionValue&) { line.text.capitalize = true; }},
         {"--regex", {}, {}, {}, {},
          TrMark("--suchen ist ein regul\u00E4rer Ausdruck (PCRE2); im\n"
          "Ersatz stehen $1 bis $9 und ${name} f\u00FCr Gruppen,\n"
          "$$ f\u00FCr $: --suchen '^IMG_(\\d+)' --ersetzen 'Foto $1'"),
          [](CommandLine& line, const OptionValue&) { line.text.regex = true; }},
         {"--ignoriere-gross", "--ignore-case", {}, {}, {},
          TrMark("Gro\u00DF- und Kleinschreibung nicht beachten: img findet\n"
          "auch IMG, \u00E4 auch \u00C4"),
          [](CommandLine& line, const OptionValue&) { line.text.ignoreCase = true; }},
     }},
    {"mp3", "tags", Command::Tags, TrMark("Namen aus den ID3-Tags der MP3-Dateien"), Page::Tags,
     {
         {"--teile", "--parts", {}, "A,B,C,D", {},
          {TrMark("vier Teile aus Interpret, Album, Nummer, Titel und\n"
                  "Nichts (%1)"),
           [] { return Values{StartChoices()}; }},
          [](CommandLine& line, const OptionValue& value) { line.tag.choices = ChoicesOf(value.text); }},
         {"--profil", "--profile", {}, "N", {{"1", {}, {}}, {"2", {}, {}}, {"3", {}, {}}, {"4", {}, {}}},
          TrMark("1 Interpret - Nummer - Titel, 2 Nummer - Interpret - Titel,\n"
          "3 Interpret - Titel, 4 Interpret - Album - Nummer - Titel"),
          [](CommandLine& line, const OptionValue& value) {
            // The value is read as a number rather than looked up as a word, and the number
            // itself, starting at 1, goes to TagProfile. It fills the same field as --teile; the
            // two would overwrite each other, which is why CheckStep refuses them together.
            line.tag.choices = TagProfile(static_cast<int>(value.Number(1, 4)));
          }},
         {"--trenner", "--separator", {}, "TEXT", {}, {TrMark("zwischen den Teilen (\"%1\")"), [] { return Values{Start(TagOptions().separator)}; }},
          [](CommandLine& line, const OptionValue& value) { line.tag.separator = FromUtf8(value.text); }},
         {"--stellen", "--digits", {}, "N", {}, {TrMark("Stellen der Tracknummer, 1 bis 5 (%1)"), [] { return Values{Start(TagOptions().digits)}; }},
          [](CommandLine& line, const OptionValue& value) {
            line.tag.digits = static_cast<int>(value.Number(1, 5));
          }},
         {"--alle-formate", "--all-formats", {}, {}, {},
          TrMark("auch .flac, .ogg, .oga, .opus, .m4a und .mp4 umbenennen\n"
          "(\"Auch FLAC, Ogg, Opus und M4A\"; ihre Tags liest TagLib)"),
          [](CommandLine& line, const OptionValue&) { line.tag.otherFormats = true; }},
         {"--taglib", {}, {}, {}, {},
          TrMark("MP3-Dateien mit TagLib lesen, auch ID3v2.2 (\"MP3-Tags\n"
          "mit TagLib lesen (auch ID3v2.2)\"); mehrere Werte eines\n"
          "Felds mit \", \" verbunden"),
          [](CommandLine& line, const OptionValue&) { line.tag.mp3ByTagLib = true; }},
     }},
    {"undo", {}, Command::Undo, TrMark("den letzten Lauf im Ordner r\u00FCckg\u00E4ngig machen"), std::nullopt, {}},
    {"udo-loeschen", "delete-journal", Command::DeleteJournal, TrMark("die Datei UnDoTovrin.udo des Ordners l\u00F6schen"), std::nullopt, {}},
    {"vorlagen", "presets", Command::Presets, TrMark("die Vorlagen mit ihren Schritten zeigen"), std::nullopt, {}},
};

// The texts are filled in by position: usage, description, chains, output, exit status. They are
// kept in German and go through Tr each time they are shown, so the language may still be chosen
// after this object has been built.
const HelpProse kProse = {
    TrMark("Aufruf: tovrin-cli [-C ORDNER] [--keine-udo] [--zeitstempel jetzt|inkrement] [--ja]\n"
    "                  [--probe [--json]] [--dateien-aus DATEI [-0]] BEFEHL [OPTIONEN]\n"
    "                  [--dann BEFEHL [OPTIONEN] ...] [--als-vorlage NAME] [DATEI ...]\n"
    "       tovrin-cli [OPTIONEN] --vorlage NAME [DATEI ...]\n"),
    TrMark(R"(Benennt Dateien eines Ordners um, mit denselben Regeln, demselben Journal
(UnDoTovrin.udo) und denselben Rückfragen wie das Fenster von Tovrin. Ein Lauf
des einen lässt sich im anderen rückgängig machen.

Der Ordner ist ORDNER oder der aktuelle Ordner. DATEI nennt eine Datei darin,
mit bloßem Namen oder als Pfad, der vom aktuellen Ordner aus in diesen Ordner
führt (etwa ./IMG_1.JPG, oder ORDNER/IMG_1.JPG mit -C ORDNER); ein Pfad in
einen anderen Ordner ist ein Fehler. Ohne DATEI sind alle Dateien des Ordners
gewählt, wie in der Dateiliste des Fensters (keine Ordner, keine versteckten
Dateien, und ohne die Journaldateien UnDoTovrin.udo und Old_UnDoTovrin.udo).
Die Dateien werden stets in der Reihenfolge der Liste bearbeitet (natürliche
Ordnung, die Zahlen nach ihrem Wert), gleich in welcher Reihenfolge sie
genannt sind; die Reihenfolge der Liste folgt der Sprache des Systems
(LC_ALL, LC_COLLATE, LANG) wie in einem Dateimanager. Eine genannte Datei, die
es nicht gibt, wird wie im Fenster gemeldet und übergangen.

Mit --dateien-aus kommen die Dateien aus einer Liste statt aus den Argumenten,
etwa von find: find . -name '*.jpg' -print0 | tovrin-cli --dateien-aus - -0
nummer. Eine leere Liste wählt keine Datei.
)"),
    TrMark(R"(Mehrere Befehle, jeder mit seinen Optionen, lassen sich mit --dann zu einer
Regelkette verbinden; die Dateien stehen dann nach dem letzten Befehl oder nach
--: tovrin-cli diverse --umlaute --dann nummer --reihenfolge aufnahme. Jeder
Schritt arbeitet mit den Namen, die der Schritt davor gemacht hat, in der
Reihenfolge, in der die Liste diese Namen zeigen würde (nummer --reihenfolge
aufnahme nach dem Aufnahmedatum, Gleichstand in dieser Reihenfolge). Anders als
dieselben Befehle nacheinander benennt die Kette jede Datei höchstens einmal
um, gleich zum Namen am Ende, mit einer Zeile je Datei im Journal, so dass ein
undo die ganze Kette zurücknimmt; auch ein Schritt diverse kommt ins Journal,
und ein Name, den es nicht halten kann, wird abgelehnt. Geprüft und abgelehnt
werden nur die Namen am Ende; ein Name, den ein Schritt nur unterwegs vergibt,
stört nicht. Die Rückfrage zu Programmdateien (wenn ein Schritt nummeriert)
und die Fehler jedes Schritts (etwa "Alles Nichts macht keinen Sinn." oder ein
regulärer Ausdruck, der an einem Namen scheitert) kommen vor der ersten
Umbenennung. Die Zähler eines Schritts (die Nummer, die laufende Nummer von
mp3, die Nummer im Ersatznamen von diverse) zählen jede Datei, die er besucht,
auch eine, deren Name bleibt. Tags und Aufnahmedaten kommen stets aus der Datei
selbst, wie immer die Schritte davor sie genannt haben. Zeitstempel bekommt
jede umbenannte Datei nach ihrer Stelle im Lauf, wie bei nummer. --probe zeigt
die Namen am Ende.

Eine Vorlage ist eine Regelkette (oder ein einzelner Befehl) unter einem Namen,
dieselbe im Fenster und hier: --als-vorlage NAME speichert die Schritte der
Befehlszeile, statt sie auszuführen, --vorlage NAME führt sie aus (ohne Befehl
daneben), vorlagen zeigt alle. Sie liegen als NAME.ini in
$XDG_CONFIG_HOME/tovrin/vorlagen, ohne XDG_CONFIG_HOME in
~/.config/tovrin/vorlagen; die Optionen vor dem Befehl (-C, --keine-udo,
--zeitstempel ...) gehören nicht dazu.
)"),
    TrMark(R"(Meldungen und Fehler stehen auf der Standardfehlerausgabe, die Liste von
--probe auf der Standardausgabe. Läuft ein Befehl auf einem Terminal länger als
eine Sekunde, zeigt eine Zeile, wie viele Dateien fertig sind.
)"),
    TrMark(R"(0 der Befehl ist durchgelaufen; 1 ein Fehler hat ihn beendet, eine
Rückfrage mit "Nein" hat ihn vor der ersten Datei beendet, eine genannte Datei
fehlt, oder (mit --probe) der Lauf würde an einem abgelehnten Namen enden;
2 die Befehlszeile ist falsch, auch ein regulärer Ausdruck, der an einem der
Namen scheitert, für einen zu viele Suchschritte oder für alle zu lange braucht
(es wird nichts umbenannt), ein --dann ohne Befehl davor oder danach und eine
Vorlage, die es nicht gibt, die nicht gelesen werden kann oder deren Name
falsch ist.
)"),
};

// Matches the German name, the English name and the further spellings, whatever the current
// language is, so a script works under each setting. The test for an empty English name keeps a
// row without one from matching an empty word. The result points into the given list, or is null
// when nothing fits; the parser relies on the address to tell whose option it found.
const Option* Find(const std::vector<Option>& options, std::string_view name) {
  for (const Option& option : options) {
    if (option.name == name || (!option.english.empty() && option.english == name)) return &option;
    for (const std::string_view alias : option.aliases) {
      if (alias == name) return &option;
    }
  }
  return nullptr;
}

// Takes whole words in either language, with no abbreviations. The pointer leads into kCommands,
// which lives as long as the program, so the parser may keep it in its steps.
const CommandSpec* FindCommand(std::string_view name) {
  for (const CommandSpec& command : kCommands) {
    if (command.name == name || (!command.english.empty() && command.english == name)) return &command;
  }
  return nullptr;
}

// Walks the arguments; an option's value is the next argument or follows "=".
class Arguments {
 public:
  // Keeps a reference and no copy: the vector must outlive this object and must not change while
  // it is walked.
  explicit Arguments(const std::vector<std::string>& args) : args_(args) {}
  bool Done() const { return next_ >= args_.size(); }
  // Does not check for the end, so a caller has to ask Done() first. Each call moves on by one
  // argument, which is how an option consumes the value behind it.
  const std::string& Take() { return args_[next_++]; }

 private:
  const std::vector<std::string>& args_;
  size_t next_ = 0;
};

// A DATEI given as a path becomes the bare name of a file in the folder the
// tool works in. Relative paths and -C count from the folder the tool was
// started in; the folders are compared by their real paths.
void TakeFilesAsNames(CommandLine& line) {
  // Rewrites line.files in place and keeps its order. With -C fotos, "fotos/a.jpg" is split into
  // the folder "fotos" and the name "a.jpg"; the folder's real path equals that of -C, so "a.jpg"
  // remains. A name that is already bare is left alone, without a look at the disk.
  std::error_code error;
  // The outcome is saved in hereKnown because the loop uses the same error variable again. When
  // the folder cannot be resolved, paths are still cut down to their names, just without the
  // comparison of folders.
  const std::filesystem::path here =
      std::filesystem::canonical(line.folder.empty() ? std::string(".") : ToFsName(line.folder), error);
  // A folder that cannot be opened is reported by the run, with status 1.
  const bool hereKnown = !error;
  Text lastFolder;  // find passes many files of one folder: look at it once
  for (Text& file : line.files) {
    if (IsBareName(file)) continue;
    const size_t slash = file.rfind(U'/');
    Text name = slash == Text::npos ? file : file.substr(slash + 1);
    if (!IsBareName(name)) throw UsageError(Fill(Tr("%1 nennt keine Datei."), {ToUtf8(QuotedName(file))}));
    // There is a slash at this point: a text without one was its own name, was not bare, and has
    // thrown above. For "/a.jpg" the slash is at 0 and the part before it is empty, so the root
    // has to be written out.
    const Text folder = slash == 0 ? Text(U"/") : file.substr(0, slash);
    // lastFolder starts empty and folder is not empty here, so the first path is looked up in any
    // case. Only a folder that passed is remembered.
    if (hereKnown && folder != lastFolder) {
      const std::filesystem::path there = std::filesystem::canonical(ToFsName(folder), error);
      // canonical resolves links and "..", so another spelling of the same folder is accepted,
      // such as a symbolic link to it. A folder that does not exist sets error and ends in the
      // same message as a wrong one.
      if (error || there != here) {
        throw UsageError(line.folder.empty()
                             ? Fill(Tr("%1 liegt nicht im aktuellen Ordner."), {ToUtf8(QuotedName(file))})
                             : Fill(Tr("%1 liegt nicht im Ordner %2."),
                                    {ToUtf8(QuotedName(file)), ToUtf8(QuotedName(line.folder))}));
      }
      lastFolder = folder;
    }
    file = std::move(name);
  }
}

// The option's lines of --hilfe: the names with the value name (or one line
// per value that has help of its own) and the help beside them.
void AppendOptionHelp(std::string& out, const Option& option, std::string_view indent) {
  // The help texts start at this column. Names need at least two spaces behind them; if they leave
  // less room, the help begins on a line of its own.
  constexpr size_t kHelpColumn = 28;
  // "    --reihenfolge aufnahme" has 26 characters, so with two spaces it just fits and the help
  // starts at 28. The English "    --underscores-to-spaces, --unterstrich-zu-leer" is longer and
  // is followed by a line break and 28 spaces. Each line break inside a help text gets the same 28
  // spaces, so the texts themselves must not be indented.
  auto line = [&](const std::string& left, std::string_view help) {
    std::string text = std::string(indent) + left;
    text += text.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - text.size(), ' ')
                                           : "\n" + std::string(kHelpColumn, ' ');
    for (const char c : help) {
      text += c;
      if (c == '\n') text += std::string(kHelpColumn, ' ');
    }
    out += text + "\n";
  };
  std::string name;
  for (const std::string_view shown : ShownNames(option)) {
    if (!name.empty()) name += ", ";
    name += shown;
  }
  // The first word decides for the whole row: if it has help, each word gets its own line and the
  // option's general help is not shown. A row that mixes words with and without help would have
  // empty help beside some of them. The words of --profil have none, so that option gets one line
  // with its value name N.
  if (!option.values.empty() && !option.values.front().help.empty()) {
    for (const AllowedValue& value : option.values) {
      std::string left = name;
      left += ' ';
      left += ShownName(value);
      line(left, value.help.Shown());
    }
    return;
  }
  if (!option.valueName.empty()) {
    name += ' ';
    name += Tr(option.valueName);
  }
  line(name, option.help.Shown());
}

}  // namespace

// The pattern is translated first and filled afterwards, so a translation has to keep its %1. A
// text without a value function does not go through Fill, which leaves the percent signs in the
// help of --ohne-prozent as they are.
std::string HelpText::Shown() const {
  const std::string text = Tr(pattern);
  return values != nullptr ? Fill(text, values()) : text;
}

// The whole text must be one decimal number within low and high, both included. Empty text,
// spaces, trailing letters and overflow all end in the same error, which quotes the text as typed.
long long OptionValue::Number(long long low, long long high) const {
  long long number = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // std::from_chars takes a minus sign but no plus sign, so a leading one is skipped by hand. A
  // lone "+" leaves nothing to read and is refused.
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, number);
  // end != last catches text behind the digits: "12a" is read as 12 and stops at the "a". For
  // --stellen, "12" is a proper number but greater than 9 and fails the range check instead.
  if (text.empty() || error != std::errc() || end != last || number < low || number > high) {
    const std::string name = ShownName(option);
    if (low == LLONG_MIN) throw UsageError(Fill(Tr("%1 erwartet eine ganze Zahl, nicht %2."), {name, Quoted(text)}));
    throw UsageError(Fill(Tr("%1 erwartet eine ganze Zahl von %2 bis %3, nicht %4."),
                          {name, std::to_string(low), std::to_string(high), Quoted(text)}));
  }
  return number;
}

// Gives the position of the word in the option's row, which callers turn into an enum value;
// reordering a row changes its meaning. "increment" and "inkrement" both give 1. The argument may
// differ from text, as with --schreibweise, but the error shows text.
size_t OptionValue::Choice(std::string_view given) const {
  for (size_t i = 0; i < option.values.size(); ++i) {
    const AllowedValue& value = option.values[i];
    if (value.name == given || (!value.english.empty() && value.english == given)) return i;
  }
  throw UsageError(Fill(Tr("%1 erwartet %2, nicht %3."), {ShownName(option), Listed(option.values), Quoted(text)}));
}

// The tables live as long as the program, so callers may keep the references and pointers into
// them. They are filled at program start, and code that runs in another source file's static
// initialization cannot count on them being ready.
const std::vector<Option>& GlobalOptions() { return kGlobalOptions; }
const std::vector<CommandSpec>& Commands() { return kCommands; }
const HelpProse& Prose() { return kProse; }

namespace {

// The names of a --dateien-aus list: one per line (a last line may lack its
// line end) or, nulSeparated, each ended by NUL; empty names are left out. A
// list is outside input: larger than this, it is refused.
constexpr size_t kMaxFileListBytes = size_t{256} << 20;

// Names are taken as raw bytes and only the separator is removed: a list split at line ends keeps
// a carriage return as part of the name. With NUL as the separator, a name may contain line
// breaks.
std::vector<Text> ReadFileList(std::istream& in, bool nulSeparated, const std::string& shownName) {
  std::vector<Text> names;
  const char end = nulSeparated ? '\0' : '\n';
  std::string name;
  size_t bytes = 0;
  while (std::getline(in, name, end)) {
    // The limit applies to the whole list, not to one name: 256 << 20 is 268435456 bytes. The 1
    // stands for the separator that getline removed, so empty lines count as well.
    bytes += name.size() + 1;
    if (bytes > kMaxFileListBytes) {
      throw UsageError(Fill(Tr("Die Liste %1 ist gr\u00F6\u00DFer als %2 MiB."),
                            {Quoted(shownName), std::to_string(kMaxFileListBytes >> 20)}));
    }
    if (!name.empty()) names.push_back(FromFsName(name));
  }
  // The loop ends at the end of the input as well as on a read error, and only bad() tells the two
  // apart. Without this test a list that broke off halfway would pass as a shorter one.
  if (in.bad()) throw UsageError(Fill(Tr("Die Liste %1 kann nicht gelesen werden."), {Quoted(shownName)}));
  return names;
}

// A rename command of a chain before its last --dann: its options and the
// rows given for it.
struct Step {
  // The pointer and the views in given refer to the option tables, so a Step can be moved and
  // stored without copying names. The options are a copy of their own.
  const CommandSpec* command;
  PageOptionSet options;
  std::set<std::string_view> given;
};

// What a command's options ask together, checked once they are all given.
void CheckStep(const CommandSpec& command, PageOptionSet& options, const std::set<std::string_view>& given) {
  // Runs once all options of the step are read, so their order on the command line does not
  // matter. The options are taken by a changeable reference because the digits may be raised at
  // the end.
  if (options.cleanup.spacesToUnderscores && options.cleanup.underscoresToSpaces) {
    throw UsageError(Tr("--leer-zu-unterstrich und --unterstrich-zu-leer schlie\u00DFen sich aus."));
  }
  // The set holds the main names from the table, whichever spelling was typed: --parts is found
  // here as --teile.
  if (given.contains("--teile") && given.contains("--profil")) {
    throw UsageError(Tr("--teile und --profil schlie\u00DFen sich aus."));
  }
  // Asks whether the option was given, not whether its text is empty, so "--suchen=" passes this
  // test.
  if (command.command == Command::Text && !given.contains("--suchen")) {
    throw UsageError(Tr("text braucht --suchen."));
  }
  if (command.command == Command::Text && options.text.regex) {
    // The rule is built just to get its error message and is then dropped. A faulty expression is
    // thus reported while the command line is read, before a file is renamed.
    if (const TextRule rule(options.text); !rule.Error().empty()) throw UsageError(ToUtf8(rule.Error()));
  }
  // A larger step needs more digits: the window raises them as the step is set.
  if (command.command == Command::Number && !given.contains("--stellen")) {
    // A step of 10 raises fewer than 3 digits to 3; a step of 100 passes both lines and ends at 4.
    // A larger default would stay, and a number of digits the user gave is left alone even if it
    // is small.
    if (options.number.step > 9 && options.number.digits < 3) options.number.digits = 3;
    if (options.number.step > 99 && options.number.digits < 4) options.number.digits = 4;
  }
}

}  // namespace

// Works in two stages. The loop reads the words from left to right, stores values through the
// options' bind functions and closes a step at each --dann. Afterwards come the rules that need
// the whole line, then the steps, a preset, the file list and last the file names. A mistake is
// thrown as UsageError, so the caller gets either a complete CommandLine or none. input is read
// only for --dateien-aus with "-".
CommandLine ParseCommandLine(const std::vector<std::string>& args, std::istream& input) {
  CommandLine line;
  const CommandSpec* command = nullptr;
  bool filesOnly = false;
  std::set<std::string_view> given;  // the rows given, by their names
  std::set<std::string_view> stepGiven;  // those of the current command
  std::vector<Step> before;  // the steps before the last --dann
  std::string thenGiven;     // that --dann as typed
  std::string commandWord;   // the command as typed
  Arguments in(args);
  while (!in.Done()) {
    const std::string arg = in.Take();
    // Besides words without a dash, a lone "-", an empty argument and everything behind "--" count
    // as plain words and are not looked up as options.
    if (filesOnly || arg.empty() || arg[0] != '-' || arg == "-") {
      if (command == nullptr) {
        command = FindCommand(arg);
        if (command == nullptr) throw UsageError(Fill(Tr("Unbekannter Befehl %1."), {Quoted(arg)}));
        // before is filled only by --dann, so this concerns the second and later commands. The
        // first one is checked when its --dann is reached, since it may well stand alone.
        if (!before.empty() && !command->renames()) {
          throw UsageError(Fill(Tr("%1 kann kein Schritt einer Regelkette sein."), {arg}));
        }
        line.command = command->command;
        line.page = command->page;
        commandWord = arg;
        continue;
      }
      // Paths are kept as typed for now: -C may still follow further along the line, and
      // TakeFilesAsNames needs the final folder.
      line.files.push_back(FromFsName(arg));
      continue;
    }
    // Only the first "--" has this effect. A second one is caught by the test above and treated as
    // a plain word.
    if (arg == "--") {
      filesOnly = true;
      continue;
    }
    if (arg == kThen || arg == kThenEnglish) {
      if (command == nullptr) {
        throw UsageError(before.empty() ? Fill(Tr("Vor %1 fehlt ein Befehl."), {arg})
                                        : Fill(Tr("Zwischen zwei %1 fehlt ein Befehl."), {arg}));
      }
      if (!command->renames()) {
        throw UsageError(Fill(Tr("%1 kann kein Schritt einer Regelkette sein."), {commandWord}));
      }
      if (!line.files.empty()) {
        throw UsageError(Fill(Tr("Die Dateien stehen nach dem letzten Befehl, nicht vor %1."), {arg}));
      }
      // Only the PageOptionSet part of line is copied. The global options stay in line and apply
      // to the whole chain.
      before.push_back({command, static_cast<const PageOptionSet&>(line), std::move(stepGiven)});
      // Puts the page options back to their start values. Without this the next step would inherit
      // the options of the one before.
      static_cast<PageOptionSet&>(line) = PageOptionSet();
      // A set that has been moved from is valid, but its content is not specified, so it is
      // emptied explicitly.
      stepGiven.clear();
      // With no current command, the next plain word is read as a command, and a command's option
      // in front of that word is refused as unknown.
      command = nullptr;
      thenGiven = arg;
      continue;
    }
    // "--name=value"; a one-letter option takes the rest of its argument: "-CORDNER".
    std::string name = arg;
    std::string inlineValue;
    bool hasInline = false;
    // Only the first "=" separates: "--text=a=b" gives the name "--text" and the value "a=b".
    // Arguments with a single dash are not split here.
    if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
      hasInline = true;
    }
    // Global options are looked up first, so a command's option with the same name would not be
    // reached. They may stand before or after the command; a command's own options are known only
    // once the command has been read.
    const Option* option = Find(kGlobalOptions, name);
    if (option == nullptr && command != nullptr) option = Find(command->options, name);
    // "-CFotos" is found as -C with the value "Fotos". This works only for options that take a
    // value, so "-0x" stays unknown.
    if (option == nullptr && !arg.starts_with("--") && arg.size() > 2) {
      const Option* shortOption = Find(kGlobalOptions, arg.substr(0, 2));
      if (shortOption != nullptr && !shortOption->valueName.empty()) {
        option = shortOption;
        name = arg.substr(0, 2);
        inlineValue = arg.substr(2);
        hasInline = true;
      }
    }
    if (option == nullptr) {
      if (command == nullptr) throw UsageError(Fill(Tr("Unbekannte Option %1 vor dem Befehl."), {Quoted(name)}));
      throw UsageError(Fill(Tr("Unbekannte Option %1 f\u00FCr %2."), {Quoted(name), command->name}));
    }
    OptionValue value{*option, {}};
    if (option->valueName.empty()) {
      if (hasInline) throw UsageError(Fill(Tr("%1 hat keinen Wert."), {name}));
    } else if (hasInline) {
      value.text = inlineValue;
    } else {
      // The next argument is taken whatever it looks like: "--text --ja" sets the text to "--ja"
      // and does not answer any question.
      if (in.Done()) throw UsageError(Fill(Tr("%1 braucht einen Wert."), {name}));
      value.text = in.Take();
    }
    given.insert(option->name);
    // The second lookup compares addresses and so keeps global options out of the step's set.
    // CheckStep sees only what was given for its own command.
    if (command != nullptr && Find(command->options, name) == option) stepGiven.insert(option->name);
    // The bind functions assign, so an option given twice keeps its last value.
    if (option->bind != nullptr) option->bind(line, value);
  }

  // Comes before the rules below, so that --hilfe works without a command or beside options that
  // do not fit together. Mistakes found in the loop, such as an unknown option, have already been
  // thrown. With both options given, the help wins over the version.
  if (given.contains("--hilfe")) {
    line.command = Command::Help;
    return line;
  }
  if (given.contains("--version")) {
    line.command = Command::Version;
    return line;
  }
  if (!line.preset.empty()) {
    if (command != nullptr || !before.empty()) throw UsageError(Tr("--vorlage nimmt keinen Befehl dazu."));
    if (!line.saveAsPreset.empty()) {
      throw UsageError(Tr("--vorlage und --als-vorlage schlie\u00DFen sich aus."));
    }
  } else if (command == nullptr) {
    if (!before.empty()) throw UsageError(Fill(Tr("Nach %1 fehlt ein Befehl."), {thenGiven}));
    throw UsageError(Tr("Es fehlt der Befehl."));
  }
  // Steps are added in the order typed. CheckStep must run before Of takes the options, because it
  // may still raise the digits.
  for (Step& step : before) {
    CheckStep(*step.command, step.options, step.given);
    line.steps.push_back(step.options.Of(*step.command->page));
  }
  if (command != nullptr) {
    // The options of the last or only command were not moved to before; they are still in line
    // itself, which is therefore passed as its option set.
    CheckStep(*command, line, stepGiven);
    if (command->renames()) line.steps.push_back(line.Of(*command->page));
  }
  if (!line.saveAsPreset.empty()) {
    // Commands such as undo add no step, so there would be nothing to store.
    if (line.steps.empty()) throw UsageError(Tr("--als-vorlage braucht einen Umbenennungsbefehl."));
    if (!line.files.empty() || !line.filesFrom.empty() || line.probe) {
      throw UsageError(Tr("--als-vorlage speichert nur die Schritte: ohne Dateien und ohne --probe."));
    }
  }
  if (!line.preset.empty()) {
    try {
      // steps is still empty here, because --vorlage does not allow a command beside it. A missing
      // or unreadable preset becomes a UsageError, like a mistake in the command line.
      line.steps = LoadPreset(PresetFolder(), line.preset);
    } catch (const PresetError& error) {
      throw UsageError(ToUtf8(error.message()));
    }
    if (line.steps.empty()) throw UsageError(ToUtf8(Tr(kChainEmptyMessage)));
    // A preset of one step is its page's command.
    if (line.steps.size() == 1) {
      line.page = PageOf(line.steps.front());
      // Page, options and command are set just as if the command had been typed, so code that
      // looks at line.command does not need a case of its own for presets. Commands without a page
      // cannot match in the loop below, as line.page has a value.
      line.Set(line.steps.front());
      for (const CommandSpec& entry : kCommands) {
        if (entry.page == line.page) line.command = entry.command;
      }
    }
  }
  // Applies to typed chains and to presets alike. A chain has no single page, so the page left by
  // the last command is removed.
  if (line.steps.size() > 1) {
    line.command = Command::Chain;
    line.page.reset();
  }
  if (command != nullptr && !command->renames()) {
    if (!line.files.empty() || !line.filesFrom.empty()) {
      throw UsageError(Tr("Dieser Befehl nimmt keine Dateien."));
    }
    if (line.probe) throw UsageError(Tr("--probe gibt es nur f\u00FCr die Umbenennungsbefehle."));
  }
  if (line.json && !line.probe) throw UsageError(Tr("--json gibt es nur mit --probe."));
  // An empty filesFrom means that the option was not given, as its bind function refuses an empty
  // value.
  if (line.nulSeparated && line.filesFrom.empty()) {
    throw UsageError(Tr("-0 gibt es nur mit --dateien-aus."));
  }
  if (!line.filesFrom.empty()) {
    std::vector<Text> listed;
    // "-" means the given input stream; a file of that name can be reached as "./-".
    if (line.filesFrom == "-") {
      listed = ReadFileList(input, line.nulSeparated, "-");
    } else {
      // Binary mode leaves the bytes as they are in the file, which file names need.
      std::ifstream file(line.filesFrom, std::ios::binary);
      if (!file) {
        throw UsageError(Fill(Tr("Die Liste %1 kann nicht gelesen werden: %2."),
                              {Quoted(line.filesFrom), ToUtf8(SystemReason(errno))}));
      }
      listed = ReadFileList(file, line.nulSeparated, line.filesFrom);
    }
    // Listed files are added behind the ones named on the command line. An empty list may leave
    // files empty, and then only filesFrom tells it from a line that named no files.
    line.files.insert(line.files.end(), std::make_move_iterator(listed.begin()),
                      std::make_move_iterator(listed.end()));
  }
  // Has to come last: the names from the list may be paths too, and -C is settled by now.
  TakeFilesAsNames(line);
  return line;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  return ParseCommandLine(args, std::cin);
}

// A separate search that does not need a valid command line, so the language can be found even
// where ParseCommandLine would throw. It stops at "--", ignores names that LanguageNamed does not
// know, and lets the last known one win. Without any it gives no value, and the caller has to
// choose.
std::optional<Language> LanguageOfArguments(const std::vector<std::string>& args) {
  std::optional<Language> language;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") break;
    for (const std::string_view name : {"--sprache", "--language"}) {
      if (arg == name && i + 1 < args.size()) {
        if (const auto named = LanguageNamed(args[i + 1])) language = named;
      } else if (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=') {
        // For "--sprache=en" the name has 9 characters, arg[9] is the "=", and the language starts
        // at 10.
        if (const auto named = LanguageNamed(std::string_view(arg).substr(name.size() + 1))) language = named;
      }
    }
  }
  return language;
}

std::vector<std::string_view> ShownNames(const Option& option) {
  // The main name is put in first, so the list is never empty and front() below is always valid.
  // The views point into the option.
  std::vector<std::string_view> names{option.name};
  // The German help stays as it always was; the English names first the English one.
  if (!option.english.empty() && CurrentLanguage() == Language::English) {
    names.insert(names.begin(), option.english);
  }
  for (const std::string_view alias : option.aliases) {
    // An English name may also be listed among the further spellings, as for --hilfe. In English
    // that gives "--help, --hilfe, -h", where --help would otherwise appear twice; in German it is
    // "--hilfe, --help, -h".
    if (alias != names.front()) names.push_back(alias);
  }
  return names;
}

namespace {

std::string_view ShownName(const CommandSpec& command) {
  return CurrentLanguage() == Language::English && !command.english.empty() ? command.english : command.name;
}

}  // namespace

// The short form for a wrong call: the usage lines and the command names in the current language,
// taken from the table so that a new command appears by itself.
std::string ShortUsage() {
  std::string commands;
  for (const CommandSpec& command : kCommands) {
    commands += (commands.empty() ? "" : ", ") + std::string(ShownName(command));
  }
  return Tr(kProse.usage) + Fill(Tr("Befehle: %1\nMehr mit: tovrin-cli --hilfe\n"), {commands});
}

// The function has the same name as the type HelpText and hides it from here on. Code that means
// the type must write the class keyword in front, except before "::". The text is put together
// anew on each call, in the language set at that moment.
std::string HelpText() {
  std::string text = Tr(kProse.usage) + "\n" + Tr(kProse.description) + "\n" + Tr(kProse.chains) + "\n" +
                     Tr("Optionen (vor oder nach dem Befehl):") + "\n";
  for (const Option& option : kGlobalOptions) AppendOptionHelp(text, option, "  ");
  text += "\n" + Tr("Befehle und ihre Optionen (Vorgaben wie im Fenster):") + "\n";
  for (const CommandSpec& command : kCommands) {
    std::string name(ShownName(command));
    // Lines up the command help: "undo" has 4 characters and gets 8 spaces, so its help starts at
    // column 14. Names of 10 or more characters get two spaces, and the help moves to the right,
    // as for "udo-loeschen".
    text += "  " + name + std::string(name.size() + 2 < 12 ? 12 - name.size() : 2, ' ') + Tr(command.help) + "\n";
    for (const Option& option : command.options) AppendOptionHelp(text, option, "    ");
  }
  return text + "\n" + Tr(kProse.output) + "\n" + Tr("R\u00FCckgabewert: ") + Tr(kProse.exitStatus);
}

// The qualification is needed: inside this namespace the plain name would find this function,
// which takes no argument.
std::string VersionText() { return tovrin::VersionText("tovrin-cli"); }

}  // namespace tovrin::cli
