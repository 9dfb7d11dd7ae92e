// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the helper's side of the date reader's protocol: the
// requests tovrin-exif reads, split into frames whatever pieces they come
// in, and the same bytes received from a socket as one message with a
// number of descriptors beside it, as the program hands over a batch of
// photos. A frame is bounded, a request is exactly 'Q' and its number, and
// a message never brings more descriptors than a batch may have unnoticed.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/exif_protocol.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void SplitIntoFrames(std::string_view bytes) {
  tovrin::ExifFrameReader frames;
  std::string payload;
  const size_t size = bytes.size();
  // Byte by byte for the first bytes, then the rest at once.
  const size_t single = size < 16 ? size : 16;
  for (size_t at = 0; at <= size; at = at < single ? at + 1 : size + 1) {
    frames.Append(at < single ? bytes.substr(at, 1) : bytes.substr(single));
    for (;;) {
      const auto result = frames.Next(payload);
      if (result == tovrin::ExifFrameReader::Result::NeedMore) break;
      if (result == tovrin::ExifFrameReader::Result::Broken) return;
      Check(!payload.empty() && payload.size() <= tovrin::kMaxExifFrame);
      if (const auto number = tovrin::ParseExifRequest(payload)) {
        Check(payload.size() == 5 && payload[0] == 'Q');
        Check(tovrin::EncodeExifRequest(*number).substr(4) == payload);
      }
    }
  }
}

// The bytes as one message with `count` descriptors beside it.
void ReceiveAsOneMessage(std::string_view bytes, size_t count) {
  int ends[2];
  if (bytes.empty() || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  std::vector<int> sent;
  for (size_t i = 0; i < count; ++i) sent.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  std::vector<char> control(CMSG_SPACE(sent.size() * sizeof(int)));
  const size_t length = bytes.size() < 4096 ? bytes.size() : 4096;
  struct iovec data{const_cast<char*>(bytes.data()), length};
  struct msghdr message{};
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  if (!sent.empty()) {
    message.msg_control = control.data();
    message.msg_controllen = control.size();
    struct cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sent.size() * sizeof(int));
    std::memcpy(CMSG_DATA(header), sent.data(), sent.size() * sizeof(int));
  }
  Check(::sendmsg(ends[0], &message, 0) == static_cast<ssize_t>(length));
  std::deque<int> files;
  char buffer[4096];
  const ssize_t got = tovrin::ReceiveExifRequests(ends[1], buffer, sizeof(buffer), files);
  if (count > tovrin::kMaxExifBatch) {
    Check(got == -1 && files.size() <= tovrin::kMaxExifBatch);
  } else {
    Check(got == static_cast<ssize_t>(length) && files.size() == count &&
          std::memcmp(buffer, bytes.data(), length) == 0);
  }
  for (const int fd : files) ::close(fd);
  for (const int fd : sent) ::close(fd);
  ::close(ends[0]);
  ::close(ends[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  SplitIntoFrames(bytes);
  // The first byte says how many descriptors, up to two more than a batch.
  if (size > 0) ReceiveAsOneMessage(bytes.substr(1), data[0] % (tovrin::kMaxExifBatch + 3));
  return 0;
}
