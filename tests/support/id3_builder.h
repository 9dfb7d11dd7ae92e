// SPDX-License-Identifier: GPL-3.0-or-later
// Builds ID3 tags and MP3 files from bytes, so that every fixture shows what
// it exercises: an ID3v2 header, text frames, an ID3v1 block, filler audio.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tovrin::test {

// Four bytes of 7 bits each, most significant first (ID3v2 sizes).
inline std::string Syncsafe(std::uint32_t value) {
  return {static_cast<char>((value >> 21) & 0x7F), static_cast<char>((value >> 14) & 0x7F),
          static_cast<char>((value >> 7) & 0x7F), static_cast<char>(value & 0x7F)};
}

// Four bytes, plain 32-bit big-endian (the frame sizes of version 2.3).
inline std::string BigEndian32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The 10-byte ID3v2 header with a declared tag size (header not counted).
inline std::string Id3v2Header(std::uint32_t tagSize, char major = 4) {
  return std::string("ID3") + major + '\0' + '\0' + Syncsafe(tagSize);
}

// A frame with a given size field: id, size, two flag bytes, then body.
inline std::string RawFrame(std::string_view id, const std::string& sizeBytes,
                            std::string_view body) {
  return std::string(id) + sizeBytes + std::string(2, '\0') + std::string(body);
}

// A text frame with the given encoding byte before the text's bytes.
inline std::string EncodedFrame(std::string_view id, char encoding, std::string_view bytes) {
  return RawFrame(id, Syncsafe(static_cast<std::uint32_t>(bytes.size() + 1)),
                  std::string(1, encoding) + std::string(bytes));
}

// A text frame: encoding byte 0 (ISO-8859-1) followed by text.
inline std::string TextFrame(std::string_view id, std::string_view text) {
  return EncodedFrame(id, 0, text);
}

// A text as UTF-16 code units, surrogate pairs beyond U+FFFF, in either byte
// order, without a byte-order mark.
inline std::string Utf16(std::u32string_view text, bool bigEndian) {
  std::string bytes;
  auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  };
  for (const char32_t c : text) {
    if (c >= 0x10000) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return bytes;
}

// The same with the mark FF FE (little-endian) or FE FF (big-endian) first.
inline std::string MarkedUtf16(std::u32string_view text, bool bigEndian) {
  return (bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE")) + Utf16(text, bigEndian);
}

// A version 2.3 text frame, whose size is a plain 32-bit number.
inline std::string TextFrameV23(std::string_view id, std::string_view text, char encoding = 0) {
  return RawFrame(id, BigEndian32(static_cast<std::uint32_t>(text.size() + 1)),
                  std::string(1, encoding) + std::string(text));
}

// A version 2.2 text frame: a three-letter identifier, a three-byte size,
// encoding byte 0 and the text.
inline std::string TextFrameV22(std::string_view id, std::string_view text) {
  const auto size = static_cast<std::uint32_t>(text.size() + 1);
  return std::string(id) + static_cast<char>(size >> 16) + static_cast<char>(size >> 8) +
         static_cast<char>(size) + '\0' + std::string(text);
}

// A chapter frame (CHAP, version 2.4) of one second, holding sub-frames
// such as its own TIT2.
inline std::string ChapterFrame(std::string_view elementId, std::string_view subFrames) {
  const std::string body = std::string(elementId) + '\0' + BigEndian32(0) + BigEndian32(1000) +
                           BigEndian32(0xFFFFFFFF) + BigEndian32(0xFFFFFFFF) +
                           std::string(subFrames);
  return RawFrame("CHAP", Syncsafe(static_cast<std::uint32_t>(body.size())), body);
}

// The top-level, ordered table of contents (CTOC, version 2.4) of the
// chapters, holding sub-frames.
inline std::string TocFrame(std::string_view elementId,
                            std::initializer_list<std::string_view> chapters,
                            std::string_view subFrames) {
  std::string body = std::string(elementId) + '\0' + '\x03' + static_cast<char>(chapters.size());
  for (const std::string_view chapter : chapters) body += std::string(chapter) + '\0';
  body += subFrames;
  return RawFrame("CTOC", Syncsafe(static_cast<std::uint32_t>(body.size())), body);
}

// A whole ID3v2 tag: header (its size covering frames and padding), frames,
// then padding zero bytes.
inline std::string Id3v2(std::initializer_list<std::string> frames, std::size_t padding = 0,
                         char major = 4) {
  std::string body;
  for (const std::string& frame : frames) body += frame;
  body.append(padding, '\0');
  return Id3v2Header(static_cast<std::uint32_t>(body.size()), major) + body;
}

// A 128-byte ID3v1.1 block: fields padded with NUL bytes to 30 characters,
// the zero byte at 125 and the track byte at 126.
inline std::string Id3v1(std::string_view title, std::string_view artist,
                         std::string_view album, unsigned char track = 0) {
  auto field = [](std::string_view text, std::size_t size) {
    std::string bytes(text.substr(0, size));
    bytes.resize(size, '\0');
    return bytes;
  };
  std::string block = "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + "2001" +
                      field("comment", 28) + '\0' + static_cast<char>(track) + '\x0C';
  return block;
}

// Audio-like filler bytes (an MPEG frame header and zeros).
inline std::string Audio(std::size_t size = 400) {
  std::string bytes = "\xFF\xFB\x90\x64";
  bytes.resize(size, '\0');
  return bytes;
}

// An MP3 file: optional ID3v2 tag, audio, optional ID3v1 block.
inline std::string Mp3(const std::string& id3v2, const std::string& id3v1 = std::string()) {
  return id3v2 + Audio() + id3v1;
}

// An MP3 file whose ID3v2 tag holds the frames of the non-empty fields.
struct Mp3Tags {
  std::string artist, album, track, title;
};
inline std::string Mp3With(const Mp3Tags& tags) {
  std::string body;
  if (!tags.title.empty()) body += TextFrame("TIT2", tags.title);
  if (!tags.album.empty()) body += TextFrame("TALB", tags.album);
  if (!tags.track.empty()) body += TextFrame("TRCK", tags.track);
  if (!tags.artist.empty()) body += TextFrame("TPE1", tags.artist);
  if (body.empty()) return Audio();
  return Mp3(Id3v2({body}, 64));
}

// An MP3 file with an ID3v2.2 tag, as older ripping software writes it:
// title "Title", artist "Artist", album "Album", track "3/12".
inline std::string Mp3V22() {
  return Mp3(Id3v2({TextFrameV22("TT2", "Title"), TextFrameV22("TP1", "Artist"),
                    TextFrameV22("TAL", "Album"), TextFrameV22("TRK", "3/12")},
                   16, 2));
}

// An MP3 file with chapters whose own titles ("Contents", "Chapter one") come
// before the tag's title "Real title"; artist "Artist".
inline std::string Mp3WithChapters() {
  return Mp3(Id3v2({TocFrame("toc", {"ch1"}, TextFrame("TIT2", "Contents")),
                    ChapterFrame("ch1", TextFrame("TIT2", "Chapter one")),
                    TextFrame("TIT2", "Real title"), TextFrame("TPE1", "Artist")}));
}

}  // namespace tovrin::test
