#include "engine/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/error.h"
#include "engine/fs.h"

namespace tovrin {
namespace {

constexpr char kTempJournal[] = ".UnDoTovrin.udo.tmp";
constexpr char kCreatePattern[] = "Datei %s kann nicht erstellt werden. %s";

TovrinError CreateError(const Text& name, int err) {
  return IoError(FromUtf8(kCreatePattern), name, err);
}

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

// A fresh file of our own: an entry of that name (a link planted in the
// folder, say) is removed first and never followed.
int CreateFresh(const char* name) {
  ::unlink(name);
  return ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

bool EntryExists(const Text& name) {
  struct stat st;
  return ::lstat(ToFsName(name).c_str(), &st) == 0;
}

// The journal file of the run before becomes "Old_UnDoTovrin.udo"; failures
// are ignored.
void RotateJournalFiles() {
  if (FileExists(kJournalFileName)) {
    DeleteFile(kOldJournalFileName);
    RenameFile(kJournalFileName, kOldJournalFileName);
  }
}

// Makes the renames of the folder's entries durable.
void SyncCurrentFolder() {
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Moves a finished, synced file into place as the journal file, after the
// rotation.
void MoveIntoPlace(const char* from) {
  RotateJournalFiles();
  const std::string to = ToFsName(kJournalFileName);
  if (::rename(from, to.c_str()) != 0) {
    const int err = errno;
    ::unlink(from);
    throw CreateError(kJournalFileName, err);
  }
  SyncCurrentFolder();
}

}  // namespace

Text JournalLine(const Text& newName, const Text& oldName) { return newName + U"\\" + oldName; }

bool CanJournal(const Text& newName, const Text& oldName) {
  return newName.find(U'\\') == Text::npos && oldName.find_first_of(U"\r\n") == Text::npos;
}

bool SplitJournalLine(const Text& line, Text& newName, Text& oldName) {
  if (line.empty()) return false;
  const size_t cut = line.find(U'\\', 1);
  if (cut == Text::npos) return false;
  newName = line.substr(0, cut);
  if (!newName.empty() && newName[0] == U'\\') newName.erase(0, 1);
  oldName = line.substr(cut + 1);
  return true;
}

bool IsJournalName(const Text& name) {
  return name == kJournalFileName || name == kOldJournalFileName ||
         name == kJournalPartFileName || name == FromFsName(kTempJournal);
}

std::vector<Text> ReadJournalFile(const Text& fileName) {
  // O_NONBLOCK: a pipe under the journal's name reads as empty instead of
  // waiting for a writer forever. Regular files ignore the flag.
  const int fd = ::open(ToFsName(fileName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "rb");
  if (!file) {
    const int err = errno;
    if (fd >= 0) ::close(fd);
    throw IoError(U"Datei %s kann nicht geöffnet werden. %s", fileName, err);
  }
  std::string bytes;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  const bool failed = std::ferror(file) != 0;
  const int err = errno;
  std::fclose(file);
  if (failed) throw IoError(U"Datei %s kann nicht gelesen werden. %s", fileName, err);

  std::vector<Text> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      lines.push_back(FromFsName(std::string_view(bytes).substr(start, i - start)));
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < bytes.size()) lines.push_back(FromFsName(std::string_view(bytes).substr(start)));
  return lines;
}

std::string JournalBytes(const std::vector<Text>& lines) {
  std::string bytes;
  for (const Text& line : lines) {
    bytes += ToFsName(line);
    bytes += "\r\n";
  }
  return bytes;
}

void SaveUndoJournal(ProgramState& state, bool journalFileOn) {
  if (state.undoJournal.empty() || !journalFileOn) return;
  // Write beside the journal, then move into place: a crash never leaves a
  // half-written journal.
  const int fd = CreateFresh(kTempJournal);
  if (fd < 0) throw CreateError(kJournalFileName, errno);
  const bool written = WriteAllAt(fd, JournalBytes(state.undoJournal), 0) && ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  if (!written) {
    ::unlink(kTempJournal);
    throw CreateError(kJournalFileName, err);
  }
  MoveIntoPlace(kTempJournal);
  state.undoJournal.clear();
}

JournalPart::~JournalPart() { Close(); }

void JournalPart::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = sizeBefore_ = 0;
  lines_ = 0;
}

void JournalPart::Append(const Text& line) {
  const std::string part = ToFsName(kJournalPartFileName);
  if (fd_ < 0) {
    RecoverInterruptedRun();
    // O_EXCL: a part file that could not be recovered is never overwritten.
    fd_ = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) throw CreateError(kJournalPartFileName, errno);
    // Held while the run lives: the kernel lets go of it when the process
    // dies, so a locked part file belongs to a run still going on.
    ::flock(fd_, LOCK_EX | LOCK_NB);
  }
  const std::string bytes = ToFsName(line) + "\r\n";
  if (!WriteAllAt(fd_, bytes, static_cast<off_t>(size_))) {
    const int err = errno;
    [[maybe_unused]] int ignored = ::ftruncate(fd_, static_cast<off_t>(size_));
    throw IoError(U"Datei %s kann nicht geschrieben werden. %s", kJournalPartFileName, err);
  }
  sizeBefore_ = size_;
  size_ += static_cast<long long>(bytes.size());
  ++lines_;
}

void JournalPart::TakeBack() {
  if (fd_ < 0 || lines_ == 0) return;
  if (::ftruncate(fd_, static_cast<off_t>(sizeBefore_)) == 0) {
    size_ = sizeBefore_;
    --lines_;
  }
}

void JournalPart::Promote() {
  if (fd_ < 0) return;
  const bool synced = ::fsync(fd_) == 0;
  const int err = errno;
  Close();
  const std::string part = ToFsName(kJournalPartFileName);
  if (!synced) {
    ::unlink(part.c_str());
    throw CreateError(kJournalFileName, err);
  }
  MoveIntoPlace(part.c_str());
}

void JournalPart::Discard() {
  if (fd_ < 0) return;
  Close();
  ::unlink(ToFsName(kJournalPartFileName).c_str());
}

void RecoverInterruptedRun() {
  const std::string part = ToFsName(kJournalPartFileName);
  struct stat st;
  // Anything but a plain file is left alone; a run then cannot create its
  // part file and says so.
  if (::lstat(part.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const int fd = ::open(part.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) throw CreateError(kJournalFileName, errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);  // another run in this folder is still writing it
    return;
  }
  std::string bytes;
  char buffer[65536];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      throw CreateError(kJournalFileName, err);
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  // The line of the last file is written before its rename: when the run was
  // killed between the two, that line names a rename that never happened.
  std::string_view rest(bytes);
  while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.remove_suffix(1);
  const size_t lastStart = rest.find_last_of("\r\n") == std::string_view::npos
                               ? 0
                               : rest.find_last_of("\r\n") + 1;
  const bool noLines = rest.empty();
  Text newName, oldName;
  if (!noLines &&
      SplitJournalLine(FromFsName(rest.substr(lastStart)), newName, oldName) &&
      IsBareName(newName) && IsBareName(oldName) && !EntryExists(newName) &&
      EntryExists(oldName)) {
    bytes.resize(lastStart);
    [[maybe_unused]] int ignored = ::ftruncate(fd, static_cast<off_t>(lastStart));
  }
  if (noLines || bytes.empty()) {
    ::close(fd);
    ::unlink(part.c_str());
    return;
  }
  const bool synced = ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  if (!synced) throw CreateError(kJournalFileName, err);
  RotateJournalFiles();
  if (::rename(part.c_str(), ToFsName(kJournalFileName).c_str()) != 0) {
    throw CreateError(kJournalFileName, errno);
  }
  SyncCurrentFolder();
}

}  // namespace tovrin
