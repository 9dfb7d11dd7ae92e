// SPDX-License-Identifier: GPL-3.0-or-later
// The one error type that ends a command. It carries the German message that
// the window shows in its error box (and the command-line tool on stderr).
#pragma once

#include <exception>
#include <string>

#include "text/text.h"

namespace tovrin {

class TovrinError : public std::exception {
 public:
  explicit TovrinError(Text message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}
  const Text& message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  Text message_;
  std::string utf8_;
};

// The system's reason for an error number, in German: the program's own
// table of the errors its file commands meet, "Unbekannter Fehler N" beyond.
Text SystemReason(int errnum);

// An I/O error of the platform. The pattern holds "%s" twice: the first is
// replaced by the path, the second by the system's reason for errnum, as in
// "Datei %s kann nicht geöffnet werden. %s".
TovrinError IoError(const Text& pattern, const Text& path, int errnum);

}  // namespace tovrin
