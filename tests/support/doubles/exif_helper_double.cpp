// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for tovrin-exif that misbehaves on request, for the tests of
// the program's side: each photo handed to it says, after its first three
// bytes (a JPEG's), what the stand-in does with it (answers go back when
// every request read at once is done):
//   "date:2024:07:14 10:22:33"  answers that date
//   "crash"                     ends the process by SIGSEGV
//   "kill"                      ends the process by SIGKILL
//   "hang"                      never answers
//   "broken"                    answers a frame of impossible length
//   "junk"                      answers a frame that is no answer
//   "other"                     answers with another request's number
//   anything else               answers "no date"
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <string>

#include "engine/exif_protocol.h"

namespace {

constexpr int kSocket = 3;

void Send(const std::string& bytes) { (void)::send(kSocket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

}  // namespace

int main() {
  tovrin::ExifFrameReader frames;
  std::deque<int> files;
  std::string payload;
  for (;;) {
    char buffer[256];
    const ssize_t got = tovrin::ReceiveExifRequests(kSocket, buffer, sizeof(buffer), files);
    if (got <= 0) return 0;
    frames.Append(std::string_view(buffer, static_cast<size_t>(got)));
    // Like tovrin-exif, the answers to the requests read at once go back
    // together: a crash, kill or hang loses those held.
    std::string held;
    while (frames.Next(payload) == tovrin::ExifFrameReader::Result::Frame) {
      const auto number = tovrin::ParseExifRequest(payload);
      if (!number || files.empty()) return 1;
      char content[64] = {};
      const ssize_t read = ::pread(files.front(), content, sizeof(content) - 1, 3);
      ::close(files.front());
      files.pop_front();
      const std::string what(content, read > 0 ? static_cast<size_t>(read) : 0);
      if (what.starts_with("crash")) ::raise(SIGSEGV);
      if (what.starts_with("kill")) ::raise(SIGKILL);
      if (what.starts_with("hang")) {
        for (;;) ::pause();
      }
      if (what.starts_with("broken")) {
        held += std::string("\xFF\xFF\xFF\x7F", 4);
      } else if (what.starts_with("junk")) {
        held += std::string("\x06\0\0\0Zjunk!", 10);
      } else if (what.starts_with("other")) {
        held += tovrin::EncodeExifReply(*number + 1, "2024:07:14 10:22:33");
      } else if (what.starts_with("date:")) {
        held += tovrin::EncodeExifReply(*number, what.substr(5));
      } else {
        held += tovrin::EncodeExifReply(*number, std::nullopt);
      }
    }
    Send(held);
  }
}
