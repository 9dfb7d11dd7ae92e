// SPDX-License-Identifier: GPL-3.0-or-later
// The file steps under the journal, the record and the recovery: whole
// reads and writes, fresh files, and moves into place that tell where a
// record ended up.
#include "engine/journal_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine/error.h"
#include "engine/fs.h"
#include "text/translate.h"

namespace tovrin {
namespace {

int SystemRename(const char* from, const char* to) { return ::rename(from, to); }
// Only MoveRecord calls through this pointer; the renames in RotateJournalFiles do not go through
// it.
testing::RenameFn g_rename = SystemRename;

}  // namespace

namespace testing {
void SetJournalRenameCall(RenameFn renameCall) { g_rename = renameCall ? renameCall : SystemRename; }
}  // namespace testing

namespace journal_io {

TovrinError CreateError(const Text& name, int err) {
  return IoError(U"Datei %s kann nicht erstellt werden. %s", name, err);
}

TovrinError PartWriteError(int err) {
  return IoError(U"Datei %s kann nicht geschrieben werden. %s", kJournalPartFileName, err);
}

TovrinError RecordKeptError(const Text& error, const char32_t* stillUndoable) {
  return TovrinError(error + U"\n" + Tr(stillUndoable));
}

// pwrite may take fewer bytes than asked, so each pass goes on after what is done: of 100 bytes
// with 60 written, the next call writes 40 at offset + 60.
bool WriteAllAt(int fd, const std::string& bytes, off_t offset) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                               offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The length of bytes is also the read position, so it must come in empty for reading to start at
// offset. Reaching the end of the file early still gives true, with fewer than limit bytes.
bool ReadAt(int fd, off_t offset, size_t limit, std::string& bytes) {
  char buffer[65536];
  while (bytes.size() < limit) {
    const ssize_t n = ::pread(fd, buffer, std::min(sizeof buffer, limit - bytes.size()),
                              offset + static_cast<off_t>(bytes.size()));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

int CreateFresh(const char* name) {
  ::unlink(name);
  // O_EXCL makes the open fail when the name is still there, because the unlink failed or someone
  // created it anew in between.
  return ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

unsigned long long InodeOf(const std::string& name) {
  struct stat st;
  // lstat gives the inode of a link itself, not of its target.
  return ::lstat(name.c_str(), &st) == 0 ? st.st_ino : 0;
}

int MoveRecord(const std::string& from, const std::string& to, bool& lost) {
  lost = false;
  // Taken before the rename: afterwards only the inode can tell the record from another file under
  // either name.
  const unsigned long long record = InodeOf(from);
  if (g_rename(from.c_str(), to.c_str()) == 0) return 0;
  // Saved at once, since the lstat calls below may overwrite errno.
  const int err = errno;
  if (record != 0 && InodeOf(to) == record) return 0;  // done after all
  if (record != 0 && InodeOf(from) == record) return err;  // nothing happened
  if (InodeOf(from) == 0 && InodeOf(to) == 0) lost = true;
  return err;
}

int RotateJournalFiles() {
  const bool journal = FileExists(kJournalFileName);
  if (!journal && !EntryExists(kUndoProgressFileName)) return 0;
  // Checked before the first deletion, so a refusal leaves the old journal and its record
  // untouched.
  if (journal && !IsOwnJournalEntry(kJournalFileName)) return EEXIST;
  if (journal) {
    if (IsOwnJournalEntry(kOldJournalFileName)) DeleteFile(kOldJournalFileName);
    if (IsOwnJournalEntry(kOldUndoProgressFileName)) DeleteFile(kOldUndoProgressFileName);
    // A journal that cannot be pushed aside stays, and nothing is moved
    // over it; only a file of someone else's that the old journal's name
    // reaches by another case is left alone, at the previous journal's cost.
    if (!RenameFile(kJournalFileName, kOldJournalFileName) && FileExists(kJournalFileName) &&
        (!EntryExists(kOldJournalFileName) || IsOwnJournalEntry(kOldJournalFileName))) {
      // Never 0 here, because MoveIntoPlace takes 0 as leave to rename over the journal.
      return errno != 0 ? errno : EEXIST;
    }
    if (IsOwnJournalEntry(kUndoProgressFileName)) {
      RenameFileToBareName(kUndoProgressFileName, kOldUndoProgressFileName);
    }
  } else if (IsOwnJournalEntry(kUndoProgressFileName)) {
    // Left in place, this record would lie beside the next journal, which it does not belong to.
    DeleteFile(kUndoProgressFileName);
  }
  return 0;
}

void SyncCurrentFolder(int folderFd) {
  if (folderFd >= 0) {
    ::fsync(folderFd);
    return;
  }
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int MoveIntoPlace(const std::string& from, bool& lost, int folderFd) {
  lost = false;
  // The rotation has to come first, as the rename below replaces whatever has the journal's name.
  // When it fails, the record has not been touched and lost stays false.
  if (const int err = RotateJournalFiles(); err != 0) return err;
  if (const int err = MoveRecord(from, ToFsName(kJournalFileName), lost); err != 0) return err;
  SyncCurrentFolder(folderFd);
  return 0;
}

int MoveIntoPlace(const std::string& from) {
  bool lost = false;
  return MoveIntoPlace(from, lost);
}

}  // namespace journal_io
}  // namespace tovrin
