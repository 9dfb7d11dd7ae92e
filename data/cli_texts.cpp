// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the man page and the bash and zsh completion of tovrin-cli from its
// option table, so every option of the table shows up in all three.
//   tovrin-cli-texts FILE man VERSION DATE [en] | FILE bash | FILE zsh
// (the man page in German, or with "en" in English)
#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "text/translate.h"

namespace {

using tovrin::cli::AllowedValue;
using tovrin::cli::CommandSpec;
using tovrin::cli::Option;
using tovrin::Tr;

// The German name comes first, then the aliases; the English name is left out. At least
// option.name is always in the result, and TakenNames relies on that when it inserts at the second
// place.
std::vector<std::string_view> Names(const Option& option) {
  std::vector<std::string_view> names{option.name};
  names.insert(names.end(), option.aliases.begin(), option.aliases.end());
  return names;
}

// The separator is written only once something stands in joined, so there is none at either end:
// "-C" and "--stamm" with "|" give "-C|--stamm". No words give an empty string, which Bash takes
// as the sign that a command needs no case arm.
std::string Joined(const std::vector<std::string_view>& words, std::string_view between) {
  std::string joined;
  for (const std::string_view word : words) {
    if (!joined.empty()) joined += between;
    joined += word;
  }
  return joined;
}

// What a value completes to is told by its German value name in the table, compared before any
// translation. Tr is applied only to what is written out. A row whose value name changes there,
// say from ORDNER to another word, falls through to the branch that completes nothing, without an
// error.
bool TakesFolder(const Option& option) { return option.valueName == "ORDNER"; }
bool TakesFile(const Option& option) { return option.valueName == "DATEI"; }
bool TakesPreset(const Option& option) { return option.valueName == "NAME"; }

// ---- man page ---------------------------------------------------------------

// Text as roff reads it: backslashes and minus signs escaped, no line that
// starts with a control character.
std::string Roff(std::string_view text) {
  std::string out;
  // The start of the text counts as the start of a line, since callers put whole paragraphs and
  // help texts right after a line end.
  bool lineStart = true;
  for (const char c : text) {
    // roff reads a line starting with a dot or an apostrophe as a request and would swallow its
    // text. The zero-width \& in front makes it ordinary text: ".JPG" becomes "\&.JPG".
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      // An unescaped "-" may be set as a typographic hyphen, and then an option copied from the
      // page or searched for in it would not match.
      out += "\\-";
    } else {
      out += c;
    }
    // Set after every character, so the check above holds for each line of a text of several
    // lines, not just for the first.
    lineStart = c == '\n';
  }
  return out;
}

// The text is escaped first and the font switches are put around it afterwards. The result is
// finished roff: passed through Roff again, its backslashes would be printed instead of obeyed.
// Because \fR goes back to roman and not to the font before, bold and italic are set side by side
// and not nested.
std::string Bold(std::string_view text) { return "\\fB" + Roff(text) + "\\fR"; }
std::string Italic(std::string_view text) { return "\\fI" + Roff(text) + "\\fR"; }

// The names for the language of the page.
std::string_view ShownName(const AllowedValue& value) {
  // A value without an English name has the same name in both languages, so an empty one falls
  // back to the German name instead of printing nothing.
  return tovrin::CurrentLanguage() == tovrin::Language::English && !value.english.empty() ? value.english
                                                                                           : value.name;
}
std::string_view ShownName(const CommandSpec& command) {
  return tovrin::CurrentLanguage() == tovrin::Language::English && !command.english.empty() ? command.english
                                                                                             : command.name;
}
// ShownNames puts the name of the current language first, so its front is the one name for places
// with room for one, such as the synopsis.
std::string_view ShownName(const Option& option) { return tovrin::cli::ShownNames(option).front(); }

// Writes an option in one of two shapes. If its values have help of their own, each value gets an
// entry with the option's names before it, and the option's own help is not printed. Otherwise
// there is one entry with all names and the option's help.
void ManOption(std::ostream& out, const Option& option) {
  // Only the first value is asked, so the values of one option should have help either all or not
  // at all.
  if (!option.values.empty() && !option.values.front().help.empty()) {
    for (const AllowedValue& value : option.values) {
      std::string names;
      for (const std::string_view name : tovrin::cli::ShownNames(option)) {
        if (!names.empty()) names += ", ";
        names += Bold(name);
      }
      // .TP takes the next line as the tag and what follows as the indented text. The names and
      // the value therefore have to stay on one line, and the help has to start on a new one.
      out << ".TP\n" << names << " " << Bold(ShownName(value)) << "\n" << Roff(value.help.Shown()) << "\n";
    }
    return;
  }
  out << ".TP\n";
  std::string names;
  for (const std::string_view name : tovrin::cli::ShownNames(option)) {
    if (!names.empty()) names += ", ";
    names += Bold(name);
    // The value name is repeated after each name, so an option with the names -x and --xy and the
    // value TEXT reads "-x TEXT, --xy TEXT".
    if (!option.valueName.empty()) {
      names += ' ';
      names += Italic(Tr(option.valueName));
    }
  }
  out << names << "\n" << Roff(option.help.Shown()) << "\n";
}

// Cuts the text at its empty lines and gives each piece a .PP. For "a\n\nb" the first round finds
// end = 1, writes "a" and goes on at 3; the second finds no further empty line, takes end = 4,
// writes "b" and moves start to 6, past the end.
void ManParagraphs(std::ostream& out, std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\n\n", start);
    if (end == std::string_view::npos) end = text.size();
    out << ".PP\n" << Roff(text.substr(start, end - start));
    // The last paragraph may bring its own line end. Exactly one is wanted: without it the next
    // request would stand in the middle of a text line and be printed, with two there would be a
    // blank line.
    if (text[end - 1] != '\n') out << "\n";
    start = end + 2;
  }
}

