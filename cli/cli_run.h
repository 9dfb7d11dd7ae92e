// SPDX-License-Identifier: GPL-3.0-or-later
// What tovrin-cli does with a parsed command line: the selection, the run of
// the page's engine function (or its probe), the answers to its questions.
#pragma once

#include <ostream>
#include <vector>

#include "cli/command_line.h"

namespace tovrin::cli {

// The files a command works on: the named ones, or without names every file
// of the folder that the window's list shows, except the two journal files;
// always in the list's natural order, each once.
std::vector<Text> SelectFiles(const std::vector<Text>& named, const Text& folder);

// Runs the command; the probe's list goes to out, messages and errors to
// err. With terminal set, a run of more than a second shows its progress on
// err. Gives the exit status.
int Execute(const CommandLine& line, std::ostream& out, std::ostream& err, bool terminal);

}  // namespace tovrin::cli
