// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the helper's side of the date reader's protocol: the
// requests tovrin-exif reads, split into frames whatever pieces they come
// in. A frame is bounded, and a request is exactly 'Q' and its number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/exif_protocol.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tovrin::ExifFrameReader frames;
  std::string payload;
  // Byte by byte for the first bytes, then the rest at once.
  const size_t single = size < 16 ? size : 16;
  for (size_t at = 0; at <= size; at = at < single ? at + 1 : size + 1) {
    frames.Append(at < single ? bytes.substr(at, 1) : bytes.substr(single));
    for (;;) {
      const auto result = frames.Next(payload);
      if (result == tovrin::ExifFrameReader::Result::NeedMore) break;
      if (result == tovrin::ExifFrameReader::Result::Broken) return 0;
      Check(!payload.empty() && payload.size() <= tovrin::kMaxExifFrame);
      if (const auto number = tovrin::ParseExifRequest(payload)) {
        Check(payload.size() == 5 && payload[0] == 'Q');
        Check(tovrin::EncodeExifRequest(*number).substr(4) == payload);
      }
    }
  }
  return 0;
}
