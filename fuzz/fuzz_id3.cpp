// The ID3 tag reader on arbitrary file contents: in memory, with the two
// parts it reads held in buffers of exactly their size (so that any byte
// examined past them is a sanitizer finding), and from a real file, which
// must give the same fields; the name parts made from them must be fit for
// a file name.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/scratch_file.h"
#include "tags/id3.h"
#include "tags/tag_names.h"

namespace {

fuzz::ScratchFile g_file;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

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
    const size_t n = std::min(size, kTagReadSize);
    const std::unique_ptr<char[]> head(new char[n]);
    const std::unique_ptr<char[]> tail(new char[kId3v1Size]);
    std::memcpy(head.get(), data, n);
    std::memcpy(tail.get(), data + size - kId3v1Size, kId3v1Size);
    fields = ParseTagFields({head.get(), n}, {tail.get(), kId3v1Size});
  }
  Check(fields == TagFieldsOfBytes(bytes));
  Check(std::all_of(fields.Track.begin(), fields.Track.end(),
                    [](char c) { return c >= '0' && c <= '9'; }));
  for (const std::string* text : {&fields.Title, &fields.Album, &fields.Artist}) {
    Check(text->size() <= std::min(size, kTagReadSize));
  }

  // The fields as name parts: never empty, never a character a name cannot hold.
  long long runningNumber = 1;
  const TagParts parts = CompleteTagParts(fields, runningNumber, 2);
  for (const Text* part : {&parts.Artist, &parts.Album, &parts.Track, &parts.Title}) {
    Check(!part->empty());
    Check(part->find_first_of(U"\"*/:<>?\\|") == Text::npos);
    for (const char32_t c : *part) Check(c >= 32);
  }
  Check(runningNumber >= 1 && runningNumber <= 2147483647);

  const std::string decoded = DecodeFrameText(bytes);
  const bool utf16 = size >= 4 && data[0] == 0xFF && data[1] == 0xFE;
  Check(decoded.size() == (utf16 ? (size - 2) / 2 : size));

  if (g_file.Write(data, size)) Check(ReadTagFields(FromFsName(g_file.path())) == fields);
  return 0;
}
