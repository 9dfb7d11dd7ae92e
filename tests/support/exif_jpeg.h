// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG files with an Exif block, made from bytes, for the date-taken reader's
// tests and the benchmark's photos. The readers never decode the picture, so
// it is a scan header followed by filler.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tovrin::test {

// Text entries (Exif type ASCII) of one directory, in rising tag order.
using ExifEntries = std::vector<std::pair<std::uint16_t, std::string>>;

inline constexpr std::uint16_t kExifDateTime = 0x0132;          // IFD0: last change
inline constexpr std::uint16_t kExifDateTimeOriginal = 0x9003;  // Exif IFD: date taken

// A JPEG whose Exif block holds ifd0 and, when not empty, an Exif directory
// with exif; the TIFF header in Motorola order with bigEndian.
inline std::string ExifJpeg(const ExifEntries& ifd0, const ExifEntries& exif,
                            bool bigEndian = false, size_t scanBytes = 64) {
  auto put16 = [bigEndian](std::string& out, std::uint32_t v) {
    const char a = static_cast<char>(v & 0xFF), b = static_cast<char>((v >> 8) & 0xFF);
    out += bigEndian ? b : a;
    out += bigEndian ? a : b;
  };
  auto put32 = [&](std::string& out, std::uint32_t v) {
    put16(out, bigEndian ? v >> 16 : v & 0xFFFF);
    put16(out, bigEndian ? v & 0xFFFF : v >> 16);
  };
  const auto size = [](size_t entries) { return static_cast<std::uint32_t>(2 + 12 * entries + 4); };
  const std::uint32_t exifAt = 8 + size(ifd0.size() + (exif.empty() ? 0 : 1));
  const std::uint32_t dataAt = exifAt + (exif.empty() ? 0 : size(exif.size()));
  std::string tiff = bigEndian ? std::string("MM\0*", 4) : std::string("II*\0", 4);
  put32(tiff, 8);
  std::string data;
  auto directory = [&](const ExifEntries& entries, bool pointToExif) {
    put16(tiff, static_cast<std::uint32_t>(entries.size() + (pointToExif ? 1 : 0)));
    for (const auto& [tag, text] : entries) {
      std::string value = text + '\0';
      put16(tiff, tag);
      put16(tiff, 2);
      put32(tiff, static_cast<std::uint32_t>(value.size()));
      if (value.size() <= 4) {
        value.resize(4, '\0');
        tiff += value;
      } else {
        put32(tiff, dataAt + static_cast<std::uint32_t>(data.size()));
        data += value;
      }
    }
    if (pointToExif) {
      put16(tiff, 0x8769);
      put16(tiff, 4);
      put32(tiff, 1);
      put32(tiff, exifAt);
    }
    put32(tiff, 0);
  };
  directory(ifd0, !exif.empty());
  if (!exif.empty()) directory(exif, false);
  const std::string app1 = std::string("Exif\0\0", 6) + tiff + data;
  const size_t length = app1.size() + 2;
  std::string jpeg = "\xFF\xD8\xFF\xE1";
  jpeg += static_cast<char>(length >> 8);
  jpeg += static_cast<char>(length & 0xFF);
  jpeg += app1;
  jpeg += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
  jpeg += std::string(scanBytes, '\x55');
  jpeg += "\xFF\xD9";
  return jpeg;
}

}  // namespace tovrin::test
