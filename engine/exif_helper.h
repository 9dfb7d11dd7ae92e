// The date taken of photos, read by tovrin-exif: a small program of its own,
// started once per run or plan and handed one photo at a time, so that a
// photo that makes the Exif reader crash, hang or grow costs that photo its
// date and nothing else.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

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

  // How often the helper was started, and how many photos it was handed.
  int Starts() const { return starts_; }
  int Handed() const { return handed_; }

 private:
  void Start();
  void Stop();
  // Sends the request with the descriptor; false when the helper is gone.
  bool Send(int fd);
  // The reply to the request just sent, or nothing (the helper stopped).
  std::optional<std::optional<std::string>> Await();

  Text program_;
  std::chrono::milliseconds perFile_;
  pid_t pid_ = -1;
  int socket_ = -1;
  std::uint32_t number_ = 0;
  int starts_ = 0;
  int handed_ = 0;
};

}  // namespace tovrin
