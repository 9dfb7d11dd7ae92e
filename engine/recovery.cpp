// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery of a killed run: its record is read in pieces, the renames
// in doubt at its end are judged by the files, and what happened becomes
// the journal file.
#include "engine/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "engine/error.h"
#include "engine/fs.h"
#include "engine/journal_io.h"

namespace tovrin {

using namespace journal_io;

namespace {

// A mark line's or journal line's bytes are never longer than this: a
// longer line is no line of a run's record, and is neither read into memory
// nor judged.
constexpr size_t kMaxRecordLine = 16384;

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
  // happened. In doubt is the last line of single renames, or the line of
  // the last batch after those it counts: the renames after that one never
  // happened, and their lines go without a look at the files (judged, a
  // line whose file went away before its turn, or one whose new name is
  // another name of its file, would look done). A mark of an older build
  // counts nothing: its lines are judged from the end until one whose
  // rename happened. A batch none of whose renames happened goes with its
  // mark.
  const std::vector<RecordScan::Line>& tail = scan.tail;
  Mark mark;
  size_t firstInDoubt = scan.linesAfterMark;  // counted after the last mark
  const bool batch = scan.lastMarkStart >= 0;
  if (batch) {
    if (const auto bytes = ReadRange(fd, scan.lastMarkStart, scan.lastMarkEnd)) mark = ReadMark(*bytes);
  }
  const bool openBatch = batch && !mark.closed && mark.done < mark.files.size();
  if (openBatch) {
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
    const bool neverHappened =
        openBatch && mark.counted && k > firstInDoubt && k < mark.files.size();
    if (!neverHappened) {
      const bool inBatch = batch && !mark.closed && k < mark.files.size();
      const FileId file = inBatch ? mark.files[k] : FileId();
      // A line too long for two names, or one holding a zero byte (a hole
      // of a sparse file), is no line a run wrote: its rename never happened.
      const std::optional<std::string> bytes = ReadRange(fd, line.start, line.end);
      const bool written = bytes && bytes->find('\0') == std::string::npos;
      if (written && JudgeRename(*bytes, file, idsKept) != Evidence::NotShown) break;
    }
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

void RecoverBeforeRun() {
  if (const Text blocked = RecoverInterruptedRun(); !blocked.empty()) {
    throw RecordKeptError(blocked, kKilledRunStillUndoable);
  }
}

}  // namespace tovrin
