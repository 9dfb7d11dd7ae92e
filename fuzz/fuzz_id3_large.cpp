// SPDX-License-Identifier: GPL-3.0-or-later
// The ID3 reader's two ways of reading, against each other, on files larger
// than a fuzz input: the first two bytes of the input put a gap of filler
// (up to 255 KiB) at an offset the next two bytes give, into the rest of the
// input. So tags beyond 128 KiB, frames after a large picture, texts that run
// past the declared tag and the reads across the first page all occur. The
// reader of the file, which reads only what its parse looks at, must give
// exactly the fields of the parse of the whole buffer.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/scratch_file.h"
#include "tags/id3.h"

namespace {

fuzz::ScratchFile g_file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_file.Create("id3-large", "song.mp3");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovrin;
  if (size < 4) return 0;
  const std::size_t gap = std::size_t{data[0]} * 1024 + data[1] % 16;
  const std::string rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  const std::size_t at = std::min<std::size_t>((std::size_t{data[2]} << 8) | data[3], rest.size());
  std::string file = rest.substr(0, at);
  file.append(gap, rest.empty() ? '\0' : rest[at % rest.size()]);
  file += rest.substr(at);

  if (!g_file.Write(file.data(), file.size())) return 0;
  if (!(ReadTagFields(FromFsName(g_file.path())) == TagFieldsOfBytes(file))) __builtin_trap();
  return 0;
}
