// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>

#include "engine/datetime.h"
#include "engine/error.h"
#include "engine/folders.h"
#include "engine/fs.h"
#include "engine/journal.h"
#include "engine/plan.h"
#include "engine/presets.h"
#include "engine/undo.h"
#include "rules/numbering.h"
#include "text/display.h"
#include "text/error.h"
#include "text/name_order.h"
#include "text/translate.h"

namespace tovrin::cli {
namespace {

using Clock = std::chrono::steady_clock;

std::ostream& operator<<(std::ostream& out, const Text& text) { return out << ToFsName(text); }

// The two status panels become lines on stderr; on a terminal a long run
// shows how many files are done.
class ConsoleStatus : public StatusSink {
 public:
  ConsoleStatus(std::ostream& err, bool terminal, size_t total)
      : err_(err), terminal_(terminal), total_(total) {}
  void SetCount(const Text& text) override { count = text; }
  void SetName(const Text&) override {
    ++done_;
    if (!terminal_) return;
    const Clock::time_point now = Clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - drawn_ < std::chrono::milliseconds(100)) {
      return;
    }
    drawn_ = now;
    err_ << "\r" << Fill(Tr("%1 von %2 Dateien"), {std::to_string(done_), std::to_string(total_)}) << std::flush;
    lineShown_ = true;
  }
  // Takes the progress line away before anything else is written.
  void ClearLine() {
    if (!lineShown_) return;
    err_ << "\r\033[K" << std::flush;
    lineShown_ = false;
  }
  Text count;

 private:
  std::ostream& err_;
  bool terminal_;
  size_t total_;
  size_t done_ = 0;
  bool lineShown_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point drawn_{};
};

// Every dialog becomes text on stderr; the questions are answered by --ja.
class ConsolePrompts : public Prompts {
 public:
  ConsolePrompts(std::ostream& err, ConsoleStatus& status, bool yes, bool probe)
      : err_(err), status_(status), yes_(yes), probe_(probe) {}
  // The read-only question. A probe never clears the attribute.
  bool Confirm(const Text& text) override {
    Ask(text);
    if (yes_ && probe_) err_ << Tr("  (die Probe l\u00E4sst den Schreibschutz)") << "\n";
    return yes_ && !probe_;
  }
  // The risky-file warning.
  bool Warn(const Text& text) override {
    Ask(text);
    if (!yes_) declined = true;
    return yes_;
  }
  void Inform(const Text& text) override { Print(text); }
  void Message(const Text& text) override { Print(text); }
  void MessageList(const Text& text, const std::vector<Text>& items) override {
    Print(text);
    for (const Text& item : items) err_ << EscapeForDisplay(item) << "\n";
  }
  void ShowError(const Text& text) override { Print(text); }
  // A question was answered "Nein".
  bool declined = false;

