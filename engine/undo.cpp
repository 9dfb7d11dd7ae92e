// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/undo.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/fs.h"
#include "engine/journal.h"
#include "engine/undo_progress.h"
#include "engine/writecheck.h"
#include "text/display.h"
#include "text/translate.h"

namespace tovrin {
namespace {

// The undo works on the bytes of the journal's lines (a journal file's as
// read, the lines in memory as ToFsName gives them): a line is split, checked
// and looked at as bytes, and its names become text only for its rename and
// its messages. Each check below gives for the bytes the answer that the
// check of the text gives for FromFsName(bytes): the characters it looks for
// are ASCII, each one byte that the bytes of no other character hold, and
// ToFsName(FromFsName(bytes)) gives the bytes back.

// A name the undo may rename from or to: an entry of this folder that is
// not one of the journal files.
bool MayRename(std::string_view name) { return IsBareName(name) && !IsJournalName(name); }

// text = FromFsName(bytes); ASCII bytes go into the memory that text holds
// already.
void AssignFsName(Text& text, std::string_view bytes) {
  text.resize(bytes.size());
  unsigned char high = 0;
  for (size_t k = 0; k < bytes.size(); ++k) {
    const auto b = static_cast<unsigned char>(bytes[k]);
    high |= b;
    text[k] = b;
  }
  if (high >= 0x80) text = FromFsName(bytes);
}

// A line of the journal, split before the replay: the bytes of its new
// name, followed by its backslash and the bytes of its old name. The names
// are those of a journal file (at most kMaxJournalBytes) or of renames that a
// file system made (the lines in memory): their sizes fit.
struct UndoLine {
  const char* newName;
  uint32_t newSize;
  uint32_t oldSize;
  std::string_view New() const { return {newName, newSize}; }
  std::string_view Old() const { return {newName + newSize + 1, oldSize}; }
};

// The names that an earlier rename of the replay may have touched, kept as
// hashes of their characters folded by LowerChar, as NameHashes keeps them,
// but taken from the bytes of the names: two names that a file system may
// take for one (their cases differ) are one here too. A false "yes" only
// costs a look more, so 32 bits of each hash are kept: a search meets
// another name's by chance less than once in a billion. Made for the number
// of names it will hold; its memory stays zero pages until the thread that
// adds the names writes to it.
class TouchedNames {
 public:
  explicit TouchedNames(size_t names)
      : size_(std::bit_ceil(2 * names + 2)),
        slots_(static_cast<uint32_t*>(std::calloc(size_, sizeof(uint32_t)))) {
    if (!slots_) throw std::bad_alloc();
  }
  // Adds the name; true when it was there already.
  bool Add(std::string_view name) {
    const uint64_t hash = HashOf(name);
    const auto kept = static_cast<uint32_t>(hash) | 1;  // 0 marks a free slot
    const size_t mask = size_ - 1;
    size_t i = (hash >> 32) & mask;
    while (slots_[i] != kept && slots_[i] != 0) i = (i + 1) & mask;
    if (slots_[i] == kept) return true;
    slots_[i] = kept;
    return false;
  }

 private:
  static uint64_t HashOf(std::string_view name) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    size_t i = 0;
    // ASCII is folded without the decoder, the rest as characters.
    for (; i < name.size() && static_cast<unsigned char>(name[i]) < 0x80; ++i) {
      const auto c = static_cast<unsigned char>(name[i]);
      hash ^= c >= 'A' && c <= 'Z' ? c + 32u : c;
      hash *= 1099511628211ull;
    }
    if (i < name.size()) {
      for (const char32_t c : FromFsName(name.substr(i))) {
        hash ^= LowerChar(c);
        hash *= 1099511628211ull;
      }
    }
    return hash;
  }
  struct Free {
    void operator()(uint32_t* p) const { std::free(p); }
  };
  size_t size_;  // at most half of it is full: a free slot ends each search
  std::unique_ptr<uint32_t[], Free> slots_;
};

// The journal files of the folder as the entries they are: on a folder that
// compares names without case (or gives them short aliases), a name that
// IsJournalName does not know may still reach one of them.
class JournalEntries {
 public:
  JournalEntries() {
    static const char32_t* const kNames[] = {kJournalFileName,      kOldJournalFileName,
                                             kJournalPartFileName,  kTempJournalFileName,
                                             kUndoProgressFileName, kOldUndoProgressFileName};
    for (const char32_t* name : kNames) {
      const FileId id = IdOfEntry(ToFsName(name));
      if (id.Known()) ids_.push_back(id);
    }
  }
  bool Holds(const FileId& id) const {
    return id.Known() && std::find(ids_.begin(), ids_.end(), id) != ids_.end();
  }

