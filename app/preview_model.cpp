// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/preview_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>

#include "app/controls.h"
#include "app/main_window.h"
#include "app/qt_text.h"
#include "engine/error.h"
#include "engine/run.h"

namespace tovrin {

// ---------------------------------------------------------------- the model

std::shared_ptr<const CompactPlan> PreviewModel::SetPlan(std::shared_ptr<const CompactPlan> plan) {
  beginResetModel();
  std::swap(plan_, plan);
  lines_.reset();
  endResetModel();
  return plan;
}

const RenamePlan* PreviewModel::Plan() const {
  if (!plan_) return nullptr;
  if (!lines_) lines_ = std::make_unique<RenamePlan>(WithLines(*plan_));
  return lines_.get();
}

int PreviewModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !plan_ ? 0 : static_cast<int>(plan_->rows.Size());
}

int PreviewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

namespace {

// The notes of the table's last column.
Text MissingNote() { return FromQ(PreviewModel::tr("fehlt")); }
// A line numbered or prefixed by its last-write time.
Text UndatedNote() { return FromQ(PreviewModel::tr("kein Aufnahmedatum")); }
// A line the run passes over, when the page gives no reason.
Text UnchangedNote() { return FromQ(PreviewModel::tr("unverändert")); }

}  // namespace

Text NotReachedNote() { return FromQ(PreviewModel::tr("nicht erreicht")); }

Text PlanNote(const PlanLine& line) {
  Text note;
  switch (line.status) {
    case PlanStatus::Refused:
      // A refusal after the first one: the run ends before it (its reason
      // is in the tool tip).
      note = line.reached ? line.reason : NotReachedNote();
      break;
    case PlanStatus::NotReached:
      note = NotReachedNote();
      break;
    case PlanStatus::Missing:
      return MissingNote();
    case PlanStatus::Unchanged:
      note = line.reason.empty() ? UnchangedNote() : line.reason;
      break;
    case PlanStatus::Renamed:
      // Renamed to the name it has: it stays as it is.
      if (line.newName == line.oldName) note = UnchangedNote();
      break;
  }
  if (line.undated) note += (note.empty() ? U"" : U"; ") + UndatedNote();
  return note;
}

QVariant PreviewModel::data(const QModelIndex& index, int role) const {
  if (!plan_ || !index.isValid() || index.row() >= rowCount()) return {};
  const PlanLine line = plan_->rows.Line(static_cast<size_t>(index.row()));
  const bool keepsName = line.status == PlanStatus::Unchanged ||
                         (line.status == PlanStatus::Renamed && line.newName == line.oldName);
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case OldNameColumn:
          return ShownQ(line.oldName);
        case NewNameColumn:
          return ShownQ(line.newName);
        default:
          return ToQ(PlanNote(line));  // its names written out already
      }
    case Qt::ToolTipRole: {
      Text tip = EscapeForDisplay(line.oldName) + U" \u2192 " + EscapeForDisplay(line.newName);
      if (line.status == PlanStatus::Refused) tip += U"\n" + FromQ(tr("abgelehnt: %1").arg(ToQ(line.reason)));
      if (!line.reached || line.status == PlanStatus::NotReached) tip += U"\n" + NotReachedNote();
      if (line.status == PlanStatus::Missing) tip += U"\n" + MissingNote();
      if (line.undated) tip += U"\n" + UndatedNote();
      // The note whole, also where the column elides it.
      if (line.status == PlanStatus::Unchanged || line.status == PlanStatus::Renamed) {
        if (const Text note = PlanNote(line); !note.empty() && note != UndatedNote()) tip += U"\n" + note;
      }
      return ToQ(tip);
    }
    case Qt::ForegroundRole:
      // The first refused name in red; what the run would not reach greyed.
      if (line.status == PlanStatus::Refused && line.reached) return QBrush(QColor(kStopRed));
      if (!line.reached || line.status == PlanStatus::NotReached ||
          line.status == PlanStatus::Missing || keepsName) {
        return QBrush(QColor(kPassedGrey));
      }
      return {};
    case Qt::FontRole:
      // What keeps its name is set apart from what changes, not by colour alone.
      if (keepsName || line.status == PlanStatus::Missing) {
        QFont font;
        font.setItalic(true);
        return font;
      }
      return {};
    default:
      return {};
  }
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case OldNameColumn:
      return tr("Alter Name");
    case NewNameColumn:
      return tr("Neuer Name");
    case NoteColumn:
      return tr("Hinweis");
    default:
      return {};
  }
}

Text PlanSummary(const CompactPlan& compact) {
  const RenamePlan& plan = compact.plan;
  if (!plan.stopMessage.empty()) return FromQ(PreviewModel::tr("Der Lauf endet mit: %1").arg(ToQ(plan.stopMessage)));
  const int renamed = static_cast<int>(plan.renamed);
  const QString count = PreviewModel::tr("%n Datei(en) wird/werden umbenannt.", nullptr, renamed);
  QString summary;
  if (plan.refused > 0) {
    summary = PreviewModel::tr("Der Lauf endet bei „%1“: %2. Vorher: %3")
                  .arg(ShownQ(compact.rows.OldName(plan.firstRefused)),
                       ToQ(compact.rows.Reason(plan.firstRefused)), count);
  } else {
    summary = count;
  }
  if (plan.riskyWarning) {
    summary = PreviewModel::tr("%1 Zuerst kommt die Warnung vor Dateien, die man nicht umbenennen sollte.").arg(summary);
  }
  // The engine's line, in the engine's language.
  if (!plan.undatedFiles.empty()) summary += QStringLiteral(" ") + ToQ(UndatedFilesLine(plan.undatedFiles)) + QStringLiteral(".");
  return FromQ(summary);
}

