#pragma once

#include "engine/prompts.h"
#include "engine/state.h"

namespace tovrin {

inline constexpr char32_t kReadOnlyQuestion[] =
    U"Die Datei ist schreibgeschützt.\nSoll der Schreibschutz für alle Dateien entfernt werden?";

// The write check before a file is renamed. True when the file exists (read-only
// or not); asks the read-only question at most once per run and clears the
// attribute after "Ja"; reports a missing file until the question was asked.
bool EnsureWritable(const Text& name, ProgramState& state, Prompts& prompts);

// "Keine Rechte für Datei "name"\n oder Datei existiert nicht (mehr)."
Text MissingFileMessage(const Text& name);

}  // namespace tovrin
