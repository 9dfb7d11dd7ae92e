#include "engine/journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/error.h"
#include "engine/fs.h"

namespace tovrin {
namespace {

constexpr char kTempJournal[] = ".UnDoTovrin.udo.tmp";

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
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

std::vector<Text> ReadJournalFile(const Text& fileName) {
  std::FILE* file = std::fopen(ToFsName(fileName).c_str(), "rb");
  if (!file) throw IoError(U"Datei %s kann nicht geöffnet werden. %s", fileName, errno);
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
  if (state.UndoJournal.empty() || !journalFileOn) return;
  if (FileExists(kJournalFileName)) {
    DeleteFile(kOldJournalFileName);
    RenameFile(kJournalFileName, kOldJournalFileName);
  }
  // Write beside the journal, then move into place: a crash never leaves a
  // half-written journal.
  const int fd = ::open(kTempJournal, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw IoError(U"Datei %s kann nicht erstellt werden. %s", kJournalFileName, errno);
  const bool written = WriteAll(fd, JournalBytes(state.UndoJournal)) && ::fsync(fd) == 0;
  int err = errno;
  ::close(fd);
  if (written && ::rename(kTempJournal, ToFsName(kJournalFileName).c_str()) == 0) {
    state.UndoJournal.clear();
    return;
  }
  if (written) err = errno;
  ::unlink(kTempJournal);
  throw IoError(U"Datei %s kann nicht erstellt werden. %s", kJournalFileName, err);
}

}  // namespace tovrin
