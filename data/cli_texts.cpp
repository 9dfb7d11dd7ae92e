// Writes the man page and the bash and zsh completion of tovrin-cli from its
// option table, so every option of the table shows up in all three.
//   tovrin-cli-texts FILE man VERSION DATE | FILE bash | FILE zsh
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"

namespace {

using tovrin::cli::AllowedValue;
using tovrin::cli::CommandSpec;
using tovrin::cli::Option;

std::vector<std::string_view> Names(const Option& option) {
  std::vector<std::string_view> names{option.name};
  names.insert(names.end(), option.aliases.begin(), option.aliases.end());
  return names;
}

std::string Joined(const std::vector<std::string_view>& words, std::string_view between) {
  std::string joined;
  for (const std::string_view word : words) {
    if (!joined.empty()) joined += between;
    joined += word;
  }
  return joined;
}

std::vector<std::string_view> ValueNames(const Option& option) {
  std::vector<std::string_view> names;
  for (const AllowedValue& value : option.values) names.push_back(value.name);
  return names;
}

bool TakesFolder(const Option& option) { return option.valueName == "ORDNER"; }
bool TakesFile(const Option& option) { return option.valueName == "DATEI"; }

// ---- man page ---------------------------------------------------------------

// Text as roff reads it: backslashes and minus signs escaped, no line that
// starts with a control character.
std::string Roff(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (const char c : text) {
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
    lineStart = c == '\n';
  }
  return out;
}

std::string Bold(std::string_view text) { return "\\fB" + Roff(text) + "\\fR"; }
std::string Italic(std::string_view text) { return "\\fI" + Roff(text) + "\\fR"; }

void ManOption(std::ostream& out, const Option& option) {
  if (!option.values.empty() && !option.values.front().help.empty()) {
    for (const AllowedValue& value : option.values) {
      out << ".TP\n" << Bold(option.name) << " " << Bold(value.name) << "\n" << Roff(value.help) << "\n";
    }
    return;
  }
  out << ".TP\n";
  std::string names;
  for (const std::string_view name : Names(option)) {
    if (!names.empty()) names += ", ";
    names += Bold(name);
    if (!option.valueName.empty()) {
      names += ' ';
      names += Italic(option.valueName);
    }
  }
  out << names << "\n" << Roff(option.help) << "\n";
}

void ManParagraphs(std::ostream& out, std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\n\n", start);
    if (end == std::string_view::npos) end = text.size();
    out << ".PP\n" << Roff(text.substr(start, end - start));
    if (text[end - 1] != '\n') out << "\n";
    start = end + 2;
  }
}

void Man(std::ostream& out, std::string_view version, std::string_view date) {
  const auto& prose = tovrin::cli::Prose();
  out << "'\\\" -*- coding: UTF-8 -*-\n"
      << ".\\\" Made by the build from the option table of tovrin-cli.\n"
      << ".TH TOVRIN\\-CLI 1 \"" << date << "\" \"Tovrin " << version << "\" \"Benutzerbefehle\"\n"
      << ".nh\n"
      << ".SH NAME\n"
      << "tovrin\\-cli \\- viele Dateien eines Ordners auf einmal umbenennen, ohne Fenster\n"
      << ".SH \u00DCBERSICHT\n";
  std::string synopsis = Bold("tovrin-cli");
  std::vector<const Option*> alone;
  for (const Option& option : tovrin::cli::GlobalOptions()) {
    if (option.bind == nullptr) {
      if (option.name != "--") alone.push_back(&option);
      continue;
    }
    synopsis += " [" + Bold(option.name);
    if (!option.values.empty()) {
      std::string values;
      for (const AllowedValue& value : option.values) {
        if (!values.empty()) values += '|';
        values += Bold(value.name);
      }
      synopsis += "\\ " + values;
    } else if (!option.valueName.empty()) {
      synopsis += "\\ " + Italic(option.valueName);
    }
    synopsis += "]";
  }
  out << synopsis << " " << Italic("BEFEHL") << " [" << Italic("OPTIONEN") << "] [" << Italic("DATEI")
      << "\\ ...]\n";
  for (const Option* option : alone) out << ".br\n" << Bold("tovrin-cli") << " " << Bold(option->name) << "\n";
  out << ".SH BESCHREIBUNG\n";
  ManParagraphs(out, prose.description);
  out << ".SH OPTIONEN\n"
      << "Diese Optionen gelten f\u00FCr jeden Befehl und stehen vor oder nach ihm.\n";
  for (const Option& option : tovrin::cli::GlobalOptions()) ManOption(out, option);
  out << ".SH BEFEHLE\n"
      << "Die Optionen eines Befehls stehen nach ihm; ihre Vorgaben sind die des Fensters.\n";
  for (const CommandSpec& command : tovrin::cli::Commands()) {
    out << ".SS " << Roff(command.name) << "\n" << Roff(command.help) << "\n";
    for (const Option& option : command.options) ManOption(out, option);
  }
  out << ".SH AUSGABE\n";
  ManParagraphs(out, prose.output);
  out << ".SH R\u00DCCKGABEWERT\n";
  ManParagraphs(out, prose.exitStatus);
  out << R"(.SH DATEIEN
.TP
.B UnDoTovrin.udo
das Journal des letzten Laufs im Ordner; \fBundo\fR liest es
.TP
.B Old_UnDoTovrin.udo
das Journal des Laufs davor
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
.SH UMGEBUNG
.TP
.BR LC_ALL ", " LC_COLLATE ", " LANG
die erste gesetzte bestimmt die Reihenfolge der Liste und damit die der
Nummern: die Sortierung der Sprache (ICU), Zahlen nach ihrem Wert, wie in einem
Dateimanager; in Schwedisch etwa kommt \[u00C4] nach Z. C, C.UTF\-8 und POSIX
sortieren nach der Grundordnung von Unicode.
.SH "SIEHE AUCH"
.BR tovrin (1)
)";
}

