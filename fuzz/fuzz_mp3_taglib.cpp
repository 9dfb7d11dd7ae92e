// MP3 files read by TagLib, as "MP3-Tags mit TagLib lesen" reads them, on
// arbitrary file contents: the fields must be bounded by what the reader
// may look at, the track made of digits, and the name parts made from them
// fit for a file name.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/scratch_file.h"
#include "tags/audio_tags.h"
#include "tags/tag_names.h"
#include "text/display.h"

namespace {

fuzz::ScratchFile g_file;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_file.Create("mp3-taglib", "song.mp3");  // every input is written to it
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovrin;
  if (!g_file.Write(data, size)) return 0;
  const TagFields fields = ReadMp3TagLibFields(FromFsName(g_file.path()));
  Check(std::all_of(fields.Track.begin(), fields.Track.end(),
                    [](char32_t c) { return c >= U'0' && c <= U'9'; }));
  // Several values are joined by ", ": at most three characters per byte.
  for (const Text* text : {&fields.Title, &fields.Album, &fields.Artist}) {
    Check(text->size() <= 3 * size);
  }

  long long runningNumber = 1;
  const TagParts parts = CompleteTagParts(fields, runningNumber, 2);
  for (const Text* part : {&parts.Artist, &parts.Album, &parts.Track, &parts.Title}) {
    Check(!part->empty());
    Check(part->find_first_of(U"\"*/:<>?\\|") == Text::npos);
    for (const char32_t c : *part) {
      Check(c >= 32 && !(c >= 0x7F && c <= 0x9F) && !IsInvisibleFormatChar(c));
    }
  }
  Check(runningNumber >= 1 && runningNumber <= 2147483647);
  return 0;
}
