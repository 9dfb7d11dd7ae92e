// SPDX-License-Identifier: GPL-3.0-or-later
// The "Position" page's rule: the characters between two fixed positions of a
// name replaced by a text.
#pragma once

#include "text/text.h"

namespace tovrin {

// Head + text + tail, where the head is the first from - 1 characters of the
// name and the tail the characters from position before on (positions count
// from 1). Any whole numbers are valid: from or before of 1 or less take
// nothing away at the front, positions beyond the end take the whole name.
// before == from inserts; before < from repeats the characters between them.
Text ReplaceAtPosition(const Text& name, long long from, long long before, const Text& text);

}  // namespace tovrin
