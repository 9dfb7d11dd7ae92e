// SPDX-License-Identifier: GPL-3.0-or-later
// The file-system layer: names relative to the current folder.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/name_checks.h"
#include "text/text.h"

struct dirent;
struct stat;

namespace tovrin {

// Renames a file within the current folder and never overwrites: false when
// the new name exists, is not valid, or the file system refuses. A new name
// equal to the old one succeeds and touches nothing; a new name that differs
// only in case and names the same file (case-insensitive file systems) is a
// plain rename.
// The old name must be a bare name (below).
bool RenameFile(const Text& oldName, const Text& newName);

// As RenameFile (never overwrites), but the new name need only be a bare
// name: the undo gives a file back a name that this program would not give,
// such as "12:30.txt" or "notes.".
bool RenameFileToBareName(const Text& oldName, const Text& newName);

// Moves an entry to a path where nothing is yet, and never overwrites: the
// paths are bytes (ToFsName), absolute or from the current folder. 0, or
// errno: EEXIST when something is at to. Where the file system knows no
// RENAME_NOREPLACE, the new name is linked and the old one dropped; where
// hard links are refused too, the path is checked and then renamed.
int MoveWithoutReplacing(const std::string& from, const std::string& to);

// Deletes a file (never a folder); false when nothing was deleted.
bool DeleteFile(const Text& name);
// A file of that name exists (a folder does not count).
bool FileExists(const Text& name);
// An entry of that name exists, of any kind; a link is not followed.
bool EntryExists(const Text& name);
// What an entry of the folder is, from one look that follows no link.
enum class EntryKind { None, FileOrLink, Folder, Other };
EntryKind KindOfEntry(const Text& name);
// Both names lead to the same entry: one file under two names, or under two
// cases of its name on a case-insensitive file system.
bool IsSameEntry(const Text& a, const Text& b);
// Read-only means: the owner's write permission is clear.
bool IsReadOnly(const Text& name);
// FileExists and IsReadOnly from one look at the file.
struct FileCheck {
  bool exists = false;
  bool readOnly = false;
};
FileCheck CheckFile(const Text& name);
// Which file an entry is: its device and inode (the entry itself, a link not
// followed); all zero when not known. Its size comes with it from the same
// seen.
struct FileId {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  unsigned long long size = 0;
  bool Known() const { return device != 0 || inode != 0; }
  bool operator==(const FileId&) const = default;
};
FileId IdOfEntry(const std::string& name);
// KindOfEntry and CheckFile together, and the entry's FileId: one look that
// follows no link, and a second one only through a link. name is the name's
// bytes (ToFsName).
struct EntryStat {
  EntryKind kind = EntryKind::None;
  FileCheck file;
  FileId id;
  long long size = 0;  // the entry's own size (a link's, not its target's)
};
EntryStat StatEntry(const std::string& name);

// A set of names kept as hashes of their folded characters (a file system
// may ignore case), for the question whether a name may have been touched:
// a false "yes" only costs a look more. names: how many it is made for (it
// grows beyond).
class NameHashes {
 public:
  explicit NameHashes(size_t names);
  // Adds the name; true when it was there already.
  bool Add(TextView name) { return AddHash(HashOf(name)); }
  bool Contains(TextView name) const { return ContainsHash(HashOf(name)); }
  bool Empty() const { return count_ == 0; }
  // The same with the name's hash computed before, and the hint that it
  // will be asked for soon (a large set is mostly out of the cache).
  static uint64_t HashOf(TextView name);
  bool AddHash(uint64_t hash);
  bool ContainsHash(uint64_t hash) const { return slots_[SlotOf(hash)] == hash; }
  void Prefetch(uint64_t hash) const { __builtin_prefetch(&slots_[Home(hash)]); }

