#include "engine/journal.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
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

int SystemRename(const char* from, const char* to) { return ::rename(from, to); }
testing::RenameFn g_rename = SystemRename;

// The entry's inode, or 0 when there is none.
unsigned long long InodeOf(const std::string& name) {
  struct stat st;
  return ::lstat(name.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Moves a record over another name with rename, and tells where it ended up
// when the file system reports a failure (a FUSE file system may have done
// the rename, or removed the target and then failed): 0 when the record is
// under the new name, errno otherwise. lost: the record is under neither
// name any more.
int MoveRecord(const std::string& from, const std::string& to, bool& lost) {
  lost = false;
  const unsigned long long record = InodeOf(from);
  if (g_rename(from.c_str(), to.c_str()) == 0) return 0;
  const int err = errno;
  if (record != 0 && InodeOf(to) == record) return 0;  // done after all
  if (record != 0 && InodeOf(from) == record) return err;  // nothing happened
  if (InodeOf(from) == 0 && InodeOf(to) == 0) lost = true;
  return err;
}

// The journal file of the run before becomes "Old_UnDoTovrin.udo", the
// undo's record of it goes along, and a record left without its journal
// goes. Gives errno when the journal file is still there afterwards (a move
// into place would overwrite it), and EEXIST when the journal's name
// reaches a file that is not a journal file (another case of the name):
// nothing may then be moved onto that name.
int RotateJournalFiles() {
  const bool journal = FileExists(kJournalFileName);
  if (!journal && !EntryExists(kUndoProgressFileName)) return 0;
  if (journal && !IsOwnJournalEntry(kJournalFileName)) return EEXIST;
  if (journal) {
    if (IsOwnJournalEntry(kOldJournalFileName)) DeleteFile(kOldJournalFileName);
    if (IsOwnJournalEntry(kOldUndoProgressFileName)) DeleteFile(kOldUndoProgressFileName);
    // A journal that cannot be pushed aside stays, and nothing is moved
    // over it; only a file of someone else's that the old journal's name
    // reaches by another case is left alone, at the previous journal's cost.
    if (!RenameFile(kJournalFileName, kOldJournalFileName) && FileExists(kJournalFileName) &&
        (!EntryExists(kOldJournalFileName) || IsOwnJournalEntry(kOldJournalFileName))) {
      return errno != 0 ? errno : EEXIST;
    }
    if (IsOwnJournalEntry(kUndoProgressFileName)) {
      RenameFileToBareName(kUndoProgressFileName, kOldUndoProgressFileName);
    }
  } else if (IsOwnJournalEntry(kUndoProgressFileName)) {
    DeleteFile(kUndoProgressFileName);
  }
  return 0;
}

// Makes the renames of the folder's entries durable.
void SyncCurrentFolder() {
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Moves a finished, synced file into place as the journal file, after the
// rotation; gives errno of the failed move, or 0. lost: the file is gone
// and the journal file does not hold it.
int MoveIntoPlace(const std::string& from, bool& lost) {
  lost = false;
  if (const int err = RotateJournalFiles(); err != 0) return err;
  if (const int err = MoveRecord(from, ToFsName(kJournalFileName), lost); err != 0) return err;
  SyncCurrentFolder();
  return 0;
}

int MoveIntoPlace(const std::string& from) {
  bool lost = false;
  return MoveIntoPlace(from, lost);
}

// The mark line that starts a batch: no backslash, so no journal line.
constexpr std::string_view kMarkStart = ":ahead";

bool IsMarkLine(std::string_view line) {
  return line.starts_with(kMarkStart) && line.find('\\') == std::string_view::npos;
}

// A mark line is ":ahead", a space, the batch's progress (kOpenBatch or
// kClosedBatch and the number of its renames that happened, two digits)
// and the file of each line: "inode:size" from the look taken ahead, or
// "-". The progress is written over in place after each rename, so after a
// kill at most one rename of the batch is in doubt. A batch is closed when
// the record was cut back to its renames that happened: the lines after
// them are lines of single renames.
constexpr size_t kProgressAt = kMarkStart.size() + 1;
constexpr char kOpenBatch = 'p';
constexpr char kClosedBatch = 'c';
static_assert(kMaxLinesAhead <= 99, "the progress of a batch is two digits");

std::string ProgressField(char state, size_t done) {
  return std::string{state, static_cast<char>('0' + done / 10), static_cast<char>('0' + done % 10)};
}

std::string MarkLine(const std::vector<JournalPart::AheadLine>& lines, size_t count) {
  // Put together by appending: GCC 12 warns falsely about chains of +.
  std::string mark(kMarkStart);
  mark += ' ';
  mark += ProgressField(kOpenBatch, 0);
  for (size_t i = 0; i < count; ++i) {
    const FileId id = lines[i].file;
    if (!id.Known()) {
      mark += " -";
      continue;
    }
    mark += ' ';
    mark += std::to_string(id.inode);
    mark += ':';
    mark += std::to_string(id.size);
  }
  mark += "\r\n";
  return mark;
}

// What a mark line tells: the batch's progress (none known in a mark of an
// older build: every line of the batch is in doubt) and the files of its
// lines, unknown ones (and anything unreadable) as FileId().
struct Mark {
  bool closed = false;
  size_t done = 0;
  std::vector<FileId> files;
};

Mark ReadMark(std::string_view mark) {
  Mark read;
  mark.remove_prefix(std::min(kMarkStart.size(), mark.size()));
  bool first = true;
  while (!mark.empty()) {
    mark.remove_prefix(std::min(mark.find_first_not_of(' '), mark.size()));
    const std::string_view word = mark.substr(0, mark.find(' '));
    mark.remove_prefix(word.size());
    if (word.empty()) break;
    if (first && word.size() == 3 && (word[0] == kOpenBatch || word[0] == kClosedBatch) &&
        std::isdigit(static_cast<unsigned char>(word[1])) &&
        std::isdigit(static_cast<unsigned char>(word[2]))) {
      first = false;
      read.closed = word[0] == kClosedBatch;
      read.done = static_cast<size_t>((word[1] - '0') * 10 + (word[2] - '0'));
      continue;
    }
    first = false;
    FileId id;
    // "device.inode" of an older build names no size, and a device number
    // is no evidence (it changes when a drive is plugged in again).
    const size_t colon = word.find(':');
    if (colon != std::string_view::npos) {
      const std::string inode(word.substr(0, colon)), size(word.substr(colon + 1));
      char* end = nullptr;
      id.inode = std::strtoull(inode.c_str(), &end, 10);
      const bool inodeOk = !inode.empty() && *end == '\0';
      id.size = std::strtoull(size.c_str(), &end, 10);
      if (!inodeOk || size.empty() || *end != '\0') id = FileId();
    }
    read.files.push_back(id);
  }
  return read;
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

// A mark line's or journal line's bytes are never longer than this: a
// longer line is no line of a run's record, and is neither read into memory
// nor judged.
constexpr size_t kMaxRecordLine = 16384;

// The byte ranges of a record in order, as a file may hold holes (a sparse
// file): the ranges holding data, each at most a buffer long, holes left
// out. SEEK_DATA unknown to the file system: every byte is data.
template <typename Fn>
bool ForEachDataRange(int fd, long long from, long long to, Fn&& fn) {
  std::vector<char> buffer(1 << 16);
  for (long long pos = from; pos < to;) {
    off_t data = ::lseek(fd, static_cast<off_t>(pos), SEEK_DATA);
    if (data < 0) data = errno == ENXIO ? static_cast<off_t>(to) : static_cast<off_t>(pos);
    if (data >= to) break;
    off_t hole = ::lseek(fd, data, SEEK_HOLE);
    if (hole < 0 || hole > to) hole = static_cast<off_t>(to);
    if (hole <= data) hole = static_cast<off_t>(std::min<long long>(to, data + 65536));
    for (long long at = data; at < hole;) {
      const ssize_t n = ::pread(fd, buffer.data(),
                                static_cast<size_t>(std::min<long long>(buffer.size(), hole - at)), at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return n == 0;  // cut short meanwhile: the end is here
      if (!fn(at, std::string_view(buffer.data(), static_cast<size_t>(n)))) return false;
      at += n;
    }
    pos = hole;
  }
  return true;
}

// The bytes [start, end) of a file, at most kMaxRecordLine of them; nothing
// for a longer or unreadable range.
std::optional<std::string> ReadRange(int fd, long long start, long long end) {
  if (end - start > static_cast<long long>(kMaxRecordLine)) return std::nullopt;
  std::string bytes;
  if (!ReadAt(fd, static_cast<off_t>(start), static_cast<size_t>(end - start), bytes)) {
    return std::nullopt;
  }
  bytes.resize(static_cast<size_t>(end - start), '\0');  // a hole reads as zeros
  return bytes;
}

// The bytes [0, end) of a record without its mark lines (start and end of
// each, its line end included; in order) into the file to, as a journal
// file holds them: every line ended by CR LF. Holes are kept as holes.
// Gives errno or 0.
int CopyWithoutMarks(int from, long long end,
                     const std::vector<std::pair<long long, long long>>& marks, int to) {
  std::string out;  // what waits to be written at written
  long long written = 0;
  bool afterCr = false, lineOpen = false;
  auto flush = [&] {
    if (!WriteAllAt(to, out, static_cast<off_t>(written))) return false;
    written += static_cast<long long>(out.size());
    out.clear();
    return true;
  };
  // Zeros up to at: a hole, no line end among them.
  auto hole = [&](long long length) {
    if (length <= 0) return true;
    if (!flush()) return false;
    written += length;
    afterCr = false;
    lineOpen = true;
    return true;
  };
  auto copy = [&](long long start, long long stop) {
    long long seen = start;
    const bool read = ForEachDataRange(from, start, stop, [&](long long at, std::string_view bytes) {
      if (!hole(at - seen)) return false;
      for (const char c : bytes) {
        if (c == '\n' && afterCr) {
          afterCr = false;
          continue;
        }
        afterCr = c == '\r';
        lineOpen = c != '\r' && c != '\n';
        if (lineOpen) {
          out += c;
        } else {
          out += "\r\n";
        }
      }
      seen = at + static_cast<long long>(bytes.size());
      return out.size() < (1 << 16) || flush();
    });
    return read && hole(stop - seen);
  };
  long long next = 0;
  for (const auto& [start, stop] : marks) {
    if (start >= end) break;
    if (!copy(next, start)) return errno != 0 ? errno : EIO;
    afterCr = false;
    next = std::min(stop, end);
  }
  if (!copy(next, end)) return errno != 0 ? errno : EIO;
  if (lineOpen) out += "\r\n";  // a last line without its line end
  if (!flush()) return errno;
  if (::ftruncate(to, static_cast<off_t>(written)) != 0) return errno;
  return 0;
}

// Replaces the part file by its first bytes without the marks (through a
// synced temporary file moved over it, so the record is whole at every
// moment); gives errno or 0. lost: neither name holds the record any more.
int ReplacePartFile(const std::string& part, int from, long long end,
                    const std::vector<std::pair<long long, long long>>& marks, bool& lost) {
  lost = false;
  const std::string temp = ToFsName(kTempJournalFileName);
  const int fd = CreateFresh(temp.c_str());
  if (fd < 0) return errno;
  int err = CopyWithoutMarks(from, end, marks, fd);
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  ::close(fd);
  if (err == 0) {
    err = MoveRecord(temp, part, lost);
    // The part file gone and its copy still there: the copy takes its name.
    if (err != 0 && InodeOf(part) == 0 && InodeOf(temp) != 0) {
      err = MoveRecord(temp, part, lost);
      if (err != 0) return err;  // the copy stays, for a person to find
    }
  }
  if (err != 0) ::unlink(temp.c_str());
  return err;
}

// What the names of an in-doubt line of a record show about its rename.
enum class Evidence {
  Happened,  // also: cut short between link and unlink, and now finished
  NotShown,  // the line is dropped
  NoRename,  // not a line of two bare names: kept, the undo refuses it
};

// The rename of a line happened when its new name is there and its old name
// is not (or is the same file, as after a case-only rename or a rename cut
// short between link and unlink, which is finished here). With the file's
// identity known (inode and size, where the file system keeps inode
// numbers), the new name must be that file as well. Anything else is no
// evidence: replaying a line that never happened would move another file.
Evidence JudgeRename(std::string_view line, const FileId& file, bool idsKept) {
  Text newName, oldName;
  if (!SplitJournalLine(FromFsName(line), newName, oldName) || !IsBareName(newName) ||
      !IsBareName(oldName)) {
    return Evidence::NoRename;
  }
  const FileId now = IdOfEntry(ToFsName(newName));
  if (!now.Known()) return Evidence::NotShown;
  const bool sameFile = EntryExists(oldName) ? IsSameEntry(oldName, newName) : true;
  if (idsKept && file.Known()) {
    if (now.inode != file.inode || now.size != file.size) return Evidence::NotShown;
  } else if (!sameFile) {
    return Evidence::NotShown;
  }
  if (EntryExists(oldName) && sameFile) FinishHalfRename(newName, oldName);
  return Evidence::Happened;
}

// A look through a record that is never held in memory whole: where its
// mark lines are, where its last lines start and end, how many lines it has
// that could name a rename.
struct RecordScan {
  struct Line {
    long long start, end;  // without its line end
    bool content;          // neither empty nor a mark
  };
  std::vector<std::pair<long long, long long>> marks;  // with their line ends
  long long lastMarkStart = -1, lastMarkEnd = -1;
  size_t linesAfterMark = 0;   // after the last mark, or all lines without one
  std::vector<Line> tail;      // the last lines after it (at most kTail)
  size_t contentLines = 0;
  bool readWhole = true;
  static constexpr size_t kTail = kMaxLinesAhead + 1;
};

RecordScan ScanRecord(int fd, long long size) {
  RecordScan scan;
  long long lineStart = 0;
  bool afterCr = false;
  std::string head;  // the first bytes of the line, to tell a mark
  bool backslash = false;
  long long seen = 0;  // bytes looked at: a hole between counts as zeros
  auto endLine = [&](long long end, long long next) {
    const bool mark = head.size() == kMarkStart.size() && head == kMarkStart && !backslash;
    if (mark) {
      scan.marks.emplace_back(lineStart, next);
      scan.lastMarkStart = lineStart;
      scan.lastMarkEnd = end;
      scan.linesAfterMark = 0;
      scan.tail.clear();
    } else {
      const bool content = end > lineStart;
      scan.contentLines += content;
      ++scan.linesAfterMark;
      if (scan.tail.size() == RecordScan::kTail) scan.tail.erase(scan.tail.begin());
      scan.tail.push_back({lineStart, end, content});
    }
    lineStart = next;
    head.clear();
    backslash = false;
  };
  auto skipTo = [&](long long at) {  // zeros up to at: no line end among them
    if (at > seen) {
      if (lineStart < at && head.size() < kMarkStart.size()) head.assign(kMarkStart.size() + 1, '\0');
      afterCr = false;
      seen = at;
    }
  };
  scan.readWhole = ForEachDataRange(fd, 0, size, [&](long long at, std::string_view bytes) {
    skipTo(at);
    for (size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      const long long pos = at + static_cast<long long>(i);
      if (afterCr) {
        afterCr = false;
        if (c == '\n') {  // CR LF: a mark's range holds its whole line end
          if (!scan.marks.empty() && scan.marks.back().second == pos) scan.marks.back().second = pos + 1;
          lineStart = pos + 1;
          continue;
        }
      }
      if (c == '\r' || c == '\n') {
        endLine(pos, pos + 1);
        afterCr = c == '\r';
        continue;
      }
      if (head.size() < kMarkStart.size() && pos - lineStart == static_cast<long long>(head.size())) {
        head += c;
      }
      backslash |= c == '\\';
    }
    seen = at + static_cast<long long>(bytes.size());
    return true;
  });
  skipTo(size);
  if (lineStart < size) endLine(size, size);
  return scan;
}

}  // namespace

namespace testing {
namespace {
std::function<void()> g_beforeJournalInPlace;
}
void SetBeforeJournalInPlace(std::function<void()> hook) {
  g_beforeJournalInPlace = std::move(hook);
}
void SetJournalRenameCall(RenameFn renameCall) { g_rename = renameCall ? renameCall : SystemRename; }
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
  // The batch's progress in its mark, in place: after a kill only the rename
  // after the last one written here is in doubt.
  const std::string done = ProgressField(kOpenBatch, confirmedAhead_).substr(1);
  if (!marks_.empty() && !WriteAllAt(fd_, done, static_cast<off_t>(marks_.back().first + kProgressAt + 1))) {
    throw PartWriteError(errno);
  }
}

void JournalPart::CutBack() {
  if (fd_ < 0 || size_ == confirmed_) {
    aheadEnds_.clear();
    confirmedAhead_ = 0;
    return;
  }
  if (::ftruncate(fd_, static_cast<off_t>(confirmed_)) != 0) throw PartWriteError(errno);
  size_ = sizeBefore_ = confirmed_;
  const size_t done = confirmedAhead_;
  aheadEnds_.clear();
  confirmedAhead_ = 0;
  while (!marks_.empty() && marks_.back().first >= size_) marks_.pop_back();
  // Once cut, the batch is closed: the lines after it are single renames.
  // Written after the cut, so a kill between the two leaves no line in doubt.
  if (!marks_.empty() && marks_.back().second <= size_ &&
      !WriteAllAt(fd_, ProgressField(kClosedBatch, done),
                  static_cast<off_t>(marks_.back().first + kProgressAt))) {
    throw PartWriteError(errno);
  }
}

void JournalPart::Promote() {
  if (fd_ < 0) return;
  CutBack();
  // The record stays where it is until the journal file holds it: the part
  // file is removed only by the move into place. After batches it is first
  // replaced by its lines without the marks.
  int err = 0;
  bool lost = false;
  if (!marks_.empty()) {
    err = ReplacePartFile(ToFsName(kJournalPartFileName), fd_, size_, marks_, lost);
  } else if (::fsync(fd_) != 0) {
    err = errno;
  }
  Close();
  if (err == 0) {
    if (testing::g_beforeJournalInPlace) testing::g_beforeJournalInPlace();
    err = MoveIntoPlace(ToFsName(kJournalPartFileName), lost);
  }
  if (err != 0) {
    throw RecordKeptError(CreateError(kJournalFileName, err).message(),
                          lost ? kRunNotUndoable : kRunStillUndoable);
  }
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
  const int fd = ::open(part.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return CreateError(kJournalFileName, errno).message();
  // A record with a second name may be a file outside the folder: never cut.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1) {
    ::close(fd);
    throw TovrinError(NotOwnFileMessage(kJournalPartFileName));
  }
  const long long size = st.st_size;
  const RecordScan scan = ScanRecord(fd, size);
  if (!scan.readWhole) {
    const int err = errno != 0 ? errno : EIO;
    ::close(fd);
    return CreateError(kJournalFileName, err).message();
  }
  // Every line is written before its rename, and a batch only once the
  // renames before it happened; a batch's mark counts its renames that
  // happened. In doubt are: the last line of single renames, or the lines
  // of the last batch after those it counts. They are judged from the end
  // until one whose rename happened; a batch none of whose renames
  // happened goes with its mark.
  const std::vector<RecordScan::Line>& tail = scan.tail;
  Mark mark;
  size_t firstInDoubt = scan.linesAfterMark;  // counted after the last mark
  const bool batch = scan.lastMarkStart >= 0;
  if (batch) {
    if (const auto bytes = ReadRange(fd, scan.lastMarkStart, scan.lastMarkEnd)) mark = ReadMark(*bytes);
  }
  if (batch && !mark.closed && mark.done < mark.files.size()) {
    firstInDoubt = std::min(mark.done, scan.linesAfterMark);
  } else if (scan.linesAfterMark > (batch ? mark.done : 0)) {
    firstInDoubt = scan.linesAfterMark - 1;  // a single rename, written before it
  }
  const bool idsKept = FolderKeepsFileIds();
  long long keep = size;
  size_t dropped = 0;  // lines that could name a rename
  const size_t tailStart = scan.linesAfterMark - tail.size();
  for (size_t k = scan.linesAfterMark; k-- > std::max(firstInDoubt, tailStart);) {
    const RecordScan::Line& line = tail[k - tailStart];
    if (!line.content) continue;  // an empty line is no rename
    const bool inBatch = batch && !mark.closed && k < mark.files.size();
    const FileId file = inBatch ? mark.files[k] : FileId();
    // A line too long for two names, or one holding a zero byte (a hole of
    // a sparse file), is no line a run wrote: its rename never happened.
    const std::optional<std::string> bytes = ReadRange(fd, line.start, line.end);
    const bool written = bytes && bytes->find('\0') == std::string::npos;
    if (written && JudgeRename(*bytes, file, idsKept) != Evidence::NotShown) break;
    keep = line.start;
    ++dropped;
    if (k == 0 && batch) keep = scan.lastMarkStart;  // nothing of the batch happened
  }
  std::vector<std::pair<long long, long long>> marks = scan.marks;
  std::erase_if(marks, [&](const auto& range) { return range.first >= keep; });
  if (scan.contentLines == dropped) {
    ::close(fd);
    ::unlink(part.c_str());
    return Text();
  }
  int err = 0;
  bool lost = false;
  if (batch) {  // written anew as a journal file holds its lines
    err = ReplacePartFile(part, fd, keep, marks, lost);
    ::close(fd);
  } else {
    // A line that cannot be cut off stays: its undo finds its old name there.
    if (keep < size) [[maybe_unused]] const int ignored = ::ftruncate(fd, static_cast<off_t>(keep));
    if (::fsync(fd) != 0) err = errno;
    ::close(fd);
  }
  if (err == 0) err = MoveIntoPlace(part, lost);
  if (err != 0) return CreateError(kJournalFileName, err).message();
  return Text();
}

Text NotOwnFileMessage(const Text& fileName) {
  return U"Datei " + fileName + U" wird nicht gelesen: sie hat mehr als einen Namen.";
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
  const char32_t* what = nullptr;
  if (old == EntryKind::Folder) {
    what = U"ein Verzeichnis";
  } else if (old == EntryKind::Other) {
    what = U"keine gewöhnliche Datei";
  } else if (old == EntryKind::FileOrLink && unchangeable(kOldJournalFileName)) {
    what = U"unveränderlich";
  }
  if (what) {
    throw TovrinError(U"Es wird nichts umbenannt: Old_UnDoTovrin.udo ist " + Text(what) +
                      U", und das vorige Journal UnDoTovrin.udo ginge verloren.");
  }
  if (unchangeable(kJournalFileName)) {
    throw TovrinError(
        U"Es wird nichts umbenannt: UnDoTovrin.udo ist unveränderlich und ließe sich nicht "
        U"als Old_UnDoTovrin.udo aufheben.");
  }
}

void RecoverBeforeRun() {
  if (const Text blocked = RecoverInterruptedRun(); !blocked.empty()) {
    throw RecordKeptError(blocked, kKilledRunStillUndoable);
  }
}

}  // namespace tovrin
