#include "engine/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/error.h"
#include "engine/fs.h"

namespace tovrin {
namespace {

constexpr char kCreatePattern[] = "Datei %s kann nicht erstellt werden. %s";

TovrinError CreateError(const Text& name, int err) {
  return IoError(FromUtf8(kCreatePattern), name, err);
}

TovrinError PartWriteError(int err) {
  return IoError(U"Datei %s kann nicht geschrieben werden. %s", kJournalPartFileName, err);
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

// The journal file of the run before becomes "Old_UnDoTovrin.udo", the
// undo's record of it goes along, and a record left without its journal
// goes; failures are ignored. False when the journal's name reaches a file
// that is not a journal file (another case of the name): nothing may then
// be moved onto that name.
bool RotateJournalFiles() {
  const bool journal = FileExists(kJournalFileName);
  if (!journal && !EntryExists(kUndoProgressFileName)) return true;
  if (journal && !IsOwnJournalEntry(kJournalFileName)) return false;
  if (journal) {
    if (IsOwnJournalEntry(kOldJournalFileName)) DeleteFile(kOldJournalFileName);
    if (IsOwnJournalEntry(kOldUndoProgressFileName)) DeleteFile(kOldUndoProgressFileName);
    RenameFile(kJournalFileName, kOldJournalFileName);
    if (IsOwnJournalEntry(kUndoProgressFileName)) {
      RenameFileToBareName(kUndoProgressFileName, kOldUndoProgressFileName);
    }
  } else if (IsOwnJournalEntry(kUndoProgressFileName)) {
    DeleteFile(kUndoProgressFileName);
  }
  return true;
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
  if (!RotateJournalFiles()) return EEXIST;
  if (::rename(from.c_str(), ToFsName(kJournalFileName).c_str()) != 0) return errno;
  SyncCurrentFolder();
  return 0;
}

// The mark line that starts a batch: no backslash, so no journal line.
constexpr std::string_view kMarkStart = ":ahead";

bool IsMarkLine(std::string_view line) {
  return line.starts_with(kMarkStart) && line.find('\\') == std::string_view::npos;
}

std::string MarkLine(const std::vector<JournalPart::AheadLine>& lines, size_t count) {
  // Put together by appending: GCC 12 warns falsely about chains of +.
  std::string mark(kMarkStart);
  for (size_t i = 0; i < count; ++i) {
    const FileId id = lines[i].file;
    if (!id.Known()) {
      mark += " -";
      continue;
    }
    mark += ' ';
    mark += std::to_string(id.device);
    mark += '.';
    mark += std::to_string(id.inode);
  }
  mark += "\r\n";
  return mark;
}

// The files a mark line names, unknown ones (and anything unreadable) as
// FileId().
std::vector<FileId> FilesOfMark(std::string_view mark) {
  std::vector<FileId> files;
  mark.remove_prefix(kMarkStart.size());
  while (!mark.empty()) {
    mark.remove_prefix(std::min(mark.find_first_not_of(' '), mark.size()));
    const std::string_view word = mark.substr(0, mark.find(' '));
    mark.remove_prefix(word.size());
    if (word.empty()) break;
    FileId id;
    const size_t dot = word.find('.');
    if (dot != std::string_view::npos) {
      const std::string device(word.substr(0, dot)), inode(word.substr(dot + 1));
      char* end = nullptr;
      id.device = std::strtoull(device.c_str(), &end, 10);
      const bool deviceOk = !device.empty() && *end == '\0';
      id.inode = std::strtoull(inode.c_str(), &end, 10);
      if (!deviceOk || inode.empty() || *end != '\0') id = FileId();
    }
    files.push_back(id);
  }
  return files;
}

// The split of SplitJournalLine, for the characters of a line or its bytes:
// at the first backslash after the first character; a backslash in the very
// first position is dropped.
template <typename View>
bool SplitLine(View line, View& newName, View& oldName) {
  if (line.empty()) return false;
  const size_t cut = line.find('\\', 1);
  if (cut == View::npos) return false;
  newName = line.substr(0, cut);
  if (!newName.empty() && newName[0] == '\\') newName.remove_prefix(1);
  oldName = line.substr(cut + 1);
  return true;
}

// One line of a record: where it starts and ends, without its line end.
struct RecordLine {
  size_t start;
  size_t end;
};

// The lines of a record: CR, LF and CR LF each end a line, as in a journal
// file; a last line without a line end counts.
std::vector<RecordLine> LinesOf(std::string_view bytes) {
  std::vector<RecordLine> lines;
  size_t pos = 0;
  for (std::string_view line; NextJournalLine(bytes, pos, line);) {
    const auto start = static_cast<size_t>(line.data() - bytes.data());
    lines.push_back({start, start + line.size()});
  }
  return lines;
}

// The first lines of a record as a journal file holds them: without the
// marks, every line ended by CR LF.
std::string WithoutMarks(std::string_view bytes, const std::vector<RecordLine>& lines,
                         size_t count) {
  std::string plain;
  for (size_t i = 0; i < count; ++i) {
    const std::string_view line = bytes.substr(lines[i].start, lines[i].end - lines[i].start);
    if (IsMarkLine(line)) continue;
    plain += line;
    plain += "\r\n";
  }
  return plain;
}

// Replaces the part file by the bytes given (through a synced temporary file
// moved over it, so the record is whole at every moment); gives errno or 0.
int ReplacePartFile(const std::string& part, const std::string& bytes) {
  const std::string temp = ToFsName(kTempJournalFileName);
  const int fd = CreateFresh(temp.c_str());
  if (fd < 0) return errno;
  const bool written = WriteAllAt(fd, bytes, 0) && ::fsync(fd) == 0;
  int err = written ? 0 : errno;
  ::close(fd);
  if (err == 0 && ::rename(temp.c_str(), part.c_str()) != 0) err = errno;
  if (err != 0) ::unlink(temp.c_str());
  return err;
}

// Whether the rename of a record's line evidently never happened: the new
// name is not the file the line was written for, or, with that file not
// known, the old name is there and is not the same file as the new name.
bool NeverHappened(std::string_view line, const FileId& file) {
  Text newName, oldName;
  if (!SplitJournalLine(FromFsName(line), newName, oldName) || !IsBareName(newName) ||
      !IsBareName(oldName)) {
    return false;
  }
  if (file.Known()) return IdOfEntry(ToFsName(newName)) != file;
  return EntryExists(oldName) && !IsSameEntry(oldName, newName);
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

bool SplitJournalLine(TextView line, TextView& newName, TextView& oldName) {
  return SplitLine(line, newName, oldName);
}

bool SplitJournalLine(const Text& line, Text& newName, Text& oldName) {
  TextView newView, oldView;
  if (!SplitJournalLine(TextView(line), newView, oldView)) return false;
  newName = newView;
  oldName = oldView;
  return true;
}

bool SplitJournalLine(std::string_view line, std::string_view& newName,
                      std::string_view& oldName) {
  // The first character is one byte when it is a backslash, and holds no
  // backslash byte otherwise: the split of the bytes finds the backslash
  // that the split of the text finds.
  return SplitLine(line, newName, oldName);
}

bool IsRecordMark(const Text& line) { return IsMarkLine(ToFsName(line)); }

bool IsRecordMark(std::string_view line) { return IsMarkLine(line); }

bool IsOwnJournalEntry(const Text& name) {
  return KindOfEntry(name) != EntryKind::None && ListsEntryExactly(ToFsName(name));
}

void PassOverJournalFiles(std::vector<Text>& names) {
  std::erase_if(names, [](const Text& name) { return IsJournalName(TextView(name)); });
}

Text ActiveRunMessage(const Text& folder) {
  return U"Im Verzeichnis " + folder +
         U" läuft gerade schon ein anderer Lauf oder ein UnDo. Versuche es noch einmal, wenn er "
         U"fertig ist.";
}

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
    throw TovrinError(U"Datei " + fileName +
                      U" wird nicht gelesen: sie ist keine gewöhnliche Datei.");
  }
  return fd;
}

}  // namespace

MappedJournalFile::MappedJournalFile(const Text& fileName) {
  struct stat st {};
  const int fd = OpenJournalFile(fileName, st);
  if (st.st_size > kMaxUndoJournalBytes) {
    ::close(fd);
    throw TovrinError(U"Datei " + fileName + U" wird nicht gelesen: sie ist größer als 6 GiB.");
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
    throw TovrinError(U"Datei " + fileName + U" wird nicht gelesen: sie ist größer als 64 MiB.");
  }
  if (!ok) throw IoError(U"Datei %s kann nicht gelesen werden. %s", fileName, err);
  return bytes;
}

bool NextJournalLine(std::string_view bytes, size_t& pos, std::string_view& line) {
  if (pos >= bytes.size()) return false;
  size_t end = pos;
  // Eight bytes at a time up to the eight that hold a line end: word ^
  // (kOnes * c) has a zero byte where word holds c, and (x - kOnes) & ~x &
  // kHighs is not zero exactly when x has a zero byte.
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  auto hasZero = [](uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
  for (uint64_t word; end + 8 <= bytes.size(); end += 8) {
    std::memcpy(&word, bytes.data() + end, 8);
    if (hasZero(word ^ (kOnes * '\r')) || hasZero(word ^ (kOnes * '\n'))) break;
  }
  while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
  line = bytes.substr(pos, end - pos);
  pos = end + 1;
  if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++pos;
  return true;
}

std::vector<Text> ReadJournalFile(const Text& fileName) {
  const std::string bytes = ReadJournalFileBytes(fileName);
  std::vector<Text> lines;
  size_t pos = 0;
  for (std::string_view line; NextJournalLine(bytes, pos, line);) lines.push_back(FromFsName(line));
  return lines;
}

std::string JournalBytes(const std::vector<Text>& lines) {
  std::string bytes;
  for (const Text& line : lines) {
    AppendFsName(bytes, line);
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
  size_ = sizeBefore_ = confirmed_ = 0;
  aheadEnds_.clear();
  confirmedAhead_ = 0;
  marks_.clear();
  lines_ = 0;
}

void JournalPart::Open() {
  if (fd_ >= 0) return;
  HoldFolder(CurrentDirectory());
  RecoverBeforeRun();
  // O_RDWR: the closing steps read the record back to leave out the marks.
  // O_EXCL: a part file that could not be recovered is never overwritten.
  fd_ = ::open(ToFsName(kJournalPartFileName).c_str(),
               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) throw CreateError(kJournalPartFileName, errno);
}

void JournalPart::WriteAtEnd(const std::string& bytes) {
  if (!WriteAllAt(fd_, bytes, static_cast<off_t>(size_))) {
    const int err = errno;
    [[maybe_unused]] int ignored = ::ftruncate(fd_, static_cast<off_t>(size_));
    throw PartWriteError(err);
  }
}

void JournalPart::Append(const Text& line) {
  Open();
  CutBack();  // lines ahead whose renames were never confirmed
  const std::string bytes = ToFsName(line) + "\r\n";
  WriteAtEnd(bytes);
  sizeBefore_ = size_;
  size_ += static_cast<long long>(bytes.size());
  confirmed_ = size_;
  ++lines_;
}

void JournalPart::TakeBack() {
  if (fd_ < 0 || lines_ == 0 || LinesAhead() > 0 || sizeBefore_ >= confirmed_) return;
  // The line goes from the count at once; a file that cannot be cut keeps
  // it beyond confirmed_ until CutBack manages or raises.
  confirmed_ = sizeBefore_;
  --lines_;
  if (::ftruncate(fd_, static_cast<off_t>(sizeBefore_)) == 0) size_ = sizeBefore_;
}

size_t JournalPart::AppendAhead(const std::vector<AheadLine>& lines) {
  if (lines.empty()) return 0;
  Open();
  // A new batch starts after the confirmed lines; what is left of the last
  // batch never happened.
  CutBack();
  const size_t count = std::min(lines.size(), kMaxLinesAhead);
  const std::string mark = MarkLine(lines, count);
  std::string bytes = mark;
  std::vector<long long> ends;
  ends.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // The bytes of JournalLine(newName, oldName), without building it.
    AppendFsName(bytes, lines[i].newName);
    bytes += '\\';
    AppendFsName(bytes, lines[i].oldName);
    bytes += "\r\n";
    ends.push_back(size_ + static_cast<long long>(bytes.size()));
  }
  WriteAtEnd(bytes);
  marks_.emplace_back(size_, size_ + static_cast<long long>(mark.size()));
  size_ += static_cast<long long>(bytes.size());
  sizeBefore_ = size_;  // no line of a batch is taken back alone
  aheadEnds_ = std::move(ends);
  confirmedAhead_ = 0;
  return count;
}

void JournalPart::ConfirmNext() {
  if (LinesAhead() == 0) return;
  confirmed_ = aheadEnds_[confirmedAhead_++];
  ++lines_;
}

void JournalPart::CutBack() {
  if (fd_ < 0 || size_ == confirmed_) {
    aheadEnds_.clear();
    confirmedAhead_ = 0;
    return;
  }
  if (::ftruncate(fd_, static_cast<off_t>(confirmed_)) != 0) throw PartWriteError(errno);
  size_ = sizeBefore_ = confirmed_;
  aheadEnds_.clear();
  confirmedAhead_ = 0;
  while (!marks_.empty() && marks_.back().first >= size_) marks_.pop_back();
}

void JournalPart::Promote() {
  if (fd_ < 0) return;
  CutBack();
  // The record stays where it is until the journal file holds it: the part
  // file is removed only by the move into place. After batches it is first
  // replaced by its lines without the marks.
  int err = 0;
  if (!marks_.empty()) {
    std::string bytes;
    if (!ReadAt(fd_, 0, static_cast<size_t>(size_), bytes)) {
      err = errno;
    } else if (bytes.size() != static_cast<size_t>(size_)) {
      err = EIO;  // cut short by someone else: the record is not what was written
    } else {
      // The lines between the marks, as written: each ends in CR LF.
      std::string plain;
      plain.reserve(bytes.size());
      long long from = 0;
      for (const auto& [start, end] : marks_) {
        plain.append(bytes, static_cast<size_t>(from), static_cast<size_t>(start - from));
        from = end;
      }
      plain.append(bytes, static_cast<size_t>(from), std::string::npos);
      err = ReplacePartFile(ToFsName(kJournalPartFileName), plain);
    }
  } else if (::fsync(fd_) != 0) {
    err = errno;
  }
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
  std::string bytes;
  if (!ReadAt(fd, 0, static_cast<size_t>(st.st_size), bytes)) {
    const int err = errno;
    ::close(fd);
    return CreateError(kJournalFileName, err).message();
  }
  const std::vector<RecordLine> lines = LinesOf(bytes);
  auto lineAt = [&](size_t i) {
    return std::string_view(bytes).substr(lines[i].start, lines[i].end - lines[i].start);
  };
  size_t lastMark = lines.size();
  for (size_t i = lines.size(); i-- > 0;) {
    if (IsMarkLine(lineAt(i))) {
      lastMark = i;
      break;
    }
  }
  // Every line is written before its rename, and a batch only once the
  // renames before it happened: the lines of renames that never happened are
  // the last line, or the end of the last batch. They are judged from the
  // end until one whose rename happened; a batch none of whose renames
  // happened goes with its mark.
  size_t keep = lines.size();
  const bool batch = lastMark < lines.size();
  const std::vector<FileId> files = batch ? FilesOfMark(lineAt(lastMark)) : std::vector<FileId>();
  for (size_t i = lines.size(); i-- > (batch ? lastMark : 0);) {
    if (i == lastMark) {
      keep = i;
      break;
    }
    if (lines[i].start == lines[i].end) continue;  // an empty line is no rename
    const size_t inBatch = batch ? i - lastMark - 1 : 0;
    const FileId file = batch && inBatch < files.size() ? files[inBatch] : FileId();
    if (!NeverHappened(lineAt(i), file)) break;
    keep = i;
    if (!batch) break;  // a run without batches writes one line ahead
  }
  bool kept = false;
  for (size_t i = 0; i < keep && !kept; ++i) kept = !IsMarkLine(lineAt(i)) && lines[i].start != lines[i].end;
  if (!kept) {
    ::close(fd);
    ::unlink(part.c_str());
    return Text();
  }
  int err = 0;
  if (batch) {
    ::close(fd);
    err = ReplacePartFile(part, WithoutMarks(bytes, lines, keep));
  } else {
    const off_t end = keep < lines.size() ? static_cast<off_t>(lines[keep].start) : st.st_size;
    // A line that cannot be cut off stays: its undo finds its old name there.
    if (end < st.st_size) [[maybe_unused]] const int ignored = ::ftruncate(fd, end);
    if (::fsync(fd) != 0) err = errno;
    ::close(fd);
  }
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
