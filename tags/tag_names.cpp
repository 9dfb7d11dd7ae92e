// SPDX-License-Identifier: GPL-3.0-or-later
#include "tags/tag_names.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "rules/normalise.h"
#include "text/display.h"

namespace tovrin {
namespace {

Text PadWithZeros(Text text, int digits) {
  if (static_cast<long long>(text.size()) < digits) {
    text.insert(0, static_cast<size_t>(digits) - text.size(), U'0');
  }
  return text;
}

// The value of a track made of ASCII digits when it fits a 32-bit signed
// integer; leading zeros do not count towards that limit.
std::optional<std::int32_t> TrackValue(const Text& track) {
  if (track.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char32_t c : track) {
    if (c < U'0' || c > U'9') return std::nullopt;
    value = value * 10 + (c - U'0');
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

// A tag field without DEL, the C1 controls U+0080-U+009F and the invisible
// format characters, which, like the codes 0-31 that the clean-up drops,
// must not reach a file name: a tag could hide characters in it or show it
// reversed.
Text WithoutHiddenChars(Text field) {
  std::erase_if(field, [](char32_t c) { return (c >= 0x7F && c <= 0x9F) || IsInvisibleFormatChar(c); });
  return field;
}

}  // namespace

TagParts CompleteTagParts(const TagFields& fields, long long& runningNumber, int digits) {
  const Text running = ToText(runningNumber);
  TagParts parts;
  parts.Artist = CleanFileName(WithoutHiddenChars(fields.Artist), U"Unknown");
  parts.Album = CleanFileName(WithoutHiddenChars(fields.Album), U"Album");
  parts.Title = CleanFileName(WithoutHiddenChars(fields.Title), U"Track" + running);
  parts.Track = CleanFileName(fields.Track, running);

  const std::optional<std::int32_t> value = TrackValue(parts.Track);
  if (value && *value > 0) {
    runningNumber = *value;
  } else {
    parts.Track = running;
  }
  parts.Track = PadWithZeros(parts.Track, digits);
  return parts;
}

Text PartText(const Text& choice, const TagParts& parts) {
  if (choice == kChoiceArtist) return parts.Artist;
  if (choice == kChoiceAlbum) return parts.Album;
  if (choice == kChoiceTrack) return parts.Track;
  if (choice == kChoiceTitle) return parts.Title;
  return Text();
}

const TagChoices& TagProfile(int number) {
  static const TagChoices profiles[4] = {
      {kChoiceArtist, kChoiceNothing, kChoiceTrack, kChoiceTitle},
      {kChoiceTrack, kChoiceNothing, kChoiceArtist, kChoiceTitle},
      {kChoiceArtist, kChoiceNothing, kChoiceNothing, kChoiceTitle},
      {kChoiceArtist, kChoiceAlbum, kChoiceTrack, kChoiceTitle},
  };
  return profiles[number - 1];
}

Text ComposeTagName(const TagChoices& choices, const Text& separator, const TagParts& parts) {
  auto shown = [](const Text& choice) { return choice != kChoiceNothing; };
  Text name;
  for (auto it = choices.begin(); it != choices.end(); ++it) {
    if (!shown(*it)) continue;
    name += PartText(*it, parts);
    if (std::any_of(it + 1, choices.end(), shown)) name += separator;
  }
  return name;
}

Text PreviewSample(const Text& choice, int digits) {
  if (choice == kChoiceTrack) return PadWithZeros(U"1", digits);
  return choice;
}

Text TagPreview(const TagChoices& choices, const Text& separator, int digits) {
  Text preview;
  for (size_t k = 0; k < 3; ++k) {
    if (choices[k] != kChoiceNothing) preview += PreviewSample(choices[k], digits) + separator;
  }
  if (choices[3] != kChoiceNothing) preview += PreviewSample(choices[3], digits);
  return preview;
}

Text CleanSeparator(const Text& separator) {
  Text cleaned = separator;
  for (char32_t& c : cleaned) {
    if (c == U'"') {
      c = U'\'';
    } else if (Text(U"*/:;<>?\\|").find(c) != Text::npos) {
      c = U'-';
    }
  }
  return cleaned;
}

}  // namespace tovrin
