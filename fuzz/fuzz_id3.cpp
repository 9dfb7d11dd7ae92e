// SPDX-License-Identifier: GPL-3.0-or-later
// The ID3 tag reader on arbitrary file contents: in memory, with the two
// parts it reads held in buffers of exactly their size (so that any byte
// examined past them is a sanitizer finding), and from a real file, which
// must give the same fields; the name parts made from them must be fit for
// a file name (fuzz/tag_checks.h).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/scratch_file.h"
#include "fuzz/tag_checks.h"
#include "tags/id3.h"

namespace {

fuzz::ScratchFile g_file;

using fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_file.Create("id3", "song.mp3");  // every input is written to it
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovrin;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  TagFields fields;
  if (size > kId3v1Size) {
    const size_t n = std::min(size, TagReadSize(bytes));
    const std::unique_ptr<char[]> head(new char[n]);
    const std::unique_ptr<char[]> tail(new char[kId3v1Size]);
    std::memcpy(head.get(), data, n);
    std::memcpy(tail.get(), data + size - kId3v1Size, kId3v1Size);
    fields = ParseTagFields({head.get(), n}, {tail.get(), kId3v1Size});
  }
  Check(fields == TagFieldsOfBytes(bytes));
  for (const Text* text : {&fields.Title, &fields.Album, &fields.Artist}) {
    Check(text->size() <= std::min(size, TagReadSize(bytes)));
  }
  fuzz::CheckNameParts(fields);

  // Every encoding byte on the whole input as a frame's text.
  const std::string latin1 = Latin1FrameBytes(bytes);
  const bool marked = size >= 4 && data[0] == 0xFF && data[1] == 0xFE;
  Check(latin1.size() == (marked ? (size - 2) / 2 : size));
  for (const unsigned char encoding : {0, 1, 2, 3, 4}) {
    const Text decoded = DecodeFrameText(encoding, bytes);
    if (decoded == FromCp1252(latin1)) continue;  // read as ISO-8859-1
    Check(encoding >= 1 && encoding <= 3);
    if (encoding == 3) {
      Check(ToUtf8(decoded) == bytes);  // valid UTF-8 comes back whole
    } else {
      // At most one character per two bytes, and never a lone surrogate.
      Check(decoded.size() <= size / 2);
      for (const char32_t c : decoded) Check(c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF));
    }
  }

  if (g_file.Write(data, size)) Check(ReadTagFields(FromFsName(g_file.path())) == fields);
  return 0;
}