 private:
  void Print(const Text& text) {
    status_.ClearLine();
    err_ << text << "\n";
  }
  void Ask(const Text& text) {
    Print(text);
    err_ << (yes_ ? Tr("\u2192 Ja (--ja)") : Tr("\u2192 Nein (ohne --ja)")) << "\n";
  }
  std::ostream& err_;
  ConsoleStatus& status_;
  bool yes_;
  bool probe_;
};

// The probe's list: one line per selected file, in the list's order.
void PrintPlan(std::ostream& out, const RenamePlan& plan) {
  for (const PlanLine& line : plan.lines) {
    out << EscapeForDisplay(line.oldName);
    if (line.status == PlanStatus::Unchanged) {
      out << Tr("  (bleibt)") << "\n";
      continue;
    }
    if (line.status == PlanStatus::Missing) {
      out << Tr("  (fehlt)") << "\n";
      continue;
    }
    out << " \u2192 " << EscapeForDisplay(line.newName);
    if (line.status == PlanStatus::Refused) {
      out << Fill(Tr("  [abgelehnt: %1]"), {ToUtf8(line.reason)});
    } else if (line.status == PlanStatus::NotReached) {
      out << Tr("  (nicht erreicht)");
    }
    out << "\n";
  }
}

// A stable word per refusal reason, for scripts (the reasons are sentences in
// the program's language); one per reason the run gives.
std::string_view ReasonCode(const Text& reason) {
  static const struct {
    std::u32string_view reason;
    std::string_view code;
    bool prefix;  // the reason goes on with a name
  } kCodes[] = {
      {TrMark(U"existiert schon"), "exists", false},
      {TrMark(U"derselbe neue Name wie f\u00FCr \u201E%1\u201C"), "same-new-name", true},
      {TrMark(U"ung\u00FCltiger Name"), "invalid-name", false},
      {TrMark(U"das Journal kann diesen Namen nicht halten"), "journal-cannot-hold", false},
      {TrMark(U"Name einer Journaldatei"), "journal-name", false},
      {TrMark(U"Name zu lang"), "too-long", false},
      {TrMark(U"das Dateisystem lehnt ab"), "file-system-refuses", false},
  };
  for (const auto& c : kCodes) {
    const TextView given(reason);
    // The reason as the run gave it, in the current language; one with a
    // name is known by its words before the name.
    Text shown = Tr(c.reason);
    if (c.prefix) shown = shown.substr(0, shown.find(U"%1"));
    if (c.prefix ? given.starts_with(shown) : given == shown) return c.code;
  }
  return "other";
}

// A name as a JSON string: UTF-8, with the escapes JSON needs; a byte that is
// not UTF-8 (held as U+DC80 to U+DCFF) as its lone surrogate "\udcNN", as
// Python reads it with the "surrogateescape" error handler.
void PutJsonString(std::ostream& out, const Text& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string json = "\"";
  for (const char32_t c : text) {
    if (c == U'"' || c == U'\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c == U'\n') {
      json += "\\n";
    } else if (c == U'\t') {
      json += "\\t";
    } else if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) {
      json += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) json += kHex[(c >> shift) & 0xF];
    } else {
      AppendFsName(json, TextView(&c, 1));
    }
  }
  json += '"';
  out << json;
}

// --probe --json: one array, an object per selected file in the list's order.
void PrintPlanJson(std::ostream& out, const RenamePlan& plan) {
  out << "[";
  const char* separator = "\n";
  for (const PlanLine& line : plan.lines) {
    out << separator << "  {\"old\": ";
    separator = ",\n";
    PutJsonString(out, line.oldName);
    out << ", \"new\": ";
    if (line.status == PlanStatus::Missing) {
      out << "null";
    } else {
      PutJsonString(out, line.newName);
    }
    static constexpr std::string_view kStatus[] = {"renamed", "unchanged", "refused", "not-reached",
                                                   "missing"};
    out << ", \"status\": \"" << kStatus[static_cast<size_t>(line.status)] << "\", \"reason\": ";
    if (line.status == PlanStatus::Refused) {
      PutJsonString(out, line.reason);
      out << ", \"code\": \"" << ReasonCode(line.reason) << "\"}";
    } else {
      out << "null, \"code\": null}";
    }
  }
  out << (plan.lines.empty() ? "]\n" : "\n]\n");
}

void PrintSummary(std::ostream& err, const RenamePlan& plan) {
  const std::string renamed = TrCount("%1 Datei w\u00FCrde umbenannt", "%1 Dateien w\u00FCrden umbenannt",
                                       static_cast<long long>(plan.renamed));
  const std::string refused =
      TrCount("%1 Name abgelehnt", "%1 Namen abgelehnt", static_cast<long long>(plan.refused));
  err << Fill(Tr("Probe: %1, %2. Nichts wurde ge\u00E4ndert."),
              {Fill(renamed, {std::to_string(plan.renamed)}), Fill(refused, {std::to_string(plan.refused)})})
      << "\n";
  if (plan.firstRefused < plan.lines.size()) {
    err << Fill(Tr("Der Lauf w\u00FCrde bei \u201E%1\u201C mit \u201E%2\u201C enden."),
                {ToUtf8(EscapeForDisplay(plan.lines[plan.firstRefused].oldName)), ToUtf8(Tr(kRenameFailed))})
        << "\n";
  }
  if (!plan.undatedFiles.empty()) err << UndatedFilesLine(plan.undatedFiles) << "\n";
}

// The steps of a rename command: a command line made by hand may name only
// its page.
std::vector<PageOptions> StepsOf(const CommandLine& line) {
  if (line.steps.empty() && line.page) return {line.Of(*line.page)};
  return line.steps;
}

