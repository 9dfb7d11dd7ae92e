// SPDX-License-Identifier: GPL-3.0-or-later
// The date taken of photos, read by tovrin-exif: a small program of its own,
// started when a run or plan first needs a date (a few of them side by side
// for many photos) and handed the photos as open files, so that a photo
// that makes the Exif reader crash, hang or grow costs that photo its date
// and nothing else.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/exif_protocol.h"

#include "rules/numbering.h"
#include "text/text.h"

namespace tovrin {

// The helper's file name, beside the program or in its installed folder.
inline constexpr char kExifHelperName[] = "tovrin-exif";

// Where the helper is: TOVRIN_EXIF_HELPER when set, else beside the running
// program, else in the folder it is installed to, counted from the program's
// (bin/../libexec/tovrin). The first of the last two that exists; the
// installed one when neither does.
Text ExifHelperProgram();

// The message when the helper cannot be started.
Text MissingExifHelperMessage(const Text& program, int errnum);

// How many helpers read at once at most by default: four, no more than
// the processor's cores.
size_t DefaultExifHelpers();

// Reads the dates taken of many photos through up to `helpers` helper
// processes at once. Each helper is served by a thread of this program of
// its own, which opens the photos (as Read says), hands them over kBatch
// at a time in one message and takes the answers, so that neither the
// opening nor a helper that hangs holds up the caller or the other helpers.
// One caller thread at a time.
class ExifHelper {
 public:
  // perFile: how long one photo may take before its helper is stopped;
  // helpers: how many helper processes may read at once.
  explicit ExifHelper(Text program = ExifHelperProgram(),
                      std::chrono::milliseconds perFile = std::chrono::milliseconds(3000),
                      size_t helpers = DefaultExifHelpers());
  ~ExifHelper();
  ExifHelper(const ExifHelper&) = delete;
  ExifHelper& operator=(const ExifHelper&) = delete;

  // The date taken of the file at path (a name in the current folder, or a
  // path). Only a regular file, opened without following a link and without
  // waiting, whose extension and first bytes are those of a photo, goes to
  // a helper; it gets the open file, not the path. Nothing when there is
  // no date, when the helper answers no valid one, or when it crashes,
  // hangs past the time limit or breaks the protocol: it is then stopped
  // and started again for the photos after it. Throws TovrinError when the
  // helper program cannot be started.
  std::optional<LocalTime> Read(const Text& path);

  // Lets the photo at path be read now, so that the helpers read it while
  // the caller is busy; its Read later takes the answer. Up to kAhead
  // photos wait so for their answer; false when that many wait already
  // (nothing is done). HasRoom: a ReadAhead now is taken.
  bool ReadAhead(const Text& path);
  bool HasRoom() const;
  static constexpr size_t kAhead = 256;
  // A helper is handed kBatch photos at a time (fewer when Read waits for
  // one), and a second batch only while no other helper is free; another
  // helper is started (up to the bound) when a batch waits that no free
  // helper will take.
  static constexpr size_t kBatch = 16;

  // How often a helper was started, how many helpers were (each counted
  // once), and how many photos were handed over.
  int Starts() const { return starts_; }
  int Helpers();
  int Handed() const { return handed_; }

 private:
  // A photo handed to a helper and not answered yet, and its open file;
  // alone: handed over by itself, after its helper failed with it among
  // others.
  struct Waiting {
    Text path;
    int fd = -1;
    std::uint32_t number = 0;
    bool alone = false;
  };
  // A photo's answer and whether it has come.
  struct Answer {
    bool known = false;
    std::optional<LocalTime> date;
  };
  struct Keeper;

  void StartKeeper();
  // The keeper's thread: takes photos, hands them over, takes the answers,
  // until the ExifHelper ends; then it stops the helper.
  void Serve(Keeper& keeper);
  void ServeUntilStopped(Keeper& keeper);
  void Start(Keeper& keeper);
  void Stop(Keeper& keeper);
  // The photo's file, open, when it is a photo; -1 otherwise.
  static int OpenPhoto(const Text& path);
  // Sends the requests of the keeper's photos not handed over yet, up to
  // the one at index to, their descriptors beside them; false when the
  // helper is gone.
  bool Send(Keeper& keeper, size_t to);
  // The keeper's helper started anew, handed the first photos waiting (the
  // rest held back); when that fails they all get no date.
  void StartAgain(Keeper& keeper, size_t handed, std::vector<std::pair<Text, Answer>>& answers);
  // The answer to the keeper's first waiting photo, which then waits no
  // more, and those to the photos after it that are there already. A helper
  // may hold its answers back until it has read every photo of a message,
  // so when it crashes, hangs past the time limit or breaks the protocol,
  // the first photo is tried again alone; only when that fails too does
  // the photo get no date. The helper is started again either way.
  void TakeAnswers(Keeper& keeper, std::vector<std::pair<Text, Answer>>& answers);
  // Whether the reply to the request of this number came (its date text
  // into date), or the helper stopped, broke the protocol or took longer
  // than perFile, or, when not to wait, the reply is not there yet.
  enum class Reply { Answered, Failed, NotYet };
  Reply Await(Keeper& keeper, std::uint32_t number, bool wait, std::optional<std::string>& date);
  // Hands the answers over to Read.
  void Publish(std::vector<std::pair<Text, Answer>>& answers);
  // Hands the photos read ahead over to the keepers (the lock held), and
  // starts another keeper when needed.
  void QueuePending();

  Text program_;
  std::chrono::milliseconds perFile_;
  size_t maxHelpers_;
  int wake_ = -1;  // readable once the keepers are to stop

  // The caller's own: every photo asked for and not given to its Read yet,
  // answered or not; those read ahead and not handed to the keepers yet;
  // the failure that Read has seen.
  std::unordered_map<Text, Answer> photos_;
  std::vector<Text> pending_;
  size_t unanswered_ = 0;  // photos asked for whose answer has not come
  std::exception_ptr failed_;

  std::mutex mutex_;  // guards what follows
  std::condition_variable work_;      // a keeper waits for photos
  std::condition_variable answered_;  // Read waits for answers
  std::deque<Text> queue_;            // photos not taken by a keeper yet
  std::vector<std::pair<Text, Answer>> results_;  // answers not taken by Read yet
  std::vector<std::unique_ptr<Keeper>> keepers_;
  size_t idle_ = 0;            // keepers with no photo waiting for them
  bool readerWaits_ = false;   // Read waits: a keeper takes fewer than kBatch
  std::atomic<bool> stopping_{false};
  std::exception_ptr failure_;  // a helper that could not be started
  std::atomic<int> starts_{0};
  std::atomic<int> handed_{0};
};

}  // namespace tovrin
