#include "engine/plan.h"

#include <unordered_map>

#include "engine/run.h"

namespace tovrin {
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

void RunPage(RunContext& ctx, const PlanRequest& request) {
  std::visit(
      [&](const auto& options) {
        using Options = std::decay_t<decltype(options)>;
        if constexpr (std::is_same_v<Options, NumberOptions>) {
          RenameByNumber(ctx, options, request.readDateTaken);
        } else if constexpr (std::is_same_v<Options, DiverseOptions>) {
          RenameDiverse(ctx, options);
        } else if constexpr (std::is_same_v<Options, PositionOptions>) {
          RenameByPosition(ctx, options);
        } else if constexpr (std::is_same_v<Options, TextOptions>) {
          RenameByText(ctx, options);
        } else {
          RenameByTag(ctx, options);
        }
      },
      request.page);
}

}  // namespace

RenamePlan PlanRun(const PlanRequest& request, const FolderEntries& entries, PlanCache& cache,
                   const std::atomic<bool>* cancel) {
  ProgramState state;
  state.riskyExtensionSelected = request.riskyExtensionSelected;
  state.timeStampMode = request.timeStampMode;
  SilentPrompts silent(request.answerRiskyWarning);
  Prompts& prompts = request.prompts ? *request.prompts : silent;
  NoStatus status;
  DryFiles files(request.folder, entries, cache);
  std::vector<RenameAttempt> attempts;
  RunContext ctx{state, prompts, status, {}, request.journalFileOn, request.selected};
  ctx.journalPart = nullptr;
  ctx.files = &files;
  ctx.cancel = cancel;
  ctx.attempts = &attempts;
  ctx.missingFiles.collect = false;
  // A rename gives one name and gives one away: room for all of them at once.
  ctx.givenNames.reserve(request.selected.size());
  files.Reserve(2 * request.selected.size());
  attempts.reserve(request.selected.size());
  // As the rename command begins, on the plan's own state and picture.
  PassOverJournalFiles(ctx.selected);
  ctx.resolveConflicts = request.resolveConflicts;
  WaitWithRenames(ctx);

  RenamePlan plan;
  try {
    RunPage(ctx, request);
  } catch (const RunCancelled&) {
    plan.cancelled = true;
  } catch (const TovrinError& error) {
    plan.stopMessage = error.message();
  }
  plan.riskyWarning = silent.warned;

  std::unordered_map<Text, size_t> attemptOf;
  attemptOf.reserve(attempts.size());
  size_t firstRefusal = attempts.size();
  for (size_t i = 0; i < attempts.size(); ++i) {
    attemptOf.emplace(attempts[i].oldName, i);
    if (!attempts[i].refusal.empty() && firstRefusal == attempts.size()) firstRefusal = i;
  }
  plan.lines.reserve(request.selected.size());
  plan.firstRefused = request.selected.size();
  for (const Text& name : request.selected) {
    PlanLine line;
    line.oldName = name;
    line.newName = name;
    if (const auto found = attemptOf.find(name); found != attemptOf.end()) {
      const RenameAttempt& attempt = attempts[found->second];
      line.newName = attempt.newName;
      line.step = static_cast<long long>(found->second);
      line.reached = found->second <= firstRefusal;
      if (!attempt.refusal.empty()) {
        line.status = PlanStatus::Refused;
        line.reason = attempt.refusal;
        ++plan.refused;
        if (found->second == firstRefusal) plan.firstRefused = plan.lines.size();
      } else {
        line.status = line.reached ? PlanStatus::Renamed : PlanStatus::NotReached;
        if (line.reached) ++plan.renamed;
      }
    } else {
      const auto entry = entries.find(name);
      line.status = entry != entries.end() && entry->second.isFile ? PlanStatus::Unchanged
                                                                   : PlanStatus::Missing;
    }
    plan.lines.push_back(std::move(line));
  }
  return plan;
}

}  // namespace tovrin