// ---------------------------------------------------------------- the planner

PreviewPlanner::PreviewPlanner(QObject* parent) : QObject(parent), thread_([this] { Work(); }) {}

PreviewPlanner::~PreviewPlanner() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    cancel_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

std::uint64_t PreviewPlanner::Plan(PreviewJob job) {
  {
    const std::lock_guard lock(mutex_);
    waiting_ = std::move(job);
    waitingGeneration_ = ++posted_;
    cancel_ = true;  // the plan under way is out of date
  }
  wake_.notify_one();
  return posted_;
}

void PreviewPlanner::ReadAhead(const Text& folder, std::uint64_t listGeneration) {
  {
    const std::lock_guard lock(mutex_);
    readAhead_.emplace(folder, listGeneration);
  }
  wake_.notify_one();
}

void PreviewPlanner::HandEntries(const Text& folder, std::uint64_t listGeneration,
                                 std::shared_ptr<const std::vector<Text>> files,
                                 std::shared_ptr<const std::vector<std::pair<Text, FolderEntry>>> others) {
  {
    const std::lock_guard lock(mutex_);
    handed_ = HandedEntries{folder, listGeneration, std::move(files), std::move(others)};
  }
  wake_.notify_one();
}

void PreviewPlanner::Cancel() { Drop(Letting::Nothing); }

void PreviewPlanner::SetEntriesAside() { Drop(Letting::Entries); }

void PreviewPlanner::Stop() { Drop(Letting::EntriesAndCaches); }

void PreviewPlanner::Drop(Letting go) {
  {
    const std::lock_guard lock(mutex_);
    waiting_.reset();
    if (go != Letting::Nothing) {
      readAhead_.reset();
      handed_.reset();
    }
    cancel_ = true;
    drop_ = std::max(drop_, go);
  }
  wake_.notify_one();
  // A plan still on its way to the window is older than this.
  shown_ = ++posted_;
}

void PreviewPlanner::Release(std::shared_ptr<const CompactPlan> plan) {
  if (!plan) return;
  {
    const std::lock_guard lock(mutex_);
    released_.push_back(std::move(plan));
  }
  wake_.notify_one();
}

void PreviewPlanner::HoldEntries(const Text& folder, std::uint64_t listGeneration) {
  if (!entries_ || entriesFolder_ != folder || entriesGeneration_ != listGeneration) {
    entries_.reset();  // the old entries go before the new ones come
    entries_ = std::make_shared<const FolderEntries>(ReadFolderEntries(folder));
    entriesFolder_ = folder;
    entriesGeneration_ = listGeneration;
  }
}

void PreviewPlanner::Work() {
  for (;;) {
    PreviewJob job;
    std::uint64_t generation = 0;
    std::vector<std::shared_ptr<const CompactPlan>> released;
    std::optional<std::pair<Text, std::uint64_t>> readAhead;
    std::optional<HandedEntries> handed;
    Letting drop = Letting::Nothing;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] {
        return stopping_ || waiting_ || readAhead_ || handed_ || drop_ != Letting::Nothing ||
               !released_.empty();
      });
      if (stopping_) return;
      released.swap(released_);
      readAhead.swap(readAhead_);
      handed.swap(handed_);
      std::swap(drop, drop_);
      if (waiting_) {
        job = std::move(*waiting_);
        waiting_.reset();
        generation = waitingGeneration_;
        cancel_ = false;
      }
    }
    if (drop != Letting::Nothing) {
      entries_.reset();
      entriesFolder_.clear();
    }
    if (drop == Letting::EntriesAndCaches) caches_.clear();
    released.clear();  // the plans released go now
    if (handed) {
      entries_.reset();  // the old entries go before the new ones are made
      entries_ = std::make_shared<const FolderEntries>(EntriesOfListing(*handed->files, *handed->others));
      entriesFolder_ = std::move(handed->folder);
      entriesGeneration_ = handed->listGeneration;
      handed.reset();  // the list's names are not held here
    }
    // A job waiting is planned first; the entries it reads serve the read ahead too.
    if (generation == 0) {
      if (readAhead) HoldEntries(readAhead->first, readAhead->second);
      continue;
    }
    ++begun_;
    HoldEntries(job.request.folder, job.listGeneration);
    if (cancel_) continue;
    auto plan = std::make_shared<const CompactPlan>(
        PlanRunCompact(job.request, job.selected, *entries_, caches_[job.request.folder], &cancel_));
    if (plan->plan.cancelled) continue;
    QMetaObject::invokeMethod(
        this,
        [this, generation, plan]() mutable {
          if (generation != posted_) {  // a newer job is on its way
            Release(std::move(plan));
            return;
          }
          shown_ = generation;
          emit Planned(plan);
        },
        Qt::QueuedConnection);
  }
}

}  // namespace tovrin
