// SPDX-License-Identifier: GPL-3.0-or-later
// The journal file: reading it (whole, or mapped for the undo), writing it
// with the rotation to "Old_UnDoTovrin.udo", and the checks before a run
// that the rotation can be done.
#include "engine/journal.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/error.h"
#include "engine/fs.h"
#include "engine/journal_io.h"
#include "text/display.h"
#include "text/translate.h"

namespace tovrin {

using journal_io::CreateError;
using journal_io::CreateFresh;
using journal_io::MoveIntoPlace;
using journal_io::ReadAt;
using journal_io::WriteAllAt;

namespace {

// A journal file opened for reading, its fstat in st; raises the errors of
// ReadJournalFileBytes for a file that cannot be opened or is no regular
// file.
int OpenJournalFile(const Text& fileName, struct stat& st) {
  // O_NOFOLLOW: a link under the journal's name is never followed.
  // O_NONBLOCK: opening a pipe under that name never waits for a writer.
  const int fd =
      ::open(ToFsName(fileName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0 && errno != ELOOP) {
    throw IoError(U"Datei %s kann nicht geöffnet werden. %s", fileName, errno);
  }
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    throw TovrinError(Fill(Tr(U"Datei %1 wird nicht gelesen: sie ist keine gewöhnliche Datei."), {EscapeForDisplay(fileName)}));
  }
  return fd;
}

}  // namespace

MappedJournalFile::MappedJournalFile(const Text& fileName) {
  struct stat st {};
  const int fd = OpenJournalFile(fileName, st);
  if (st.st_size > kMaxUndoJournalBytes) {
    ::close(fd);
    throw TovrinError(Fill(Tr(U"Datei %1 wird nicht gelesen: sie ist größer als 6 GiB."), {EscapeForDisplay(fileName)}));
  }
  size_ = static_cast<size_t>(st.st_size);
  if (size_ > 0) {
    void* data = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data != MAP_FAILED) {
      data_ = static_cast<const char*>(data);
      mapped_ = true;
    } else if (!ReadAt(fd, 0, size_, read_)) {
      const int err = errno;
      ::close(fd);
      throw IoError(U"Datei %s kann nicht gelesen werden. %s", fileName, err);
    } else {
      data_ = read_.data();
      size_ = read_.size();
    }
  }
  ::close(fd);
}

MappedJournalFile::~MappedJournalFile() {
  if (mapped_) ::munmap(const_cast<char*>(data_), size_);
}

std::string ReadJournalFileBytes(const Text& fileName) {
  struct stat st {};
  const int fd = OpenJournalFile(fileName, st);
  std::string bytes;
  bool ok = st.st_size <= kMaxJournalBytes;
  if (ok) {
    // Room for the whole file (and the byte that tells that it grew): the
    // read never moves what it has read.
    bytes.reserve(static_cast<size_t>(st.st_size) + 1);
    ok = ReadAt(fd, 0, static_cast<size_t>(kMaxJournalBytes) + 1, bytes);
  }
  const int err = errno;
  ::close(fd);
  if (st.st_size > kMaxJournalBytes || bytes.size() > static_cast<size_t>(kMaxJournalBytes)) {
    throw TovrinError(Fill(Tr(U"Datei %1 wird nicht gelesen: sie ist größer als 64 MiB."), {EscapeForDisplay(fileName)}));
  }
  if (!ok) throw IoError(U"Datei %s kann nicht gelesen werden. %s", fileName, err);
  return bytes;
}

std::vector<Text> ReadJournalFile(const Text& fileName) {
  const std::string bytes = ReadJournalFileBytes(fileName);
  std::vector<Text> lines;
  size_t pos = 0;
  for (std::string_view line; NextJournalLine(bytes, pos, line);) lines.push_back(FromFsName(line));
  return lines;
}

void SaveUndoJournal(ProgramState& state, bool journalFileOn) {
  if (state.undoJournal.empty() || !journalFileOn) return;
  // Write beside the journal, then move into place: a crash never leaves a
  // half-written journal.
  const std::string temp = ToFsName(kTempJournalFileName);
  const int fd = CreateFresh(temp.c_str());
  if (fd < 0) throw CreateError(kJournalFileName, errno);
  const bool written = WriteAllAt(fd, JournalBytes(state.undoJournal), 0) && ::fsync(fd) == 0;
  int err = errno;
  ::close(fd);
  if (written) err = MoveIntoPlace(temp);
  if (!written || err != 0) {
    ::unlink(temp.c_str());
    throw CreateError(kJournalFileName, err);
  }
  state.undoJournal.clear();
}

bool IsOwnJournalEntry(const Text& name) {
  return KindOfEntry(name) != EntryKind::None && ListsEntryExactly(ToFsName(name));
}

void PassOverJournalFiles(std::vector<Text>& names) {
  std::erase_if(names, [](const Text& name) { return IsJournalName(TextView(name)); });
}

Text NotOwnFileMessage(const Text& fileName) {
  return Fill(Tr(U"Datei %1 wird nicht gelesen: sie hat mehr als einen Namen."), {EscapeForDisplay(fileName)});
}

void RefuseWhenJournalCannotRotate() {
  if (!FileExists(kJournalFileName)) return;
  // Unchangeable (immutable or append-only) files cannot be renamed or
  // deleted, not even by root.
  auto unchangeable = [](const Text& name) {
    const int fd = ::open(ToFsName(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    const bool fixed = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                       (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
    ::close(fd);
    return fixed;
  };
  const EntryKind old = KindOfEntry(kOldJournalFileName);
  const char32_t* refusal = nullptr;
  if (old == EntryKind::Folder) {
    refusal = TrMark(U"Es wird nichts umbenannt: Old_UnDoTovrin.udo ist ein Verzeichnis, und das vorige "
                     U"Journal UnDoTovrin.udo ginge verloren.");
  } else if (old == EntryKind::Other) {
    refusal = TrMark(U"Es wird nichts umbenannt: Old_UnDoTovrin.udo ist keine gewöhnliche Datei, und das "
                     U"vorige Journal UnDoTovrin.udo ginge verloren.");
  } else if (old == EntryKind::FileOrLink && unchangeable(kOldJournalFileName)) {
    refusal = TrMark(U"Es wird nichts umbenannt: Old_UnDoTovrin.udo ist unveränderlich, und das vorige "
                     U"Journal UnDoTovrin.udo ginge verloren.");
  }
  if (refusal) throw TovrinError(Tr(refusal));
  if (unchangeable(kJournalFileName)) {
    throw TovrinError(
        Tr(U"Es wird nichts umbenannt: UnDoTovrin.udo ist unveränderlich und ließe sich nicht "
           U"als Old_UnDoTovrin.udo aufheben."));
  }
}

}  // namespace tovrin
