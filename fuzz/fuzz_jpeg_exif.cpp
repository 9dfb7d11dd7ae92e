// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the walk over a JPEG's segments by which the helper
// process finds the Exif block it hands to exiv2: whatever the bytes, the
// block is at most one segment's payload, is bytes of the file itself
// (after "Exif\0\0" in an APP1 segment), and is found within the bounds of
// the search, reading only a little of a large file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/photo_dates.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::uint64_t read = 0;
  std::uint64_t furthest = 0;
  const tovrin::ReadAt readAt = [&](std::uint64_t offset, char* into, size_t count) -> size_t {
    if (offset >= size) return 0;
    const size_t n = std::min<size_t>(count, size - offset);
    std::memcpy(into, data + offset, n);
    read += n;
    furthest = std::max(furthest, offset + n);
    return n;
  };
  const std::optional<std::string> block = tovrin::FindJpegExif(readAt);
  if (block) {
    Check(bytes.substr(0, 3) == "\xFF\xD8\xFF");
    Check(block->size() <= 65535 - 8);
    const std::string marked = std::string("Exif", 4) + std::string(2, '\0') + *block;
    bool inApp1 = false;
    for (size_t at = bytes.find(marked); at != std::string_view::npos && !inApp1;
         at = bytes.find(marked, at + 1)) {
      inApp1 = at >= 4 && bytes.substr(at - 4, 2) == "\xFF\xE1" && at - 4 < tovrin::kMaxExifSearch;
    }
    Check(inApp1);
  }
  // One page per segment looked at, and the block.
  Check(read <= tovrin::kMaxExifSearch + tovrin::kMaxJpegSegments * 4096 + 65536 + 4096);
  return 0;
}