// Finished roff, written as it stands and not passed through Roff, so minus signs, backslashes and
// umlauts have to be escaped by hand here. It starts directly with .SH, because Man has ended its
// line before. Nothing in it comes from the option table: when an option, a value word or a limit
// named here changes, this text and the English one must be changed by hand. The characters )" in
// a row would end the literal.
const char kGermanManTail[] = R"(.SH DATEIEN
.TP
.B UnDoTovrin.udo
das Journal des letzten Laufs im Ordner; \fBundo\fR liest es
.TP
.B Old_UnDoTovrin.udo
das Journal des Laufs davor
.TP
.I $XDG_CONFIG_HOME/tovrin/vorlagen/NAME.ini
eine Vorlage (ohne XDG_CONFIG_HOME unter \fI~/.config\fR); das Fenster liest und
schreibt dieselben Dateien
.SH VORLAGEN
Eine Vorlage ist eine Regelkette unter einem Namen, Text in UTF\-8, h\[u00F6]chstens
64 KiB und 64 Schritte:
.PP
.EX
[Vorlage]
version=1

[Schritt 1]
seite=diverse
umlaute=ja

[Schritt 2]
seite=nummer
stamm="Urlaub "
stellen=3
reihenfolge=aufnahme
.EE
.PP
Jeder Schritt beginnt mit \fBseite=\fR und einem Befehl: nummer, diverse, position,
text oder mp3. Seine Schl\[u00FC]ssel sind die langen Optionen des Befehls ohne
\(Bq\-\-\(lq, die Werte seine Wertw\[u00F6]rter (\fBreihenfolge=aufnahme\fR,
\fBteile=Interpret,Nichts,Nummer,Titel\fR, ein anderer Teil in
Anf\[u00FC]hrungszeichen), eine Zahl dezimal; eine Option ohne Wert steht mit \fBja\fR oder
\fBnein\fR (\fBohne\-prozent=ja\fR ist \fB\-\-ohne\-prozent\fR). Schl\[u00FC]ssel und W\[u00F6]rter
sind deutsch, in jeder Sprache. Ein Text steht in doppelten Anf\[u00FC]hrungszeichen, darin
\e\e, \e", \en, \et, \er und \exHH (unter 80 ein Steuerzeichen, ab 80 ein Byte, das kein
UTF\-8 ist). \fBextension\fR steht nur, wenn die Extension ersetzt wird; ein fehlender
Schl\[u00FC]ssel beh\[u00E4]lt den Anfangswert. Leerzeilen und Zeilen, die mit # oder ;
beginnen, z\[u00E4]hlen nicht. Globale Optionen stehen nie in einer Vorlage. Eine
falsche Datei (unbekannte Version, unbekannter Abschnitt oder Schl\[u00FC]ssel, ein
Schl\[u00FC]ssel zweimal, ein Wert au\[u00DF]erhalb der Grenzen der Befehlszeile, ein falscher
regul\[u00E4]rer Ausdruck, kein Schritt) wird nicht gelesen; die Meldung nennt Vorlage und
Zeile. Der Name einer Vorlage ist nicht leer, enth\[u00E4]lt kein \(Bq/\(lq und kein
Steuerzeichen, beginnt nicht mit einem Punkt und hat h\[u00F6]chstens 251 Bytes.
.SH BEISPIELE
Erst ansehen, dann umbenennen:
.PP
.EX
tovrin\-cli \-C Urlaub \-\-probe nummer \-\-stamm urlaub_ \-\-stellen 3
tovrin\-cli \-C Urlaub nummer \-\-stamm urlaub_ \-\-stellen 3
.EE
.PP
Den Lauf zur\[u00FC]cknehmen:
.PP
.EX
tovrin\-cli \-C Urlaub undo
.EE
.PP
Alle Dateien mit der Endung .JPG im aktuellen Ordner durchnummerieren:
.PP
.EX
find . \-maxdepth 1 \-name \(aq*.JPG\(aq \-exec tovrin\-cli nummer {} +
.EE
.PP
Dasselbe mit den Namen auf der Standardeingabe, auch f\[u00FC]r Namen mit Zeilenende:
.PP
.EX
find . \-maxdepth 1 \-name \(aq*.JPG\(aq \-print0 | tovrin\-cli \-\-dateien\-aus \- \-0 nummer
.EE
.PP
Die Probe f\[u00FC]r ein Skript, als JSON:
.PP
.EX
tovrin\-cli \-\-dry\-run \-\-json nummer
.EE
.PP
Erst aufr\[u00E4]umen, dann nach dem Aufnahmedatum nummerieren, als eine Regelkette, die ein
\fBundo\fR ganz zur\[u00FC]cknimmt; dann dieselbe Kette als Vorlage speichern und sp\[u00E4]ter
wieder ausf\[u00FC]hren:
.PP
.EX
tovrin\-cli diverse \-\-umlaute \-\-dann nummer \-\-stamm Urlaub \-\-reihenfolge aufnahme
tovrin\-cli \-\-als\-vorlage Urlaub diverse \-\-umlaute \-\-dann nummer \-\-stamm Urlaub \-\-reihenfolge aufnahme
tovrin\-cli \-C Sommer \-\-vorlage Urlaub
.EE
.SH UMGEBUNG
.TP
.BR LC_ALL ", " LC_COLLATE ", " LANG
die erste gesetzte bestimmt die Reihenfolge der Liste und damit die der
Nummern: die Sortierung der Sprache (ICU), Zahlen nach ihrem Wert, wie in einem
Dateimanager; in Schwedisch etwa kommt \[u00C4] nach Z. C, C.UTF\-8 und POSIX
sortieren nach der Grundordnung von Unicode.
.TP
.BR LC_ALL ", " LC_MESSAGES ", " LANG ", " LANGUAGE
die Sprache der Meldungen, wie gettext sie liest: Englisch, wenn die erste
gesetzte der ersten drei mit \(Bqen\(lq beginnt oder LANGUAGE Englisch vor
Deutsch nennt und das Locale nicht C oder POSIX ist, sonst Deutsch.
\fB\-\-sprache\fR w\[u00E4]hlt sie ausdr\[u00FC]cklich.
.SH "SIEHE AUCH"
.BR tovrin (1)
)";

// The counterpart of the German tail, section by section. The commands in its examples use English
// option names, but the preset shown keeps German keys and words (stamm=, reihenfolge=aufnahme),
// as the format is the same in every language. Translating those would describe a file that the
// text itself calls wrong.
const char kEnglishManTail[] = R"(.SH FILES
.TP
.B UnDoTovrin.udo
the journal of the last run in the folder; \fBundo\fR reads it
.TP
.B Old_UnDoTovrin.udo
the journal of the run before
.TP
.I $XDG_CONFIG_HOME/tovrin/vorlagen/NAME.ini
a preset (without XDG_CONFIG_HOME under \fI~/.config\fR); the window reads and
writes the same files
.SH PRESETS
A preset (\(lqVorlage\(rq) is a rule chain under a name, text in UTF\-8, at most
64 KiB and 64 steps:
.PP
.EX
[Vorlage]
version=1

[Schritt 1]
seite=diverse
umlaute=ja

[Schritt 2]
seite=nummer
stamm="Holiday "
stellen=3
reihenfolge=aufnahme
.EE
.PP
Each step starts with \fBseite=\fR and a German command: nummer, diverse, position,
text or mp3. Its keys are the command's long German options without \(lq\-\-\(rq,
the values its German value words (\fBreihenfolge=aufnahme\fR,
\fBteile=Interpret,Nichts,Nummer,Titel\fR, another part in double quotes), a number
in decimal; an option without a value stands with \fBja\fR (yes) or \fBnein\fR (no)
(\fBohne\-prozent=ja\fR is \fB\-\-ohne\-prozent\fR). Keys and words are the same in every
language. A text stands in double quotes, with \e\e, \e", \en, \et, \er and \exHH inside
(below 80 a control character, from 80 on a byte that is not UTF\-8).
\fBextension\fR stands only when the extension is replaced; a key left out keeps its
start value. Blank lines and lines starting with # or ; do not count. Global
options never stand in a preset. A wrong file (unknown version, unknown section or
key, a key twice, a value beyond the command line's bounds, a wrong regular
expression, no step) is not read; the message names the preset and the line. A
preset's name is not empty, holds no \(lq/\(rq and no control character, does not start
with a dot and has at most 251 bytes.
.SH EXAMPLES
Look first, then rename:
.PP
.EX
tovrin\-cli \-C Holiday \-\-dry\-run number \-\-stem holiday_ \-\-digits 3
tovrin\-cli \-C Holiday number \-\-stem holiday_ \-\-digits 3
.EE
.PP
Take the run back:
.PP
.EX
tovrin\-cli \-C Holiday undo
.EE
.PP
Number all files ending in .JPG in the current folder:
.PP
.EX
find . \-maxdepth 1 \-name \(aq*.JPG\(aq \-exec tovrin\-cli number {} +
.EE
.PP
The same with the names on standard input, also for names with a line end:
.PP
.EX
find . \-maxdepth 1 \-name \(aq*.JPG\(aq \-print0 | tovrin\-cli \-\-files\-from \- \-0 number
.EE
.PP
The dry run for a script, as JSON:
.PP
.EX
tovrin\-cli \-\-dry\-run \-\-json number
.EE
.PP
First clean up, then number by the date taken, as one rule chain that one
\fBundo\fR takes back whole; then store the same chain as a preset and run it
again later:
.PP
.EX
tovrin\-cli cleanup \-\-umlauts \-\-then number \-\-stem Holiday \-\-order taken
tovrin\-cli \-\-save\-preset Holiday cleanup \-\-umlauts \-\-then number \-\-stem Holiday \-\-order taken
tovrin\-cli \-C Summer \-\-preset Holiday
.EE
.SH ENVIRONMENT
.TP
.BR LC_ALL ", " LC_COLLATE ", " LANG
the first one set decides the order of the list and so that of the
numbers: the collation of the language (ICU), numbers by their value, as in a
file manager; in Swedish, for instance, \[u00C4] comes after Z. C, C.UTF\-8 and
POSIX sort by the basic order of Unicode.
.TP
.BR LC_ALL ", " LC_MESSAGES ", " LANG ", " LANGUAGE
the language of the messages, as gettext reads them: English where the
first one set of the first three starts with \(lqen\(rq, or where LANGUAGE
names English before German and the locale is not C or POSIX; German
otherwise. \fB\-\-language\fR chooses it outright.
.SH "SEE ALSO"
.BR tovrin (1)
)";

// The fixed words of the man page in its two languages.
struct ManWords {
  // Goes into the quoted last argument of .TH, so it must not hold a double quote.
  const char* section;
  // Follows "tovrin-cli \-" in the NAME section, the one-line form from which whatis and apropos
  // build their index. It is written without Roff, so it has to be fit for roff as it is.
  const char* name;
  const char* synopsis;
  // This and the words for options and file are placeholders of the synopsis and pass through
  // Italic, which escapes them; the titles and leads below are written unescaped.
  const char* command;
  const char* options;
  const char* file;
  const char* description;
  // The heading of several words, which Man puts in quotes to make it one argument of .SH.
  const char* chainsTitle;
  const char* optionsTitle;
  // A sentence directly under the heading, written on a line of its own; it must not start with a
  // dot or an apostrophe.
  const char* optionsLead;
  const char* commandsTitle;
  const char* commandsLead;
  const char* output;
  const char* exitStatus;
};

// The values are matched to the fields by position alone. All fields are const char*, so two
// swapped lines would still compile and only show up as a wrong heading on the page; a new field
// needs its value at the same place in both tables.
const ManWords kGermanMan = {"Benutzerbefehle",
                             "viele Dateien eines Ordners auf einmal umbenennen, ohne Fenster",
                             "\u00DCBERSICHT",
                             "BEFEHL",
                             "OPTIONEN",
                             "DATEI",
                             "BESCHREIBUNG",
                             "REGELKETTEN UND VORLAGEN",
                             "OPTIONEN",
                             "Diese Optionen gelten f\u00FCr jeden Befehl und stehen vor oder nach ihm.",
                             "BEFEHLE",
                             "Die Optionen eines Befehls stehen nach ihm; ihre Vorgaben sind die des Fensters.",
                             "AUSGABE",
                             "R\u00DCCKGABEWERT"};
const ManWords kEnglishMan = {"User Commands",
                              "rename many files of a folder at once, without a window",
                              "SYNOPSIS",
                              "COMMAND",
                              "OPTIONS",
                              "FILE",
                              "DESCRIPTION",
                              "RULE CHAINS AND PRESETS",
                              "OPTIONS",
                              "These options hold for every command and stand before or after it.",
                              "COMMANDS",
                              "The options of a command stand after it; their defaults are the window's.",
                              "OUTPUT",
                              "EXIT STATUS"};


// Writes the whole page in the current language, which main has to set beforehand, because Tr,
// ShownName and ShownNames all read it. The fixed words come from ManWords, the prose and options
// from the tool's tables, and the sections after the exit status from the tail. Version and date
// are put inside quotes in .TH unescaped.
void Man(std::ostream& out, std::string_view version, std::string_view date) {
  const bool english = tovrin::CurrentLanguage() == tovrin::Language::English;
  const ManWords& words = english ? kEnglishMan : kGermanMan;
  const auto& prose = tovrin::cli::Prose();
  // The coding mark has to stand at the very top, where groff's preconv looks for it; without it
  // the UTF-8 umlauts of the page could be read in another encoding. .nh switches hyphenation off,
  // so that no option name or path is broken with a hyphen that does not belong to it.
  out << "'\\\" -*- coding: UTF-8 -*-\n"
      << ".\\\" Made by the build from the option table of tovrin-cli.\n"
      << ".TH TOVRIN\\-CLI 1 \"" << date << "\" \"Tovrin " << version << "\" \"" << words.section << "\"\n"
      << ".nh\n"
      << ".SH NAME\n"
      << "tovrin\\-cli \\- " << words.name << "\n"
      << ".SH " << words.synopsis << "\n";
  std::string synopsis = Bold("tovrin-cli");
  // Options that the parser itself acts on do not combine with a command in the synopsis; each
  // gets a line of its own further down. The pointers lead into the table behind GlobalOptions(),
  // which is returned by reference, so they outlast the loop.
  std::vector<const Option*> alone;
  for (const Option& option : tovrin::cli::GlobalOptions()) {
    if (option.bind == nullptr) {
      // "--" and the step separator have no binding either, but a call with nothing else makes no
      // sense for them. The separator appears in the line for chains instead.
      if (option.name != "--" && option.name != tovrin::cli::kThen) alone.push_back(&option);
      continue;
    }
    synopsis += " [" + Bold(ShownName(option));
    if (!option.values.empty()) {
      std::string values;
      for (const AllowedValue& value : option.values) {
        if (!values.empty()) values += '|';
        values += Bold(ShownName(value));
      }
      synopsis += "\\ " + values;
    } else if (!option.valueName.empty()) {
      synopsis += "\\ " + Italic(Tr(option.valueName));
    }
    synopsis += "]";
  }
  out << synopsis << " " << Italic(words.command) << " [" << Italic(words.options) << "] [" << Italic(words.file)
      << "\\ ...]\n";
  // A chain: rename commands joined by --dann.
  const std::string command = Italic(words.command) + " [" + Italic(words.options) + "]";
  // .br starts a new line within the same synopsis paragraph; without it roff would fill this form
  // into the one before.
  out << ".br\n"
      << Bold("tovrin-cli") << " [" << Italic(words.options) << "] " << command << " "
      << Bold(english ? tovrin::cli::kThenEnglish : tovrin::cli::kThen) << " " << command << " ... ["
      << Italic(words.file) << "\\ ...]\n";
  for (const Option* option : alone) out << ".br\n" << Bold("tovrin-cli") << " " << Bold(ShownName(*option)) << "\n";
  out << ".SH " << words.description << "\n";
  // The prose is translated as a whole and cut into paragraphs afterwards, so the empty lines of
  // the translation decide where they begin.
  ManParagraphs(out, Tr(prose.description));
  out << ".SH \"" << words.chainsTitle << "\"\n";
  ManParagraphs(out, Tr(prose.chains));
  out << ".SH " << words.optionsTitle << "\n" << words.optionsLead << "\n";
  // All global options are described here, including those that the loop for the synopsis set
  // apart or left out.
  for (const Option& option : tovrin::cli::GlobalOptions()) ManOption(out, option);
  out << ".SH " << words.commandsTitle << "\n" << words.commandsLead << "\n";
  for (const CommandSpec& command : tovrin::cli::Commands()) {
    out << ".SS " << Roff(ShownName(command)) << "\n" << Roff(Tr(command.help)) << "\n";
    for (const Option& option : command.options) ManOption(out, option);
  }
  out << ".SH " << words.output << "\n";
  ManParagraphs(out, Tr(prose.output));
  out << ".SH " << words.exitStatus << "\n";
  ManParagraphs(out, Tr(prose.exitStatus));
  // The tail comes last and unescaped. It begins with a request, which works because ManParagraphs
  // always leaves the output at the start of a line.
  out << (english ? kEnglishManTail : kGermanManTail);
}

// ---- bash -------------------------------------------------------------------

// Every name the tool takes for the option: German, English and the aliases.
std::vector<std::string_view> TakenNames(const Option& option) {
  std::vector<std::string_view> names = Names(option);
  // The English name is added only if it is not among the names already, for instance as an alias.
  // It goes to the second place: "--stamm" and "--stem" without aliases give "--stamm|--stem" once
  // joined. Both languages are always included, whichever is current, because the tool takes both
  // on every command line.
  if (!option.english.empty() && std::find(names.begin(), names.end(), option.english) == names.end()) {
    names.insert(names.begin() + 1, option.english);
  }
  return names;
}

// The names offered for the option in the current language: in English the
// English name too, as --help lists them.
std::vector<std::string_view> OfferedNames(const Option& option) {
  return tovrin::CurrentLanguage() == tovrin::Language::German ? Names(option) : tovrin::cli::ShownNames(option);
}

// The case pattern of a command: its German and its English name.
std::string CommandPattern(const CommandSpec& command) {
  // "|" separates alternatives in the case patterns of bash and of zsh, so both scripts use this.
  return command.english.empty() ? std::string(command.name)
                                 : std::string(command.name) + "|" + std::string(command.english);
}

// A case pattern of names: -C|--zeitstempel|--timestamp
std::string Pattern(const std::vector<Option>& options, bool withValue) {
  std::vector<std::string_view> names;
  for (const Option& option : options) {
    // Leaves out the options of the other kind: with withValue true, a row with an empty value
    // name is skipped; with false, a row that has one.
    if (option.valueName.empty() == withValue) continue;
    for (const std::string_view name : TakenNames(option)) names.push_back(name);
  }
  return Joined(names, "|");
}

// The names offered after "-", in the current language.
std::string OfferedNames(const std::vector<Option>& options) {
  std::vector<std::string_view> names;
  for (const Option& option : options) {
    for (const std::string_view name : OfferedNames(option)) names.push_back(name);
  }
  return Joined(names, " ");
}

// The words of a shell line "if English, this, else that"; one line where
// both languages offer the same.
template <class Words>
void ByLanguage(std::ostream& out, std::string_view indent, Words words) {
  // The words are made twice, once under each language, so the argument has to be a callable that
  // reads the language when called; a finished string would come out the same both times. The
  // language is global, and it is German afterwards, whatever it was before.
  tovrin::SetLanguage(tovrin::Language::German);
  const std::string german = words();
  tovrin::SetLanguage(tovrin::Language::English);
  const std::string english = words();
  tovrin::SetLanguage(tovrin::Language::German);
  if (german == english) {
    out << indent << german << "\n";
  } else {
    // The shell decides when it completes, by the variable english, which the generated function
    // must have set before this line. Each side has to be a complete command on one line, since ";
    // fi" is put directly behind it.
    out << indent << "if [[ -n $english ]]; then " << english << "\n"
        << indent << "else " << german << "; fi\n";
  }
}

// The case arms that complete the value of an option: any of its names, the
// values in the current language.
void BashValues(std::ostream& out, const std::vector<Option>& options, std::string_view indent) {
  for (const Option& option : options) {
    // An option without a value gets no arm: the word after it is an ordinary word, to be
    // completed as a command, an option or a file.
    if (option.valueName.empty()) continue;
    out << indent << Joined(TakenNames(option), "|") << ")\n";
    const std::string inner = std::string(indent) + "    ";
    if (!option.values.empty()) {
      // compgen -W splits its list at white space and the list stands in single quotes, so value
      // names must hold neither spaces nor apostrophes.
      ByLanguage(out, inner, [&option] {
        std::vector<std::string_view> values;
        for (const AllowedValue& value : option.values) values.push_back(ShownName(value));
        return "COMPREPLY=($(compgen -W '" + Joined(values, " ") + "' -- \"$cur\"))";
      });
    } else if (TakesFolder(option)) {
      // The option filenames lets readline treat the matches as paths, with a slash after folders
      // and special characters quoted. The redirection hides the message of a bash that has no
      // compopt.
      out << inner << "compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- \"$cur\"))\n";
    } else if (TakesFile(option)) {
      out << inner << "compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\"))\n";
    } else if (TakesPreset(option)) {
      // The helper gets no argument: a bash function sees the local variables of its caller, here
      // cur.
      out << inner << "_tovrin_cli_presets\n";
    }
    // Written for every value option, also one with free text, for which nothing is offered. The
    // arms stand inside _tovrin_cli itself, so this return ends the whole completion; without it,
    // commands or file names would be offered as the value.
    out << inner << "return ;;\n";
  }
}

// Writes three helper functions and then _tovrin_cli, which finds the option and command before
// the cursor and completes in a fixed order: an option's value, option names after "-", a command,
// and last files. The option names, values and commands come from the tables. ByLanguage switches
// the language on the way and leaves it at German.
void Bash(std::ostream& out) {
  const auto& globals = tovrin::cli::GlobalOptions();
  // In the presets helper, the -f test also catches a folder without presets, where the pattern
  // *.ini stays unexpanded. In the language helper, everything from the first "_", "." or "@" is
  // cut off, so C.UTF-8 counts as C and ends the check before LANGUAGE is read. LANG=de_DE.UTF-8
  // with LANGUAGE=en_GB:de gives English, as en comes first; LANGUAGE=fr decides nothing and
  // leaves it to the locale.
  out << "# bash completion for tovrin-cli; made by the build from the tool's option table.\n\n"
      << "# The names of the presets that begin with $cur.\n"
      << "_tovrin_cli_presets()\n{\n"
      << "    local folder=${XDG_CONFIG_HOME:-$HOME/.config}/tovrin/vorlagen/ file\n"
      << "    COMPREPLY=()\n"
      << "    for file in \"$folder\"*.ini; do\n"
      << "        [[ -f $file ]] || continue\n"
      << "        file=${file#\"$folder\"}; file=${file%.ini}\n"
      << "        [[ $file == \"$cur\"* ]] && COMPREPLY+=(\"$file\")\n"
      << "    done\n"
      << "}\n\n"
      << "# Whether tovrin-cli speaks English here: the locale as it reads it.\n"
      << "_tovrin_cli_english()\n{\n"
      << "    local locale=${LC_ALL:-${LC_MESSAGES:-${LANG-}}} entry IFS=:\n"
      << "    [[ -z $locale || $locale == POSIX || ${locale%%[_.@]*} == C ]] && return 1\n"
      << "    for entry in ${LANGUAGE-}; do\n"
      << "        case ${entry%%[_.@]*} in\n"
      << "            en) return 0 ;;\n"
      << "            de) return 1 ;;\n"
      << "        esac\n"
      << "    done\n"
      << "    [[ ${locale%%[_.@]*} == en ]]\n"
      << "}\n\n"
      << "# Whether option $2 takes a value after command $1 (empty: before the command).\n"
      << "_tovrin_cli_takes_value()\n{\n"
      << "    case $2 in " << Pattern(globals, true) << ") return 0 ;; esac\n"
      << "    case $1 in\n";
  for (const CommandSpec& command : tovrin::cli::Commands()) {
    const std::string pattern = Pattern(command.options, true);
    // An empty pattern would make the arm a syntax error, and bash would then refuse the whole
    // script. Commands without value options fall through to return 1.
    if (!pattern.empty()) {
      out << "        " << CommandPattern(command) << ") case $2 in " << pattern << ") return 0 ;; esac ;;\n";
    }
  }
  // For --stamm=ur, split into --stamm, = and ur, cur is "ur" and prev is "=", so the option is
  // the word two back. The loop then looks for the command. In "-C Urlaub nummer", -C takes a
  // value, so Urlaub is skipped and nummer is the command; without the skip Urlaub would be taken
  // for it. The arms for "--" and the separator have to stand before "-*", which matches them too.
  // After the separator command is empty again, so the next step's command can be found and its
  // options offered.
  out << "    esac\n"
      << "    return 1\n"
      << "}\n\n"
      << "_tovrin_cli()\n{\n"
      << "    local cur=${COMP_WORDS[COMP_CWORD]} prev= option= command= word i files_only= english=\n"
      << "    _tovrin_cli_english && english=1\n"
      << "    (( COMP_CWORD > 0 )) && prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      << "    # \"--name=value\" comes as three words when \"=\" breaks words.\n"
      << "    if [[ $cur == = ]]; then option=$prev; cur=\n"
      << "    elif [[ $prev == = ]] && (( COMP_CWORD > 1 )); then option=${COMP_WORDS[COMP_CWORD-2]}\n"
      << "    elif [[ $cur == --*=* ]]; then option=${cur%%=*}; cur=${cur#*=}\n"
      << "    else option=$prev; fi\n"
      << "    # The command is the first word that is neither an option nor its value;\n"
      << "    # after " << tovrin::cli::kThen << " the next one.\n"
      << "    for (( i = 1; i < COMP_CWORD; i++ )); do\n"
      << "        word=${COMP_WORDS[i]}\n"
      << "        [[ -n $files_only ]] && continue\n"
      << "        case $word in\n"
      << "            --) files_only=1 ;;\n"
      << "            " << tovrin::cli::kThen << "|" << tovrin::cli::kThenEnglish << ") command= ;;\n"
      << "            -*=*) ;;\n"
      << "            -*) if _tovrin_cli_takes_value \"$command\" \"$word\"; then\n"
      << "                    [[ ${COMP_WORDS[i+1]} == = ]] && (( i++ ))\n"
      << "                    (( i++ ))\n"
      << "                fi ;;\n"
      << "            *) [[ -z $command ]] && command=$word ;;\n"
      << "        esac\n"
      << "    done\n"
      << "    if [[ -z $files_only ]]; then\n"
      << "        case $option in\n";
  // The global options are tried first, for any command or none. An arm that matches returns, so
  // the case over the command's options is reached only by other words.
  BashValues(out, globals, "            ");
  out << "        esac\n"
      << "        case $command in\n";
  for (const CommandSpec& command : tovrin::cli::Commands()) {
    // A command without options has nothing to complete here and gets no arm.
    if (command.options.empty()) continue;
    out << "            " << CommandPattern(command) << ")\n                case $option in\n";
    BashValues(out, command.options, "                    ");
    out << "                esac ;;\n";
  }
  out << "        esac\n"
      << "        if [[ $cur == -* ]]; then\n"
      << "            local options\n";
  // Assigns the list with the global options; the arms that follow append to it, so this line has
  // to come first.
  ByLanguage(out, "            ", [&globals] { return "options='" + OfferedNames(globals) + "'"; });
  out << "            case $command in\n";
  for (const CommandSpec& command : tovrin::cli::Commands()) {
    if (command.options.empty()) continue;
    out << "                " << CommandPattern(command) << ")\n";
    // The space after the opening quote keeps the command's first option apart from the last
    // global one.
    ByLanguage(out, "                    ", [&command] { return "options+=' " + OfferedNames(command.options) + "'"; });
    out << "                    ;;\n";
  }
  // Returns even when nothing matches, so a word starting with "-" is not completed as a file
  // name.
  out << "            esac\n"
      << "            COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
      << "            return\n"
      << "        fi\n"
      << "        if [[ -z $command ]]; then\n";
  // Reached while no command is known, at the start of the line and again right after the
  // separator.
  ByLanguage(out, "            ", [] {
    std::vector<std::string_view> names;
    for (const CommandSpec& command : tovrin::cli::Commands()) names.push_back(ShownName(command));
    return "COMPREPLY=($(compgen -W '" + Joined(names, " ") + "' -- \"$cur\"))";
  });
  // What is left is a word after a command or after "--": files are offered. Words after "--" have
  // skipped everything above, so there a name that begins with "-" is completed as a file as well.
  out << "            return\n"
      << "        fi\n"
      << "    fi\n"
      << "    compopt -o filenames 2>/dev/null\n"
      << "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
      << "}\n"
      << "complete -F _tovrin_cli tovrin-cli\n";
}

// ---- zsh --------------------------------------------------------------------

// A help text on one line, fit for the brackets of _arguments inside single
// quotes.
std::string ZshHelp(std::string_view help) {
  // Example: "it's [x]" becomes it'\''s \[x\].
  std::string out;
  for (const char c : help) {
    if (c == '\n') {
      out += ' ';
    } else if (c == '\'') {
      // A single-quoted shell string cannot hold an apostrophe, so the string is closed, an
      // escaped apostrophe added, and the string opened again.
      out += "'\\''";
    } else if (c == '[' || c == ']' || c == ':' || c == '\\') {
      // Brackets end the description of an _arguments spec, and a colon separates its fields as
      // well as name and description for _describe. Unescaped, a help text with one of them would
      // break the entry apart.
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

// The step separator is offered among a rename command's options: as an
// option of the whole tool zsh would take it out of the command's words.
bool IsThen(const Option& option) { return option.name == tovrin::cli::kThen; }

// Writes a quoted _arguments spec for each offered name of each option. withThen picks one of two
// sets: false gives all options but the step separator, true the separator alone. "--" is in
// neither; the -S given to _arguments deals with it.
void ZshSpecs(std::ostream& out, const std::vector<Option>& options, std::string_view indent,
              bool withThen = false) {
  for (const Option& option : options) {
    if (option.name == "--" || IsThen(option) != withThen) continue;
    std::vector<std::string_view> values;
    for (const AllowedValue& value : option.values) values.push_back(ShownName(value));
    for (const std::string_view name : OfferedNames(option)) {
      out << indent << "'" << name;
      // In a spec, "=" lets the value follow after an equals sign or as the next word, and "+"
      // directly after the name or as the next word. So --stamm with TEXT is written as
      // '--stamm=[...]:TEXT: ', a short option with "+".
      if (!option.valueName.empty()) out << (name.starts_with("--") ? "=" : "+");
      // An option whose values have help of their own is described by its values.
      std::string help = option.help.Shown();
      if (help.empty()) help = Joined(values, ", ");
      out << "[" << ZshHelp(help) << "]";
      if (!option.valueName.empty()) {
        out << ":" << Tr(option.valueName) << ":";
        if (!option.values.empty()) {
          out << "(" << Joined(values, " ") << ")";
        } else if (TakesFolder(option)) {
          out << "_files -/";
        } else if (TakesFile(option)) {
          out << "_files";
        } else if (TakesPreset(option)) {
          out << "_tovrin_cli_presets";
        } else {
          // An action of one space tells _arguments that a value is required but cannot be
          // completed, so only its name is shown.
          out << " ";
        }
      }
      out << "'\n";
    }
  }
}

// The options and commands with their descriptions in the current language.
void ZshLists(std::ostream& out) {
  // Fills two arrays that the generated function has declared as local. Zsh calls this once per
  // language, and the shell runs only one of the two blocks. The separator is missing from
  // global_options, since ZshSpecs leaves it out by default.
  out << "    global_options=(\n";
  ZshSpecs(out, tovrin::cli::GlobalOptions(), "      ");
  out << "    )\n"
      << "    commands=(\n";
  for (const CommandSpec& command : tovrin::cli::Commands()) {
    out << "      '" << ShownName(command) << ":" << ZshHelp(Tr(command.help)) << "'\n";
  }
  out << "    )\n";
}

// Writes the case that fills command_options for the command in words[1]. The caller sets the
// language first; it affects the names, help and labels, while the patterns take both languages.
// That words begins with the command comes from the '*::' spec in Zsh, or from the cut after a
// separator.
void ZshCommandOptions(std::ostream& out) {
  const bool english = tovrin::CurrentLanguage() == tovrin::Language::English;
  out << "        case $words[1] in\n";
  for (const CommandSpec& command : tovrin::cli::Commands()) {
    out << "          " << CommandPattern(command) << ")\n            command_options=(\n";
    ZshSpecs(out, command.options, "              ");
    // Only a rename command can be a step of a chain and take files, so for the others neither the
    // separator nor file names are offered.
    if (command.renames()) ZshSpecs(out, tovrin::cli::GlobalOptions(), "              ", true);
    if (command.renames()) out << (english ? "              '*:file:_files'\n" : "              '*:Datei:_files'\n");
    out << "            ) ;;\n";
  }
  out << "        esac\n";
}

// Writes the zsh script. Unlike in Bash, the language is chosen by whole blocks: each list is
// written once under English and once under German, and the script runs the block that fits.
// SetLanguage therefore has to stand before each call.
void Zsh(std::ostream& out) {
  // #compdef must be the first line, as compinit reads it to bind the file to the command. In the
  // presets glob, N gives an empty list when nothing matches, the dot keeps plain files, and :t:r
  // strip the folder and the ending.
  out << "#compdef tovrin-cli\n"
      << "# zsh completion for tovrin-cli; made by the build from the tool's option table.\n\n"
      << "# Whether tovrin-cli speaks English here: the locale as it reads it.\n"
      << "_tovrin_cli_english() {\n"
      << "  local locale=${LC_ALL:-${LC_MESSAGES:-$LANG}} entry\n"
      << "  [[ -z $locale || $locale == POSIX || ${locale%%[_.@]*} == C ]] && return 1\n"
      << "  for entry in ${(s.:.)LANGUAGE}; do\n"
      << "    case ${entry%%[_.@]*} in\n"
      << "      en) return 0 ;;\n"
      << "      de) return 1 ;;\n"
      << "    esac\n"
      << "  done\n"
      << "  [[ ${locale%%[_.@]*} == en ]]\n"
      << "}\n\n"
      << "# The names of the presets.\n"
      << "_tovrin_cli_presets() {\n"
      << "  local -a presets\n"
      << "  presets=(${XDG_CONFIG_HOME:-$HOME/.config}/tovrin/vorlagen/*.ini(N.:t:r))\n"
      << "  compadd -a presets\n"
      << "}\n\n"
      << "_tovrin_cli() {\n"
      << "  local curcontext=$curcontext state state_descr line ret=1 english=\n"
      << "  typeset -A opt_args\n"
      << "  local -a global_options commands command_options\n"
      << "  _tovrin_cli_english && english=1\n"
      << "  if [[ -n $english ]]; then\n";
  tovrin::SetLanguage(tovrin::Language::English);
  ZshLists(out);
  out << "  else\n";
  tovrin::SetLanguage(tovrin::Language::German);
  ZshLists(out);
  // (I) gives the index of the last separator, or 0 without one. For the words nummer --stamm x
  // --dann di with the cursor on the fifth, then is 4: words shrinks to di and CURRENT to 1, so
  // commands are offered. One word further CURRENT is 2, and words[1] is the new step's command,
  // whose options come next. A separator behind the cursor leaves words as they are.
  out << "  fi\n"
      << "  _arguments -C -S $global_options '1:Befehl:->command' '*::Argument:->argument' && ret=0\n"
      << "  case $state in\n"
      << "    command) _describe -t commands Befehl commands && ret=0 ;;\n"
      << "    argument)\n"
      << "      # After the last " << tovrin::cli::kThen << " a command of its own, with its options.\n"
      << "      local -i then=${words[(I)(" << tovrin::cli::kThen << "|" << tovrin::cli::kThenEnglish << ")]}\n"
      << "      if (( then > 0 && then < CURRENT )); then\n"
      << "        words=(\"${(@)words[then+1,-1]}\")\n"
      << "        (( CURRENT -= then ))\n"
      << "        if (( CURRENT == 1 )); then\n"
      << "          _describe -t commands Befehl commands\n"
      << "          return\n"
      << "        fi\n"
      << "      fi\n"
      << "      if [[ -n $english ]]; then\n";
  tovrin::SetLanguage(tovrin::Language::English);
  ZshCommandOptions(out);
  out << "      else\n";
  tovrin::SetLanguage(tovrin::Language::German);
  ZshCommandOptions(out);
  // Runs after the case has filled command_options, so global options stay available behind the
  // command too. The call in the last line is needed because zsh autoloads the file as the
  // function's body: the first completion would otherwise only define the functions.
  out << "      fi\n"
      << "      _arguments -S $global_options $command_options && ret=0 ;;\n"
      << "  esac\n"
      << "  return ret\n"
      << "}\n\n"
      << "_tovrin_cli \"$@\"\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  // Binary mode keeps the line ends as "\n" on every platform, as roff and the shells expect.
  std::ofstream out(args.empty() ? std::string() : std::string(args[0]), std::ios::binary);
  // A fifth argument other than "en" is not ignored; it leads to the usage message and status 2.
  if ((args.size() == 4 || (args.size() == 5 && args[4] == "en")) && args[1] == "man") {
    // Has to come before Man, which reads the current language from its first line on.
    if (args.size() == 5) tovrin::SetLanguage(tovrin::Language::English);
    Man(out, args[2], args[3]);
  } else if (args.size() == 2 && args[1] == "bash") {
    Bash(out);
  } else if (args.size() == 2 && args[1] == "zsh") {
    Zsh(out);
  } else {
    std::cerr << "Aufruf: tovrin-cli-texts DATEI man VERSION DATUM [en] | DATEI bash | DATEI zsh\n";
    return 2;
  }
  // Closing writes out what is still buffered, so a full disk shows in the stream's state before
  // it is tested. A file that could not be opened leaves the stream failed as well, and both end
  // in status 1, which lets a build stop instead of going on with a broken file.
  out.close();
  return out ? 0 : 1;
}
