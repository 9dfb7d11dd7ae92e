// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/error.h"

namespace tovrin {

// The refusal of a rename by the file system, shared by every page's run.
inline constexpr char32_t kRenameFailed[] = U"Datei kann leider nicht umbenannt werden.";

}  // namespace tovrin
