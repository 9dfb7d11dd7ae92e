// SPDX-License-Identifier: GPL-3.0-or-later
// The dates by which "Aufnahmedatum" orders the numbering and which
// "Datum voranstellen" puts before the stem.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/numbering.h"
#include "text/text.h"

namespace tovrin {

// Gives a file's date taken, or nothing; the numbering run's tests hand in
// their own instead of photos. An empty reader: the run's or plan's own
// ExifHelper.
using DateTakenReader = std::function<std::optional<LocalTime>(const Text& name)>;

// The extensions of the photos whose Exif data is read: JPEG, TIFF and the
// raw formats built on it, PNG, WebP, HEIC/HEIF and AVIF (in any case). A
// path is judged by its last part.
bool HasPhotoExtension(TextView path);

// The first bytes of a file (16 are enough) start as one of those formats
// does; a video (QuickTime, MP4, AVI, Matroska) never does.
bool HasPhotoSignature(std::string_view head);

// Reads up to size bytes of a file at offset into into; the count read, 0 at
// its end or on an error.
using ReadAt = std::function<size_t(std::uint64_t offset, char* into, size_t size)>;

// Where a JPEG's Exif block is looked for: the segments before the picture
// data, starting within the first MiB and at most 64 of them.
inline constexpr std::uint64_t kMaxExifSearch = std::uint64_t{1} << 20;
inline constexpr size_t kMaxJpegSegments = 64;

// The Exif block of a JPEG (the file's first bytes FF D8 FF): the TIFF data
// of its first APP1 segment that starts with "Exif\0\0", at most 65,527
// bytes, found the way exiv2 walks the segments (bytes between them skipped
// up to the next FF, any number of FF before a marker), or nothing before
// the picture data, the end of the file or the bounds above. Only the helper
// process reads it, and hands it to exiv2 from memory: the segments it
// passes over are not read, only their headers.
std::optional<std::string> FindJpegExif(const ReadAt& read);

// The Exif date taken (Exif.Photo.DateTimeOriginal) of a regular file in the
// current folder, or at a path: a photo by extension and first bytes, read
// by a helper process of its own (ExifHelper) from the metadata alone.
// Nothing for a file that cannot be read or that has no such date: that is
// no error. A run reads many photos through one helper instead.
std::optional<LocalTime> ReadDateTaken(const Text& name);

// The date by which a file is numbered and prefixed, and whether it is the
// date taken; without one, the last-write time.
struct FileDate {
  std::optional<LocalTime> time;
  bool taken = false;
};

// "JJJJ:MM:TT hh:mm:ss" as Exif writes it (any one character between the
// numbers); nothing for an empty or impossible date such as
// "0000:00:00 00:00:00".
std::optional<LocalTime> ParseExifDateTime(std::string_view text);

// The last-write time of a file as local time on its day (summer time in
// summer); nothing when the file is missing.
std::optional<LocalTime> LastWriteLocalTime(const Text& name);

// The date of a file (a name in the current folder, or a path): its date
// taken, or else its last-write time.
FileDate PhotoDate(const Text& name, const DateTakenReader& readDateTaken);

// The line that names the files numbered or prefixed by their last-write
// time because no date taken could be read (at most three by name):
// "Ohne lesbares Aufnahmedatum, nach der Änderungszeit: 2 Dateien („a.jpg“, „b.txt“)"
Text UndatedFilesLine(const std::vector<Text>& names);

}  // namespace tovrin
