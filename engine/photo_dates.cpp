// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/photo_dates.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/exif_helper.h"
#include "text/display.h"
#include "text/translate.h"

namespace tovrin {
namespace {

// The next number of exactly digits digits at text[at], then one separator.
bool TakeNumber(std::string_view text, size_t& at, size_t digits, int& value) {
  if (at + digits > text.size()) return false;
  value = 0;
  for (size_t i = 0; i < digits; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += digits + 1;
  return true;
}

// The bytes of a file seen through one buffer, read again where a look
// leaves it: a JPEG's segment headers near each other cost one read.
class ByteWindow {
 public:
  explicit ByteWindow(const ReadAt& read) : read_(read) {}
  // The bytes [offset, offset + size), fewer at the end of the file.
  std::string_view At(std::uint64_t offset, size_t size) {
    const bool inside = offset >= start_ && offset - start_ <= bytes_.size();
    const bool held = inside && offset - start_ + size <= bytes_.size();
    if (!held && !(inside && atEnd_)) {
      bytes_.resize(std::max(size, kChunk));
      size_t got = 0;
      while (got < bytes_.size()) {
        const size_t more = read_(offset + got, bytes_.data() + got, bytes_.size() - got);
        if (more == 0) break;
        got += more;
      }
      atEnd_ = got < bytes_.size();
      bytes_.resize(got);
      start_ = offset;
    }
    return std::string_view(bytes_).substr(offset - start_, size);
  }

 private:
  static constexpr size_t kChunk = 4096;
  const ReadAt& read_;
  std::string bytes_;
  std::uint64_t start_ = 0;
  bool atEnd_ = false;  // the file ends within the bytes held
};

// The markers that a length follows, as exiv2 reads them: SOF0 to SOF15
// (with DHT, JPG and DAC among them), APP0 to APP15, DQT, DRI, COM and SOS.
bool MarkerHasLength(unsigned char marker) {
  return (marker >= 0xC0 && marker <= 0xCF) || (marker >= 0xE0 && marker <= 0xEF) ||
         marker == 0xDB || marker == 0xDD || marker == 0xFE || marker == 0xDA;
}

}  // namespace

std::optional<std::string> FindJpegExif(const ReadAt& read) {
  ByteWindow file(read);
  if (file.At(0, 3) != "\xFF\xD8\xFF") return std::nullopt;
  std::uint64_t at = 2;
  for (size_t segment = 0; segment < kMaxJpegSegments; ++segment) {
    // The next marker: whatever stands before its FF is passed over, and
    // so is every FF but the last.
    for (;;) {
      if (at >= kMaxExifSearch) return std::nullopt;
      const std::string_view byte = file.At(at++, 1);
      if (byte.empty()) return std::nullopt;
      if (byte[0] == '\xFF') break;
    }
    unsigned char marker;
    for (;;) {
      if (at >= kMaxExifSearch) return std::nullopt;
      const std::string_view byte = file.At(at++, 1);
      if (byte.empty()) return std::nullopt;
      marker = static_cast<unsigned char>(byte[0]);
      if (marker != 0xFF) break;
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // the picture data, or the end
    if (!MarkerHasLength(marker)) continue;
    const std::string_view length = file.At(at, 2);
    if (length.size() < 2) return std::nullopt;
    const size_t size =
        static_cast<size_t>(static_cast<unsigned char>(length[0]) << 8 | static_cast<unsigned char>(length[1]));
    if (size < 2) return std::nullopt;
    if (marker == 0xE1 && file.At(at + 2, 6) == std::string_view("Exif\0\0", 6)) {
      if (size < 8) return std::nullopt;
      const std::string_view block = file.At(at + 8, size - 8);
      if (block.size() < size - 8) return std::nullopt;  // cut short
      return std::string(block);
    }
    at += size;
  }
  return std::nullopt;
}

std::optional<LocalTime> ParseExifDateTime(std::string_view text) {
  LocalTime t;
  size_t at = 0;
  if (!TakeNumber(text, at, 4, t.year) || !TakeNumber(text, at, 2, t.month) ||
      !TakeNumber(text, at, 2, t.day) || !TakeNumber(text, at, 2, t.hour) ||
      !TakeNumber(text, at, 2, t.minute) || !TakeNumber(text, at, 2, t.second)) {
    return std::nullopt;
  }
  if (t.year == 0 || t.hour > 23 || t.minute > 59 || t.second > 60) return std::nullopt;
  // A day the calendar does not have (30 February, 31 April, 29 February of
  // a common year) is refused like month 13.
  const std::chrono::year_month_day day{std::chrono::year(t.year),
                                        std::chrono::month(static_cast<unsigned>(t.month)),
                                        std::chrono::day(static_cast<unsigned>(t.day))};
  if (t.month < 1 || t.day < 1 || !day.ok()) return std::nullopt;
  return t;
}

bool HasPhotoExtension(TextView path) {
  const size_t slash = path.rfind(U'/');
  if (slash != TextView::npos) path.remove_prefix(slash + 1);
  const size_t dot = path.rfind(U'.');
  if (dot == TextView::npos) return false;
  const Text extension = ToLower(path.substr(dot + 1));
  static constexpr const char32_t* kPhotos[] = {
      U"jpg", U"jpeg", U"jpe", U"jfif", U"tif", U"tiff", U"png", U"webp", U"heic", U"heif",
      U"avif", U"hif",
      // raw formats of the cameras, TIFF inside (Fujifilm's RAF and Canon's
      // CR3 their own frames)
      U"dng", U"cr2", U"cr3", U"crw", U"nef", U"nrw", U"arw", U"srf", U"sr2", U"orf", U"rw2",
      U"raw", U"pef", U"srw", U"raf", U"3fr", U"erf", U"mef", U"mos", U"kdc", U"dcr", U"iiq"};
  for (const char32_t* known : kPhotos) {
    if (extension == known) return true;
  }
  return false;
}

bool HasPhotoSignature(std::string_view head) {
  auto starts = [&](std::string_view magic) { return head.substr(0, magic.size()) == magic; };
  if (starts("\xFF\xD8\xFF")) return true;                                      // JPEG
  if (starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4))) {
    return true;                                                                 // TIFF, most raw
  }
  if (starts("IIRO") || starts("IIRS") || starts("MMOR")) return true;           // Olympus ORF
  if (starts(std::string_view("IIU\0", 4))) return true;                          // Panasonic RW2
  if (starts("FUJIFILMCCD-RAW ")) return true;                                    // Fujifilm RAF
  if (starts("\x89PNG\r\n\x1A\n")) return true;                                 // PNG
  if (head.size() >= 12 && starts("RIFF") && head.substr(8, 4) == "WEBP") return true;  // WebP
  // HEIF and AVIF: an ISO media box "ftyp" whose major brand is a still
  // image's; MP4 and QuickTime have ftyp too, with their own brands.
  if (head.size() >= 12 && head.substr(4, 4) == "ftyp") {
    const std::string_view brand = head.substr(8, 4);
    for (const std::string_view still : {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1",
                                         "msf1", "avif", "avis", "crx "}) {
      if (brand == still) return true;
    }
  }
  return false;
}

std::optional<LocalTime> ReadDateTaken(const Text& name) {
  ExifHelper helper;
  return helper.Read(name);
}

std::optional<LocalTime> LastWriteLocalTime(const Text& name) {
  struct stat st;
  if (::stat(ToFsName(name).c_str(), &st) != 0) return std::nullopt;
  struct tm local;
  if (::localtime_r(&st.st_mtim.tv_sec, &local) == nullptr) return std::nullopt;
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour,        local.tm_min,     local.tm_sec};
}

FileDate PhotoDate(const Text& name, const DateTakenReader& readDateTaken) {
  if (std::optional<LocalTime> taken = readDateTaken(name)) return FileDate{taken, true};
  return FileDate{LastWriteLocalTime(name), false};
}

Text UndatedFilesLine(const std::vector<Text>& names) {
  constexpr size_t kNamed = 3;
  Text shown;
  for (size_t i = 0; i < names.size() && i < kNamed; ++i) {
    if (i > 0) shown += U", ";
    shown += QuotedName(names[i]);
  }
  if (names.size() > kNamed) shown += U", \u2026";
  const auto count = static_cast<long long>(names.size());
  return Fill(TrCount(U"Ohne lesbares Aufnahmedatum, nach der \u00C4nderungszeit: %1 Datei (%2)",
                      U"Ohne lesbares Aufnahmedatum, nach der \u00C4nderungszeit: %1 Dateien (%2)", count),
              {ToText(count), shown});
}

}  // namespace tovrin
