// SPDX-License-Identifier: GPL-3.0-or-later
// Folders for the window's folder tree, read as the files are: names as
// Text, so a name that is no valid UTF-8 survives the way to the tree and
// back to the disk.
#pragma once

#include <vector>

#include "text/text.h"

namespace tovrin {

// The message of a folder that cannot be made the working folder.
inline constexpr char32_t kFolderOpenFailed[] = U"Das Verzeichnis %s kann nicht geöffnet werden. %s";

struct SubFolder {
  Text name;
  bool hidden = false;  // the name begins with "."
  bool link = false;    // a symbolic link to a folder
};

// The sub-folders of a folder, symbolic links to folders included, in the
// file list's natural order; hidden ones only when asked for.
std::vector<SubFolder> ListFolders(const Text& folder, bool withHidden = false);

// The path names a folder (a link to one counts).
bool IsFolder(const Text& path);
// Something exists under the path.
bool PathExists(const Text& path);
// The path with every link resolved; empty when it cannot be resolved.
Text ResolvedPath(const Text& path);
// Whether path lies inside folder or is it; both absolute and clean.
bool IsInsideFolder(const Text& path, const Text& folder);
// An absolute path made from a path relative to base, without ".", ".."
// and doubled "/"; a trailing "/" stays, because it names a folder.
Text AbsolutePath(const Text& base, const Text& path);
// folder and name joined with one "/".
Text JoinPath(const Text& folder, const Text& name);
// The text after the last "/".
Text LastComponent(const Text& path);
// The path without its last component and without a trailing "/" ("/"
// stays); empty for a path without "/".
Text ParentPath(const Text& path);
// The part of a path from its last "." on, when no "/" follows; else empty.
Text PathExtension(const Text& path);

}  // namespace tovrin
