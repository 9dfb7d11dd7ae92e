// SPDX-License-Identifier: GPL-3.0-or-later
// The same four fields (title, artist, album, track) of every MP3 file of a
// folder, read with TagLib (tags only, no audio properties). Prints one line
// per file, like a probe run.
//
//   taglib_fields DIR
#include <unistd.h>

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "mp3_names.h"

int main(int argc, char** argv) {
  const std::vector<std::string> names = Mp3NamesOrExit(argc, argv, "taglib_fields");
  for (const std::string& name : names) {
    const TagLib::FileRef file(name.c_str(), false);
    if (file.isNull() || !file.tag()) continue;
    const TagLib::Tag* tag = file.tag();
    std::printf("%s\t%s - %02u - %s (%s)\n", name.c_str(), tag->artist().toCString(true),
                tag->track(), tag->title().toCString(true), tag->album().toCString(true));
  }
  return 0;
}
