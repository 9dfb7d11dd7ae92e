// The ID3 tag reader: title, album, track number and artist of an MP3 file,
// from the ID3v2 tag at the start of the file and, for whatever that left
// empty, from the ID3v1 tag in its last 128 bytes.
//
// It is a small, forgiving reader, not a full ID3v2 parser: it finds frames by
// searching the tag's bytes for their identifiers, reads every size with
// unmasked 7-bit weights (also in version 2.3 tags, whose frame sizes are
// plain 32-bit numbers), skips the encoding byte and decodes only UTF-16
// little-endian texts with a byte-order mark. Version, flags, extended header,
// unsynchronisation and footer are not looked at. These rules decide the
// names the MP3-Tag page produces, so they stay as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace tovrin {

// The four fields of one file, as bytes of Windows-1252. An empty field means
// that no tag supplied it. Title, Album and Artist are the bytes as the tag
// gives them (NUL bytes, padding and forbidden characters included); Track
// holds ASCII digits only.
struct TagFields {
  std::string Title;
  std::string Album;
  std::string Track;
  std::string Artist;
  bool operator==(const TagFields&) const = default;
};

// How much of the start of a file is read, and the size of the ID3v1 block.
inline constexpr std::size_t kTagReadSize = 0x20000;
inline constexpr std::size_t kId3v1Size = 128;

// A tag field as text, through the Windows-1252 table.
inline Text TagText(std::string_view field) { return FromCp1252(field); }

// Reads the tags of a file (a name relative to the current folder, or a
// path). Raises "Datei %s kann nicht geöffnet werden. %s" with the full path
// and the system's reason when the file cannot be opened; nothing else
// raises. A file of 128 bytes or less gives four empty fields and is not
// read. Otherwise the file is read exactly twice: at most kTagReadSize bytes
// from its start and the 128 bytes before its end. It is always closed
// before the function returns.
TagFields ReadTagFields(const Text& fileName);

// The fields from the bytes the reader read: head, the first bytes of the
// file (at most kTagReadSize), and tail, its last 128 bytes. No byte outside
// the two is examined, whatever the sizes in the tag claim.
TagFields ParseTagFields(std::string_view head, std::string_view tail);

// The same as ReadTagFields on a whole file held in memory.
TagFields TagFieldsOfBytes(std::string_view file);

// The offset of the first occurrence of the four bytes of identifier in the
// first n bytes of buffer, searched from offset 10 up to the smaller of
// tagSize - 2 and n - 4; offset 10 is always examined when its four bytes
// lie within n. A plain byte search: an occurrence inside another frame's
// content counts as well.
std::optional<std::size_t> FindFrame(const unsigned char* buffer, std::size_t n,
                                     std::int64_t tagSize, std::string_view identifier);

// A frame's text after the encoding byte: a text of at least 4 bytes that
// starts with FF FE (UTF-16 little-endian) becomes the low byte of every
// complete two-byte unit after the mark; any other text stays as it is.
std::string DecodeFrameText(std::string_view raw);

namespace testing {
// Seam for the tests that count the reader's file accesses: every read goes
// through this call, with the arguments and result of pread(2).
using ReadAtFn = long (*)(int fd, void* buffer, std::size_t count, std::int64_t offset);
void SetTagReadCall(ReadAtFn call);
void ResetTagReadCall();
}  // namespace testing

}  // namespace tovrin