// --probe: the run planned on the folder as it is, with the run's dialogs.
int Probe(const CommandLine& line, const std::vector<PageOptions>& steps, const Text& folder,
          const ProgramState& state, const std::vector<Text>& selected, ConsolePrompts& prompts,
          std::ostream& out, std::ostream& err) {
  SetCurrentDirectory(folder);  // the run's error for a folder it cannot open
  PlanRequest request;
  if (steps.size() == 1) {
    request.page = steps.front();
  } else {
    request.chain = steps;
  }
  request.folder = folder;
  request.selected = selected;
  request.riskyExtensionSelected = state.riskyExtensionSelected;
  request.timeStampMode = state.timeStampMode;
  request.journalFileOn = line.journalFileOn;
  request.resolveConflicts = line.resolveConflicts;
  request.prompts = &prompts;
  PlanCache cache;
  const RenamePlan plan = PlanRun(request, ReadFolderEntries(folder, true), cache);
  if (line.json) {
    PrintPlanJson(out, plan);
  } else {
    PrintPlan(out, plan);
  }
  out.flush();
  PrintSummary(err, plan);
  if (!plan.stopMessage.empty()) {
    err << plan.stopMessage << "\n";
    return plan.expressionFailed ? kExitUsage : kExitStopped;
  }
  if (prompts.declined) return kExitStopped;
  const bool missing = std::any_of(plan.lines.begin(), plan.lines.end(), [](const PlanLine& l) {
    return l.status == PlanStatus::Missing;
  });
  return plan.firstRefused < plan.lines.size() || missing ? kExitStopped : kExitDone;
}

int Rename(const CommandLine& line, const Text& folder, ProgramState& state, std::ostream& out,
           std::ostream& err, bool terminal) {
  // An empty --dateien-aus list selects no file (never the whole folder).
  const bool noneListed = line.files.empty() && !line.filesFrom.empty();
  std::vector<Text> selected = noneListed ? std::vector<Text>() : SelectFiles(line.files, folder);
  const std::vector<PageOptions> steps = StepsOf(line);
  // A chain renames every file it changes in one loop over all of them.
  const auto total = steps.size() != 1 ? selected.size()
                                       : static_cast<size_t>(std::count_if(
                                             selected.begin(), selected.end(),
                                             [&](const Text& name) { return TakesPart(steps.front(), name); }));
  ConsoleStatus status(err, terminal, total);
  ConsolePrompts prompts(err, status, line.yes, line.probe);
  // As a click in the list does for every selected file: one such file is
  // enough.
  if (std::any_of(selected.begin(), selected.end(), HasRiskyExtension)) {
    state.riskyExtensionSelected = true;
  }
  if (line.probe) return Probe(line, steps, folder, state, selected, prompts, out, err);

  // The run takes the list: no copy of every name.
  RunContext ctx{.state = state,
                 .prompts = prompts,
                 .status = status,
                 .journalFileOn = line.journalFileOn,
                 .selected = std::move(selected),
                 .missingFiles = MissingFileReport::EachAtOnce(),  // every message on stderr as it comes
                 .resolveConflicts = line.resolveConflicts};
  BeginRenameCommand(ctx, folder);
  std::optional<Text> stopped;
  // An expression that cannot be used for these names is a wrong command
  // line, as one that does not compile.
  int stoppedStatus = kExitStopped;
  try {
    if (steps.size() == 1) {
      RunPage(ctx, steps.front());
    } else {
      RunChain(ctx, steps);
    }
  } catch (const ExpressionError& error) {
    stopped = error.message();
    stoppedStatus = kExitUsage;
  } catch (const TovrinError& error) {
    stopped = error.message();
  }
  status.ClearLine();
  const auto undated = [&] {
    if (!ctx.undatedFiles.empty()) err << UndatedFilesLine(ctx.undatedFiles) << "\n";
  };
  if (stopped) {
    err << *stopped << "\n";
    undated();
    return stoppedStatus;
  }
  if (prompts.declined) return kExitStopped;
  err << Fill(Tr("Umbenannt: %1"), {ToUtf8(status.count)}) << "\n";
  undated();
  // A named file that is missing was reported and passed over.
  return ctx.missingFiles.count > 0 ? kExitStopped : kExitDone;
}

