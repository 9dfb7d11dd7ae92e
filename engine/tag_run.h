// SPDX-License-Identifier: GPL-3.0-or-later
// The run of the "MP3-Tag" page: names from the ID3 tags of the selected
// MP3 files and, when asked, from the tags of FLAC, Ogg, Opus and M4A files.
#pragma once

#include <functional>

#include "engine/rename_loop.h"
#include "engine/run.h"
#include "tags/tag_names.h"

namespace tovrin {

inline constexpr char32_t kAllNothing[] = U"Alles Nichts macht keinen Sinn.";

// The controls of the "MP3-Tag" page.
struct TagOptions {
  TagChoices choices{U"Interpret", U"Nichts", U"Nummer", U"Titel"};  // "Dateiname Teil 1:" to "4:"
  Text separator = U" - ";  // "Trennzeichen:", as typed
  int digits = 2;           // "Anzahl Stellen der Nummer"
  // "Auch FLAC, Ogg, Opus und M4A": .flac, .ogg, .oga, .opus, .m4a and .mp4
  // files take part too, their tags read with TagLib.
  bool otherFormats = false;
  // "MP3-Tags mit TagLib lesen (auch ID3v2.2)": the MP3 files are read by
  // TagLib like the other formats instead of the program's own reader.
  bool mp3ByTagLib = false;
  friend bool operator==(const TagOptions&, const TagOptions&) = default;
};

// Whether the run renames a file of this name: its extension, lower-cased,
// is ".mp3", or with otherFormats one of the TagLib formats.
bool TakesPartInTagRun(const Text& name, const TagOptions& options);

// What the page does to the name of a file that takes part: the tags of the
// file read by its name on disk (ctx.selected at its place; a file that
// cannot be opened raises the reader's error), the fields completed with
// the running number (carried from the last track met, counting on by the
// files counted before it), composed with the cleaned separator, and the
// extension of the name given appended; an empty composition raises
// "Alles Nichts macht keinen Sinn.". ctx must outlive the function.
NameFunction TagNames(RunContext& ctx, const TagOptions& options);

// Called with true when the run starts and with false as its first closing
// step, before the list refresh and the journal: the window shows the
// hourglass cursor in between.
using BusyCallback = std::function<void(bool busy)>;

// Ends the busy state when a run's body ends, however it ends.
class BusyScope {
 public:
  explicit BusyScope(const BusyCallback& busy) : busy_(busy) {}
  ~BusyScope() {
    if (busy_) busy_(false);
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  const BusyCallback& busy_;
};

// Renames the selected files that take part (others are passed over without
// a word) to the name composed from their tags, with the old extension
// appended as written. Per file: the tags are read (a file
// that cannot be opened stops the run with the reader's error, before the
// write check), the fields completed, and an empty composed name stops the
// run with "Alles Nichts macht keinen Sinn." before anything of that file is
// changed. A file the write check rejects is passed over and does not
// advance the running number. Sets no time stamps and asks nothing about
// risky extensions. The separator is cleaned with CleanSeparator first; the
// window writes that cleaned text into its edit before calling the run.
void RenameByTag(RunContext& ctx, const TagOptions& options, const BusyCallback& busy = {});

}  // namespace tovrin
