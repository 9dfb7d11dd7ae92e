// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/error.h"
#include "engine/folders.h"
#include "text/name_order.h"

namespace tovrin {
namespace {

int SystemRenameat2(int oldDir, const char* oldPath, int newDir, const char* newPath,
                    unsigned flags) {
  return static_cast<int>(syscall(SYS_renameat2, oldDir, oldPath, newDir, newPath, flags));
}

testing::Renameat2Fn g_renameat2 = SystemRenameat2;
testing::LinkFn g_link = ::link;
int SystemLstat(const char* path, struct stat* st) { return ::lstat(path, st); }
int SystemStat(const char* path, struct stat* st) { return ::stat(path, st); }
testing::StatFn g_lstat = SystemLstat;
testing::StatFn g_stat = SystemStat;
testing::UnlinkFn g_unlink = ::unlink;

constexpr unsigned kRenameNoReplace = 1;  // RENAME_NOREPLACE

}  // namespace

bool ListsEntryExactly(const std::string& name) {
  DIR* dir = ::opendir(".");
  if (!dir) return true;  // when in doubt, the name is taken
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    if (name == entry->d_name) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

namespace {

// Both names lead to one entry (links not followed).
bool SameEntry(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return g_lstat(a.c_str(), &sa) == 0 && g_lstat(b.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// b reaches the file a only through the file system's case folding: the same
// file, and no entry of its own (a hard link spelled b is another name).
bool SameFile(const std::string& a, const std::string& b) {
  return SameEntry(a, b) && !ListsEntryExactly(b);
}

bool Exists(const std::string& path) {
  struct stat st;
  return g_lstat(path.c_str(), &st) == 0;
}

// When the file system knows no RENAME_NOREPLACE: link the new name, then
// drop the old one; where hard links are refused too, check and rename.
// sameFile: the new name already names this very file (another case of the
// name on a case-insensitive file system), so a plain rename is right.
bool RenameWithoutFlag(const std::string& from, const std::string& to, bool sameFile) {
  if (sameFile) return ::rename(from.c_str(), to.c_str()) == 0;
  if (g_link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return true;
    ::unlink(to.c_str());  // leave the file under its old name only
    return false;
  }
  if (errno == EEXIST) return false;
  if (Exists(to)) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// The rename behind RenameFile and RenameFileToBareName, once the new name
// has passed its check.
bool RenameChecked(const Text& oldName, const Text& newName) {
  // Buffers kept for the next rename of the thread: a rename allocates nothing.
  thread_local std::string from, to;
  from.clear();
  to.clear();
  AppendFsName(from, oldName);
  AppendFsName(to, newName);
  if (g_renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), kRenameNoReplace) == 0) {
    return true;
  }
  const int err = errno;
  // The same file under another case of its name (case-insensitive file
  // systems). Two hard links of one file under different names are not, also
  // when the names differ only in case.
  // Asked only now: a refused rename changed nothing.
  const bool sameFile = ToLower(oldName) == ToLower(newName) && SameFile(from, to);
  if (err == EEXIST) return sameFile && ::rename(from.c_str(), to.c_str()) == 0;
  if (err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP) {
    if (!Exists(from)) return false;
    return RenameWithoutFlag(from, to, sameFile);
  }
  return false;
}

}  // namespace

bool RenameFile(const Text& oldName, const Text& newName) {
  if (!IsBareName(oldName)) return false;
  if (oldName == newName) return Exists(ToFsName(oldName));
  if (!IsValidFileName(newName)) return false;
  return RenameChecked(oldName, newName);
}

bool RenameFileToBareName(const Text& oldName, const Text& newName) {
  if (!IsBareName(oldName) || !IsBareName(newName)) return false;
  if (oldName == newName) return Exists(ToFsName(oldName));
  return RenameChecked(oldName, newName);
}

int MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (g_renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), kRenameNoReplace) == 0) return 0;
  const int err = errno;
  if (err != EINVAL && err != ENOSYS && err != ENOTSUP && err != EOPNOTSUPP) return err;
  if (!Exists(from)) return ENOENT;
  if (RenameWithoutFlag(from, to, false)) return 0;
  if (Exists(to)) return EEXIST;
  return errno != 0 ? errno : EIO;
}

