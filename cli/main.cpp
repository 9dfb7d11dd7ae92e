// SPDX-License-Identifier: GPL-3.0-or-later
// tovrin-cli: renames the files of a folder from the shell, with the rules,
// the journal and the questions of the window.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "cli/command_line.h"

int main(int argc, char** argv) {
  using namespace tovrin::cli;
  const std::vector<std::string> args(argv + 1, argv + argc);
  tovrin::SetLanguage(LanguageOfArguments(args).value_or(tovrin::LanguageFromEnvironment()));
  CommandLine line;
  try {
    line = ParseCommandLine(args);
  } catch (const UsageError& error) {
    std::cerr << "tovrin-cli: " << error.what() << "\n" << ShortUsage();
    return kExitUsage;
  }
  if (line.command == Command::Version) {
    std::cout << VersionText();
    return kExitDone;
  }
  return Execute(line, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
