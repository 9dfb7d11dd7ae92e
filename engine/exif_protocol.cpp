#include "engine/exif_protocol.h"

namespace tovrin {
namespace {

void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

std::uint32_t Get32(std::string_view bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
  return value;
}

std::string Framed(const std::string& payload) {
  std::string frame;
  Put32(frame, static_cast<std::uint32_t>(payload.size()));
  return frame + payload;
}

}  // namespace

ExifFrameReader::Result ExifFrameReader::Next(std::string& payload) {
  const std::string_view rest = std::string_view(buffer_).substr(at_);
  if (rest.size() < 4) return Result::NeedMore;
  const std::uint32_t length = Get32(rest);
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

}  // namespace tovrin
