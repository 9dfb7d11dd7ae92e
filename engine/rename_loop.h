// SPDX-License-Identifier: GPL-3.0-or-later
// The one loop of every page's rename run: it visits the selected files in
// the page's order, makes each new name once, batches the journal lines of
// the renames it expects next, checks each file, renames it, stamps its time
// and does the waiting renames at the end. A page gives only its order, how a
// new name is made, and its policies.
#pragma once

#include <functional>
#include <span>

#include "engine/run.h"

namespace tovrin {

// Which files a run stamps with the time stamp of the "Zeitstempel" menu.
enum class StampRule {
  None,            // none: the tag run
  RenamedByCount,  // each renamed file by its count in the run (StampByRunCount)
  EveryVisited,    // every visited file, the base time advancing (StampAndAdvance)
};

// What a new name equal to the old one counts as.
enum class UnchangedName {
  Renamed,     // checked and renamed as any other name, and counted
  PassedOver,  // neither checked nor renamed nor counted; the file is still visited
};

struct RenamePolicy {
  bool journal = true;  // each rename is journalled (and batched ahead)
  StampRule stamps = StampRule::RenamedByCount;
  UnchangedName unchanged = UnchangedName::Renamed;
};

// What a name function is asked: the file's name as the steps before it left
// it (the old name for the first step), the file's place in ctx.selected,
// and how many files the run renamed before it. carried is a number the run
// carries from file to file, 0 at the start: a name function may read it and
// set it for the files after it, whether its own file is then renamed or not
// (the tag run's running number follows the tracks it meets).
struct NameRequest {
  const Text& name;
  size_t index;
  long long renamedBefore;
  long long& carried;
};

// Makes the new name of a file. Functions compose: a second step is given
// the name the first made, with the same index and count. An error raised
// here ends the run at this file, before anything of it is changed; when it
// is raised while the loop looks ahead, the batch ends before the file (its
// journal line is never written ahead), and the file is asked again at its
// turn.
using NameFunction = std::function<Text(const NameRequest&)>;

struct RenameSteps {
  // The places in ctx.selected in the order they are visited; empty: the
  // list's order.
  std::span<const size_t> order{};
  // Whether the file at a place takes part; one that does not is passed over
  // without a word. Empty: every file does.
  std::function<bool(size_t index)> takesPart{};
  NameFunction newName;
  RenamePolicy policy{};
};

// The run's loop inside its closing steps (RunWithClosingSteps): per visited
// file the cancel check, the new name, the write check, RenameOrFail and the
// time stamp; a file the write check rejects is not counted. Then
// FinishRenames, and the count of renamed files goes to the status. Gives
// that count.
long long RenameEach(RunContext& ctx, const RenameSteps& steps);

}  // namespace tovrin
