// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/plan.h"

#include <optional>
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

namespace {

// A name that AppendFsName's bytes and FromFsName give back as it is: every
// name without surrogates or codes beyond Unicode, and most with.
bool BytesHoldName(TextView name) {
  for (const char32_t c : name) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return FromFsName(ToFsName(name)) == name;
  }
  return true;
}

// The renames a plan meets, held as handles into the rows' names and
// reasons, with the place of each attempt's file in the selection. While the
// attempts come in the list's order a walk along the selection finds each
// one's file; from the first that comes in another order (by date, or
// renames put in order) every old name is kept, to be looked up at the end.
class AttemptStore : public AttemptSink {
 public:
  AttemptStore(const std::vector<Text>& selected, PlanRows& rows) : selected_(selected), rows_(rows) {
    attempts_.reserve(selected.size());
  }

  void Add(const Text& oldName, const Text& newName, const Text& refusal) override {
    Attempt attempt;
    attempt.newName = rows_.AddName(newName);
    attempt.refusal = refusal.empty() ? PlanRows::kNoReason : rows_.AddReason(refusal);
    attempt.file = kNoFile;
    if (!oldNames_) {
      while (next_ < selected_.size() && selected_[next_] != oldName) ++next_;
      if (next_ < selected_.size()) {
        attempt.file = static_cast<std::uint32_t>(next_++);
      } else {
        oldNames_.emplace();
        oldNames_->reserve(selected_.size());
        for (const Attempt& before : attempts_) oldNames_->push_back(selected_[before.file]);
      }
    }
    if (oldNames_) oldNames_->push_back(oldName);
    attempts_.push_back(attempt);
  }

  struct Attempt {
    PlanRows::NameHandle newName;
    std::uint32_t refusal = PlanRows::kNoReason;
    std::uint32_t file = 0;  // its place in the selection
  };
  static constexpr std::uint32_t kNoFile = 0xFFFFFFFF;

  // The attempt of each selected file (attempts().size(): none).
  std::vector<std::uint32_t> AttemptOfEachFile() const {
    const auto none = static_cast<std::uint32_t>(attempts_.size());
    std::vector<std::uint32_t> of(selected_.size(), none);
    if (!oldNames_) {
      for (size_t i = 0; i < attempts_.size(); ++i) of[attempts_[i].file] = static_cast<std::uint32_t>(i);
      return of;
    }
    std::unordered_map<TextView, std::uint32_t> byName;
    byName.reserve(attempts_.size());
    for (size_t i = 0; i < attempts_.size(); ++i) byName.emplace((*oldNames_)[i], static_cast<std::uint32_t>(i));
    for (size_t i = 0; i < selected_.size(); ++i) {
      const auto found = byName.find(selected_[i]);
      if (found != byName.end()) of[i] = found->second;
    }
    return of;
  }
  const std::vector<Attempt>& attempts() const { return attempts_; }

 private:
  const std::vector<Text>& selected_;
  PlanRows& rows_;
  std::vector<Attempt> attempts_;
  size_t next_ = 0;
  std::optional<std::vector<Text>> oldNames_;
};

}  // namespace

PlanRows::PlanRows(std::shared_ptr<const std::vector<Text>> selected) : selected_(std::move(selected)) {
  rows_.reserve(selected_->size());
}

PlanRows::NameHandle PlanRows::AddName(TextView name) {
  if (!BytesHoldName(name)) {
    textNames_.emplace_back(name);
    return {textNames_.size() - 1, kHeldAsText};
  }
  const size_t at = bytes_.size();
  AppendFsName(bytes_, name);
  return {at, static_cast<std::uint32_t>(bytes_.size() - at)};
}

std::uint32_t PlanRows::AddReason(const Text& reason) {
  const auto [found, added] = reasonIndex_.try_emplace(reason, static_cast<std::uint32_t>(reasons_.size()));
  if (added) reasons_.push_back(reason);
  return found->second;
}

void PlanRows::AddLine(NameHandle newName, PlanStatus status, std::uint32_t reason, std::uint32_t step,
                       bool reached, bool undated) {
  rows_.push_back(Row{.newAt = newName.at,
                      .newSize = newName.size,
                      .reason = reason,
                      .step = step,
                      .status = status,
                      .reached = reached,
                      .undated = undated});
}

