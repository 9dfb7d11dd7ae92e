// SPDX-License-Identifier: GPL-3.0-or-later
// The batched write-ahead record against the renames it describes. The bytes
// describe a run over a few files: batches of renames whose lines are
// written ahead, each with the file it renames, then the renames in order
// until one is refused (the run ends there) or the run is killed. Whatever
// the point of the kill, the recovery must give a journal of exactly the
// renames that happened, in their order; a run that ends gives it as well.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/fs.h"
#include "engine/journal.h"
#include "fuzz/scratch_file.h"

namespace {

fuzz::ScratchFile g_folder;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The names of the run: f0 ... f7 exist at the start, g0 ... g7 do not.
std::string NameOf(uint8_t byte) {
  return std::string(1, (byte & 8) ? 'g' : 'f') + std::to_string(byte & 7);
}

void ClearFolder() {
  for (uint8_t i = 0; i < 16; ++i) ::unlink(NameOf(i).c_str());
  for (const char* name : {"UnDoTovrin.udo", "Old_UnDoTovrin.udo", ".UnDoTovrin.udo.part",
                           ".UnDoTovrin.udo.tmp"}) {
    ::unlink(name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder.Create("journal-batches", "unused");
  const std::string& path = g_folder.path();
  if (::chdir(path.substr(0, path.rfind('/')).c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovrin;
  if (size < 2) return 0;
  ClearFolder();
  for (uint8_t i = 0; i < 8; ++i) ::close(::open(NameOf(i).c_str(), O_WRONLY | O_CREAT, 0644));

  // Byte 0: after how many rename attempts the run is killed (255: never).
  const unsigned killAfter = data[0];
  size_t at = 1;
  unsigned attempts = 0;
  bool ended = false;
  std::vector<Text> happened;
  {
    FolderLock lock;
    RunRecord part(lock);
    while (!ended && at < size) {
      // A batch: its length, then one byte per rename (old name, new name).
      const size_t count = 1 + data[at++] % kMaxLinesAhead;
      std::vector<std::pair<std::string, std::string>> renames;
      for (size_t i = 0; i < count && at < size; ++i, ++at) {
        renames.emplace_back(NameOf(data[at] >> 4), NameOf(data[at] & 15));
      }
      // The batch as a plan writes it: each line with the file its rename
      // will move, foreseen through the renames before it. A line for a name
      // that will hold no file, a rename to the same name and a file given
      // back a name it had in the batch are no part of a plan (the last
      // would leave the folder as if the two renames never happened).
      std::map<std::string, FileId> foreseen;
      for (uint8_t i = 0; i < 16; ++i) {
        if (const FileId file = IdOfEntry(NameOf(i)); file.Known()) foreseen[NameOf(i)] = file;
      }
      std::set<std::pair<std::string, std::pair<unsigned long long, unsigned long long>>> held;
      std::vector<Text> names;  // the new and old name of each line
      std::vector<FileId> files;
      for (size_t i = 0; i < renames.size();) {
        const auto& [from, to] = renames[i];
        const auto file = foreseen.find(from);
        if (file == foreseen.end() || from == to ||
            held.contains({to, {file->second.device, file->second.inode}})) {
          renames.erase(renames.begin() + static_cast<long>(i));
          continue;
        }
        const FileId id = file->second;
        held.insert({from, {id.device, id.inode}});
        held.insert({to, {id.device, id.inode}});
        names.push_back(FromFsName(to));
        names.push_back(FromFsName(from));
        files.push_back(id);
        foreseen.erase(from);
        foreseen[to] = id;
        ++i;
      }
      if (files.empty()) continue;
      std::vector<RunRecord::AheadLine> lines;
      for (size_t i = 0; i < files.size(); ++i) {
        lines.push_back({names[2 * i], names[2 * i + 1], files[i]});
      }
      Check(part.AppendAhead(lines) == lines.size());
      for (size_t i = 0; i < renames.size(); ++i) {
        if (attempts++ == killAfter) {
          ended = true;  // killed: nothing more happens, not even the cut back
          break;
        }
        if (!RenameFile(FromFsName(renames[i].first), FromFsName(renames[i].second))) {
          part.CutBack();  // the refused rename ends the run
          ended = true;
          break;
        }
        part.ConfirmNext();
        happened.push_back(JournalLine(names[2 * i], names[2 * i + 1]));
      }
    }
    if (killAfter == 255) {
      if (!happened.empty()) part.Promote();
      else part.Discard();
    }
  }
  if (killAfter != 255) Check(RecoverInterruptedRun().empty());

  Check(!EntryExists(kJournalPartFileName));
  if (happened.empty()) {
    Check(!EntryExists(kJournalFileName));
  } else {
    Check(ReadJournalFile(kJournalFileName) == happened);
  }
  ClearFolder();
  return 0;
}
