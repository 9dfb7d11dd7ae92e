// SPDX-License-Identifier: GPL-3.0-or-later
// The write-ahead record of a run: lines appended before their renames,
// batches with their marks, cut back when a rename does not happen, and
// moved into place as the journal file at the end.
#include "engine/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "engine/error.h"
#include "engine/fs.h"
#include "engine/journal_io.h"

namespace tovrin {
namespace {

std::function<void()> g_beforeJournalInPlace;

}  // namespace

namespace testing {
void SetBeforeJournalInPlace(std::function<void()> hook) {
  g_beforeJournalInPlace = std::move(hook);
}
}  // namespace testing

namespace journal_io {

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
  KnownData known;  // one look for the end of the data serves every part copied
  auto copy = [&](long long start, long long stop) {
    long long seen = start;
    const bool read = ForEachDataRange(from, start, stop, [&](long long at, std::string_view bytes) {
      if (!hole(at - seen)) return false;
      // Each line end (CR LF, a CR or an LF alone) becomes CR LF; the bytes
      // between two go over as they are, in one piece.
      for (size_t i = 0; i < bytes.size();) {
        if (afterCr && bytes[i] == '\n') {
          afterCr = false;
          ++i;
          continue;
        }
        size_t j = i;
        while (j < bytes.size() && bytes[j] != '\r' && bytes[j] != '\n') ++j;
        if (j > i) {
          out.append(bytes.data() + i, j - i);
          afterCr = false;
          lineOpen = true;
          i = j;
          continue;
        }
        afterCr = bytes[i] == '\r';
        lineOpen = false;
        out += "\r\n";
        ++i;
      }
      seen = at + static_cast<long long>(bytes.size());
      return out.size() < (1 << 16) || flush();
    }, &known);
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

}  // namespace journal_io

using namespace journal_io;

RunRecord::~RunRecord() { Close(); }

void RunRecord::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = sizeBefore_ = confirmed_ = 0;
  aheadEnds_.clear();
  confirmedAhead_ = 0;
  marks_.clear();
  lines_ = 0;
}

void RunRecord::Open() {
  if (fd_ >= 0) return;
  lock_.Hold(CurrentDirectory());
  RecoverBeforeRun();
  // O_RDWR: the closing steps read the record back to leave out the marks.
  // O_EXCL: a part file that could not be recovered is never overwritten.
  fd_ = ::open(ToFsName(kJournalPartFileName).c_str(),
               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) throw CreateError(kJournalPartFileName, errno);
}

void RunRecord::WriteAtEnd(const std::string& bytes) {
  if (!WriteAllAt(fd_, bytes, static_cast<off_t>(size_))) {
    const int err = errno;
    [[maybe_unused]] int ignored = ::ftruncate(fd_, static_cast<off_t>(size_));
    throw PartWriteError(err);
  }
}

void RunRecord::Append(const Text& line) {
  Open();
  CutBack();  // lines ahead whose renames were never confirmed
  const std::string bytes = ToFsName(line) + "\r\n";
  WriteAtEnd(bytes);
  sizeBefore_ = size_;
  size_ += static_cast<long long>(bytes.size());
  confirmed_ = size_;
  ++lines_;
}

void RunRecord::TakeBack() {
  if (fd_ < 0 || lines_ == 0 || LinesAhead() > 0 || sizeBefore_ >= confirmed_) return;
  // The line goes from the count at once; a file that cannot be cut keeps
  // it beyond confirmed_ until CutBack manages or raises.
  confirmed_ = sizeBefore_;
  --lines_;
  if (::ftruncate(fd_, static_cast<off_t>(sizeBefore_)) == 0) size_ = sizeBefore_;
}

size_t RunRecord::AppendAhead(const std::vector<AheadLine>& lines) {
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

void RunRecord::ConfirmNext() {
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

void RunRecord::CutBack() {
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

void RunRecord::Promote() {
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
    if (g_beforeJournalInPlace) g_beforeJournalInPlace();
    // The folder is synced through the lock's descriptor: the lock is held
    // until the closing steps let go of it, after this.
    err = MoveIntoPlace(ToFsName(kJournalPartFileName), lost, lock_.FolderFd());
  }
  if (err != 0) {
    throw RecordKeptError(CreateError(kJournalFileName, err).message(),
                          lost ? kRunNotUndoable : kRunStillUndoable);
  }
}

void RunRecord::Discard() {
  if (fd_ < 0) return;
  Close();
  ::unlink(ToFsName(kJournalPartFileName).c_str());
}

}  // namespace tovrin
