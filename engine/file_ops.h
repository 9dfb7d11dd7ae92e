// SPDX-License-Identifier: GPL-3.0-or-later
// The file work of a page's run, behind one small interface: the real one
// works on the current folder, the dry one on the entries of a folder held in
// memory, so that a plan of the run touches nothing and asks the disk only
// for what it must read from the files.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <memory_resource>
#include <new>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/datetime.h"
#include "engine/fs.h"
#include "engine/photo_dates.h"
#include "tags/audio_tags.h"
#include "tags/id3.h"
#include "text/text.h"

namespace tovrin {

// The hash of a name as NameMap keeps it: computed once, a name can be
// looked up in several maps with it.
inline size_t HashName(TextView name) {
  std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a over whole characters
  for (const char32_t c : name) hash = (hash ^ c) * 0x100000001b3ull;
  hash ^= hash >> 32;  // the low bits pick the slot: mix the high ones in
  hash *= 0xd6e8feb86659fd93ull;
  return static_cast<size_t>(hash ^ (hash >> 32));
}

// A map from names to values: a flat table of small slots (a part of the
// hash beside the item's number, probed in line) over the items in one
// array, their names in an arena. A look that misses touches one slot, one
// that finds touches its item as well; a run or plan of many files makes no
// allocation of its own per name. A value stays where it is until the next
// name is added.
template <typename Value>
class NameMap {
  static_assert(std::is_trivially_destructible_v<Value>);

 public:
  // Room for so many names without growing.
  void Reserve(size_t names) {
    items_.reserve(names);
    if (2 * names > slots_.size()) Grow(2 * names);
  }
  size_t Size() const { return items_.size(); }
  const Value* Find(TextView name) const { return Find(name, HashName(name)); }
  // The hint that the name of this hash will be looked up soon.
  void Prefetch(size_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
  }
  const Value* Find(TextView name, size_t hash) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[SlotOf(name, hash)];
    return slot.item ? &items_[slot.item - 1].value : nullptr;
  }
  // The number of the name's item (from 0, in the order the names were
  // added), or Size() when it is not there; ValueAt gives its value.
  size_t IndexOf(TextView name, size_t hash) const {
    if (slots_.empty()) return items_.size();
    const Slot& slot = slots_[SlotOf(name, hash)];
    return slot.item ? slot.item - 1 : items_.size();
  }
  const Value& ValueAt(size_t index) const { return items_[index].value; }
  Value& operator[](TextView name) { return At(name, HashName(name)); }
  // operator[] with the name's HashName.
  Value& At(TextView name, size_t hash) {
    if (2 * (items_.size() + 1) > slots_.size()) Grow(2 * (items_.size() + 1));
    Slot& slot = slots_[SlotOf(name, hash)];
    if (!slot.item) {
      items_.push_back(Item{Keep(name), Value()});
      slot = Slot{Tag(hash), static_cast<std::uint32_t>(items_.size())};
    }
    return items_[slot.item - 1].value;
  }
  void Clear() {
    arena_->release();
    items_.clear();
    std::fill(slots_.begin(), slots_.end(), Slot());
  }
  // A copy of the name that lives as long as the map.
  TextView Keep(TextView name) {
    auto* chars = static_cast<char32_t*>(
        arena_->allocate(std::max<size_t>(1, name.size()) * sizeof(char32_t), alignof(char32_t)));
    std::copy(name.begin(), name.end(), chars);
    return TextView(chars, name.size());
  }

