// SPDX-License-Identifier: GPL-3.0-or-later
#include "tags/id3.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "tags/tag_file.h"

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

bool IsId3v2(std::string_view start) { return start.size() >= 10 && start.substr(0, 3) == "ID3"; }

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// UTF-16 by its byte-order marks; nullopt when the text is not valid UTF-16.
std::optional<Text> DecodeUtf16(std::string_view raw, bool bigEndian, bool markRequired) {
  auto isMark = [&](std::size_t at) {
    return (Byte(raw, at) == 0xFF && Byte(raw, at + 1) == 0xFE) ||
           (Byte(raw, at) == 0xFE && Byte(raw, at + 1) == 0xFF);
  };
  if (markRequired && !raw.empty() && (raw.size() < 2 || !isMark(0))) return std::nullopt;
  Text text;
  text.reserve(raw.size() / 2);
  bool valueStart = true;
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
    auto unitAt = [&](std::size_t at) -> char32_t {
      return bigEndian ? (char32_t{Byte(raw, at)} << 8) | Byte(raw, at + 1)
                       : (char32_t{Byte(raw, at + 1)} << 8) | Byte(raw, at);
    };
    char32_t unit = unitAt(i);
    if (valueStart && (unit == 0xFEFF || unit == 0xFFFE)) {
      if (unit == 0xFFFE) bigEndian = !bigEndian;
      valueStart = false;
      continue;
    }
    valueStart = unit == 0;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 3 >= raw.size()) return std::nullopt;
      const char32_t low = unitAt(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    text += unit;
  }
  return text;
}

// UTF-8; nullopt when the bytes are not valid UTF-8.
std::optional<Text> DecodeUtf8(std::string_view raw) {
  Text text = FromUtf8(raw);
  // Bytes that are not UTF-8 come back as the escapes U+DC80-U+DCFF, which
  // valid UTF-8 cannot give.
  const bool escaped = std::any_of(text.begin(), text.end(),
                                   [](char32_t c) { return c >= 0xDC80 && c <= 0xDCFF; });
  if (escaped) return std::nullopt;
  return text;
}

// The start of a file as a parse sees it: size() bytes, of which Prefix(end)
// gives the first end, reading them first where needed.
class WholeHead {
 public:
  explicit WholeHead(std::string_view bytes) : bytes_(bytes) {}
  std::size_t size() const { return bytes_.size(); }
  std::string_view Prefix(std::size_t end) const { return bytes_.substr(0, end); }

 private:
  std::string_view bytes_;
};

// The decoded text of a frame, or empty when the frame is not found. Looks at
// the bytes of the declared tag (with at least the frame at offset 10), and
// beyond them only at the found frame's text.
template <class Head>
Text FrameText(Head& head, std::int64_t tagSize, std::string_view id) {
  const std::size_t n = head.size();
  const std::size_t tagEnd = static_cast<std::size_t>(std::min<std::int64_t>(
      static_cast<std::int64_t>(n), std::max<std::int64_t>(tagSize + 10, 21)));
  const std::string_view tag = head.Prefix(tagEnd);
  // Searching the first tagEnd bytes finds what searching all n would.
  const std::optional<std::size_t> at =
      FindFrame(reinterpret_cast<const unsigned char*>(tag.data()), tag.size(), tagSize, id);
  if (!at) return Text();
  const std::size_t textStart = *at + 11;
  if (textStart >= n) return Text();
  const std::int64_t frameSize = SyncsafeSize(tag, *at + 4);
  if (frameSize <= 1) return Text();
  const std::size_t length = std::min(static_cast<std::size_t>(frameSize - 1), n - textStart);
  const std::string_view text = head.Prefix(textStart + length);
  if (text.size() <= textStart) return Text();
  return DecodeFrameText(Byte(tag, *at + 10), text.substr(textStart));
}

bool AnyEmpty(const TagFields& fields) {
  return fields.Title.empty() || fields.Album.empty() || fields.Track.empty() ||
         fields.Artist.empty();
}

template <class Head>
TagFields ParseId3v2(Head& head) {
  TagFields fields;
  const std::string_view start = head.Prefix(10);
  if (!IsId3v2(start)) return fields;
  const std::int64_t tagSize = SyncsafeSize(start, 6);
  fields.Title = FrameText(head, tagSize, "TIT2");
  fields.Album = FrameText(head, tagSize, "TALB");
  fields.Track = TrackDigits(FrameText(head, tagSize, "TRCK"));
  fields.Artist = FrameText(head, tagSize, "TPE1");
  return fields;
}

void FillFromId3v1(TagFields& fields, std::string_view tail) {
  if (tail.size() != kId3v1Size || tail.substr(0, 3) != "TAG") return;
  // A field the ID3v2 tag filled is kept, even when it is only a NUL.
  if (fields.Artist.empty()) fields.Artist = FromCp1252(tail.substr(33, 30));
  if (fields.Album.empty()) fields.Album = FromCp1252(tail.substr(63, 30));
  if (fields.Title.empty()) fields.Title = FromCp1252(tail.substr(3, 30));
  const unsigned char track = Byte(tail, 126);
  if (fields.Track.empty() && track >= 1 && track <= 31) fields.Track = ToText(track);
}

