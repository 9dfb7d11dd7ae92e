// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/exif_protocol.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace tovrin {
namespace {

// Builds and takes apart the framed messages exchanged over the socket between the program and its
// helper. Each encoder puts a kind letter and a number into a payload and prefixes the length; the
// receiving side regains payloads through ExifFrameReader and checks them with the matching
// parser. Descriptors travel apart from the bytes, so requests and files must be consumed in the
// same order to stay paired.
void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Needs at least four bytes, which the callers check. The unsigned cast keeps a byte such as 0xFF
// from being sign-extended over the others.
std::uint32_t Get32(std::string_view bytes) {
  std::uint32_t value = 0;
  for (size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

std::string Framed(const std::string& payload) {
  std::string frame;
  Put32(frame, static_cast<std::uint32_t>(payload.size()));
  return frame + payload;
}

}  // namespace

// Moves at_ past a taken frame and empties the buffer only when nothing is left. With 12 bytes
// buffered, a 9-byte request frame is given, at_ becomes 9 and the other 3 yield NeedMore.
ExifFrameReader::Result ExifFrameReader::Next(std::string& payload) {
  const std::string_view rest = std::string_view(buffer_).substr(at_);
  if (rest.size() < 4) return Result::NeedMore;
  const std::uint32_t length = Get32(rest);
  // Decided from the length alone, before waiting for the payload; at_ stays put, so later calls
  // give Broken too.
  if (length == 0 || length > kMaxExifFrame) return Result::Broken;
  if (rest.size() < 4 + length) return Result::NeedMore;
  payload.assign(rest.substr(4, length));
  at_ += 4 + length;
  if (at_ == buffer_.size()) {
    buffer_.clear();
    at_ = 0;
  }
  return Result::Frame;
}

std::string EncodeExifRequest(std::uint32_t number) {
  std::string payload = "Q";
  Put32(payload, number);
  return Framed(payload);
}

std::optional<std::uint32_t> ParseExifRequest(std::string_view payload) {
  if (payload.size() != 5 || payload[0] != 'Q') return std::nullopt;
  return Get32(payload.substr(1));
}

std::string EncodeExifReply(std::uint32_t number, std::optional<std::string_view> dateText) {
  std::string payload = "A";
  Put32(payload, number);
  if (dateText && !dateText->empty()) {
    payload += '\1';
    payload += dateText->substr(0, kMaxExifDateText);
  } else {
    payload += '\0';
  }
  return Framed(payload);
}

std::optional<ExifReply> ParseExifReply(std::string_view payload) {
  if (payload.size() < 6 || payload[0] != 'A') return std::nullopt;
  ExifReply reply;
  reply.number = Get32(payload.substr(1));
  const std::string_view text = payload.substr(6);
  // The flag must agree with the size: 0 means exactly 6 bytes, 1 means 7 to 70.
  switch (payload[5]) {
    case '\0':
      if (!text.empty()) return std::nullopt;
      return reply;
    case '\1':
      if (text.empty() || text.size() > kMaxExifDateText) return std::nullopt;
      reply.dateText.emplace(text);
      return reply;
    default:
      return std::nullopt;
  }
}

ssize_t ReceiveExifRequests(int socket, char* buffer, size_t size, std::deque<int>& files) {
  alignas(struct cmsghdr) char control[CMSG_SPACE(kMaxExifBatch * sizeof(int))];
  struct iovec bytes{buffer, size};
  struct msghdr message{};
  message.msg_iov = &bytes;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof(control);
  ssize_t got;
  do {
    got = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return got;
  for (struct cmsghdr* header = CMSG_FIRSTHDR(&message); header;
       header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
    const size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (size_t i = 0; i < count; ++i) {
      int fd;
      std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof(int));
      files.push_back(fd);
    }
  }
  // Checked after the loop, so the descriptors that did arrive are in files for the caller to
  // close despite the failure.
  if (message.msg_flags & MSG_CTRUNC) return -1;
  return got;
}

}  // namespace tovrin
