// SPDX-License-Identifier: GPL-3.0-or-later
// The preview under the file list: the table model that shows a rename plan,
// and the planner that computes the plans on a thread of its own, newer
// input superseding older.
#pragma once

#include <QAbstractTableModel>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/plan.h"

namespace tovrin {

// One row per selected file: "Alter Name", "Neuer Name" and a note. The
// plan is held as rows; a row becomes a line and its names QStrings only
// when it is drawn.
class PreviewModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { OldNameColumn, NewNameColumn, NoteColumn, ColumnCount };

  using QAbstractTableModel::QAbstractTableModel;
  // Returns the plan shown before.
  std::shared_ptr<const CompactPlan> SetPlan(std::shared_ptr<const CompactPlan> plan);
  // The plan shown, every row written out as a line (made when first asked
  // for, until the next plan).
  const RenamePlan* Plan() const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::shared_ptr<const CompactPlan> plan_;
  mutable std::unique_ptr<RenamePlan> lines_;
};

// The note of a line the run would not reach ("nicht erreicht").
Text NotReachedNote();

// The note of a plan's line: why its name is refused (the colour tells
// whether the run reaches it), that the run would not reach it, that the
// file is missing, why the page leaves it alone or that it stays unchanged;
// "kein Aufnahmedatum" after it (or alone) when no date taken was read; empty
// for a rename otherwise.
Text PlanNote(const PlanLine& line);

// The line over the table: what a run would do now, or what ends it.
Text PlanSummary(const CompactPlan& plan);

// What the window hands the planner for one plan. The selection is shared,
// not copied: it is taken over on the planner's thread.
struct PreviewJob {
  PlanRequest request;  // without its selection
  std::shared_ptr<const std::vector<Text>> selected;
  // Counts the re-readings of the file list; another number than the
  // entries held were read for reads the folder again.
  std::uint64_t listGeneration = 0;
};

// Plans on its own thread, one plan at a time. A new job cancels the one
// being planned (between two files) and replaces a waiting one; a plan is
// handed to the window (on the window's thread) only when no newer job came.
// Keeps the folder's entries from the last re-reading of the list and one
// cache per folder for the pages that read the files.
class PreviewPlanner : public QObject {
  Q_OBJECT
 public:
  explicit PreviewPlanner(QObject* parent = nullptr);
  ~PreviewPlanner() override;

  // Returns the job's generation number.
  std::uint64_t Plan(PreviewJob job);
  // Reads the folder's entries for the plans to come, unless those of this
  // re-reading of the list are held already; plans nothing. The window asks
  // for it while nothing is selected, so that the first plan finds them read.
  void ReadAhead(const Text& folder, std::uint64_t listGeneration);
  // The folder's entries as the list read them at this re-reading
  // (ReadFolderListing), for the plans to come: the folder is then not read
  // a second time, and the table of entries is made on the planner's thread.
  void HandEntries(const Text& folder, std::uint64_t listGeneration,
                   std::shared_ptr<const std::vector<Text>> files,
                   std::shared_ptr<const std::vector<std::pair<Text, FolderEntry>>> others);
  // Cancels what is planned or waiting.
  void Cancel();
  // Cancels, and lets go of the folder's entries, not of the caches: a
  // command changes the folder under them, and the list read after it is
  // read again for the plans. The window's peak during the command is
  // smaller by them.
  void SetEntriesAside();
  // Cancels, and lets go of the entries and caches: the hidden preview
  // costs nothing.
  void Stop();
  // Frees a plan on the planner's thread.
  void Release(std::shared_ptr<const CompactPlan> plan);
  // A plan of the latest job was handed over, or there is no job.
  bool Current() const { return shown_ == posted_; }
  // Plans begun on the thread so far, cancelled ones too.
  std::uint64_t PlansBegun() const { return begun_.load(); }

 signals:
  void Planned(std::shared_ptr<const CompactPlan> plan);

 private:
  void Work();
  // The entries of the folder at this list generation, read unless held.
  void HoldEntries(const Text& folder, std::uint64_t listGeneration);
  enum class Letting { Nothing, Entries, EntriesAndCaches };
  void Drop(Letting go);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<PreviewJob> waiting_;
  std::optional<std::pair<Text, std::uint64_t>> readAhead_;  // folder and list generation
  struct HandedEntries {
    Text folder;
    std::uint64_t listGeneration = 0;
    std::shared_ptr<const std::vector<Text>> files;
    std::shared_ptr<const std::vector<std::pair<Text, FolderEntry>>> others;
  };
  std::optional<HandedEntries> handed_;
  std::uint64_t waitingGeneration_ = 0;
  bool stopping_ = false;
  Letting drop_ = Letting::Nothing;
  std::vector<std::shared_ptr<const CompactPlan>> released_;
  std::atomic<bool> cancel_{false};
  std::atomic<std::uint64_t> begun_{0};
  // Only on the window's thread.
  std::uint64_t posted_ = 0;
  std::uint64_t shown_ = 0;
  // Only on the planner's thread.
  Text entriesFolder_;
  std::uint64_t entriesGeneration_ = 0;
  std::shared_ptr<const FolderEntries> entries_;
  std::map<Text, PlanCache> caches_;
  std::thread thread_;
};

}  // namespace tovrin
