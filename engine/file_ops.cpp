// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "tags/audio_tags.h"
#include "text/error.h"
#include "text/name_order.h"

namespace tovrin {
namespace {

// Carries out a run's file work either on the real current folder or on a folder's entries held in
// memory. SystemFiles passes each call straight to the file system functions. For a plan, one pass
// over the folder yields the entries; DryFiles then records renames as changes laid over them,
// which later lookups see, while dates and tags are still read from disk through PlanCache. That
// cache compares a file's stat data before handing out what it holds.
class SystemFiles : public FileOps {
 public:
  // The tovrin:: prefix matters: without it the name would find this member and not the free
  // function.
  FileCheck CheckFile(const Text& name) override { return tovrin::CheckFile(name); }
  bool EntryExists(const Text& name) override { return tovrin::EntryExists(name); }
  bool RenameFile(const Text& oldName, const Text& newName) override {
    return tovrin::RenameFile(oldName, newName);
  }
  bool ClearReadOnly(const Text& name) override { return tovrin::ClearReadOnly(name); }
  bool SetTimeStamp(const Text& name, DateTime value) override {
    return SetFileTimeStamp(name, value);
  }
  FileDate PhotoDate(const Text& name, const DateTakenReader& reader) override {
    return tovrin::PhotoDate(name, reader);
  }
  std::optional<Text> DateTakenPath(const Text& name) override { return name; }
  TagFields TagFieldsOf(const Text& name, Mp3Reader mp3Reader) override {
    return ReadAudioTagFields(name, mp3Reader);
  }
};

}  // namespace

FileOps& RealFiles() {
  static SystemFiles files;
  return files;
}

namespace {

// An entry of the folder open as fd, as ReadFolderEntries holds it.
FolderEntry EntryOf(int fd, const dirent* found, bool withModes) {
  FolderEntry entry;
  struct stat st;
  if (!withModes && (found->d_type == DT_REG || found->d_type == DT_DIR)) {
    const bool folderEntry = found->d_type == DT_DIR;
    entry.kind = folderEntry ? EntryKind::Folder : EntryKind::FileOrLink;
    entry.isFile = !folderEntry;
  } else if (::fstatat(fd, found->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    entry.kind = EntryKind::Other;
  } else {
    // Taken before the second fstatat overwrites st: kind describes a link itself, while isFile
    // and readOnly describe what it leads to.
    entry.kind = S_ISREG(st.st_mode) || S_ISLNK(st.st_mode) ? EntryKind::FileOrLink
                 : S_ISDIR(st.st_mode)                      ? EntryKind::Folder
                                                            : EntryKind::Other;
    // CheckFile follows a link: a dangling one is no file.
    const bool followed = !S_ISLNK(st.st_mode) || ::fstatat(fd, found->d_name, &st, 0) == 0;
    entry.isFile = followed && !S_ISDIR(st.st_mode);
    entry.readOnly = followed && (st.st_mode & S_IWUSR) == 0;
  }
  return entry;
}

// Calls each(fd, entry) for every entry of the folder but "." and "..", in
// one pass; nothing when it cannot be opened.
template <typename Each>
void ForEachEntry(const Text& folder, Each each) {
  DIR* dir = ::opendir(ToFsName(folder).c_str());
  if (!dir) return;
  const int fd = ::dirfd(dir);
  // The entry readdir returns may be overwritten by the next call, so each must copy whatever it
  // keeps.
  while (const dirent* found = ::readdir(dir)) {
    const std::string_view name = found->d_name;
    if (name != "." && name != "..") each(fd, found);
  }
  ::closedir(dir);
}

}  // namespace

FolderEntries ReadFolderEntries(const Text& folder, bool withModes) {
  FolderEntries entries;
  ForEachEntry(folder, [&](int fd, const dirent* found) {
    entries[FromFsName(found->d_name)] = EntryOf(fd, found, withModes);
  });
  return entries;
}

FolderListing ReadFolderListing(const Text& folder) {
  FolderListing listing;
  const FolderEntry plain;
  ForEachEntry(folder, [&](int fd, const dirent* found) {
    Text name = FromFsName(found->d_name);
    const FolderEntry entry = EntryOf(fd, found, false);
    const bool listed = ListsAsFile(fd, *found);
    if (!listed || entry.kind != plain.kind || entry.isFile != plain.isFile || entry.readOnly != plain.readOnly) {
      listing.others.emplace_back(name, entry);
    }
    // The name is moved only here, after others has taken its copy; a listed link goes into both
    // lists.
    if (listed) listing.files.push_back(std::move(name));
  });
  SortNaturally(listing.files);
  return listing;
}

FolderEntries EntriesOfListing(const std::vector<Text>& files,
                               const std::vector<std::pair<Text, FolderEntry>>& others) {
  FolderEntries entries;
  entries.Reserve(files.size() + others.size());
  for (const Text& name : files) entries[name] = FolderEntry();
  // Has to follow the loop over files: a link is in both lists, and its real entry must replace
  // the plain one.
  for (const auto& [name, entry] : others) entries[name] = entry;
  return entries;
}

// The stat follows links, so a changed link target counts as a change too. A differing key drops
// date, tags and error together. The pointer stays usable while other names are added, but not
// after Clear.
PlanCache::Read* PlanCache::Look(const Text& name, const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return nullptr;
  const Key key{st.st_size, st.st_mtim, st.st_ctim, st.st_ino, st.st_dev};
  Read& read = reads_[name];
  if (!(read.key == key)) read = Read{key, {}, {}, {}};
  return &read;
}

// Besides the entry, leaves the name's hash and index in lastHash_ and lastIndex_ for RenameFile.
// After a.jpg becomes c.jpg and b.jpg becomes a.jpg, a.jpg is still found by its folder index, now
// with the entry moved from b.jpg, while c.jpg comes from newNames_.
const FolderEntry* DryFiles::Find(const Text& name) const {
  if (name == lastName_) return lastEntry_;
  lastName_ = name;
  lastHash_ = HashName(name);
  lastIndex_ = entries_.IndexOf(name, lastHash_);
  if (lastIndex_ < entries_.Size()) {
    const Change& change = folderChanges_[lastIndex_];
    if (!change.changed) {
      lastEntry_ = &entries_.ValueAt(lastIndex_);
    } else {
      lastEntry_ = change.entry ? &*change.entry : nullptr;
    }
  } else {
    const auto* given = newNames_.Find(name, lastHash_);
    // A name given by one rename and given away by a later one stays in newNames_ with an empty
    // entry, which counts as missing.
    lastEntry_ = given && *given ? &**given : nullptr;
  }
  return lastEntry_;
}

void DryFiles::Set(const Text& name, size_t hash, size_t index, std::optional<FolderEntry> entry) {
  if (index < entries_.Size()) {
    folderChanges_[index] = Change{true, entry};
  } else {
    newNames_.At(name, hash) = entry;
  }
}

FileCheck DryFiles::CheckFile(const Text& name) {
  const FolderEntry* entry = Find(name);
  if (!entry || !entry->isFile) return FileCheck();
  return FileCheck{true, entry->readOnly};
}

bool DryFiles::RenameFile(const Text& oldName, const Text& newName) {
  const FolderEntry* from = Find(oldName);
  if (!IsBareName(oldName) || !from) return false;
  // Must come before the look for newName, which would find the file itself and refuse.
  if (oldName == newName) return true;
  // Kept now because Find(newName) overwrites both.
  const size_t oldHash = lastHash_;
  const size_t oldIndex = lastIndex_;
  if (!IsValidFileName(newName) || Find(newName)) return false;
  // A copy, since from may point into newNames_ or folderChanges_, which the Set calls change and
  // may reallocate.
  const FolderEntry moved = *from;
  Set(newName, lastHash_, lastIndex_, moved);
  Set(oldName, oldHash, oldIndex, std::nullopt);
  // The remembered entry is out of date after the changes; an empty name with a null entry forces
  // the next real name to be looked up afresh.
  lastName_.clear();
  lastEntry_ = nullptr;
  return true;
}

std::optional<Text> DryFiles::DateTakenPath(const Text& name) {
  // Not looked at here: PhotoDate looks at the file just after, and a date
  // held for a file changed since is then read without being read ahead.
  if (cache_.HoldsPhotoDate(name)) return std::nullopt;
  return PathOf(name);
}

FileDate DryFiles::PhotoDate(const Text& name, const DateTakenReader& reader) {
  const Text path = PathOf(name);
  PlanCache::Read* read = cache_.Look(name, ToFsName(path));
  if (!read) return FileDate();  // as the last-write time of a missing file
  // The date is read at most once for as long as the file's key stays the same.
  if (!read->photoDate) {
    read->photoDate = tovrin::PhotoDate(path, reader);
  }
  return *read->photoDate;
}

TagFields DryFiles::TagFieldsOf(const Text& name, Mp3Reader mp3Reader) {
  const Text path = PathOf(name);
  PlanCache::Read* read = cache_.Look(name, ToFsName(path));
  if (!read) return ReadAudioTagFields(path, mp3Reader);  // raises the reader's message
  // One result is held per file, so asking with the other reader discards the first one's tags or
  // error.
  if (read->tagReader != mp3Reader) {  // what the other reader read
    read->tags.reset();
    read->tagError.clear();
    read->tagReader = mp3Reader;
  }
  if (!read->tags && read->tagError.empty()) {
    try {
      read->tags = ReadAudioTagFields(path, mp3Reader);
    } catch (const TovrinError& error) {
      // The failure is kept like a result: later calls throw the same message again without
      // reading the unchanged file.
      read->tagError = error.message();
    }
  }
  if (!read->tagError.empty()) throw TovrinError(read->tagError);
  return *read->tags;
}

}  // namespace tovrin