// ---- bash -------------------------------------------------------------------

// A case pattern of names: -C|--zeitstempel
std::string Pattern(const std::vector<Option>& options, bool withValue) {
  std::vector<std::string_view> names;
  for (const Option& option : options) {
    if (option.valueName.empty() == withValue) continue;
    for (const std::string_view name : Names(option)) names.push_back(name);
  }
  return Joined(names, "|");
}

std::string AllNames(const std::vector<Option>& options) {
  std::vector<std::string_view> names;
  for (const Option& option : options) {
    for (const std::string_view name : Names(option)) names.push_back(name);
  }
  return Joined(names, " ");
}

// The case arms that complete the value of an option.
void BashValues(std::ostream& out, const std::vector<Option>& options, std::string_view indent) {
  for (const Option& option : options) {
    if (option.valueName.empty()) continue;
    out << indent << Joined(Names(option), "|") << ")";
    if (!option.values.empty()) {
      out << " COMPREPLY=($(compgen -W '" << Joined(ValueNames(option), " ") << "' -- \"$cur\"));";
    } else if (TakesFolder(option)) {
      out << " compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- \"$cur\"));";    } else if (TakesFile(option)) {
      out << " compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\"));";
    }
    out << " return ;;\n";
  }
}

void Bash(std::ostream& out) {
  const auto& globals = tovrin::cli::GlobalOptions();
  std::vector<std::string_view> commandNames;
  for (const CommandSpec& command : tovrin::cli::Commands()) commandNames.push_back(command.name);
  out << "# bash completion for tovrin-cli; made by the build from the tool's option table.\n\n"
      << "# Whether option $2 takes a value after command $1 (empty: before the command).\n"
      << "_tovrin_cli_takes_value()\n{\n"
      << "    case $2 in " << Pattern(globals, true) << ") return 0 ;; esac\n"
      << "    case $1 in\n";
  for (const CommandSpec& command : tovrin::cli::Commands()) {
    const std::string pattern = Pattern(command.options, true);
    if (!pattern.empty()) out << "        " << command.name << ") case $2 in " << pattern << ") return 0 ;; esac ;;\n";
  }
  out << "    esac\n"
      << "    return 1\n"
      << "}\n\n"
      << "_tovrin_cli()\n{\n"
      << "    local cur=${COMP_WORDS[COMP_CWORD]} prev= option= command= word i files_only=\n"
      << "    (( COMP_CWORD > 0 )) && prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      << "    # \"--name=value\" comes as three words when \"=\" breaks words.\n"
      << "    if [[ $cur == = ]]; then option=$prev; cur=\n"
      << "    elif [[ $prev == = ]] && (( COMP_CWORD > 1 )); then option=${COMP_WORDS[COMP_CWORD-2]}\n"
      << "    elif [[ $cur == --*=* ]]; then option=${cur%%=*}; cur=${cur#*=}\n"
      << "    else option=$prev; fi\n"
      << "    # The command is the first word that is neither an option nor its value.\n"
      << "    for (( i = 1; i < COMP_CWORD; i++ )); do\n"
      << "        word=${COMP_WORDS[i]}\n"
      << "        [[ -n $files_only ]] && continue\n"
      << "        case $word in\n"
      << "            --) files_only=1 ;;\n"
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
  BashValues(out, globals, "            ");
  out << "        esac\n"
      << "        case $command in\n";
  for (const CommandSpec& command : tovrin::cli::Commands()) {
    if (command.options.empty()) continue;
    out << "            " << command.name << ")\n                case $option in\n";
    BashValues(out, command.options, "                    ");
    out << "                esac ;;\n";
  }
  out << "        esac\n"
      << "        if [[ $cur == -* ]]; then\n"
      << "            local options='" << AllNames(globals) << "'\n"
      << "            case $command in\n";
  for (const CommandSpec& command : tovrin::cli::Commands()) {
    if (command.options.empty()) continue;
    out << "                " << command.name << ") options+=' " << AllNames(command.options) << "' ;;\n";
  }
  out << "            esac\n"
      << "            COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
      << "            return\n"
      << "        fi\n"
      << "        if [[ -z $command ]]; then\n"
      << "            COMPREPLY=($(compgen -W '" << Joined(commandNames, " ") << "' -- \"$cur\"))\n"
      << "            return\n"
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
  std::string out;
  for (const char c : help) {
    if (c == '\n') {
      out += ' ';
    } else if (c == '\'') {
      out += "'\\''";
    } else if (c == '[' || c == ']' || c == ':' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

void ZshSpecs(std::ostream& out, const std::vector<Option>& options, std::string_view indent) {
  for (const Option& option : options) {
    if (option.name == "--") continue;
    for (const std::string_view name : Names(option)) {
      out << indent << "'" << name;
      if (!option.valueName.empty()) out << (name.starts_with("--") ? "=" : "+");
      // An option whose values have help of their own is described by its values.
      std::string help(option.help);
      if (help.empty()) help = Joined(ValueNames(option), ", ");
      out << "[" << ZshHelp(help) << "]";
      if (!option.valueName.empty()) {
        out << ":" << option.valueName << ":";
        if (!option.values.empty()) {
          out << "(" << Joined(ValueNames(option), " ") << ")";
        } else if (TakesFolder(option)) {
          out << "_files -/";        } else if (TakesFile(option)) {
          out << "_files";
        } else {
          out << " ";
        }
      }
      out << "'\n";
    }
  }
}

void Zsh(std::ostream& out) {
  out << "#compdef tovrin-cli\n"
      << "# zsh completion for tovrin-cli; made by the build from the tool's option table.\n\n"
      << "_tovrin_cli() {\n"
      << "  local curcontext=$curcontext state state_descr line ret=1\n"
      << "  typeset -A opt_args\n"
      << "  local -a global_options=(\n";
  ZshSpecs(out, tovrin::cli::GlobalOptions(), "    ");
  out << "  )\n"
      << "  local -a commands=(\n";
  for (const CommandSpec& command : tovrin::cli::Commands()) {
    out << "    '" << command.name << ":" << ZshHelp(command.help) << "'\n";
  }
  out << "  )\n"
      << "  _arguments -C -S $global_options '1:Befehl:->command' '*::Argument:->argument' && ret=0\n"
      << "  case $state in\n"
      << "    command) _describe -t commands Befehl commands && ret=0 ;;\n"
      << "    argument)\n"
      << "      local -a command_options\n"
      << "      case $words[1] in\n";
  for (const CommandSpec& command : tovrin::cli::Commands()) {
    out << "        " << command.name << ")\n          command_options=(\n";
    ZshSpecs(out, command.options, "            ");
    if (command.renames()) out << "            '*:Datei:_files'\n";
    out << "          ) ;;\n";
  }
  out << "      esac\n"
      << "      _arguments -S $global_options $command_options && ret=0 ;;\n"
      << "  esac\n"
      << "  return ret\n"
      << "}\n\n"
      << "_tovrin_cli \"$@\"\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  std::ofstream out(args.empty() ? std::string() : std::string(args[0]), std::ios::binary);
  if (args.size() == 4 && args[1] == "man") {
    Man(out, args[2], args[3]);
  } else if (args.size() == 2 && args[1] == "bash") {
    Bash(out);
  } else if (args.size() == 2 && args[1] == "zsh") {
    Zsh(out);
  } else {
    std::cerr << "Aufruf: tovrin-cli-texts DATEI man VERSION DATUM | DATEI bash | DATEI zsh\n";
    return 2;
  }
  out.close();
  return out ? 0 : 1;
}
