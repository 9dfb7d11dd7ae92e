#include "engine/photo_dates.h"

#include <sys/stat.h>

#include <ctime>
#include <exiv2/exiv2.hpp>

namespace tovrin {
namespace {

void SetUpExiv2() {
  static const bool done = [] {
    // A damaged photo is a photo without a date, not a line on stderr.
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    // exiv2 0.27 reads HEIC and AVIF only when asked to.
    Exiv2::enableBMFF(true);
    return true;
  }();
  (void)done;
}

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

}  // namespace

std::optional<LocalTime> ParseExifDateTime(std::string_view text) {
  LocalTime t;
  size_t at = 0;
  if (!TakeNumber(text, at, 4, t.year) || !TakeNumber(text, at, 2, t.month) ||
      !TakeNumber(text, at, 2, t.day) || !TakeNumber(text, at, 2, t.hour) ||
      !TakeNumber(text, at, 2, t.minute) || !TakeNumber(text, at, 2, t.second)) {
    return std::nullopt;
  }
  if (t.year == 0 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 ||
      t.minute > 59 || t.second > 60) {
    return std::nullopt;
  }
  return t;
}

std::optional<LocalTime> ReadDateTaken(const Text& name) {
  // Only regular files: a pipe would keep exiv2 waiting.
  // "./" before a name of the folder: exiv2 reads "-" as stdin. A path from
  // the plan, which reads the files without chdir, is taken as it is.
  const std::string path = (name.starts_with(U'/') ? "" : "./") + ToFsName(name);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  SetUpExiv2();
  try {
    const auto image = Exiv2::ImageFactory::open(path, false);
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    const auto found = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
    if (found == exif.end()) return std::nullopt;
    return ParseExifDateTime(found->toString());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<LocalTime> LastWriteLocalTime(const Text& name) {
  struct stat st;
  if (::stat(ToFsName(name).c_str(), &st) != 0) return std::nullopt;
  struct tm local;
  if (::localtime_r(&st.st_mtim.tv_sec, &local) == nullptr) return std::nullopt;
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::vector<std::optional<LocalTime>> PhotoDates(const std::vector<Text>& names,
                                                 const DateTakenReader& readDateTaken) {
  std::vector<std::optional<LocalTime>> dates;
  dates.reserve(names.size());
  for (const Text& name : names) dates.push_back(PhotoDate(name, readDateTaken));
  return dates;
}

std::optional<LocalTime> PhotoDate(const Text& name, const DateTakenReader& readDateTaken) {
  std::optional<LocalTime> date = readDateTaken(name);
  return date ? date : LastWriteLocalTime(name);
}

}  // namespace tovrin
