// SPDX-License-Identifier: GPL-3.0-or-later
// What the fields of every tag reader must give, whatever bytes it read:
// shared by the tag fuzz targets.
#pragma once

#include <algorithm>

#include "tags/id3.h"
#include "tags/tag_names.h"
#include "text/display.h"

namespace fuzz {

inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The track is made of ASCII digits, and the name parts made from the
// fields are never empty and hold no character a file name cannot hold, no
// control character and no invisible format character.
inline void CheckNameParts(const tovrin::TagFields& fields) {
  using namespace tovrin;
  Check(std::all_of(fields.Track.begin(), fields.Track.end(),
                    [](char32_t c) { return c >= U'0' && c <= U'9'; }));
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
}

}  // namespace fuzz