 private:
  struct Item {
    TextView name;
    Value value;
  };
  struct Slot {
    std::uint32_t tag = 0;   // the hash's high half: most other names differ there
    std::uint32_t item = 0;  // the item's number from 1; 0: the slot is free
  };
  static std::uint32_t Tag(size_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
  // The slot that holds the name, or the free one where it would go.
  size_t SlotOf(TextView name, size_t hash) const {
    const size_t mask = slots_.size() - 1;
    const std::uint32_t tag = Tag(hash);
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (!slot.item || (slot.tag == tag && items_[slot.item - 1].name == name)) return at;
    }
  }
  // At least so many slots, a power of two; a slot keeps half the hash, so
  // the names are hashed again.
  void Grow(size_t atLeast) {
    size_t count = 16;
    while (count < atLeast) count *= 2;
    slots_.assign(count, Slot());
    for (size_t i = 0; i < items_.size(); ++i) {
      const size_t hash = HashName(items_[i].name);
      size_t at = hash & (count - 1);
      while (slots_[at].item) at = (at + 1) & (count - 1);
      slots_[at] = Slot{Tag(hash), static_cast<std::uint32_t>(i + 1)};
    }
  }
  std::unique_ptr<std::pmr::monotonic_buffer_resource> arena_ =
      std::make_unique<std::pmr::monotonic_buffer_resource>();
  std::vector<Item> items_;
  std::vector<Slot> slots_;
};

class FileOps {
 public:
  virtual ~FileOps() = default;
  // Whether a file (not a folder; a link followed) of that name exists, and
  // whether it is read-only, from one look.
  virtual FileCheck CheckFile(const Text& name) = 0;
  // An entry of that name exists, of any kind; a link is not followed.
  virtual bool EntryExists(const Text& name) = 0;
  // RenameFile: never overwrites; false when the new name is taken, not
  // valid, or the file system refuses.
  virtual bool RenameFile(const Text& oldName, const Text& newName) = 0;
  // Makes the file writable (ClearReadOnly).
  virtual bool ClearReadOnly(const Text& name) = 0;
  // SetFileTimeStamp.
  virtual bool SetTimeStamp(const Text& name, DateTime value) = 0;
  // The date of a file for the numbering by date taken: its date taken, or
  // else its last-write time.
  virtual FileDate PhotoDate(const Text& name, const DateTakenReader& reader) = 0;
  // The path PhotoDate would hand the reader for this file, or nothing when
  // it would not ask the reader (the date is known): what a reader may start
  // reading ahead.
  virtual std::optional<Text> DateTakenPath(const Text& name) = 0;
  // ReadAudioTagFields, the MP3 files read by mp3Reader.
  virtual TagFields TagFieldsOf(const Text& name, Mp3Reader mp3Reader) = 0;
  // The hint that a name of this HashName is looked up soon (a rename's
  // new name, while the rename before it is done).
  virtual void Prefetch(size_t /*hash*/) {}
};

// The file system's functions on the current folder, one system call each as
// the functions of fs.h make them.
FileOps& RealFiles();

// One entry of a folder as the dry file operations know it.
struct FolderEntry {
  EntryKind kind = EntryKind::FileOrLink;
  bool isFile = true;     // CheckFile's "exists": not a folder, a link followed
  bool readOnly = false;  // only known when the folder was read with the modes
};

// Every entry of a folder (also folders and hidden ones: a new name must not
// take them), read with one pass over the folder; a look at an entry itself
// only for links, for entries whose kind the folder does not tell, and with
// modes for every entry.
using FolderEntries = NameMap<FolderEntry>;
FolderEntries ReadFolderEntries(const Text& folder, bool withModes = false);

// One pass over a folder for the file list and its plans: the files as
// ListFiles gives them, and the entries ReadFolderEntries (without the
// modes) would give beside the files' own: every entry not listed (folders,
// hidden ones) and each file whose entry is not a plain file's
// (FolderEntry()), a link for one.
struct FolderListing {
  std::vector<Text> files;
  std::vector<std::pair<Text, FolderEntry>> others;
};
FolderListing ReadFolderListing(const Text& folder);
// The entries of a listing, as ReadFolderEntries gives them.
FolderEntries EntriesOfListing(const std::vector<Text>& files,
                               const std::vector<std::pair<Text, FolderEntry>>& others);

