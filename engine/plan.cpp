// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/plan.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/chain.h"
#include "engine/run.h"

namespace tovrin {
namespace {

// Why the page's run does not look at a file at all, or empty.
Text LeftAloneReason(const PageOptions& page, const Text& name) {
  const auto* tags = std::get_if<TagOptions>(&page);
  if (tags == nullptr || TakesPartInTagRun(name, *tags)) return {};
  return tags->otherFormats ? U"keine Audiodatei" : U"keine MP3-Datei";
}

}  // namespace
namespace {

// The dialogs of a plan: nothing shown; the read-only question "Nein".
class SilentPrompts : public Prompts {
 public:
  explicit SilentPrompts(bool answerWarning) : answerWarning_(answerWarning) {}
  bool Confirm(const Text&) override { return false; }
  bool Warn(const Text&) override {
    warned = true;
    return answerWarning_;
  }
  void Inform(const Text&) override {}
  void Message(const Text&) override {}
  void MessageList(const Text&, const std::vector<Text>&) override {}
  void ShowError(const Text&) override {}

  bool warned = false;

 private:
  bool answerWarning_;
};

class NoStatus : public StatusSink {
 public:
  void SetCount(const Text&) override {}
  void SetName(const Text&) override {}
};

// One overload per page's options: the variant picks the page's run.
struct PageRun {
  RunContext& ctx;
  const DateTakenReader& readDateTaken;
  const BusyCallback& busy;
  void operator()(const NumberOptions& options) const { RenameByNumber(ctx, options, readDateTaken); }
  void operator()(const CleanupOptions& options) const { RenameByCleanup(ctx, options); }
  void operator()(const PositionOptions& options) const { RenameByPosition(ctx, options); }
  void operator()(const TextOptions& options) const { RenameByText(ctx, options); }
  void operator()(const TagOptions& options) const { RenameByTag(ctx, options, busy); }
};

}  // namespace

void RunPage(RunContext& ctx, const PageOptions& page, const DateTakenReader& readDateTaken,
             const BusyCallback& busy) {
  std::visit(PageRun{ctx, readDateTaken, busy}, page);
}

RenamePlan PlanRun(const PlanRequest& request, const std::vector<Text>& selected,
                   const FolderEntries& entries, PlanCache& cache, const std::atomic<bool>* cancel) {
  RenamePlan plan;
  std::vector<RenameAttempt> attempts;
  attempts.reserve(selected.size());
  // The run's own state (its copy of the selection, the names given, the
  // picture of the folder) goes before the lines are made: a plan of many
  // files holds only its attempts and then its lines.
  {
    ProgramState state;
    state.riskyExtensionSelected = request.riskyExtensionSelected;
    state.timeStampMode = request.timeStampMode;
    SilentPrompts silent(request.answerRiskyWarning);
    Prompts& prompts = request.prompts ? *request.prompts : silent;
    NoStatus status;
    DryFiles files(request.folder, entries, cache);
    files.Reserve(selected.size());
    RunContext ctx{.state = state,
                   .prompts = prompts,
                   .status = status,
                   .journalFileOn = request.journalFileOn,
                   .selected = selected,
                   .folderLock = nullptr,
                   .missingFiles = MissingFileReport::EachAtOnce(),
                   .files = &files,
                   .resolveConflicts = request.resolveConflicts,
                   .cancel = cancel,
                   .attempts = &attempts};
    ctx.loop.givenNames.Reserve(selected.size());
    // As the rename command begins, on the plan's own state and folder entries.
    PassOverJournalFiles(ctx.selected);
    WaitWithRenames(ctx);

    try {
      if (request.chain.empty()) {
        RunPage(ctx, request.page, request.readDateTaken);
      } else {
        RunChain(ctx, request.chain, request.readDateTaken);
      }
    } catch (const RunCancelled&) {
      plan.cancelled = true;
    } catch (const ExpressionError& error) {
      plan.stopMessage = error.message();
      plan.expressionFailed = true;
    } catch (const TovrinError& error) {
      plan.stopMessage = error.message();
    }
    plan.riskyWarning = silent.warned;
    plan.undatedFiles = std::move(ctx.undatedFiles);
  }
  std::unordered_set<TextView> undated(plan.undatedFiles.begin(), plan.undatedFiles.end());

  size_t firstRefusal = attempts.size();
  for (size_t i = 0; i < attempts.size() && firstRefusal == attempts.size(); ++i) {
    if (!attempts[i].refusal.empty()) firstRefusal = i;
  }
  // The attempt of each selected file: in the list's order a walk along both
  // finds them; only another order (by date, or renames put in order) needs
  // a map.
  std::vector<size_t> attemptOf(selected.size(), attempts.size());
  size_t next = 0;
  for (size_t i = 0; i < selected.size() && next < attempts.size(); ++i) {
    if (attempts[next].oldName == selected[i]) attemptOf[i] = next++;
  }
  if (next < attempts.size()) {
    std::unordered_map<Text, size_t> byName;
    byName.reserve(attempts.size());
    for (size_t i = 0; i < attempts.size(); ++i) byName.emplace(attempts[i].oldName, i);
    for (size_t i = 0; i < selected.size(); ++i) {
      const auto found = byName.find(selected[i]);
      attemptOf[i] = found == byName.end() ? attempts.size() : found->second;
    }
  }
  plan.lines.reserve(selected.size());
  plan.firstRefused = selected.size();
  for (size_t index = 0; index < selected.size(); ++index) {
    const Text& name = selected[index];
    PlanLine line;
    line.undated = !undated.empty() && undated.contains(name);
    if (const size_t at = attemptOf[index]; at < attempts.size()) {
      RenameAttempt& attempt = attempts[at];
      // The attempt's names become the line's: no third copy of them.
      line.oldName = attempt.oldName == name ? std::move(attempt.oldName) : name;
      line.newName = std::move(attempt.newName);
      line.step = static_cast<long long>(at);
      line.reached = at <= firstRefusal;
      if (!attempt.refusal.empty()) {
        line.status = PlanStatus::Refused;
        line.reason = std::move(attempt.refusal);
        ++plan.refused;
        if (at == firstRefusal) plan.firstRefused = plan.lines.size();
      } else {
        line.status = line.reached ? PlanStatus::Renamed : PlanStatus::NotReached;
        if (line.reached) ++plan.renamed;
      }
    } else {
      line.oldName = name;
      line.newName = name;
      const FolderEntry* entry = entries.Find(name);
      line.status = entry && entry->isFile ? PlanStatus::Unchanged : PlanStatus::Missing;
      // A chain's steps may each leave a file alone for a reason of their own.
      if (line.status == PlanStatus::Unchanged && request.chain.empty()) {
        line.reason = LeftAloneReason(request.page, name);
      }
    }
    plan.lines.push_back(std::move(line));
  }
  return plan;
}

RenamePlan PlanRun(const PlanRequest& request, const FolderEntries& entries, PlanCache& cache,
                   const std::atomic<bool>* cancel) {
  return PlanRun(request, request.selected, entries, cache, cancel);
}

}  // namespace tovrin
