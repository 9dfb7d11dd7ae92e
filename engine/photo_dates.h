// The dates by which "Aufnahmedatum" orders the numbering and which
// "Datum voranstellen" puts before the stem.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "rules/numbering.h"
#include "text/text.h"

namespace tovrin {

// Gives a file's date taken, or nothing; the numbering run's tests hand in
// their own instead of photos.
using DateTakenReader = std::function<std::optional<LocalTime>(const Text& name)>;

// The Exif date taken (Exif.Photo.DateTimeOriginal) of a regular file in the
// current folder, read with exiv2 from the metadata alone (JPEG, TIFF and
// raw formats, PNG, WebP, HEIC and AVIF). Nothing for a file that exiv2
// cannot read or that has no such date: that is no error.
std::optional<LocalTime> ReadDateTaken(const Text& name);

// "JJJJ:MM:TT hh:mm:ss" as Exif writes it (any one character between the
// numbers); nothing for an empty or impossible date such as
// "0000:00:00 00:00:00".
std::optional<LocalTime> ParseExifDateTime(std::string_view text);

// The last-write time of a file as local time on its day (summer time in
// summer); nothing when the file is missing.
std::optional<LocalTime> LastWriteLocalTime(const Text& name);

// The date of a file (a name in the current folder, or a path): its date
// taken, or else its last-write time.
std::optional<LocalTime> PhotoDate(const Text& name, const DateTakenReader& readDateTaken);

// One date per file, in the same order, as PhotoDate gives it.
std::vector<std::optional<LocalTime>> PhotoDates(const std::vector<Text>& names,
                                                 const DateTakenReader& readDateTaken);

}  // namespace tovrin
