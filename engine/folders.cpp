// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "text/name_order.h"

namespace tovrin {

// A folder that cannot be opened gives an empty list, just like one without sub-folders.
std::vector<SubFolder> ListFolders(const Text& folder, bool withHidden) {
  std::vector<SubFolder> entries;
  DIR* dir = ::opendir(ToFsName(folder).c_str());
  if (!dir) return entries;
  const int fd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    const bool hidden = name[0] == '.';
    if (hidden && !withHidden) continue;
    bool isFolder = entry->d_type == DT_DIR;
    bool link = entry->d_type == DT_LNK;
    // The entry type settles most cases without a stat. A link or an unknown type needs this look,
    // which follows links: a link to a folder counts, a dangling one drops out.
    if (entry->d_type == DT_UNKNOWN || link) {
      struct stat st;
      isFolder = ::fstatat(fd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
      if (entry->d_type == DT_UNKNOWN) {
        // The look above went through any link, so only a second one that does not follow can tell
        // a link from a real folder.
        link = ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
      }
    }
    if (isFolder) entries.push_back({FromFsName(name), hidden, link});
  }
  ::closedir(dir);
  std::vector<Text> names;
  names.reserve(entries.size());
  for (const SubFolder& entry : entries) names.push_back(entry.name);
  std::vector<SubFolder> sorted;
  sorted.reserve(entries.size());
  for (const size_t i : NaturalOrder(names)) sorted.push_back(std::move(entries[i]));
  return sorted;
}

bool IsFolder(const Text& path) {
  struct stat st;
  return !path.empty() && ::stat(ToFsName(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const Text& path) {
  struct stat st;
  // lstat does not follow the last link, so a dangling link counts as existing.
  return !path.empty() && ::lstat(ToFsName(path).c_str(), &st) == 0;
}

Text ResolvedPath(const Text& path) {
  // Given a null buffer, realpath allocates the result with malloc, so it must go back through
  // free.
  const std::unique_ptr<char, decltype(&std::free)> resolved(
      ::realpath(ToFsName(path).c_str(), nullptr), &std::free);
  return resolved ? FromFsName(resolved.get()) : Text();
}

bool IsInsideFolder(const Text& path, const Text& folder) {
  // The root already ends in "/", so the test below would look one character too far: for "/home"
  // it would find "h".
  if (folder == U"/") return !path.empty() && path[0] == U'/';
  // The character after the prefix must be "/", or "/a/bc" would count as inside "/a/b".
  return path == folder || (path.size() > folder.size() && path.starts_with(folder) &&
                            path[folder.size()] == U'/');
}

Text AbsolutePath(const Text& base, const Text& path) {
  const Text joined = !path.empty() && path[0] == U'/' ? path : base + U"/" + path;
  std::vector<Text> parts;
  size_t start = 0;
  while (start <= joined.size()) {
    size_t slash = joined.find(U'/', start);
    if (slash == Text::npos) slash = joined.size();
    const Text part = joined.substr(start, slash - start);
    if (part == U"..") {
      // At the root there is nothing to drop, so "/.." stays "/".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != U".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  Text result;
  for (const Text& part : parts) result += U"/" + part;
  // Returned before the trailing "/" is added, which would make "//" of the root.
  if (result.empty()) return U"/";
  // With base "/a/b", "../c/" gives "/a/c/", ".." gives "/a/", and an empty path gives "/a/b/".
  const bool namesFolder = joined.back() == U'/' || joined.ends_with(U"/.") ||
                           joined.ends_with(U"/..") || path == U"." || path == U"..";
  return namesFolder ? result + U"/" : result;
}

Text JoinPath(const Text& folder, const Text& name) {
  if (!folder.empty() && folder.back() == U'/') return folder + name;
  return folder + U"/" + name;
}

Text LastComponent(const Text& path) {
  const size_t slash = path.rfind(U'/');
  return slash == Text::npos ? path : path.substr(slash + 1);
}

Text ParentPath(const Text& path) {
  const size_t slash = path.rfind(U'/');
  if (slash == Text::npos) return Text();
  // "/a" gives "/", while "/a/b/" loses only its final "/".
  return slash == 0 ? Text(U"/") : path.substr(0, slash);
}

Text PathExtension(const Text& path) {
  const size_t dot = path.rfind(U'.');
  // In "/a.d/file" the last "." belongs to a folder, so there is no extension; ".profile" comes
  // back whole.
  if (dot == Text::npos || path.find(U'/', dot) != Text::npos) return Text();
  return path.substr(dot);
}

}  // namespace tovrin
