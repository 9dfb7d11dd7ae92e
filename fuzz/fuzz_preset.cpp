// SPDX-License-Identifier: GPL-3.0-or-later
// The preset reader on arbitrary file contents. A preset file comes from
// outside: any bytes must either read as a chain or raise PresetError, never
// anything else. A chain read is within the bounds, says each step in one
// line, and comes back the same when it is written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/presets.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tovrin;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Chain steps;
  try {
    steps = ParsePresetFile(bytes, U"Fuzz");
  } catch (const PresetError& e) {
    Check(!e.message().empty());
    return 0;
  }
  Check(!steps.empty() && steps.size() <= kMaxPresetSteps);
  for (const PageOptions& step : steps) Check(!StepSummary(step).empty());
  std::string written;
  try {
    written = PresetFileText(steps);
  } catch (const PresetError&) {
    // Keys left out are written with their values: a file near the bound
    // may give a text beyond it, which is then refused, never cut.
    return 0;
  }
  Check(ParsePresetFile(written, U"Fuzz") == steps);
  Check(PresetFileText(ParsePresetFile(written, U"Fuzz")) == written);
  return 0;
}
