// SPDX-License-Identifier: GPL-3.0-or-later
// Audio files of the formats beside MP3, for the tag tests: the smallest
// bytes each format's reader accepts, then tags written into them by TagLib
// itself, so that the fixtures carry the tags as a real tagger stores them.
#pragma once

#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace tovrin::test {

// Ogg pages carry a CRC-32 (polynomial 04C11DB7, not reflected).
inline std::uint32_t OggCrc(std::string_view bytes) {
  std::uint32_t crc = 0;
  for (const char b : bytes) {
    crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 24;
    for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

inline std::string Le32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

// One Ogg page holding one whole packet (under 255 bytes), stream 1.
inline std::string OggPage(std::string_view packet, std::uint32_t sequence, char headerType) {
  std::string page = "OggS";
  page += '\0';
  page += headerType;
  page += std::string(8, '\0');  // granule position
  page += Le32(1) + Le32(sequence) + Le32(0);
  page += '\1';
  page += static_cast<char>(packet.size());
  page += packet;
  const std::uint32_t crc = OggCrc(page);
  page.replace(22, 4, Le32(crc));
  return page;
}

enum class AudioFormat { Flac, OggVorbis, Opus, Mp4 };

// A file of the format without tags (Ogg: an empty comment header).
inline std::string AudioSkeleton(AudioFormat format) {
  using namespace std::string_literals;
  switch (format) {
    case AudioFormat::Flac: {
      // STREAMINFO, the last metadata block: 4096-sample blocks, 44.1 kHz,
      // 2 channels, 16 bits; then filler for the frames.
      const std::string info = "\x10\x00\x10\x00\x00\x00\x00\x00\x00\x00\x0A\xC4\x42\xF0"s +
                               std::string(20, '\0');
      return "fLaC\x80\x00\x00\x22"s + info + std::string(256, '\0');
    }
    case AudioFormat::OggVorbis: {
      const std::string id = "\x01vorbis"s + Le32(0) + '\2' + Le32(44100) + Le32(0) +
                             Le32(128000) + Le32(0) + '\xB8' + '\1';
      const std::string comment = "\x03vorbis"s + Le32(4) + "test" + Le32(0) + '\1';
      return OggPage(id, 0, '\2') + OggPage(comment, 1, '\0') + OggPage("\x05vorbis", 2, '\0');
    }
    case AudioFormat::Opus: {
      const std::string head = "OpusHead\x01\x02\x38\x01"s + Le32(48000) + "\0\0\0"s;
      const std::string tags = "OpusTags"s + Le32(4) + "test" + Le32(0);
      return OggPage(head, 0, '\2') + OggPage(tags, 1, '\0');
    }
    case AudioFormat::Mp4: {
      const std::string ftyp = "\x00\x00\x00\x14" "ftypM4A \x00\x00\x00\x00M4A "s;
      const std::string mvhd = "\x00\x00\x00\x6Cmvhd"s + std::string(100, '\0');
      const std::string moov = "\x00\x00\x00\x74moov"s + mvhd;
      return ftyp + moov + "\x00\x00\x00\x10mdat"s + std::string(8, '\0');
    }
  }
  return {};
}

// Writes the skeleton of format to path and has TagLib store the tags; a
// value left empty is not written. False when TagLib refuses.
struct AudioTags {
  std::string artist, album, track, title;  // UTF-8
};
inline bool WriteTaggedAudio(const std::string& path, AudioFormat format, const AudioTags& tags) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << AudioSkeleton(format);
    if (!out) return false;
  }
  TagLib::FileRef file(path.c_str(), false);
  if (file.isNull()) return false;
  TagLib::PropertyMap properties;
  auto put = [&](const char* key, const std::string& value) {
    if (!value.empty()) properties.replace(key, TagLib::String(value, TagLib::String::UTF8));
  };
  put("ARTIST", tags.artist);
  put("ALBUM", tags.album);
  put("TRACKNUMBER", tags.track);
  put("TITLE", tags.title);
  file.file()->setProperties(properties);
  return file.save();
}

// The bytes of such a file, written and tagged in a scratch file.
inline std::string TaggedAudioBytes(AudioFormat format, const AudioTags& tags) {
  const char* const suffix[] = {".flac", ".ogg", ".opus", ".m4a"};
  std::string path = "/tmp/tovrin-audio-XXXXXX" + std::string(suffix[static_cast<int>(format)]);
  const int fd = ::mkstemps(path.data(), static_cast<int>(std::strlen(suffix[static_cast<int>(format)])));
  if (fd < 0) return {};
  ::close(fd);
  std::string bytes;
  if (WriteTaggedAudio(path, format, tags)) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ::unlink(path.c_str());
  return bytes;
}

}  // namespace tovrin::test
