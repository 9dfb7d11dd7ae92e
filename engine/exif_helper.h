// SPDX-License-Identifier: GPL-3.0-or-later
// The date taken of photos, read by tovrin-exif: a small program of its own,
// started once per run or plan and handed one photo at a time, so that a
// photo that makes the Exif reader crash, hang or grow costs that photo its
// date and nothing else.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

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

class ExifHelper {
 public:
  // perFile: how long one photo may take before the helper is stopped.
  explicit ExifHelper(Text program = ExifHelperProgram(),
                      std::chrono::milliseconds perFile = std::chrono::milliseconds(3000));
  ~ExifHelper();
  ExifHelper(const ExifHelper&) = delete;
  ExifHelper& operator=(const ExifHelper&) = delete;

  // The date taken of the file at path (a name in the current folder, or a
  // path). Only a regular file, opened without following a link and without
  // waiting, whose extension and first bytes are those of a photo, goes to
  // the helper; it gets the open file, not the path. Nothing when there is
  // no date, when the helper answers no valid one, or when it crashes,
  // hangs past the time limit or breaks the protocol: it is then stopped
  // and started again for the next photo. Throws TovrinError when the
  // helper program cannot be started.
  std::optional<LocalTime> Read(const Text& path);

  // Hands the photo at path over now, so the helper reads it while the
  // caller is busy; its Read later takes the answer. Up to kAhead photos
  // wait so; false when that many wait already (nothing is done).
  bool ReadAhead(const Text& path);
  static constexpr size_t kAhead = 16;

  // How often the helper was started, and how many photos it was handed.
  int Starts() const { return starts_; }
  int Handed() const { return handed_; }

 private:
  // A photo handed over whose answer has not come yet, and its open file.
  struct Waiting {
    Text path;
    int fd = -1;
    std::uint32_t number = 0;
  };
  void Start();
  void Stop();
  // The photo's file, open, when it is a photo; -1 otherwise.
  static int OpenPhoto(const Text& path);
  // Sends a request with the descriptor; false when the helper is gone.
  bool Send(Waiting& photo);
  // Hands the photo over to a helper (started, or started again when it
  // ended meanwhile) and lets it wait; false when that fails twice.
  bool HandOver(Waiting photo);
  // The answer to the first waiting photo, which then waits no more. A
  // crash, a hang past the time limit or a broken answer: nothing, and the
  // helper is started again for the photos still waiting.
  std::optional<LocalTime> AnswerFirst();
  // The reply to the request of this number, or nothing (the helper stopped).
  std::optional<std::optional<std::string>> Await(std::uint32_t number);

  Text program_;
  std::chrono::milliseconds perFile_;
  pid_t pid_ = -1;
  int socket_ = -1;
  ExifFrameReader frames_;
  std::deque<Waiting> waiting_;
  // Answers taken for photos handed over ahead, before their Read.
  std::unordered_map<Text, std::optional<LocalTime>> answered_;
  std::uint32_t number_ = 0;
  int starts_ = 0;
  int handed_ = 0;
};

}  // namespace tovrin