void PlanRows::Seal() {
  reasonIndex_ = {};
  bytes_.shrink_to_fit();
}

Text PlanRows::NewName(size_t index) const {
  const Row& row = rows_[index];
  if (row.newSize == kKeepsName) return OldName(index);
  if (row.newSize == kHeldAsText) return textNames_[row.newAt];
  return FromFsName(std::string_view(bytes_).substr(row.newAt, row.newSize));
}

const Text& PlanRows::Reason(size_t index) const {
  static const Text none;
  const std::uint32_t reason = rows_[index].reason;
  return reason == kNoReason ? none : reasons_[reason];
}

PlanLine PlanRows::Line(size_t index) const {
  const Row& row = rows_[index];
  PlanLine line;
  line.oldName = OldName(index);
  line.newName = NewName(index);
  line.status = row.status;
  line.reason = Reason(index);
  line.step = row.step == kNoStep ? -1 : static_cast<long long>(row.step);
  line.reached = row.reached;
  line.undated = row.undated;
  return line;
}

CompactPlan PlanRunCompact(const PlanRequest& request, std::shared_ptr<const std::vector<Text>> shared,
                           const FolderEntries& entries, PlanCache& cache, const std::atomic<bool>* cancel) {
  const std::vector<Text>& selected = *shared;
  CompactPlan compact{.plan = {}, .rows = PlanRows(std::move(shared))};
  RenamePlan& plan = compact.plan;
  PlanRows& rows = compact.rows;
  AttemptStore store(selected, rows);
  // The run's own state (its copy of the selection, the names given, the
  // picture of the folder) goes before the rows are made: a plan of many
  // files holds only its attempts and then its rows.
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
                   .attempts = &store};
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

  const std::vector<AttemptStore::Attempt>& attempts = store.attempts();
  size_t firstRefusal = attempts.size();
  for (size_t i = 0; i < attempts.size() && firstRefusal == attempts.size(); ++i) {
    if (attempts[i].refusal != PlanRows::kNoReason) firstRefusal = i;
  }
  const std::vector<std::uint32_t> attemptOf = store.AttemptOfEachFile();
  plan.firstRefused = selected.size();
  for (size_t index = 0; index < selected.size(); ++index) {
    const Text& name = selected[index];
    const bool isUndated = !undated.empty() && undated.contains(name);
    if (const size_t at = attemptOf[index]; at < attempts.size()) {
      const AttemptStore::Attempt& attempt = attempts[at];
      const bool reached = at <= firstRefusal;
      PlanStatus status;
      if (attempt.refusal != PlanRows::kNoReason) {
        status = PlanStatus::Refused;
        ++plan.refused;
        if (at == firstRefusal) plan.firstRefused = index;
      } else {
        status = reached ? PlanStatus::Renamed : PlanStatus::NotReached;
        if (reached) ++plan.renamed;
      }
      rows.AddLine(attempt.newName, status, attempt.refusal, static_cast<std::uint32_t>(at), reached,
                   isUndated);
    } else {
      const FolderEntry* entry = entries.Find(name);
      const PlanStatus status = entry && entry->isFile ? PlanStatus::Unchanged : PlanStatus::Missing;
      std::uint32_t reason = PlanRows::kNoReason;
      // A chain's steps may each leave a file alone for a reason of their own.
      if (status == PlanStatus::Unchanged && request.chain.empty()) {
        const Text why = LeftAloneReason(request.page, name);
        if (!why.empty()) reason = rows.AddReason(why);
      }
      rows.AddLine({}, status, reason, PlanRows::kNoStep, true, isUndated);
    }
  }
  rows.Seal();
  return compact;
}

RenamePlan WithLines(const CompactPlan& compact) {
  RenamePlan plan = compact.plan;
  plan.lines.reserve(compact.rows.Size());
  for (size_t i = 0; i < compact.rows.Size(); ++i) plan.lines.push_back(compact.rows.Line(i));
  return plan;
}

RenamePlan PlanRun(const PlanRequest& request, const FolderEntries& entries, PlanCache& cache,
                   const std::atomic<bool>* cancel) {
  // The request outlives the compact plan: its selection is shared without an owner.
  const std::shared_ptr<const std::vector<Text>> selected(std::shared_ptr<void>(), &request.selected);
  return WithLines(PlanRunCompact(request, selected, entries, cache, cancel));
}

}  // namespace tovrin