// Read until count bytes are in or the file ends, retrying an interrupted
// call; a failed read ends the reading.
std::size_t ReadFully(int fd, char* buffer, std::size_t count, std::int64_t offset) {
  std::size_t got = 0;
  while (got < count) {
    const long n = g_readAt(fd, buffer + got, count - got, offset + static_cast<std::int64_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

// The first page is read at once: the header and, mostly, the whole tag.
constexpr std::size_t kFirstRead = 4096;

// The start of an open file, read as far as the parse asks.
class FileHead {
 public:
  FileHead(int fd, std::int64_t fileSize) : fd_(fd), buffer_(small_) {
    const auto first = static_cast<std::size_t>(
        std::min<std::int64_t>(fileSize, static_cast<std::int64_t>(kFirstRead)));
    n_ = first;
    Read(first);
    if (have_ < first) return;
    n_ = static_cast<std::size_t>(std::min<std::int64_t>(
        fileSize, static_cast<std::int64_t>(TagReadSize(std::string_view(buffer_, have_)))));
    if (n_ > kTagReadSize) {
      large_.reset(new char[n_]);
      std::memcpy(large_.get(), small_, have_);
      buffer_ = large_.get();
    }
  }
  std::size_t size() const { return n_; }
  std::string_view Prefix(std::size_t end) {
    end = std::min(end, n_);
    if (end > have_) Read(end);
    return std::string_view(buffer_, std::min(end, have_));
  }

 private:
  void Read(std::size_t end) {
    const std::size_t got = ReadFully(fd_, buffer_ + have_, end - have_,
                                      static_cast<std::int64_t>(have_));
    have_ += got;
    if (have_ < end) n_ = have_;  // the file ended early: what is there is all there is
  }

  // One buffer for every file, aligned: zero-filling 128 KiB per file cost
  // more than parsing, and the kernel copies slower into a misaligned one.
  alignas(4096) static thread_local char small_[kTagReadSize];
  int fd_;
  std::size_t n_ = 0;
  std::size_t have_ = 0;
  char* buffer_;
  std::unique_ptr<char[]> large_;
};

alignas(4096) thread_local char FileHead::small_[kTagReadSize];

}  // namespace

Text TrackDigits(const Text& text) {
  const auto first = std::find_if(text.begin(), text.end(), IsDigit);
  const auto end = std::find_if_not(first, text.end(), IsDigit);
  return Text(first, end);
}

std::size_t TagReadSize(std::string_view start) {
  if (!IsId3v2(start)) return kTagReadSize;
  const std::int64_t declared = SyncsafeSize(start, 6) + 10;
  return static_cast<std::size_t>(std::clamp<std::int64_t>(
      declared, kTagReadSize, static_cast<std::int64_t>(kLargestTagRead)));
}

std::optional<std::size_t> FindFrame(const unsigned char* buffer, std::size_t n,
                                     std::int64_t tagSize, std::string_view identifier) {
  constexpr std::size_t kFirst = 10;
  if (identifier.size() != 4 || n < kFirst + 4) return std::nullopt;
  // Offset 10 is examined even when the tag claims to end before it.
  const std::int64_t last =
      std::max<std::int64_t>(kFirst, std::min(tagSize - 2, static_cast<std::int64_t>(n - 4)));
  const std::string_view candidates(reinterpret_cast<const char*>(buffer) + kFirst,
                                    static_cast<std::size_t>(last) - kFirst + 4);
  const std::size_t found = candidates.find(identifier);
  if (found == std::string_view::npos) return std::nullopt;
  return kFirst + found;
}

std::string Latin1FrameBytes(std::string_view raw) {
  if (raw.size() < 4 || Byte(raw, 0) != 0xFF || Byte(raw, 1) != 0xFE) return std::string(raw);
  std::string low;
  low.reserve(raw.size() / 2);
  for (std::size_t i = 2; i + 1 < raw.size(); i += 2) low += raw[i];
  return low;
}

Text DecodeFrameText(unsigned char encoding, std::string_view raw) {
  std::optional<Text> text;
  switch (encoding) {
    case 1: text = DecodeUtf16(raw, false, true); break;
    case 2: text = DecodeUtf16(raw, true, false); break;
    case 3: text = DecodeUtf8(raw); break;
    default: break;
  }
  return text ? *std::move(text) : FromCp1252(Latin1FrameBytes(raw));
}

TagFields ParseTagFields(std::string_view head, std::string_view tail) {
  WholeHead whole(head);
  TagFields fields = ParseId3v2(whole);
  FillFromId3v1(fields, tail);
  return fields;
}

TagFields TagFieldsOfBytes(std::string_view file) {
  if (file.size() <= kId3v1Size) return TagFields();
  return ParseTagFields(file.substr(0, std::min(file.size(), TagReadSize(file))),
                        file.substr(file.size() - kId3v1Size));
}

TagFields ReadTagFields(const Text& fileName) {
  const TagFile file(fileName);
  const long long size = file.RegularSize();
  if (size <= static_cast<long long>(kId3v1Size)) return TagFields();
  // Only a few pages are read, at the start and perhaps at the end: the
  // kernel's read-ahead would fetch many more from a cold disk.
  ::posix_fadvise(file.fd(), 0, 0, POSIX_FADV_RANDOM);
  FileHead head(file.fd(), size);
  TagFields fields = ParseId3v2(head);
  // The ID3v1 block can only fill an empty field.
  if (AnyEmpty(fields)) {
    char tail[kId3v1Size];
    const std::size_t got =
        ReadFully(file.fd(), tail, kId3v1Size, size - static_cast<std::int64_t>(kId3v1Size));
    FillFromId3v1(fields, std::string_view(tail, got));
  }
  return fields;
}

namespace testing {
void SetTagReadCall(ReadAtFn call) { g_readAt = call; }
void ResetTagReadCall() { g_readAt = DefaultReadAt; }
}  // namespace testing

}  // namespace tovrin
