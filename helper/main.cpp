// SPDX-License-Identifier: GPL-3.0-or-later
// tovrin-exif: reads the date taken of the photos that Tovrin hands it as
// open files over the socket on descriptor 3, several in one message, and
// answers each with its Exif.Photo.DateTimeOriginal, a message's answers
// together. It runs as a process of its own, with
// a bound on its memory, so that a hostile photo can at worst end this
// process; Tovrin then starts it again for the next photo.
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <exiv2/exiv2.hpp>
#include <optional>
#include <string>

#include "engine/exif_protocol.h"
#include "engine/photo_dates.h"

namespace {

constexpr int kSocket = 3;
constexpr rlim_t kMemoryLimit = rlim_t{1} << 30;  // address space: 1 GiB

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

void SetLimits() {
  // The sanitizer reserves terabytes of address space; a bound on it would
  // stop the helper before its first photo.
  if (!kAddressSanitizer) {
    const struct rlimit memory{kMemoryLimit, kMemoryLimit};
    ::setrlimit(RLIMIT_AS, &memory);
  }
  const struct rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
}

std::optional<std::string> DateTimeOriginal(const Exiv2::ExifData& exif) {
  const auto found = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
  if (found == exif.end()) return std::nullopt;
  return found->toString();
}

// The date taken of the open file fd, a regular file as the program checked.
// A JPEG's Exif block alone is read (at most 64 KiB, see FindJpegExif) and
// handed to exiv2 from memory; any other photo goes to exiv2 through its
// path in /proc: exiv2 0.27 opens a path and reads from it as it needs,
// never the whole file.
std::optional<std::string> DateTaken(int fd) {
  const auto readFile = [fd](std::uint64_t offset, char* into, size_t size) -> size_t {
    ssize_t got;
    do {
      got = ::pread(fd, into, size, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    return got > 0 ? static_cast<size_t>(got) : 0;
  };
  // The first page, read once: it holds most photos' Exif block whole.
  char head[4096];
  size_t inHead = 0;
  while (inHead < sizeof(head)) {
    const size_t more = readFile(inHead, head + inHead, sizeof(head) - inHead);
    if (more == 0) break;
    inHead += more;
  }
  const tovrin::ReadAt read = [&](std::uint64_t offset, char* into, size_t size) -> size_t {
    if (offset >= inHead) return readFile(offset, into, size);
    const size_t count = std::min<size_t>(size, inHead - offset);
    std::memcpy(into, head + offset, count);
    return count;
  };
  try {
    if (inHead >= 3 && std::memcmp(head, "\xFF\xD8\xFF", 3) == 0) {
      const std::optional<std::string> block = tovrin::FindJpegExif(read);
      if (!block) return std::nullopt;
      Exiv2::ExifData exif;
      Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(block->data()),
                                static_cast<std::uint32_t>(block->size()));
      return DateTimeOriginal(exif);
    }
    const auto image = Exiv2::ImageFactory::open("/proc/self/fd/" + std::to_string(fd), false);
    if (image.get() == nullptr) return std::nullopt;
    image->readMetadata();
    return DateTimeOriginal(image->exifData());
  } catch (...) {
    // A damaged photo, or one that wants more memory than the bound: no date.
    return std::nullopt;
  }
}

bool SendAll(const std::string& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t sent = ::send(kSocket, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    at += static_cast<size_t>(sent);
  }
  return true;
}

}  // namespace

int main() {
  SetLimits();
  Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
  Exiv2::enableBMFF(true);  // exiv2 0.27 reads HEIC and AVIF only when asked to
  tovrin::ExifFrameReader frames;
  std::deque<int> files;  // descriptors received, in order
  std::string payload;
  // The answers to a message's requests go back together once its photos
  // are read: one write and one wake-up of the program for the lot. Those
  // held longer than kHoldAnswers go before the next photo is read, so
  // slow photos are answered one by one.
  using Clock = std::chrono::steady_clock;
  constexpr auto kHoldAnswers = std::chrono::milliseconds(20);
  std::string answers;
  Clock::time_point firstHeld;
  for (;;) {
    char buffer[4096];
    const ssize_t got = tovrin::ReceiveExifRequests(kSocket, buffer, sizeof(buffer), files);
    if (got <= 0) return 0;  // Tovrin is done, or gone
    frames.Append(std::string_view(buffer, static_cast<size_t>(got)));
    for (;;) {
      const auto result = frames.Next(payload);
      if (result == tovrin::ExifFrameReader::Result::NeedMore) break;
      if (result == tovrin::ExifFrameReader::Result::Broken) return 1;
      const std::optional<std::uint32_t> number = tovrin::ParseExifRequest(payload);
      if (!number || files.empty()) return 1;
      if (!answers.empty() && Clock::now() - firstHeld >= kHoldAnswers) {
        if (!SendAll(answers)) return 0;
        answers.clear();
      }
      const int fd = files.front();
      files.pop_front();
      const std::optional<std::string> date = DateTaken(fd);
      ::close(fd);
      if (answers.empty()) firstHeld = Clock::now();
      answers += tovrin::EncodeExifReply(*number, date);
    }
    if (!answers.empty() && !SendAll(answers)) return 0;
    answers.clear();
  }
}
