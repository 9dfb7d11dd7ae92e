// SPDX-License-Identifier: GPL-3.0-or-later
// The words between the program and tovrin-exif, the helper process that
// reads the date taken of photos: both sides take what the other writes as
// hostile, so every frame is bounded and checked before it is used.
//
// A frame is its payload's length (4 bytes, little-endian, 1 to
// kMaxExifFrame) and the payload. The program asks with a request, 'Q' and a
// number (4 bytes, little-endian), the photo's descriptor passed beside its
// bytes; the helper answers with 'A', the same number and either 0 (no date
// taken) or 1 and the text of Exif.Photo.DateTimeOriginal (1 to
// kMaxExifDateText bytes), which the program checks with ParseExifDateTime.
// Several requests may come in one message, their descriptors beside it in
// the same order (at most kMaxExifBatch); the helper answers them in the
// order asked, and may hold answers back until it has read the photos of
// the whole message (so a helper that fails may have read the photos
// before the one it failed on).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace tovrin {

inline constexpr size_t kMaxExifFrame = 128;
inline constexpr size_t kMaxExifDateText = 64;
inline constexpr size_t kMaxExifBatch = 32;

// Splits a stream of bytes into frames, whatever pieces it arrives in.
class ExifFrameReader {
 public:
  enum class Result { NeedMore, Frame, Broken };
  void Append(std::string_view bytes) { buffer_.append(bytes); }
  // The next whole frame's payload; Broken for a length out of bounds, after
  // which the stream is not to be trusted any more.
  Result Next(std::string& payload);

 private:
  std::string buffer_;
  size_t at_ = 0;
};

std::string EncodeExifRequest(std::uint32_t number);
// The number of a request, or nothing for any other payload.
std::optional<std::uint32_t> ParseExifRequest(std::string_view payload);

struct ExifReply {
  std::uint32_t number = 0;
  std::optional<std::string> dateText;  // nothing: no date taken
};
// dateText is cut to kMaxExifDateText bytes; an empty one counts as none.
std::string EncodeExifReply(std::uint32_t number, std::optional<std::string_view> dateText);
std::optional<ExifReply> ParseExifReply(std::string_view payload);

// The helper's side: the next bytes from the socket into buffer, each
// descriptor passed beside them appended to files (closed on exec). The
// count of bytes; 0 when the program closed its end, -1 on an error or when
// more descriptors came than kMaxExifBatch (the kernel closed the rest).
ssize_t ReceiveExifRequests(int socket, char* buffer, size_t size, std::deque<int>& files);

}  // namespace tovrin
