// SPDX-License-Identifier: GPL-3.0-or-later
// A preset's step and the command line that names the same options give the
// same page options: the keys of a preset file are the tool's option names
// and its values the tool's value words, so neither can change alone.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "engine/presets.h"

namespace tovrin::cli {
namespace {

// A quoted value of a preset file as the bytes of a command-line argument,
// read here on its own, not by the preset reader.
std::string Unquoted(std::string_view value) {
  EXPECT_TRUE(value.size() >= 2 && value.front() == '"' && value.back() == '"') << value;
  std::string bytes;
  for (size_t i = 1; i + 1 < value.size(); ++i) {
    if (value[i] != '\\') {
      bytes += value[i];
      continue;
    }
    const char escaped = value[++i];
    switch (escaped) {
      case 'n': bytes += '\n'; break;
      case 't': bytes += '\t'; break;
      case 'r': bytes += '\r'; break;
      case 'x': bytes += static_cast<char>(std::stoi(std::string(value.substr(i + 1, 2)), nullptr, 16)); i += 2; break;
      default: bytes += escaped;
    }
  }
  return bytes;
}

// The value of "teile": its quoted parts unquoted.
std::string PartsArgument(std::string_view value) {
  std::string argument;
  for (size_t at = 0;; ++at) {  // value[at] is a part's start, then the comma after it
    if (value[at] == '"') {
      size_t end = at + 1;
      while (value[end] != '"') end += value[end] == '\\' ? 2 : 1;
      argument += Unquoted(value.substr(at, end + 1 - at));
      at = end + 1;
    } else {
      const size_t end = std::min(value.find(',', at), value.size());
      argument += value.substr(at, end - at);
      at = end;
    }
    if (at >= value.size()) return argument;
    argument += ',';
  }
}

// The key=value lines of one step turned into the tool's arguments: a flag
// given for "ja", left out for "nein", every other key with its value.
std::vector<std::string> Arguments(const std::string& stepLines) {
  std::vector<std::string> args;
  std::istringstream lines(stepLines);
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    if (key == "seite") {
      args.insert(args.begin(), value);
    } else if (value == "ja") {
      args.push_back("--" + key);
    } else if (value != "nein") {
      args.push_back("--" + key);
      args.push_back(key == "teile" ? PartsArgument(value) : value.front() == '"' ? Unquoted(value) : value);
    }
  }
  return args;
}

// The step of a preset file of one step, and what the tool makes of the same lines.
struct BothWays {
  PageOptions preset;
  PageOptions commandLine;
};

BothWays ReadBothWays(const std::string& stepLines) {
  const Chain chain = ParsePresetFile("[Vorlage]\nversion=1\n[Schritt 1]\n" + stepLines, U"Probe");
  EXPECT_EQ(chain.size(), 1u);
  const CommandLine line = ParseCommandLine(Arguments(stepLines));
  EXPECT_TRUE(line.page.has_value());
  return {chain.at(0), line.Of(*line.page)};
}

std::string StepLines(const PageOptions& step) {
  const std::string text = PresetFileText({step});
  return text.substr(text.find("seite="));
}

TEST(PresetKeys, AreTheCommandLinesOptions) {
  // Every option of every rename command is a key, taking a value as the tool takes it.
  for (const CommandSpec& command : Commands()) {
    if (!command.renames()) continue;
    for (const Option& option : command.options) {
      SCOPED_TRACE(std::string(command.name) + " " + std::string(option.name));
      std::string key(option.name.substr(2));
      std::string value = option.valueName.empty()          ? "ja"
                          : !option.values.empty()          ? std::string(option.values.back().name)
                          : option.valueName == "N"         ? "3"
                          : option.valueName == "A,B,C,D"   ? "Titel,Nummer,Nichts,Album"
                                                            : "\" Wert \\\\ \\n\"";
      std::string lines = "seite=" + std::string(command.name) + "\n" + key + "=" + value + "\n";
      if (command.page == Page::Text && key != "suchen") lines += "suchen=\"s\"\n";
      BothWays read;
      ASSERT_NO_THROW(read = ReadBothWays(lines));
      EXPECT_EQ(read.preset, read.commandLine);
      EXPECT_NE(read.preset, StartOptions(*command.page)) << "the key changed nothing";
    }
  }
}

TEST(PresetKeys, EveryWrittenStepIsTheSameCommandLine) {
  const Text hard = U" - \\ \"x\"\n\tA\u00E9\u202E\xDCE9 ";
  NumberOptions number;
  number.stem = hard;
  number.digits = 1;
  number.start = 0;
  number.step = 100;  // with stellen given, the tool does not raise it
  number.replaceExtension = true;
  number.extension = U".tar.gz";
  number.wholeExtension = true;
  number.order = NumberOrder::DateTaken;
  number.datePrefix = true;
  TagOptions tag;
  tag.choices = {U"Album", U"Live", U"Nichts", U"Nummer"};
  tag.separator = hard;
  tag.digits = 5;
  tag.otherFormats = true;
  tag.mp3ByTagLib = true;
  const PageOptions steps[] = {
      NumberOptions{},
      number,
      CleanupOptions{},
      CleanupOptions{false, true, false, true, true, CaseStyle::Unchanged},
      CleanupOptions{true, false, true, false, false, CaseStyle::Lower},
      PositionOptions{},
      PositionOptions{LLONG_MIN, LLONG_MAX, hard},
      TextOptions{U"x", U""},
      TextOptions{U"^IMG_(\\d+)", U"Foto $1", true, true, true},
      TagOptions{},
      tag,
  };
  for (const PageOptions& step : steps) {
    const std::string lines = StepLines(step);
    SCOPED_TRACE(lines);
    const BothWays read = ReadBothWays(lines);
    EXPECT_EQ(read.preset, step);
    EXPECT_EQ(read.commandLine, step);
  }
}

TEST(PresetKeys, TakeTheCommandLinesRanges) {
  // A value is taken by both or by neither, and then the same way.
  const struct {
    const char* page;
    const char* key;
  } numbers[] = {{"nummer", "stellen"}, {"nummer", "start"}, {"nummer", "schritt"},
                 {"position", "von"},   {"position", "bis"}, {"mp3", "stellen"}, {"mp3", "profil"}};
  const char* values[] = {"-1", "0", "1", "+2", "4", "5", "6", "9", "10", "100", "101", "999999999", "1000000000",
                          "-9223372036854775808", "9223372036854775807", "9223372036854775808", "1x", ""};
  for (const auto& [page, key] : numbers) {
    for (const char* value : values) {
      SCOPED_TRACE(std::string(page) + " " + key + "=" + value);
      const std::string lines = "seite=" + std::string(page) + "\n" + key + "=" + value + "\n";
      bool presetTakes = true;
      bool commandLineTakes = true;
      PageOptions preset;
      PageOptions commandLine;
      try {
        preset = ParsePresetFile("[Vorlage]\nversion=1\n[Schritt 1]\n" + lines, U"Probe").at(0);
      } catch (const PresetError&) {
        presetTakes = false;
      }
      try {
        const CommandLine line = ParseCommandLine({page, "--" + std::string(key), value});
        commandLine = line.Of(*line.page);
      } catch (const UsageError&) {
        commandLineTakes = false;
      }
      EXPECT_EQ(presetTakes, commandLineTakes);
      if (presetTakes && commandLineTakes) {
        EXPECT_EQ(preset, commandLine);
      }
    }
  }
  // A large step without stellen raises the digits on both ways.
  for (const char* step : {"9", "10", "100"}) {
    const BothWays read = ReadBothWays("seite=nummer\nschritt=" + std::string(step) + "\n");
    EXPECT_EQ(read.preset, read.commandLine) << step;
  }
}

}  // namespace
}  // namespace tovrin::cli