 private:
  std::vector<FileId> ids_;
};

// What the replay knows of a line before its rename: the look at its new
// name, and whether that name reaches a journal file. Its old name is not
// looked at ahead (a look at a name that is not there slows the renames in
// the folder): a rename onto it never overwrites, so an old name that
// reaches a journal file is refused by the rename itself.
struct LineStat {
  EntryStat entry;
  bool journalFile = false;
  // Taken ahead; else the line is to be looked at just before its rename
  // (StatNow), and entry and journalFile say nothing yet.
  bool ahead = true;
};

// The replay's stats of the lines' new names, taken ahead on a thread of their
// own as StatPrefetcher takes them, in the replay's order, except for a line
// whose names an earlier rename of the replay may have touched (chains,
// swaps): that one is looked at just before its rename. The thread also tells
// the lines that name anything but a file of this folder. The thread keeps
// at most kWindow stats ahead of the renames, so their memory stays the same
// however long the journal is, and tells how far it has come in steps of
// many lines, so that the renaming thread seldom waits for a cache line
// that the other one writes.
class ReplayStats {
 public:
  // Lines between two reports of either thread.
  static constexpr size_t kStep = 256;

  ReplayStats(const std::vector<UndoLine>& lines, const JournalEntries& journal)
      : lines_(lines), journal_(journal), stats_(std::min(lines.size(), kWindow)) {
    if (lines.size() < 2) return;
    try {
      thread_ = std::thread([this] { StatAll(); });
    } catch (const std::system_error&) {
      // No thread: Get stats the entry itself.
    }
  }
  ~ReplayStats() {
    stop_.store(true, std::memory_order_relaxed);
    // A thread that waits for room in its window wakes and sees stop_.
    taken_.store(lines_.size(), std::memory_order_release);
    taken_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  ReplayStats(const ReplayStats&) = delete;
  ReplayStats& operator=(const ReplayStats&) = delete;

  // The stats for the r-th line of the replay (r = 0 is the last line);
  // nothing for a line whose names are not both names that the undo may
  // rename from or to (MayRename), and one with ahead false for a line to
  // be looked at just before its rename (StatNow). Asked for r = 0, 1, 2,
  // ... by one thread only.
  std::optional<LineStat> Get(size_t r) {
    if (thread_.joinable()) {
      while (seen_ <= r) {
        seen_ = done_.load(std::memory_order_acquire);
        if (seen_ <= r) std::this_thread::yield();
      }
    } else {
      stats_[r % kWindow] = StatAhead(r);
    }
    const Kept kept = stats_[r % kWindow];
    if (r % kStep == kStep - 1) {
      taken_.store(r + 1, std::memory_order_release);
      taken_.notify_one();
    }
    if (kept.bits & kRefused) return std::nullopt;
    LineStat line;
    if (kept.bits & kNotTaken) {
      line.ahead = false;
      return line;
    }
    line.entry.kind = static_cast<EntryKind>(kept.bits & kKindMask);
    line.entry.file = FileCheck{(kept.bits & kExists) != 0, (kept.bits & kReadOnly) != 0};
    line.entry.id.inode = kept.inode;
    line.entry.size = static_cast<long long>(kept.size);
    line.journalFile = (kept.bits & kJournalFile) != 0;
    return line;
  }

  // The look at the new name of the r-th line of the replay, now.
  LineStat StatNow(size_t r) const {
    LineStat now;
    now.entry = StatEntry(std::string(Line(r).New()));
    now.journalFile = journal_.Holds(now.entry.id);
    return now;
  }

 private:
  static constexpr uint8_t kKindMask = 3;  // the four kinds of EntryKind
  static_assert(static_cast<uint8_t>(EntryKind::Other) <= kKindMask);
  static constexpr uint8_t kExists = 4;
  static constexpr uint8_t kReadOnly = 8;
  static constexpr uint8_t kNotTaken = 16;
  static constexpr uint8_t kRefused = 32;
  static constexpr uint8_t kJournalFile = 64;
  static constexpr size_t kWindow = 64 * kStep;  // stats kept ahead at most

  // A stat as kept: what the replay asks of it (the entry's kind, its write
  // check and its identity, no device).
  struct Kept {
    uint8_t bits = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
  };

  const UndoLine& Line(size_t r) const { return lines_[lines_.size() - 1 - r]; }

  Kept StatAhead(size_t r) {
    const UndoLine& line = Line(r);
    if (!MayRename(line.New()) || !MayRename(line.Old())) return Kept{kRefused};
    const bool mayBeTouched = touched_.Add(line.New());
    touched_.Add(line.Old());
    if (mayBeTouched) return Kept{kNotTaken};
    name_.assign(line.New());
    const EntryStat seen = StatEntry(name_);
    return Kept{static_cast<uint8_t>(static_cast<uint8_t>(seen.kind) |
                                     (seen.file.exists ? kExists : 0) |
                                     (seen.file.readOnly ? kReadOnly : 0) |
                                     (journal_.Holds(seen.id) ? kJournalFile : 0)),
                seen.id.inode, static_cast<uint64_t>(seen.size)};
  }

  void StatAll() {
    const size_t total = lines_.size();
    for (size_t r = 0; r < total && !stop_.load(std::memory_order_relaxed); ++r) {
      // The window is full until the renames have taken the oldest stats:
      // the thread sleeps until they have (it kept a processor busy).
      for (size_t taken = taken_.load(std::memory_order_acquire); r >= taken + kWindow;
           taken = taken_.load(std::memory_order_acquire)) {
        if (stop_.load(std::memory_order_relaxed)) return;
        taken_.wait(taken, std::memory_order_acquire);
      }
      stats_[r % kWindow] = StatAhead(r);
      if ((r + 1) % kStep == 0 || r + 1 == total) done_.store(r + 1, std::memory_order_release);
    }
  }

  const std::vector<UndoLine>& lines_;
  const JournalEntries& journal_;
  TouchedNames touched_{2 * lines_.size()};
  std::string name_;  // the thread's buffer for the name it looks at
  std::vector<Kept> stats_;
  std::atomic<size_t> done_{0};
  std::atomic<size_t> taken_{0};  // stats the renames have taken, in steps
  size_t seen_ = 0;  // the last count of the thread that Get has read
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// How many lines ahead the replay fetches its lines into the caches.
constexpr size_t kFetchAhead = 16;

// The maximum of lines the undo reads from one journal: more than a run of
// ten million files writes, few enough that their places fit in memory.
constexpr size_t kMaxUndoLines = 20'000'000;

// Where the file of a line whose rename an undo had announced when it
// stopped is now: true when it has its old name, judged by the file's
// identity where the record knows it, else by the names as a line already
// undone is judged.
bool InDoubtDone(const UndoLine& line, const FileIdentity& file) {
  const EntryStat atOld = StatEntry(std::string(line.Old()));
  const EntryStat atNew = StatEntry(std::string(line.New()));
  if (atOld.kind != EntryKind::None && IdentityOf(atOld) == file) return true;
  if (atNew.kind != EntryKind::None && IdentityOf(atNew) == file) return false;
  return atNew.kind == EntryKind::None && atOld.kind != EntryKind::None;
}

// The replay of the journal; sets the count panel and deletes the journal's file
// after a complete undo. True when no line is left that did not come back.
bool Replay(RunContext& ctx) {
  // Where the lines come from: a killed run's record that could not be moved
  // into place, the journal file, or the lines in memory.
  Text source;
  if (!RecoverInterruptedRun().empty()) {
    source = kJournalPartFileName;
  } else if (const EntryKind kind = KindOfEntry(kJournalFileName);
             kind != EntryKind::None && kind != EntryKind::Folder) {
    source = kJournalFileName;
  }
  bool success = !source.empty() || !ctx.state.undoJournal.empty();

  // Every line is checked before anything is renamed.
  std::unique_ptr<MappedJournalFile> mapped;
  std::string memoryBytes;
  std::string_view bytes;
  std::vector<UndoLine> lines;
  auto check = [&lines](std::string_view line) {
    std::string_view newName, oldName;
    if (!SplitJournalLine(line, newName, oldName)) return false;
    lines.push_back({newName.data(), static_cast<uint32_t>(newName.size()),
                     static_cast<uint32_t>(oldName.size())});
    return true;
  };
  bool wellFormed = true;
  const std::vector<Text>* texts = nullptr;
  if (!source.empty()) {
    if (IsReadOnly(source)) ClearReadOnlyOfOwnFile(source);
    mapped = std::make_unique<MappedJournalFile>(source);
    bytes = mapped->Bytes();
    // At most one line per line end, and one after the last; a line that
    // splits holds two bytes at least.
    size_t lineEnds = 0;
    for (const char b : bytes) lineEnds += b == '\n' || b == '\r';
    lines.reserve(std::min({lineEnds, bytes.size() / 3, kMaxUndoLines}) + 1);
    const bool record = source == kJournalPartFileName;
    size_t pos = 0;
    for (std::string_view line; wellFormed && NextJournalLine(bytes, pos, line);) {
      // A record that could not be written without its marks is read past them.
      if (record && IsRecordMark(line)) continue;
      if (lines.size() == kMaxUndoLines) {
        throw TovrinError(Fill(Tr(U"Datei %1 wird nicht gelesen: sie hat mehr als %2 Zeilen."),
                               {EscapeForDisplay(source), ToText(static_cast<long long>(kMaxUndoLines))}));
      }
      wellFormed = check(line);
    }
  } else {
    texts = &ctx.state.undoJournal;
    std::vector<size_t> ends;
    ends.reserve(texts->size());
    for (const Text& line : *texts) {
      AppendFsName(memoryBytes, line);
      ends.push_back(memoryBytes.size());
    }
    bytes = memoryBytes;
    lines.reserve(ends.size());
    size_t start = 0;
    for (size_t k = 0; wellFormed && k < ends.size(); start = ends[k++]) {
      wellFormed = check(bytes.substr(start, ends[k] - start));
    }
  }
  if (!wellFormed) {
    ctx.prompts.Message(Tr(kUndoFailed));
    ctx.status.SetCount(ToText(0));
    return false;
  }
  const size_t total = lines.size();
  ctx.replayLines = total;

  // A journal file's undo keeps its progress in its record; the lines in
  // memory go by names.
  UndoProgressFile record;
  UndoProgress progress;
  if (!source.empty() && total > 0) {
    progress = record.Open(bytes.size(), JournalChecksum(bytes), total);
    // The renames in doubt are judged in the undo's order; one that did
    // not happen is recorded as such, so that the next record line does
    // not count it done.
    while (progress.InDoubt() < total) {
      const size_t line = progress.InDoubt();
      const bool done = InDoubtDone(lines[line], progress.InDoubtFile());
      if (!done) record.Refused(line);
      progress.SettleInDoubt(done);
    }
  }

  const JournalEntries journalEntries;
  ReplayStats stats(lines, journalEntries);
  // The lines whose files the look ahead found, and that the replay will
  // rename back (unless the rename is refused): those not given back yet,
  // whose new name is a file of this folder that no earlier undo gave back.
  auto renamesBack = [&progress](const std::optional<LineStat>& seen, size_t i) {
    return seen && seen->ahead && !seen->journalFile && seen->entry.kind == EntryKind::FileOrLink &&
           !progress.Done(i) && !progress.GaveBackBefore(IdentityOf(seen->entry), i);
  };
  // The replay goes in batches of lines: the record gets the files of a
  // batch in one write before its first rename. A batch ends at a line to
  // be looked at just before its rename, which gets its own record line.
  std::vector<std::optional<LineStat>> batch;
  std::vector<std::optional<FileIdentity>> batchFiles;
  size_t batchStart = 0;
  long long count = 0;
  long long givenBack = 0;
  Text newName, oldName;
  for (size_t r = 0; r < total; ++r) {
    StopIfCancelled(ctx);
    const size_t i = total - 1 - r;
    if (r == batchStart + batch.size()) {
      batchStart = r;
      batch.clear();
      const size_t end = std::min(total, (r / ReplayStats::kStep + 1) * ReplayStats::kStep);
      do {
        batch.push_back(stats.Get(r + batch.size()));
      } while (r + batch.size() < end && (!batch.back() || batch.back()->ahead));
      if (!source.empty()) {
        // The batch's record names the lines from its first file to its last.
        size_t first = 0, last = batch.size();
        while (first < last && !renamesBack(batch[first], i - first)) ++first;
        while (last > first && !renamesBack(batch[last - 1], i - (last - 1))) --last;
        if (first < last) {
          batchFiles.assign(last - first, std::nullopt);
          for (size_t k = first; k < last; ++k) {
            if (renamesBack(batch[k], i - k)) batchFiles[k - first] = IdentityOf(batch[k]->entry);
          }
          record.RenamingBatch(i - first, batchFiles);
        }
      }
    }
    // The renames between two lines push the lines out of the caches: the
    // lines to come are fetched ahead, and the bytes of their names.
    if (i >= kFetchAhead) {
      __builtin_prefetch(&lines[i - kFetchAhead]);
      const UndoLine& soon = lines[i - kFetchAhead / 2];
      __builtin_prefetch(soon.newName);
      __builtin_prefetch(soon.newName + soon.newSize + soon.oldSize);
    }
    // A line that names anything but a file of this folder is refused
    // before the file system is asked anything about it.
    std::optional<LineStat> seen = batch[r - batchStart];
    if (progress.Done(i)) {
      ++givenBack;  // by an undo that was stopped halfway
      continue;
    }
    const bool lookedAtNow = seen && !seen->ahead;
    if (lookedAtNow) seen = stats.StatNow(r);
    if (!seen || seen->journalFile) {
      success = false;
      continue;
    }
    // The file under the new name got its name from an earlier undo, for a
    // line before this one: it is not the file this line renamed, which has
    // gone elsewhere.
    const FileIdentity file = IdentityOf(seen->entry);
    if (seen->entry.kind != EntryKind::None && progress.GaveBackBefore(file, i)) {
      success = false;
      continue;
    }
    const UndoLine& line = lines[i];
    // Lines in memory keep their own characters, also where their bytes
    // would give others.
    if (texts) {
      SplitJournalLine((*texts)[i], newName, oldName);
    } else {
      AssignFsName(newName, line.New());
      AssignFsName(oldName, line.Old());
    }
    if (seen->entry.kind == EntryKind::None && EntryExists(oldName)) {
      ++givenBack;  // undone already, by an undo that was stopped halfway
      continue;
    }
    EnsureWritable(newName, seen->entry.file, ctx.state, ctx.prompts, ctx.missingFiles);
    if (seen->entry.kind != EntryKind::FileOrLink) {
      success = false;
      continue;
    }
    if (lookedAtNow) record.Renaming(i, file);
    if (RenameFileToBareName(newName, oldName)) {
      ++count;
    } else if (FinishHalfRename(oldName, newName)) {
      ++count;  // cut short between link and unlink: the file has its old name as well
    } else {
      record.Refused(i);
      success = false;
    }
  }

  ctx.status.SetCount(ToText(count));
  if (success && count + givenBack > 0 && !source.empty()) {
    DeleteFile(source);
    record.Remove();
  }
  return success || total == 0;
}

}  // namespace

bool UndoLastRun(RunContext& ctx, const Text& folder) {
  ctx.status.SetCount(Text());
  SetCurrentDirectory(folder);
  ctx.record.reset();  // it borrows the lock of the command before
  ctx.folderLock = std::make_shared<FolderLock>();
  ctx.folderLock->Hold(folder);

  auto close = [&] {
    ctx.state.undoJournal.clear();
    if (ctx.refreshList) ctx.refreshList();
    EndCommand(ctx);
  };
  bool complete = false;
  try {
    complete = Replay(ctx);
  } catch (...) {
    close();
    throw;
  }
  close();
  return complete;
}

void DeleteJournalFile(RunContext& ctx) {
  // Only the journal files themselves: on a folder that ignores case the
  // names may reach someone's file spelled otherwise.
  for (const char32_t* name : {kJournalFileName, kUndoProgressFileName}) {
    if (IsOwnJournalEntry(name)) DeleteFile(name);
  }
  // A part file that a run still holds is that run's record.
  ctx.record.reset();
  ctx.folderLock = std::make_shared<FolderLock>();
  if (ctx.folderLock->TryHold()) {
    DeleteFile(kJournalPartFileName);
    ctx.folderLock->Release();
  }
  if (ctx.refreshList) ctx.refreshList();
}

}  // namespace tovrin
