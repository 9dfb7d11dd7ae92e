// SPDX-License-Identifier: GPL-3.0-or-later
// The steps that the journal file, the run's write-ahead record and the
// recovery of a killed run share: the file errors, whole reads and writes,
// the move of a finished record into place, and the mark lines of batches.
// Only the journal's own source files include this.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/journal.h"
#include "text/error.h"

namespace tovrin::journal_io {

TovrinError CreateError(const Text& name, int err);
TovrinError PartWriteError(int err);
// The file error, then on a line of its own that the record is not lost.
TovrinError RecordKeptError(const Text& error, const char32_t* stillUndoable);

// Writes all bytes at offset; false with errno.
bool WriteAllAt(int fd, const std::string& bytes, off_t offset);
// Reads up to limit bytes from offset; false with errno on a read error.
bool ReadAt(int fd, off_t offset, size_t limit, std::string& bytes);
// A fresh file of our own: an entry of that name (a link planted in the
// folder, say) is removed first and never followed.
int CreateFresh(const char* name);
// The entry's inode, or 0 when there is none.
unsigned long long InodeOf(const std::string& name);
// Moves a record over another name with rename, and tells where it ended up
// when the file system reports a failure (a FUSE file system may have done
// the rename, or removed the target and then failed): 0 when the record is
// under the new name, errno otherwise. lost: the record is under neither
// name any more.
int MoveRecord(const std::string& from, const std::string& to, bool& lost);
// The journal file of the run before becomes "Old_UnDoTovrin.udo", the
// undo's record of it goes along, and a record left without its journal
// goes. Gives errno when the journal file is still there afterwards (a move
// into place would overwrite it), and EEXIST when the journal's name
// reaches a file that is not a journal file (another case of the name):
// nothing may then be moved onto that name.
int RotateJournalFiles();
// Makes the renames of the folder's entries durable: through folderFd, the
// held folder's descriptor, or else through the current folder opened anew.
void SyncCurrentFolder(int folderFd = -1);
// Moves a finished, synced file into place as the journal file, after the
// rotation, and syncs the folder (SyncCurrentFolder); gives errno of the
// failed move, or 0. lost: the file is gone and the journal file does not
// hold it.
int MoveIntoPlace(const std::string& from, bool& lost, int folderFd = -1);
int MoveIntoPlace(const std::string& from);

// The mark line that starts a batch: no backslash, so no journal line.
inline constexpr std::string_view kMarkStart = ":ahead";
// A mark line is ":ahead", a space, the batch's progress (kOpenBatch or
// kClosedBatch and the number of its renames that happened, two digits)
// and the file of each line: "inode:size" from the stat taken ahead, or
// "-". The progress is written over in place after each rename, so after a
// kill at most one rename of the batch is in doubt. A batch is closed when
// the record was cut back to its renames that happened: the lines after
// them are lines of single renames.
inline constexpr size_t kProgressAt = kMarkStart.size() + 1;
inline constexpr char kOpenBatch = 'p';
inline constexpr char kClosedBatch = 'c';
static_assert(kMaxLinesAhead <= 99, "the progress of a batch is two digits");

bool IsMarkLine(std::string_view line);
std::string ProgressField(char state, size_t done);
std::string MarkLine(const std::vector<RunRecord::AheadLine>& lines, size_t count);

// What a mark line tells: the batch's progress (none known in a mark of an
// older build: every line of the batch is in doubt) and the files of its
// lines, unknown ones (and anything unreadable) as FileId().
struct Mark {
  bool counted = false;  // the mark holds the batch's progress
  bool closed = false;
  size_t done = 0;
  std::vector<FileId> files;
};
Mark ReadMark(std::string_view mark);

// The byte ranges of a record in order, as a file may hold holes (a sparse
// file): the ranges holding data, each at most a buffer long, holes left
// out. SEEK_DATA unknown to the file system: every byte is data.
// The last range of data that ForEachDataRange found in a file, for the
// next call on the same file: a file without holes is then asked once where
// its data ends, not once per call (each asking walks the file from there to
// its end, which made many calls over a long file cost its length squared).
struct KnownData {
  long long data = -1;
  long long hole = -1;
};

template <typename Fn>
bool ForEachDataRange(int fd, long long from, long long to, Fn&& fn, KnownData* known = nullptr) {
  std::vector<char> buffer(1 << 16);
  for (long long pos = from; pos < to;) {
    off_t data, hole;
    if (known && pos >= known->data && pos < known->hole) {
      data = static_cast<off_t>(pos);
      hole = static_cast<off_t>(known->hole);
    } else {
      data = ::lseek(fd, static_cast<off_t>(pos), SEEK_DATA);
      if (data < 0) data = errno == ENXIO ? static_cast<off_t>(to) : static_cast<off_t>(pos);
      if (data >= to) break;
      hole = ::lseek(fd, data, SEEK_HOLE);
      if (known && hole > data) *known = KnownData{data, hole};
    }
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

// The bytes [0, end) of a record without its mark lines (start and end of
// each, its line end included; in order) into the file to, as a journal
// file holds them: every line ended by CR LF. Holes are kept as holes.
// Gives errno or 0.
int CopyWithoutMarks(int from, long long end,
                     const std::vector<std::pair<long long, long long>>& marks, int to);
// Replaces the part file by its first bytes without the marks (through a
// synced temporary file moved over it, so the record is whole at every
// moment); gives errno or 0. lost: neither name holds the record any more.
int ReplacePartFile(const std::string& part, int from, long long end,
                    const std::vector<std::pair<long long, long long>>& marks, bool& lost);

}  // namespace tovrin::journal_io