// What a plan read from a file, kept for the next plan: a file is read again
// when its name, size, last-write time, change time or inode changed (tags
// rewritten in place with the same size and the old last-write time put
// back still move the change time; a file put in its place has another
// inode). One cache serves one folder and one thread at a time.
class PlanCache {
 public:
  struct Key {
    off_t size = 0;
    struct timespec mtime{};
    struct timespec ctime{};
    ino_t inode = 0;
    dev_t device = 0;
    bool operator==(const Key& other) const {
      return size == other.size && mtime.tv_sec == other.mtime.tv_sec &&
             mtime.tv_nsec == other.mtime.tv_nsec && ctime.tv_sec == other.ctime.tv_sec &&
             ctime.tv_nsec == other.ctime.tv_nsec && inode == other.inode && device == other.device;
    }
  };
  struct Read {
    Key key;
    std::optional<FileDate> photoDate;
    std::optional<TagFields> tags;
    Text tagError;  // the reader's message when the tags could not be read
    Mp3Reader tagReader = Mp3Reader::Own;  // the reader of tags and tagError
  };
  // The entry of a file at this path, emptied when the file changed; nullptr
  // when the file cannot be looked at.
  Read* Look(const Text& name, const std::string& path);
  // Whether a date of the file of this name is held, without looking at
  // the file: Look still checks it before the date is used.
  bool HoldsPhotoDate(const Text& name) const {
    const auto found = reads_.find(name);
    return found != reads_.end() && found->second.photoDate.has_value();
  }
  void Clear() { reads_.clear(); }
  size_t Size() const { return reads_.size(); }

 private:
  std::unordered_map<Text, Read> reads_;
};

// The file operations of a plan: names and renames answered from the folder's
// entries in memory (renames change only them), writes not done at all,
// the files read by their path in the folder (no chdir) through the cache.
class DryFiles : public FileOps {
 public:
  DryFiles(Text folder, const FolderEntries& entries, PlanCache& cache)
      : folder_(std::move(folder)),
        entries_(entries),
        cache_(cache),
        folderChanges_(entries.Size()) {}
  FileCheck CheckFile(const Text& name) override;
  bool EntryExists(const Text& name) override { return Find(name) != nullptr; }
  bool RenameFile(const Text& oldName, const Text& newName) override;
  bool ClearReadOnly(const Text&) override { return true; }
  bool SetTimeStamp(const Text&, DateTime) override { return true; }
  FileDate PhotoDate(const Text& name, const DateTakenReader& reader) override;
  std::optional<Text> DateTakenPath(const Text& name) override;
  TagFields TagFieldsOf(const Text& name, Mp3Reader mp3Reader) override;
  // Room for the renames of so many files.
  void Reserve(size_t files) { newNames_.Reserve(files); }
  void Prefetch(size_t hash) override {
    entries_.Prefetch(hash);
    newNames_.Prefetch(hash);
  }
  // The path of a name in the folder.
  Text PathOf(const Text& name) const { return folder_ + U"/" + name; }

 private:
  // What the plan's renames did to a name: given away, or given (an entry).
  struct Change {
    bool changed = false;
    std::optional<FolderEntry> entry;
  };
  const FolderEntry* Find(const Text& name) const;
  // Records what a rename did to a name (with its hash and its number in
  // entries_ from Find).
  void Set(const Text& name, size_t hash, size_t index, std::optional<FolderEntry> entry);
  Text folder_;
  const FolderEntries& entries_;
  PlanCache& cache_;
  // The plan's changes to the folder's names, by their number in entries_:
  // a name of the folder is looked up in one table only.
  std::vector<Change> folderChanges_;
  // The names the plan gave that the folder lacks.
  NameMap<std::optional<FolderEntry>> newNames_;
  // The name looked up last: a run checks a file and then renames it.
  mutable Text lastName_;
  mutable const FolderEntry* lastEntry_ = nullptr;
  mutable size_t lastHash_ = 0;
  mutable size_t lastIndex_ = 0;  // its number in entries_, or entries_.Size()
};

}  // namespace tovrin
