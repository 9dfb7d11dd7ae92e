// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "engine/file_ops.h"
#include "engine/prompts.h"
#include "engine/state.h"

namespace tovrin {

inline constexpr char32_t kReadOnlyQuestion[] =
    U"Die Datei ist schreibgeschützt.\nSoll der Schreibschutz für alle Dateien entfernt werden?";

// The text above the list of the later missing files of one command.
inline constexpr char32_t kMoreMissingFiles[] =
    U"Auch für diese Dateien fehlen die Rechte, oder sie existieren nicht (mehr):";

// "Keine Rechte für Datei "name"\n oder Datei existiert nicht (mehr)."
Text MissingFileMessage(const Text& name);

// The missing-file messages of one command. The first is shown at once,
// word for word; the later ones are collected and shown together at the end
// of the command in one list, so a long run never floods the window with
// boxes. With collect off every message is shown at once (the command-line
// tool prints them all).
class MissingFileReport {
 public:
  void Report(const Text& name, Prompts& prompts);
  // Shows the collected names in one list (Prompts::MessageList) and starts
  // the next command afresh.
  void ShowCollected(Prompts& prompts);
  // A report that shows every message as it comes (the command-line tool, a
  // plan), collecting none.
  static MissingFileReport EachAtOnce() {
    MissingFileReport report;
    report.collect = false;
    return report;
  }
  bool collect = true;
  // Every missing file the command met, reported or not (tovrin-cli's exit status).
  size_t count = 0;

 private:
  bool shownOne_ = false;
  std::vector<Text> later_;
};

// The write check before a file is renamed. True when the file exists (read-only
// or not); asks the read-only question at most once per run and clears the
// attribute after "Ja"; reports a missing file until the question was asked.
// The file is looked at and made writable through files.
bool EnsureWritable(const Text& name, ProgramState& state, Prompts& prompts,
                    MissingFileReport& missing, FileOps& files = RealFiles());
// The same check on a look at the file taken already (CheckFile).
bool EnsureWritable(const Text& name, const FileCheck& file, ProgramState& state,
                    Prompts& prompts, MissingFileReport& missing, FileOps& files = RealFiles());

}  // namespace tovrin
