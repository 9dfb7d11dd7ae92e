// SPDX-License-Identifier: GPL-3.0-or-later
// MP3 files read by TagLib, as "MP3-Tags mit TagLib lesen" reads them, on
// arbitrary file contents: the fields must be bounded by the bytes read and
// the name parts made from them fit for a file name (fuzz/tag_checks.h).
#include <cstdint>
#include <string>

#include "fuzz/scratch_file.h"
#include "fuzz/tag_checks.h"
#include "tags/audio_tags.h"

namespace {

fuzz::ScratchFile g_file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_file.Create("mp3-taglib", "song.mp3");  // every input is written to it
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovrin;
  if (!g_file.Write(data, size)) return 0;
  const TagFields fields = ReadMp3TagLibFields(FromFsName(g_file.path()));
  // Several values are joined by ", ": at most three characters per byte.
  for (const Text* text : {&fields.Title, &fields.Album, &fields.Artist}) {
    fuzz::Check(text->size() <= 3 * size);
  }
  fuzz::CheckNameParts(fields);
  return 0;
}
