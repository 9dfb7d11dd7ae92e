// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the program's side of the date reader's protocol: the
// bytes tovrin-exif sends back, however a broken or hostile helper writes
// them, split into frames and read as answers, and their date text checked
// as a date. A frame is bounded, an answer is either well formed or refused,
// and a date taken is always a day of the calendar.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/exif_protocol.h"
#include "engine/photo_dates.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tovrin::ExifFrameReader frames;
  // In two pieces, split where the first byte says: frames must not care.
  const size_t split = size > 0 ? data[0] % (size + 1) : 0;
  frames.Append(bytes.substr(0, split));
  std::string payload;
  bool broken = false;
  auto drain = [&] {
    for (;;) {
      const auto result = frames.Next(payload);
      if (result == tovrin::ExifFrameReader::Result::NeedMore) return;
      if (result == tovrin::ExifFrameReader::Result::Broken) {
        broken = true;
        return;
      }
      Check(!payload.empty() && payload.size() <= tovrin::kMaxExifFrame);
      const auto reply = tovrin::ParseExifReply(payload);
      if (!reply) continue;
      Check(tovrin::EncodeExifReply(reply->number, reply->dateText).substr(4) == payload);
      if (!reply->dateText) continue;
      Check(reply->dateText->size() <= tovrin::kMaxExifDateText);
      if (const auto date = tovrin::ParseExifDateTime(*reply->dateText)) {
        using namespace std::chrono;
        Check(year_month_day{year(date->year), month(static_cast<unsigned>(date->month)),
                             day(static_cast<unsigned>(date->day))}
                  .ok());
        Check(date->hour < 24 && date->minute < 60 && date->second <= 60);
      }
    }
  };
  drain();
  if (!broken) {
    frames.Append(bytes.substr(split));
    drain();
  }
  return 0;
}