bool DeleteFile(const Text& name) {
  const std::string path = ToFsName(name);
  struct stat st;
  if (g_lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return g_unlink(path.c_str()) == 0;
}

bool EntryExists(const Text& name) { return Exists(ToFsName(name)); }

bool IsSameEntry(const Text& a, const Text& b) { return SameEntry(ToFsName(a), ToFsName(b)); }

EntryKind KindOfEntry(const Text& name) {
  struct stat st;
  if (g_lstat(ToFsName(name).c_str(), &st) != 0) return EntryKind::None;
  // Regular files and links (to anything) are what the file list shows.
  if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return EntryKind::FileOrLink;
  return S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

bool FileExists(const Text& name) {
  struct stat st;
  return g_stat(ToFsName(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsReadOnly(const Text& name) {
  struct stat st;
  return g_stat(ToFsName(name).c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

FileCheck CheckFile(const Text& name) {
  struct stat st;
  if (g_stat(ToFsName(name).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return FileCheck();
  return FileCheck{true, (st.st_mode & S_IWUSR) == 0};
}

FileId IdOfEntry(const std::string& name) {
  struct stat st;
  if (g_lstat(name.c_str(), &st) != 0) return FileId();
  return FileId{st.st_dev, st.st_ino, static_cast<unsigned long long>(st.st_size)};
}

EntryStat StatEntry(const std::string& name) {
  struct stat st;
  EntryStat seen;
  if (g_lstat(name.c_str(), &st) != 0) return seen;
  seen.id = FileId{st.st_dev, st.st_ino, static_cast<unsigned long long>(st.st_size)};
  seen.size = st.st_size;
  if (S_ISLNK(st.st_mode)) {
    seen.kind = EntryKind::FileOrLink;
    // The write check asks about what the link leads to.
    struct stat target;
    if (g_stat(name.c_str(), &target) == 0 && !S_ISDIR(target.st_mode)) {
      seen.file = FileCheck{true, (target.st_mode & S_IWUSR) == 0};
    }
    return seen;
  }
  seen.kind = S_ISREG(st.st_mode) ? EntryKind::FileOrLink
              : S_ISDIR(st.st_mode) ? EntryKind::Folder
                                    : EntryKind::Other;
  if (!S_ISDIR(st.st_mode)) seen.file = FileCheck{true, (st.st_mode & S_IWUSR) == 0};
  return seen;
}

NameHashes::NameHashes(size_t names) : slots_(std::bit_ceil(2 * names + 2), 0) {}

uint64_t NameHashes::HashOf(TextView name) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char32_t c : name) {
    // Most names are ASCII: their letters fold without a call.
    hash ^= c < 0x80 ? (c - U'A' < 26u ? c + 32 : c) : LowerChar(c);
    hash *= 1099511628211ull;
  }
  return hash | 1;  // 0 marks a free slot
}

size_t NameHashes::SlotOf(uint64_t hash) const {
  const size_t mask = slots_.size() - 1;
  size_t i = Home(hash);
  while (slots_[i] != hash && slots_[i] != 0) i = (i + 1) & mask;
  return i;
}

bool NameHashes::AddHash(uint64_t hash) {
  if (slots_[SlotOf(hash)] == hash) return true;
  if (2 * (count_ + 1) > slots_.size()) {  // at most half full, so a free slot ends each search
    std::vector<uint64_t> old(2 * slots_.size(), 0);
    old.swap(slots_);
    for (const uint64_t kept : old) {
      if (kept != 0) slots_[SlotOf(kept)] = kept;
    }
  }
  slots_[SlotOf(hash)] = hash;
  ++count_;
  return false;
}

GivenOverSelected::GivenOverSelected(const std::vector<Text>& selected)
    : selected_(selected.size()), given_(0) {
  hashes_.reserve(selected.size());
  for (const Text& name : selected) hashes_.push_back(NameHashes::HashOf(name));
  // The slots are far apart: asked for some names ahead, they come together.
  constexpr size_t kAhead = 16;
  for (size_t i = 0; i < hashes_.size(); ++i) {
    if (i + kAhead < hashes_.size()) selected_.Prefetch(hashes_[i + kAhead]);
    selected_.AddHash(hashes_[i]);
  }
}

StatPrefetcher::StatPrefetcher(size_t count, std::function<std::optional<std::string>(size_t)> nameOf)
    : nameOf_(std::move(nameOf)), stats_(count) {
  if (count < 2) return;
  try {
    thread_ = std::thread([this] { StatAll(); });
  } catch (const std::system_error&) {
    // No thread: Get stats the entry itself.
  }
}

StatPrefetcher::~StatPrefetcher() {
  stop_.store(true, std::memory_order_relaxed);
  if (thread_.joinable()) thread_.join();
}

void StatPrefetcher::StatAll() {
  for (size_t i = 0; i < stats_.size() && !stop_.load(std::memory_order_relaxed); ++i) {
    if (const std::optional<std::string> name = nameOf_(i)) stats_[i] = StatEntry(*name);
    done_.store(i + 1, std::memory_order_release);
  }
}

std::optional<EntryStat> StatPrefetcher::Get(size_t i) {
  if (!thread_.joinable()) {
    const std::optional<std::string> name = nameOf_(i);
    return name ? std::optional<EntryStat>(StatEntry(*name)) : std::nullopt;
  }
  // The thread is nearly always ahead: a look costs a fraction of a rename.
  while (done_.load(std::memory_order_acquire) <= i) std::this_thread::yield();
  return stats_[i];
}

namespace {
bool ClearReadOnlyThroughDescriptor(const Text& name, bool oneNameOnly) {
  // Through a descriptor of the entry itself: a link is never followed (a
  // journal file of a foreign folder could point anywhere, and a link
  // swapped in after a look must not lead the change outside the folder).
  // O_PATH opens nothing (a device or a pipe never notices); the change
  // goes through the descriptor's path in /proc, which leads to that very
  // file. A rename on Linux never needs the write permission anyway.
  const std::string path = ToFsName(name);
  const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool cleared = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (!oneNameOnly || st.st_nlink == 1)) {
    const mode_t mode = (st.st_mode & 07777) | S_IWUSR;
    cleared = ::chmod(("/proc/self/fd/" + std::to_string(fd)).c_str(), mode) == 0;
    if (!cleared && errno == ENOENT) {
      // No /proc: the file opened for reading, and changed only when it is
      // still the one looked at.
      const int file = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      struct stat again;
      cleared = file >= 0 && ::fstat(file, &again) == 0 && again.st_dev == st.st_dev &&
                again.st_ino == st.st_ino && ::fchmod(file, mode) == 0;
      if (file >= 0) ::close(file);
    }
  }
  ::close(fd);
  return cleared;
}
}  // namespace

bool ClearReadOnly(const Text& name) { return ClearReadOnlyThroughDescriptor(name, false); }

bool ClearReadOnlyOfOwnFile(const Text& name) { return ClearReadOnlyThroughDescriptor(name, true); }

bool FinishHalfRename(const Text& keep, const Text& extra) {
  const std::string keepPath = ToFsName(keep), extraPath = ToFsName(extra);
  struct stat sk, se;
  if (::lstat(keepPath.c_str(), &sk) != 0 || ::lstat(extraPath.c_str(), &se) != 0) return false;
  if (!S_ISREG(sk.st_mode) || sk.st_dev != se.st_dev || sk.st_ino != se.st_ino ||
      sk.st_nlink < 2 || !ListsEntryExactly(extraPath) || !ListsEntryExactly(keepPath)) {
    return false;
  }
  return ::unlink(extraPath.c_str()) == 0;
}

bool FolderKeepsFileIds() {
  struct statfs fs;
  if (::statfs(".", &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x4d44:      // vfat, msdos
    case 0x2011bab0:  // exFAT
    case 0x5346544e:  // NTFS
    case 0x65735546:  // FUSE (ntfs-3g, exfat-fuse, sshfs, ...)
    case 0xff534d42:  // CIFS
    case 0xfe534d42:  // SMB2
    case 0x517b:      // SMB
    case 0x9660:      // ISO 9660
      return false;
    default:
      return true;
  }
}

void SetCurrentDirectory(const Text& path) {
  if (path.empty() || ::chdir(ToFsName(path).c_str()) != 0) {
    throw IoError(kFolderOpenFailed, path,
                  path.empty() ? ENOENT : errno);
  }
}

Text CurrentDirectory() {
  std::string buffer(4096, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return Text();
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::strlen(buffer.c_str()));
  return FromFsName(buffer);
}

bool ListsAsFile(int folderFd, const dirent& entry) {
  if (entry.d_name[0] == '.') return false;
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type == DT_DIR) return false;
  struct stat st;
  const bool isFile = ::fstatat(folderFd, entry.d_name, &st, 0) == 0 && !S_ISDIR(st.st_mode);
  if (entry.d_type == DT_LNK && !isFile) {
    // A dangling link is still an entry the user can rename.
    return ::fstatat(folderFd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstatat(folderFd, entry.d_name, &st, 0) != 0;
  }
  return isFile;
}

std::vector<Text> ListFiles(const Text& folder) {
  std::vector<Text> names;
  const std::string path = ToFsName(folder);
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return names;
  const int fd = ::dirfd(dir);
  // The files' names first as bytes, each with its '\0', in blocks that are
  // filled and never moved: the list of texts is then made at its size
  // once, not grown (and moved) entry by entry.
  constexpr size_t kBlock = 1 << 16;
  std::vector<std::string> blocks;
  size_t count = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (ListsAsFile(fd, *entry)) {
      const size_t size = std::strlen(entry->d_name) + 1;
      if (blocks.empty() || blocks.back().size() + size > blocks.back().capacity()) {
        blocks.emplace_back().reserve(std::max(kBlock, size));
      }
      blocks.back().append(entry->d_name, size);
      ++count;
    }
  }
  ::closedir(dir);
  names.reserve(count);
  for (const std::string& block : blocks) {
    for (size_t at = 0; at < block.size();) {
      const size_t length = std::strlen(block.data() + at);
      names.push_back(FromFsName(std::string_view(block).substr(at, length)));
      at += length + 1;
    }
  }
  blocks.clear();  // their memory serves the sort
  SortNaturally(names);
  return names;
}

namespace testing {
void SetRenameCalls(Renameat2Fn renameat2Call, LinkFn linkCall) {
  g_renameat2 = renameat2Call ? renameat2Call : SystemRenameat2;
  g_link = linkCall ? linkCall : ::link;
}
void ResetRenameCalls() { SetRenameCalls(nullptr, nullptr); }
void SetEntryCalls(StatFn lstatCall, StatFn statCall, UnlinkFn unlinkCall) {
  g_lstat = lstatCall ? lstatCall : SystemLstat;
  g_stat = statCall ? statCall : SystemStat;
  g_unlink = unlinkCall ? unlinkCall : ::unlink;
}
}  // namespace testing

}  // namespace tovrin
