#include "tags/id3.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "text/error.h"

namespace tovrin {
namespace {

long DefaultReadAt(int fd, void* buffer, std::size_t count, std::int64_t offset) {
  return static_cast<long>(::pread(fd, buffer, count, static_cast<off_t>(offset)));
}

testing::ReadAtFn g_readAt = DefaultReadAt;

unsigned char Byte(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

// B0·2^21 + B1·2^14 + B2·2^7 + B3, every byte with all eight bits.
std::int64_t SyncsafeSize(std::string_view bytes, std::size_t at) {
  return (std::int64_t{Byte(bytes, at)} << 21) + (std::int64_t{Byte(bytes, at + 1)} << 14) +
         (std::int64_t{Byte(bytes, at + 2)} << 7) + std::int64_t{Byte(bytes, at + 3)};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first run of ASCII digits: "3/12" gives "3", "CD1-5" gives "1".
std::string FirstDigits(std::string_view text) {
  const auto first = std::find_if(text.begin(), text.end(), IsDigit);
  const auto end = std::find_if_not(first, text.end(), IsDigit);
  return std::string(first, end);
}

// The decoded text of a frame, or empty when the frame is not found.
std::string FrameText(std::string_view head, std::int64_t tagSize, std::string_view id) {
  const auto* buffer = reinterpret_cast<const unsigned char*>(head.data());
  const std::optional<std::size_t> at = FindFrame(buffer, head.size(), tagSize, id);
  if (!at) return std::string();
  const std::size_t textStart = *at + 11;
  if (textStart >= head.size()) return std::string();
  const std::int64_t frameSize = SyncsafeSize(head, *at + 4);
  if (frameSize <= 1) return std::string();
  const std::size_t length =
      std::min(static_cast<std::size_t>(frameSize - 1), head.size() - textStart);
  return DecodeFrameText(head.substr(textStart, length));
}

// Read once, retrying only an interrupted call; a failed read counts as
// nothing read.
std::size_t ReadOnce(int fd, char* buffer, std::size_t count, std::int64_t offset) {
  long got;
  do {
    got = g_readAt(fd, buffer, count, offset);
  } while (got < 0 && errno == EINTR);
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

Text FullPath(const Text& fileName) {
  if (!fileName.empty() && fileName.front() == U'/') return fileName;
  std::string cwd(4096, '\0');
  while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
    if (errno != ERANGE) return fileName;
    cwd.resize(cwd.size() * 2);
  }
  cwd.resize(std::strlen(cwd.c_str()));
  if (cwd.empty() || cwd.back() != '/') cwd += '/';
  return FromFsName(cwd) + fileName;
}

class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::size_t> FindFrame(const unsigned char* buffer, std::size_t n,
                                     std::int64_t tagSize, std::string_view identifier) {
  constexpr std::size_t kFirst = 10;
  if (identifier.size() != 4 || n < kFirst + 4) return std::nullopt;
  // Offset 10 is examined even when the tag claims to end before it.
  const std::int64_t last =
      std::max<std::int64_t>(kFirst, std::min(tagSize - 2, static_cast<std::int64_t>(n - 4)));
  for (std::size_t o = kFirst; static_cast<std::int64_t>(o) <= last; ++o) {
    if (std::memcmp(buffer + o, identifier.data(), 4) == 0) return o;
  }
  return std::nullopt;
}

std::string DecodeFrameText(std::string_view raw) {
  if (raw.size() < 4 || Byte(raw, 0) != 0xFF || Byte(raw, 1) != 0xFE) return std::string(raw);
  std::string low;
  low.reserve(raw.size() / 2);
  for (std::size_t i = 2; i + 1 < raw.size(); i += 2) low += raw[i];
  return low;
}

TagFields ParseTagFields(std::string_view head, std::string_view tail) {
  TagFields fields;
  if (head.size() >= 10 && head.substr(0, 3) == "ID3") {
    const std::int64_t tagSize = SyncsafeSize(head, 6);
    fields.Title = FrameText(head, tagSize, "TIT2");
    fields.Album = FrameText(head, tagSize, "TALB");
    fields.Track = FirstDigits(FrameText(head, tagSize, "TRCK"));
    fields.Artist = FrameText(head, tagSize, "TPE1");
  }
  if (tail.size() == kId3v1Size && tail.substr(0, 3) == "TAG") {
    // A field the ID3v2 tag filled is kept, even when it is only a NUL byte.
    if (fields.Artist.empty()) fields.Artist = tail.substr(33, 30);
    if (fields.Album.empty()) fields.Album = tail.substr(63, 30);
    if (fields.Title.empty()) fields.Title = tail.substr(3, 30);
    const unsigned char track = Byte(tail, 126);
    if (fields.Track.empty() && track >= 1 && track <= 31) fields.Track = std::to_string(track);
  }
  return fields;
}

TagFields TagFieldsOfBytes(std::string_view file) {
  if (file.size() <= kId3v1Size) return TagFields();
  return ParseTagFields(file.substr(0, std::min(file.size(), kTagReadSize)),
                        file.substr(file.size() - kId3v1Size));
}

TagFields ReadTagFields(const Text& fileName) {
  // O_NONBLOCK: a FIFO under an .mp3 name must not hang the window; it has
  // size 0 and is not read. Regular files ignore the flag.
  const int fd = ::open(ToFsName(fileName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int err = errno;
    throw IoError(U"Datei %s kann nicht geöffnet werden. %s", FullPath(fileName), err);
  }
  const OpenFile file(fd);
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_size <= static_cast<off_t>(kId3v1Size)) return TagFields();
  const auto size = static_cast<std::int64_t>(st.st_size);

  // One buffer for every file, aligned: zero-filling 128 KiB per file cost
  // more than parsing, and the kernel copies slower into a misaligned one.
  alignas(4096) static thread_local char head[kTagReadSize];
  char tail[kId3v1Size];
  const std::size_t headSize =
      ReadOnce(fd, head, static_cast<std::size_t>(std::min<std::int64_t>(size, kTagReadSize)), 0);
  const std::size_t tailSize =
      ReadOnce(fd, tail, kId3v1Size, size - static_cast<std::int64_t>(kId3v1Size));
  return ParseTagFields(std::string_view(head, headSize), std::string_view(tail, tailSize));
}

namespace testing {
void SetTagReadCall(ReadAtFn call) { g_readAt = call; }
void ResetTagReadCall() { g_readAt = DefaultReadAt; }
}  // namespace testing

}  // namespace tovrin
