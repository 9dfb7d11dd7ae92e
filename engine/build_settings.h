// SPDX-License-Identifier: GPL-3.0-or-later
// The settings of the build that both front ends name: the version, and the
// author, contact and homepage of the window's About box.
#pragma once

#include <string>
#include <string_view>

namespace tovrin {

// The text of --version: "<program> (Tovrin) <version>", then the author,
// the contact and the homepage, each on its own line.
std::string VersionText(std::string_view program);

}  // namespace tovrin
