// SPDX-License-Identifier: GPL-3.0-or-later
// Names built from the tags of an audio file: what each of the four choices
// stands for, how the chosen parts are joined, and the pattern the status
// bar shows while the user picks them.
#pragma once

#include <array>

#include "tags/id3.h"
#include "text/text.h"

namespace tovrin {

// The items of the four combo boxes. A combo box may also hold typed text.
inline constexpr char32_t kChoiceNothing[] = U"Nichts";
inline constexpr char32_t kChoiceArtist[] = U"Interpret";
inline constexpr char32_t kChoiceAlbum[] = U"Album";
inline constexpr char32_t kChoiceTrack[] = U"Nummer";
inline constexpr char32_t kChoiceTitle[] = U"Titel";

// The texts of the four part choices of the "MP3-Tag" page, in order.
using TagChoices = std::array<Text, 4>;

// The four profiles of the profiles box, 1 to 4: artist - track - title (the
// default), track - artist - title, artist - title, artist - album - track - title.
const TagChoices& TagProfile(int number);

// The name parts of one file, completed: none is empty, none holds a
// character a file name cannot hold, and the track is settled and padded.
struct TagParts {
  Text Artist;
  Text Album;
  Text Track;
  Text Title;
  bool operator==(const TagParts&) const = default;
};

// Completes the fields of one file: DEL, the C1 controls U+0080-U+009F and
// the invisible format characters (IsInvisibleFormatChar) are dropped, then
// CleanFileName with the fallbacks
// "Unknown", "Album", "Track" + runningNumber and runningNumber. Then the
// track is settled: a number from 1 to 2147483647 (leading zeros allowed and
// kept) becomes runningNumber; 0, or a number beyond that range, is replaced
// by runningNumber. Finally "0"s are put in front of the track until it has
// digits characters; a longer track is not shortened. The title's fallback
// uses runningNumber before the track is taken over.
TagParts CompleteTagParts(const TagFields& fields, long long& runningNumber, int digits);

// The part a choice stands for: artist, album, track or title for the four
// names (compared exactly), an empty text for any other choice.
Text PartText(const Text& choice, const TagParts& parts);

// The parts of every choice that is not "Nichts", in order, with the
// separator only between neighbours. A typed choice adds an empty part but
// still counts, so it leaves two separators in a row. Empty when all four
// choices are "Nichts".
Text ComposeTagName(const TagChoices& choices, const Text& separator, const TagParts& parts);

// What the preview shows for a choice: "1" padded with "0"s to digits
// characters for "Nummer", the choice's own text for any other.
Text PreviewSample(const Text& choice, int digits);

// The pattern in words for the status bar: each shown choice among the first
// three is followed by the separator (also when no later part is shown), the
// fourth by nothing. The separator is used as typed; there is no extension.
Text TagPreview(const TagChoices& choices, const Text& separator, int digits);

// The separator as the run uses it: " becomes ', and each of * / : ; < > ? \ |
// becomes -. Every other character stays. The window writes the result back
// into the separator's edit when a run starts.
Text CleanSeparator(const Text& separator);

}  // namespace tovrin
