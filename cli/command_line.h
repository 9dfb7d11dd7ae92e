// The command line of tovrin-cli: global options, one command with its
// options, and the files to work on.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/number_run.h"
#include "engine/page_runs.h"
#include "engine/tag_run.h"
#include "text/text.h"

namespace tovrin::cli {

// The exit statuses of the tool.
inline constexpr int kExitDone = 0;     // the command ran to its end
inline constexpr int kExitStopped = 1;  // an error stopped it (or, probed, would stop it)
inline constexpr int kExitUsage = 2;    // the command line is wrong

enum class Command { Help, Number, Diverse, Position, Text, Mp3, Undo, DeleteJournal };

// Every option starts at the start value of its control in the window.
struct CommandLine {
  Command command = Command::Help;
  Text folder;               // -C; empty: the working folder
  bool journalFileOn = true;  // --keine-udo switches the journal file off
  TimeStampMode timeStampMode = TimeStampMode::None;  // --zeitstempel jetzt or inkrement
  bool yes = false;           // --ja: questions are answered "Ja"
  bool probe = false;         // --probe
  NumberOptions number;
  DiverseOptions diverse;
  PositionOptions position;
  TextOptions text;
  TagOptions tag;
  std::vector<Text> files;    // DATEI arguments, as given
};

// A wrong command line; the message says what is wrong, in German.
class UsageError : public std::exception {
 public:
  explicit UsageError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// The arguments without the program name. Raises UsageError.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The help text of --hilfe, and the short reminder after a wrong command line.
std::string HelpText();
std::string ShortUsage();

}  // namespace tovrin::cli
