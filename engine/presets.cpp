// SPDX-License-Identifier: GPL-3.0-or-later
// The preset files in their folder: found, listed, read, written, renamed
// and deleted. The text of a file is made and read in preset_format.cpp.
#include "engine/presets.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/fs.h"
#include "text/display.h"
#include "text/name_order.h"
#include "text/translate.h"

namespace tovrin {
namespace {

// The name must have passed CheckPresetName; a slash in it would lead out of the folder.
std::string PathOf(const std::string& folder, const Text& name) {
  return folder + "/" + ToFsName(name) + std::string(kPresetExtension);
}

PresetError Missing(const Text& name) {
  return PresetError(Fill(Tr(U"Die Vorlage %1 gibt es nicht."), {QuotedName(name)}));
}

// pattern: a German sentence marked for translation, with the name and the system's reason.
PresetError Failed(const char32_t* pattern, const Text& name, int err) {
  // err has to be the errno of the failed call, taken before another call can change it.
  return PresetError(Fill(Tr(pattern), {QuotedName(name), SystemReason(err)}));
}

constexpr const char32_t* kReadFailed = TrMark(U"Die Vorlage %1 kann nicht gelesen werden: %2.");
constexpr const char32_t* kSaveFailed = TrMark(U"Die Vorlage %1 kann nicht gespeichert werden: %2.");

// A file descriptor closed when it goes out of scope.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const { return fd_; }
  // Closes it now; false with errno when the close reports an error.
  bool Close() {
    const int fd = fd_;
    // Cleared before closing, so the destructor does not close the same number again, which by
    // then might belong to another file.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// The folder and the folders above it, made with 0700 where missing.
void CreateFolder(const std::string& folder) {
  // Starting the search at 1 passes over the leading slash: /a/b makes /a, then /a/b. When no
  // further slash is found, part is the whole path, and that round is the last.
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      const int err = errno;
      throw PresetError(Fill(Tr(U"Der Ordner %1 f\u00FCr die Vorlagen kann nicht angelegt werden: %2."),
                             {QuotedName(FromFsName(part)), SystemReason(err)}));
    }
    if (slash == std::string::npos) break;
  }
}

// Makes a rename or deletion in the folder itself durable. A failure is not reported, as the
// change has already taken effect by then.
void SyncFolder(const std::string& folder) {
  const FileHandle fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

// write may take only some of the bytes, so the loop goes on with the rest, and a call interrupted
// by a signal is repeated. On false, errno still holds the reason.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The preset's file as an entry of its own, a link not followed.
bool IsPresetFile(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string PresetFolder() {
  constexpr std::string_view kBelowConfig = "/tovrin/vorlagen";
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative or empty XDG_CONFIG_HOME is ignored, as the XDG rules ask for an absolute path.
  if (config != nullptr && config[0] == '/') return config + std::string(kBelowConfig);
  const char* home = std::getenv("HOME");
  std::string homeFolder = home != nullptr ? home : "";
  if (homeFolder.empty()) {
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, hence the test of found. pw_dir points
    // into buffer, so it is copied while buffer still exists.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
      homeFolder = found->pw_dir;
    }
  }
  if (homeFolder.empty()) {
    throw PresetError(Tr(U"Der Ordner der Vorlagen ist unbekannt: weder XDG_CONFIG_HOME noch HOME ist gesetzt."));
  }
  return homeFolder + "/.config" + std::string(kBelowConfig);
}

std::vector<Text> ListPresets(const std::string& folder) {
  std::vector<Text> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    const int err = errno;
    // A folder that does not exist yet means no presets and is not an error; CreateFolder makes it
    // on the first save.
    if (err == ENOENT) return names;
    throw PresetError(Fill(Tr(U"Der Ordner %1 der Vorlagen kann nicht gelesen werden: %2."),
                           {QuotedName(FromFsName(folder)), SystemReason(err)}));
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view file = entry->d_name;
    // A file named by the extension alone would give an empty name. Dot files are left out, among
    // them temporary files remaining from an interrupted save.
    if (file.size() <= kPresetExtension.size() || !file.ends_with(kPresetExtension) || file.front() == '.') continue;
    if (entry->d_type != DT_REG) {
      struct stat st;
      // Some file systems do not report a type and give DT_UNKNOWN; only then is the entry itself
      // looked up. Links are left out either way, matching LoadPreset.
      if (entry->d_type != DT_UNKNOWN || ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
          !S_ISREG(st.st_mode)) {
        continue;
      }
    }
    Text name = FromFsName(file.substr(0, file.size() - kPresetExtension.size()));
    try {
      // Names that LoadPreset would refuse are not listed.
      CheckPresetName(name);
    } catch (const PresetError&) {
      continue;
    }
    names.push_back(std::move(name));
  }
  ::closedir(dir);
  SortNaturally(names);
  return names;
}

Chain LoadPreset(const std::string& folder, const Text& name) {
  CheckPresetName(name);
  // O_NOFOLLOW: a link under the preset's name is never followed.
  // O_NONBLOCK: a pipe under that name never waits for a writer.
  const FileHandle fd(
      ::open(PathOf(folder, name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  const int openError = fd.get() < 0 ? errno : 0;
  if (openError == ENOENT || openError == ENOTDIR) throw Missing(name);
  const PresetError notAFile(
      Fill(Tr(U"Die Vorlage %1 wird nicht gelesen: ihre Datei ist keine gew\u00F6hnliche Datei."), {QuotedName(name)}));
  // ELOOP is what open reports for a link because of O_NOFOLLOW.
  if (openError == ELOOP) throw notAFile;
  if (openError != 0) throw Failed(kReadFailed, name, openError);
  struct stat st;
  // Asks the open descriptor and not the path, so the answer concerns the very file that is read
  // below.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) throw notAFile;
  const PresetError tooLarge(Fill(Tr(U"Die Vorlage %1 wird nicht gelesen: ihre Datei ist gr\u00F6\u00DFer als %2 KiB."),
                                  {QuotedName(name), ToText(kMaxPresetBytes / 1024)}));
  if (st.st_size > static_cast<off_t>(kMaxPresetBytes)) throw tooLarge;
  // Read one byte beyond the bound: a file that grew meanwhile is refused too.
  std::string bytes(kMaxPresetBytes + 1, '\0');
  size_t size = 0;
  while (size < bytes.size()) {
    const ssize_t n = ::read(fd.get(), bytes.data() + size, bytes.size() - size);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Failed(kReadFailed, name, errno);
    }
    size += static_cast<size_t>(n);
  }
  if (size > kMaxPresetBytes) throw tooLarge;
  bytes.resize(size);
  return ParsePresetFile(bytes, name);
}

void SavePreset(const std::string& folder, const Text& name, const Chain& steps, bool replace) {
  CheckPresetName(name);
  // Comes before anything is written: a chain that can't be saved throws here, and an existing
  // preset stays untouched.
  const std::string text = PresetFileText(steps);
  const std::string path = PathOf(folder, name);
  // Gives an early answer without writing. A file that appears after this test is still caught by
  // MoveWithoutReplacing below.
  if (!replace && ::access(path.c_str(), F_OK) == 0) {
    throw PresetError(Fill(Tr(U"Die Vorlage %1 gibt es schon."), {QuotedName(name)}));
  }
  CreateFolder(folder);
  // The temporary file starts with a dot: it is never taken for a preset.
  std::string temporary = folder + "/.vorlage-XXXXXX";
  // mkostemp fills in the six X in place, so temporary then holds the real path. Lying in the same
  // folder, the file can be renamed without crossing file systems.
  FileHandle fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) throw Failed(kSaveFailed, name, errno);
  // The content is written and flushed to disk before the rename, so the preset's name never
  // points to a half-written file. The first error is kept, and close is checked as well because
  // it may report a late write error.
  int err = WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0 ? 0 : errno;
  if (!fd.Close() && err == 0) err = errno;
  if (err != 0) {
    ::unlink(temporary.c_str());
    throw Failed(kSaveFailed, name, err);
  }
  err = replace ? (::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno)
                : MoveWithoutReplacing(temporary, path);
  if (err != 0) {
    ::unlink(temporary.c_str());
    if (err == EEXIST && !replace) throw PresetError(Fill(Tr(U"Die Vorlage %1 gibt es schon."), {QuotedName(name)}));
    throw Failed(kSaveFailed, name, err);
  }
  SyncFolder(folder);
}

void RenamePreset(const std::string& folder, const Text& from, const Text& to) {
  CheckPresetName(from);
  CheckPresetName(to);
  const std::string oldPath = PathOf(folder, from);
  // Checked before the two names are compared, so renaming a missing preset to its own name still
  // reports it as missing.
  if (!IsPresetFile(oldPath)) throw Missing(from);
  if (from == to) return;
  const int err = MoveWithoutReplacing(oldPath, PathOf(folder, to));
  if (err == EEXIST) throw PresetError(Fill(Tr(U"Die Vorlage %1 gibt es schon."), {QuotedName(to)}));
  // The file can disappear between the check above and the move.
  if (err == ENOENT) throw Missing(from);
  if (err != 0) throw Failed(TrMark(U"Die Vorlage %1 kann nicht umbenannt werden: %2."), from, err);
  SyncFolder(folder);
}

void DeletePreset(const std::string& folder, const Text& name) {
  CheckPresetName(name);
  const std::string path = PathOf(folder, name);
  if (!IsPresetFile(path)) throw Missing(name);
  if (::unlink(path.c_str()) != 0) {
    // Someone else may have deleted the file since the check; that gives the same message as a
    // preset that never existed.
    if (errno == ENOENT) throw Missing(name);
    throw Failed(TrMark(U"Die Vorlage %1 kann nicht gel\u00F6scht werden: %2."), name, errno);
  }
  SyncFolder(folder);
}

}  // namespace tovrin