// vorlagen: each preset by name, its steps under it, one line each.
int ShowPresets(std::ostream& out, std::ostream& err) {
  const std::string folder = PresetFolder();
  int status = kExitDone;
  const std::vector<Text> names = tovrin::ListPresets(folder);
  if (names.empty()) {
    err << Fill(Tr("Es gibt noch keine Vorlagen (in %1)."), {Quoted(folder)}) << "\n";
    return kExitDone;
  }
  for (const Text& name : names) {
    out << EscapeForDisplay(name) << "\n";
    try {
      const Chain steps = LoadPreset(folder, name);
      for (size_t i = 0; i < steps.size(); ++i) {
        out << "  " << std::to_string(i + 1) << ". " << StepSummary(steps[i]) << "\n";
      }
    } catch (const PresetError& error) {
      out.flush();
      err << error.message() << "\n";
      status = kExitStopped;
    }
  }
  return status;
}

// --als-vorlage: the steps of the command line stored, nothing renamed; an
// existing preset is replaced only with --ja.
int SaveAsPreset(const CommandLine& line, std::ostream& err) {
  const std::string folder = PresetFolder();
  const std::vector<PageOptions> steps = StepsOf(line);
  try {
    SavePreset(folder, line.saveAsPreset, steps, line.yes);
  } catch (const PresetError& error) {
    err << error.message() << "\n";
    const std::vector<Text> names = tovrin::ListPresets(folder);
    if (!line.yes && std::find(names.begin(), names.end(), line.saveAsPreset) != names.end()) {
      err << Tr("Mit --ja wird sie ersetzt.") << "\n";
    }
    return kExitStopped;
  }
  const auto count = static_cast<long long>(steps.size());
  err << Fill(TrCount("Vorlage %1 mit %2 Schritt gespeichert.", "Vorlage %1 mit %2 Schritten gespeichert.", count),
              {ToUtf8(QuotedName(line.saveAsPreset)), std::to_string(count)})
      << "\n";
  return kExitDone;
}

}  // namespace

std::vector<Text> SelectFiles(const std::vector<Text>& named, const Text& folder) {
  std::vector<Text> names;
  if (named.empty()) {
    names = ListFiles(folder);
  } else {
    // Sorted by their keys, each made once: equal names come together.
    names = named;
    SortNaturally(names);
    names.erase(std::unique(names.begin(), names.end()), names.end());
  }
  // The journal files are the record of a run, not something to rename.
  PassOverJournalFiles(names);
  return names;
}

int Execute(const CommandLine& line, std::ostream& out, std::ostream& err, bool terminal) {
  if (line.command == Command::Help) {
    out << HelpText();
    return kExitDone;
  }
  if (line.command == Command::Presets) return ShowPresets(out, err);
  if (!line.saveAsPreset.empty()) return SaveAsPreset(line, err);
  ProgramState state;
  state.timeStampMode = line.timeStampMode;
  state.baseTimeStamp = Now();
  Text folder = line.folder;
  if (folder.empty() || folder.front() != U'/') {
    const Text here = CurrentDirectory();
    // A working folder that is gone has no path: never fall back to "/".
    if (here.empty()) {
      err << IoError(kFolderOpenFailed,
                     folder.empty() ? Text(U".") : folder, errno)
                 .message()
          << "\n";
      return kExitStopped;
    }
    folder = folder.empty() ? here : here + U"/" + folder;
  }

  try {
    if (line.command == Command::Undo || line.command == Command::DeleteJournal) {
      ConsoleStatus status(err, terminal, 0);
      ConsolePrompts prompts(err, status, line.yes, false);
      RunContext ctx{.state = state,
                     .prompts = prompts,
                     .status = status,
                     .journalFileOn = line.journalFileOn,
                     .missingFiles = MissingFileReport::EachAtOnce()};
      if (line.command == Command::DeleteJournal) {
        SetCurrentDirectory(folder);
        DeleteJournalFile(ctx);
        return kExitDone;
      }
      const bool complete = UndoLastRun(ctx, folder);
      err << Fill(Tr("R\u00FCckg\u00E4ngig gemacht: %1"), {ToUtf8(status.count)}) << "\n";
      if (!complete) {
        err << Fill(Tr("Nicht alle Dateien haben ihren alten Namen zur\u00FCck; %1 bleibt."),
                    {ToUtf8(kJournalFileName)})
            << "\n";
        return kExitStopped;
      }
      return kExitDone;
    }
    return Rename(line, folder, state, out, err, terminal);
  } catch (const TovrinError& error) {
    err << error.message() << "\n";
    return kExitStopped;
  } catch (const std::exception& error) {
    err << error.what() << "\n";
    return kExitStopped;
  }
}

}  // namespace tovrin::cli
