#include "engine/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine/error.h"
#include "engine/fs.h"

namespace tovrin {
namespace {

constexpr char kCreatePattern[] = "Datei %s kann nicht erstellt werden. %s";

TovrinError CreateError(const Text& name, int err) {
  return IoError(FromUtf8(kCreatePattern), name, err);
}

// The file error, then on a line of its own that the record is not lost.
TovrinError RecordKeptError(const Text& error, const char32_t* stillUndoable) {
  return TovrinError(error + U"\n" + stillUndoable);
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

// Reads up to limit bytes from offset; false with errno on a read error.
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

// A fresh file of our own: an entry of that name (a link planted in the
// folder, say) is removed first and never followed.
int CreateFresh(const char* name) {
  ::unlink(name);
  return ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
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
// rotation; gives errno of the failed move, or 0.
int MoveIntoPlace(const std::string& from) {
  RotateJournalFiles();
  if (::rename(from.c_str(), ToFsName(kJournalFileName).c_str()) != 0) return errno;
  SyncCurrentFolder();
  return 0;
}

}  // namespace

namespace testing {
namespace {
std::function<void()> g_beforeJournalInPlace;
}
void SetBeforeJournalInPlace(std::function<void()> hook) {
  g_beforeJournalInPlace = std::move(hook);
}
}  // namespace testing

Text JournalLine(const Text& newName, const Text& oldName) { return newName + U"\\" + oldName; }

bool CanJournal(const Text& newName, const Text& oldName) {
  return newName.find(U'\\') == Text::npos && oldName.find_first_of(U"\r\n") == Text::npos;
}

bool SplitJournalLine(TextView line, TextView& newName, TextView& oldName) {
  if (line.empty()) return false;
  const size_t cut = line.find(U'\\', 1);
  if (cut == TextView::npos) return false;
  newName = line.substr(0, cut);
  if (!newName.empty() && newName[0] == U'\\') newName.remove_prefix(1);
  oldName = line.substr(cut + 1);
  return true;
}

bool SplitJournalLine(const Text& line, Text& newName, Text& oldName) {
  TextView newView, oldView;
  if (!SplitJournalLine(TextView(line), newView, oldView)) return false;
  newName = newView;
  oldName = oldView;
  return true;
}

bool IsJournalName(TextView name) {
  return name == kJournalFileName || name == kOldJournalFileName ||
         name == kJournalPartFileName || name == kTempJournalFileName;
}

void PassOverJournalFiles(std::vector<Text>& names) {
  std::erase_if(names, IsJournalName);
}

Text ActiveRunMessage(const Text& folder) {
  return U"Im Verzeichnis " + folder +
         U" läuft gerade schon ein anderer Lauf oder ein UnDo. Versuche es noch einmal, wenn er "
         U"fertig ist.";
}

std::vector<Text> ReadJournalFile(const Text& fileName) {
  // O_NOFOLLOW: a link under the journal's name is never followed.
  // O_NONBLOCK: opening a pipe under that name never waits for a writer.
  const int fd =
      ::open(ToFsName(fileName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0 && errno != ELOOP) {
    throw IoError(U"Datei %s kann nicht geöffnet werden. %s", fileName, errno);
  }
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    throw TovrinError(U"Datei " + fileName +
                      U" wird nicht gelesen: sie ist keine gewöhnliche Datei.");
  }
  std::string bytes;
  const bool ok = st.st_size <= kMaxJournalBytes &&
                  ReadAt(fd, 0, static_cast<size_t>(kMaxJournalBytes) + 1, bytes);
  const int err = errno;
  ::close(fd);
  if (st.st_size > kMaxJournalBytes || bytes.size() > static_cast<size_t>(kMaxJournalBytes)) {
    throw TovrinError(U"Datei " + fileName + U" wird nicht gelesen: sie ist größer als 64 MiB.");
  }
  if (!ok) throw IoError(U"Datei %s kann nicht gelesen werden. %s", fileName, err);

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

JournalPart::~JournalPart() {
  Close();
  ReleaseFolder();
}

bool JournalPart::TryHoldFolder() {
  if (holding_) return true;
  folderFd_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int result;
  while ((result = ::flock(folderFd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (result != 0 && errno == EWOULDBLOCK) {
    ::close(folderFd_);
    folderFd_ = -1;
    return false;
  }
  // Without a lock (a folder that cannot be opened, a file system that
  // cannot lock) the run goes on as before: renames never overwrite anyway.
  holding_ = true;
  return true;
}

void JournalPart::HoldFolder(const Text& folder) {
  if (!TryHoldFolder()) throw TovrinError(ActiveRunMessage(folder));
}

void JournalPart::ReleaseFolder() {
  if (folderFd_ >= 0) ::close(folderFd_);
  folderFd_ = -1;
  holding_ = false;
}

void JournalPart::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = sizeBefore_ = 0;
  lines_ = 0;
}

void JournalPart::Append(const Text& line) {
  const std::string part = ToFsName(kJournalPartFileName);
  if (fd_ < 0) {
    HoldFolder(CurrentDirectory());
    RecoverBeforeRun();
    // O_EXCL: a part file that could not be recovered is never overwritten.
    fd_ = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) throw CreateError(kJournalPartFileName, errno);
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
  // The record stays where it is until the journal file holds it: the part
  // file is removed only by the move into place.
  int err = ::fsync(fd_) == 0 ? 0 : errno;
  Close();
  if (err == 0) {
    if (testing::g_beforeJournalInPlace) testing::g_beforeJournalInPlace();
    err = MoveIntoPlace(ToFsName(kJournalPartFileName));
  }
  if (err != 0) throw RecordKeptError(CreateError(kJournalFileName, err).message(), kRunStillUndoable);
}

void JournalPart::Discard() {
  if (fd_ < 0) return;
  Close();
  ::unlink(ToFsName(kJournalPartFileName).c_str());
}

Text RecoverInterruptedRun() {
  const std::string part = ToFsName(kJournalPartFileName);
  struct stat st;
  // Anything but a plain file is left alone; a run then cannot create its
  // part file and says so.
  if (::lstat(part.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Text();
  const int fd = ::open(part.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return CreateError(kJournalFileName, errno).message();
  // Only the last line matters here: no name is longer than 255 bytes.
  constexpr off_t kTail = 4096;
  const off_t size = st.st_size;
  const off_t tailStart = size > kTail ? size - kTail : 0;
  std::string tail;
  if (!ReadAt(fd, tailStart, static_cast<size_t>(kTail), tail)) {
    const int err = errno;
    ::close(fd);
    return CreateError(kJournalFileName, err).message();
  }
  // The line of the last file is written before its rename: when the run was
  // killed between the two (or the rename was refused), that line names a
  // rename that never happened.
  std::string_view rest(tail);
  while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.remove_suffix(1);
  const size_t cut = rest.find_last_of("\r\n");
  const size_t lastStart = cut == std::string_view::npos ? 0 : cut + 1;
  off_t keep = size;
  Text newName, oldName;
  if (rest.empty() && tailStart == 0) {
    keep = 0;
  } else if ((cut != std::string_view::npos || tailStart == 0) &&
             SplitJournalLine(FromFsName(rest.substr(lastStart)), newName, oldName) &&
             IsBareName(newName) && IsBareName(oldName) && EntryExists(oldName) &&
             !IsSameEntry(oldName, newName)) {
    keep = tailStart + static_cast<off_t>(lastStart);
  }
  if (keep < size && ::ftruncate(fd, keep) != 0) keep = size;
  if (keep == 0) {
    ::close(fd);
    ::unlink(part.c_str());
    return Text();
  }
  const int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  if (err != 0) return CreateError(kJournalFileName, err).message();
  if (const int moveErr = MoveIntoPlace(part); moveErr != 0) {
    return CreateError(kJournalFileName, moveErr).message();
  }
  return Text();
}

void RecoverBeforeRun() {
  if (const Text blocked = RecoverInterruptedRun(); !blocked.empty()) {
    throw RecordKeptError(blocked, kKilledRunStillUndoable);
  }
}

}  // namespace tovrin
