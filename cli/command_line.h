// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of tovrin-cli: global options, one command with its
// options (or several rename commands joined by --dann, a rule chain), and
// the files to work on. Every option is one row of a table;
// --hilfe, the man page and the shell completion are all made from it.
#pragma once

#include <cstdint>
#include <exception>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pages.h"
#include "text/language.h"
#include "text/text.h"

namespace tovrin::cli {

// The exit statuses of the tool.
inline constexpr int kExitDone = 0;     // the command ran to its end
inline constexpr int kExitStopped = 1;  // an error stopped it (or, probed, would stop it)
inline constexpr int kExitUsage = 2;    // the command line is wrong

// Chain: several rename commands joined by --dann, or a preset of several
// steps; a preset of one step is its page's command.
enum class Command { Help, Version, Number, Cleanup, Position, Text, Tags, Undo, DeleteJournal, Chain, Presets };

// The lone argument between two steps of a chain, and its English name.
inline constexpr std::string_view kThen = "--dann";
inline constexpr std::string_view kThenEnglish = "--then";

// Every option starts at the start value of its control in the window: the
// page options (number, cleanup, position, text, tag) are the window's
// options structs, whose defaults are the start values of both.
struct CommandLine : PageOptionSet {
  Command command = Command::Help;
  Text folder;               // -C; empty: the working folder
  bool journalFileOn = true;  // --keine-udo switches the journal file off
  TimeStampMode timeStampMode = TimeStampMode::None;  // --zeitstempel jetzt or inkrement
  bool yes = false;           // --ja: questions are answered "Ja"
  bool probe = false;         // --probe (or --dry-run)
  bool json = false;          // --json: the probe's list as JSON
  std::string filesFrom;      // --dateien-aus: the file that names the files ("-": stdin)
  bool nulSeparated = false;  // -0: its names end with NUL, not with a line end
  bool resolveConflicts = false;  // --umordnen
  Language language = Language::German;  // --sprache, else the environment's
  // The page whose rule the command runs; none for a chain and the other
  // commands.
  std::optional<Page> page;
  // The steps a rename command runs: the page's options of a single
  // command, the steps of a chain or of --vorlage, in their order.
  std::vector<PageOptions> steps;
  Text preset;        // --vorlage: the preset whose steps run
  Text saveAsPreset;  // --als-vorlage: the steps are stored under this name instead of run
  std::vector<Text> files;    // DATEI arguments and the names of --dateien-aus, as given
};

// A wrong command line; the message says what is wrong, in German.
class UsageError : public std::exception {
 public:
  explicit UsageError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

struct Option;

// The value given to an option, read as the option's row allows.
struct OptionValue {
  const Option& option;
  std::string text;  // empty for an option without value

  // A whole number from low to high; any whole number when low is LLONG_MIN.
  long long Number(long long low, long long high) const;
  // The place of text among the option's values.
  size_t Choice(std::string_view given) const;
  size_t Choice() const { return Choice(text); }
};

// A help text of the table: German with the places %1, %2, ... for the start
// values it names, "(file)" or "(Vorgabe)", which come from the options
// structs when it is shown, in the language shown.
struct HelpText {
  HelpText() = default;
  HelpText(std::string_view german, std::vector<std::string> (*startValues)() = nullptr)
      : pattern(german), values(startValues) {}
  HelpText(const char* german) : pattern(german) {}
  bool empty() const { return pattern.empty(); }
  std::string Shown() const;  // translated, with the places filled

  std::string_view pattern;
  std::vector<std::string> (*values)() = nullptr;
};

// One value of a few allowed ones; with help of its own, --hilfe gives it a line.
struct AllowedValue {
  std::string_view name;
  HelpText help;
  std::string_view english;  // the English name, also taken; empty where it is the same
};

// One row: an option of the whole tool or of one command. Adding an option
// is one row and its binding.
struct Option {
  std::string_view name;                  // "--stamm"
  std::string_view english;               // "--stem", also taken; empty where it is the same
  std::vector<std::string_view> aliases;  // other names that do the same, such as "-h"
  std::string_view valueName;             // "TEXT"; empty: the option takes no value
  std::vector<AllowedValue> values;       // the allowed values, where there are few
  HelpText help;  // lines split by "\n"
  void (*bind)(CommandLine&, const OptionValue&);  // nullptr: the parser itself acts on it
};

struct CommandSpec {
  std::string_view name;     // as typed: "nummer"
  std::string_view english;  // "number", also taken; empty where it is the same
  Command command;
  std::string_view help;  // one line
  // The page whose rule the command runs; a rename command takes DATEI and --probe.
  std::optional<Page> page;
  bool renames() const { return page.has_value(); }
  std::vector<Option> options;
};

// The options of the whole tool, before or after the command, in the order of --hilfe.
const std::vector<Option>& GlobalOptions();
// The commands with their options, in the order of --hilfe.
const std::vector<CommandSpec>& Commands();

// The pieces of prose around the tables, as --hilfe shows them; the man page
// uses the same.
struct HelpProse {
  std::string_view usage;        // the "Aufruf:" lines
  std::string_view description;  // paragraphs split by an empty line
  std::string_view chains;       // rule chains and presets, paragraphs as above
  std::string_view output;       // where messages go
  std::string_view exitStatus;   // follows "Rückgabewert: "
};
const HelpProse& Prose();

// The arguments without the program name. Raises UsageError. The names of
// --dateien-aus are read from the file, or with "-" from stdin.
CommandLine ParseCommandLine(const std::vector<std::string>& args, std::istream& in);
CommandLine ParseCommandLine(const std::vector<std::string>& args);  // stdin: std::cin

// The language of --sprache (or --language) among the arguments, before
// anything is parsed: the messages of a wrong command line speak it too.
// nullopt without one (or with a wrong value, which the parser reports).
std::optional<Language> LanguageOfArguments(const std::vector<std::string>& args);

// The names of an option as --hilfe shows them: under English its English
// name first, under German its German names alone.
std::vector<std::string_view> ShownNames(const Option& option);

// The help text of --hilfe, and the short reminder after a wrong command line.
std::string HelpText();
std::string ShortUsage();
// The text of --version: the version and the settings of the build that the
// window's About box shows.
std::string VersionText();

}  // namespace tovrin::cli
