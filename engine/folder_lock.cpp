// SPDX-License-Identifier: GPL-3.0-or-later
// The hold on a folder that keeps a second run or undo out of it.
#include "engine/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/fs.h"
#include "text/error.h"
#include "text/display.h"
#include "text/translate.h"

namespace tovrin {

Text ActiveRunMessage(const Text& folder) {
  return Fill(Tr(U"Im Verzeichnis %1 läuft gerade schon ein anderer Lauf oder ein UnDo. Versuche es noch "
                 U"einmal, wenn er fertig ist."),
              {EscapeForDisplay(folder)});
}

FolderLock::~FolderLock() { Release(); }

bool FolderLock::TryHold() {
  if (holding_) return true;
  folderFd_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int result;
  while ((result = ::flock(folderFd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (result != 0 && errno == EWOULDBLOCK) {
    ::close(folderFd_);
    folderFd_ = -1;
    return false;
  }
  // Without a lock (a folder that cannot be opened, a file system that
  // cannot lock) the run goes on as before: renames never overwrite anyway.
  holding_ = true;
  return true;
}

void FolderLock::Hold(const Text& folder) {
  if (!TryHold()) throw TovrinError(ActiveRunMessage(folder));
}

void FolderLock::Release() {
  if (folderFd_ >= 0) ::close(folderFd_);
  folderFd_ = -1;
  holding_ = false;
}

}  // namespace tovrin