 private:
  size_t Home(uint64_t hash) const { return (hash ^ (hash >> 29)) & (slots_.size() - 1); }
  // The slot that holds the hash, or the free one where it would go.
  size_t SlotOf(uint64_t hash) const;
  std::vector<uint64_t> slots_;
  size_t count_ = 0;
};

// Which of a run's selected names may hold another file than when the run
// began: those that a rename of the run has given since (folded, as a file
// system may ignore case). A false "yes" only costs a look more. Most runs
// give no selected name, and then the question costs nothing.
class GivenOverSelected {
 public:
  GivenOverSelected() : selected_(0), given_(0) {}
  explicit GivenOverSelected(const std::vector<Text>& selected);
  // The name of this NameHashes::HashOf is one of the selected names (when
  // asked soon after Prefetch, its answer is in the cache).
  bool IsSelected(uint64_t hash) const { return selected_.ContainsHash(hash); }
  void Prefetch(uint64_t hash) const { selected_.Prefetch(hash); }
  // A rename of the run gave a name for which IsSelected holds.
  void GivenSelected(uint64_t hash) { given_.AddHash(hash); }
  // The i-th selected name.
  bool MayHaveBeenGiven(size_t i) const {
    return !given_.Empty() && i < hashes_.size() && given_.ContainsHash(hashes_[i]);
  }

 private:
  std::vector<uint64_t> hashes_;  // of the selected names, in their order
  NameHashes selected_;
  NameHashes given_;  // the names given that are selected names as well
};

// Looks at entries of the current folder (StatEntry) on a thread of its
// own, in the order in which they will be asked for, so that a long run
// pays for its stats while it renames. nameOf(i) gives the i-th name, or
// nothing when the caller must look itself at the moment it asks, because
// its own renames before may change that entry. nameOf and the current
// folder must stay as they are until the stats are destroyed. Without a
// thread (none could be started) every look is taken when it is asked for.
class StatPrefetcher {
 public:
  StatPrefetcher(size_t count, std::function<std::optional<std::string>(size_t)> nameOf);
  ~StatPrefetcher();
  StatPrefetcher(const StatPrefetcher&) = delete;
  StatPrefetcher& operator=(const StatPrefetcher&) = delete;
  // The look at the i-th name, waiting for it; nothing when nameOf gave
  // nothing for it. Asked by one thread only.
  std::optional<EntryStat> Get(size_t i);

 private:
  void StatAll();
  std::function<std::optional<std::string>(size_t)> nameOf_;
  std::vector<std::optional<EntryStat>> stats_;
  std::atomic<size_t> done_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
// The current folder lists an entry spelled exactly so (bytes, ToFsName):
// on a folder that ignores case, another spelling reaches the same entry
// without being its name. One pass over the folder.
bool ListsEntryExactly(const std::string& name);

// Sets the owner's write permission and keeps every other mode bit; a
// symbolic link and what it points to are left alone, as is anything but a
// regular file.
bool ClearReadOnly(const Text& name);
// ClearReadOnly for a file of this program's own (a journal): a file with
// more than one name may be another folder's too and is left alone.
bool ClearReadOnlyOfOwnFile(const Text& name);

// A rename that was cut short between its link and its unlink (a file system
// without RENAME_NOREPLACE) left one file under both names: the name extra is
// dropped when it is an entry of its own (not another case of keep on a
// case-insensitive file system) of the very file that keep names. True when
// that was so and extra is gone.
bool FinishHalfRename(const Text& keep, const Text& extra);

// Whether the file system of the current folder keeps the inode numbers of
// its files from one mount to the next (vfat, exFAT, NTFS through FUSE and
// network shares make them up anew).
bool FolderKeepsFileIds();

// Makes the folder the current folder; raises the I/O error when it cannot.
void SetCurrentDirectory(const Text& path);
Text CurrentDirectory();

// The files of a folder (no folders, no hidden dot-files) in the file list's
// natural order, read once.
std::vector<Text> ListFiles(const Text& folder);
// ListFiles takes this entry of the folder open as folderFd.
bool ListsAsFile(int folderFd, const dirent& entry);

namespace testing {
// Seams for the fault tests: the system calls that the rename uses.
using Renameat2Fn = int (*)(int, const char*, int, const char*, unsigned);
using LinkFn = int (*)(const char*, const char*);
void SetRenameCalls(Renameat2Fn renameat2Call, LinkFn linkCall);
void ResetRenameCalls();
// The stats of entries and the deletion, for a fake of a folder that
// compares names without case: lstat and stat (by path, as the C library's),
// and unlink. Null restores the system's.
using StatFn = int (*)(const char*, struct stat*);
using UnlinkFn = int (*)(const char*);
void SetEntryCalls(StatFn lstatCall, StatFn statCall, UnlinkFn unlinkCall);
}  // namespace testing

}  // namespace tovrin
