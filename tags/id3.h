// SPDX-License-Identifier: GPL-3.0-or-later
// The ID3 tag reader: title, album, track number and artist of an MP3 file,
// from the ID3v2 tag at the start of the file and, for whatever that left
// empty, from the ID3v1 tag in its last 128 bytes.
//
// It is a small, forgiving reader, not a full ID3v2 parser: it finds frames by
// searching the tag's bytes for their identifiers and reads every size with
// unmasked 7-bit weights (also in version 2.3 tags, whose frame sizes are
// plain 32-bit numbers). Version, flags, extended header, unsynchronisation
// and footer are not looked at. A frame's text is decoded by its encoding
// byte: ISO-8859-1 (read as Windows-1252), UTF-16 with a byte-order mark,
// UTF-16BE and UTF-8. These rules decide the names the MP3-Tag page
// produces, so they stay as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace tovrin {

// The four fields of one file. An empty field means that no tag supplied it.
// Title, Album and Artist are the characters as the tag gives them (NUL
// characters, padding and characters a name cannot hold included); Track
// holds ASCII digits only.
struct TagFields {
  Text Title;
  Text Album;
  Text Track;
  Text Artist;
  bool operator==(const TagFields&) const = default;
};

// How much of the start of a file is searched for frames at least, the most
// that is read of a larger tag, and the size of the ID3v1 block.
inline constexpr std::size_t kTagReadSize = 0x20000;
inline constexpr std::size_t kLargestTagRead = 16 * 1024 * 1024;
inline constexpr std::size_t kId3v1Size = 128;

// How many bytes from the start of the file the reader looks at, from the
// file's first bytes: kTagReadSize, or for an ID3v2 tag that declares more
// (with its 10-byte header), the declared size up to kLargestTagRead.
std::size_t TagReadSize(std::string_view start);

// Reads the tags of a file (a name relative to the current folder, or a
// path). Raises "Datei %s kann nicht geöffnet werden. %s" with the full path
// and the system's reason when the file cannot be opened; nothing else
// raises. A file of 128 bytes or less gives four empty fields and is not
// read. Otherwise it gives the fields ParseTagFields gives for the first
// TagReadSize bytes and the last 128, but reads only what the parse looks
// at: the first page, the rest of a declared ID3v2 tag, a found frame's text
// that runs past the tag, and the last 128 bytes only while a field is
// still empty. The file is always closed before the function returns.
TagFields ReadTagFields(const Text& fileName);

// The fields from the bytes the reader looks at: head, the first bytes of
// the file (at most TagReadSize of them), and tail, its last 128 bytes. No
// byte outside the two is examined, whatever the sizes in the tag claim.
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

// A frame's text after the encoding byte, by that byte:
// 0 ISO-8859-1, and any byte beyond 3: Latin1FrameBytes, read as Windows-1252;
// 1 UTF-16 with a byte-order mark (FF FE or FE FF) before the text;
// 2 UTF-16BE; 3 UTF-8.
// In UTF-16 a mark at the start of each value (after a NUL) sets the byte
// order and is not a character, surrogate pairs give one character, and a
// byte left over at the end is dropped. A text that is not valid in its
// encoding (a UTF-16 text without its mark, a lone surrogate, bytes that are
// not UTF-8) is read as for encoding 0.
Text DecodeFrameText(unsigned char encoding, std::string_view raw);

// A text read as ISO-8859-1 bytes: a text of at least 4 bytes that starts
// with FF FE becomes the low byte of every complete two-byte unit after the
// mark; any other text stays as it is.
std::string Latin1FrameBytes(std::string_view raw);

// The track of a track text: its first run of ASCII digits ("3/12" gives
// "3", "07" gives "07", "CD1-5" gives "1"), empty when it has none.
Text TrackDigits(const Text& text);

namespace testing {
// Seam for the tests that count the reader's file accesses: every read goes
// through this call, with the arguments and result of pread(2).
using ReadAtFn = long (*)(int fd, void* buffer, std::size_t count, std::int64_t offset);
void SetTagReadCall(ReadAtFn call);
void ResetTagReadCall();
}  // namespace testing

}  // namespace tovrin
