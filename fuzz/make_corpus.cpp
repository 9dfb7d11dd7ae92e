// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpora of the fuzz targets, built with the tests' ID3
// builder:  make_corpus <folder>   writes <folder>/id3/*, <folder>/mp3_taglib/*
// and <folder>/journal/*.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/id3_builder.h"

using namespace tovrin::test;
using namespace std::string_literals;

namespace {

// Puts one seed at folder/name, replacing a file of that name. mkdir makes just the last level, so
// the parent folder must exist beforehand; a folder left from an earlier run is simply reused.
void Write(const std::string& folder, const std::string& name, const std::string& bytes) {
  ::mkdir(folder.c_str(), 0755);
  // The temporary stream closes at the end of this statement, which flushes the seed to disk.
  std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_corpus <folder>\n");
    return 2;
  }
  const std::string id3 = std::string(argv[1]) + "/id3";
  const std::string journal = std::string(argv[1]) + "/journal";

  // Literals with an embedded NUL need the s suffix, or the string would stop at the first \0.
  // Some are split in two because a hex escape takes every hex digit after it: \xFE followed by A
  // would read as one escape. Hand-made frames state their size themselves, as in utf16_title: 1
  // encoding byte + 2 of byte order mark + 4 of text = 7.
  const std::vector<std::pair<std::string, std::string>> tags = {
      {"full_v24", Mp3(Id3v2({TextFrame("TIT2", "Title"), TextFrame("TALB", "Album"),
                              TextFrame("TRCK", "3/12"), TextFrame("TPE1", "Artist")},
                             16))},
      {"v23_long_frame",
       Mp3(Id3v2({TextFrameV23("TIT2", std::string(299, 't')), TextFrameV23("TRCK", "07")}, 0,
                 3))},
      {"utf16_title", Mp3(Id3v2({RawFrame("TIT2", Syncsafe(7), "\x01\xFF\xFE" "A\0B\0"s),
                                 RawFrame("TPE1", Syncsafe(5), "\x01\xFE\xFF\0A"s)}))},
      {"v2_and_v1", Mp3(Id3v2({TextFrame("TIT2", "T"), TextFrame("TPE1", "AC\0DC"s)}),
                        Id3v1("Title1", "Artist1", "Album1", 5))},
      {"v1_only", Mp3("", Id3v1("Title1", "Artist1", "Album1", 31))},
      {"comment_with_talb",
       Mp3(Id3v2({TextFrame("COMM", "xx" + TextFrame("TALB", "fake")), TextFrame("TALB", "real")}))},
      {"tag_size_zero", Mp3(Id3v2Header(0) + TextFrame("TIT2", "hit"))},
      {"size_past_data", Id3v2Header(5000) + RawFrame("TIT2", Syncsafe(5000), "\0abc"s) +
                             std::string(120, '\0')},
      {"v22", Mp3(Id3v2({"TT2\0\0\x06\0Title"s}, 0, 2))},
      {"encodings", Mp3(Id3v2({EncodedFrame("TIT2", 3, "Mot\xC3\xB6rhead"),
                               EncodedFrame("TPE1", 1, MarkedUtf16(U"𝄞 A\0B", true)),
                               EncodedFrame("TALB", 2, Utf16(U"Кино", true)),
                               EncodedFrame("TRCK", 1, MarkedUtf16(U"06/12", false))}))},
  };
  // The names become file names, so each must be unique within its list.
  for (const auto& [name, bytes] : tags) Write(id3, name, bytes);

  // For fuzz_mp3_taglib: what TagLib reads beyond the program's own reader.
  const std::string mp3TagLib = std::string(argv[1]) + "/mp3_taglib";
  const std::vector<std::pair<std::string, std::string>> tagLibTags = {
      {"v22", Mp3V22()},
      {"chapters", Mp3WithChapters()},
      {"two_artists_v23", Mp3(Id3v2({TextFrame("TPE1", "A"), TextFrame("TPE1", "B")}, 0, 3))},
      {"v1_junk_after_nul", Mp3("", Id3v1("Title\0\xF0\xA6QQ"s, "\x80uro", "Album", 5))},
      {"format_characters", Mp3(Id3v2({EncodedFrame("TIT2", 3, "\xE2\x80\xAE" "evil.txt\x7F")}))},
  };
  for (const auto& [name, bytes] : tagLibTags) Write(mp3TagLib, name, bytes);

  // For fuzz_id3_large: gap size (2 bytes), gap offset (2 bytes), then a tag
  // whose declared size reaches past the gap.
  const std::string large = std::string(argv[1]) + "/id3_large";
  // kib fills the first byte and the second stays zero, so it must not exceed 255. The offset goes
  // high byte first: 40 becomes 0, 40.
  auto gapped = [](int kib, int at, const std::string& tag) {
    return std::string{static_cast<char>(kib), 0, static_cast<char>(at >> 8),
                       static_cast<char>(at)} + tag;
  };
  // The declared 300000 bytes exceed a gap of 200 KiB (204800), so the text frames behind the
  // picture still lie within the tag once it is widened.
  const std::string big = Id3v2Header(300000) + TextFrameV23("APIC", std::string(40, 'p')) +
                          EncodedFrame("TIT2", 1, MarkedUtf16(U"Über Grün", false)) +
                          EncodedFrame("TPE1", 3, "Die \xC3\x84rzte") + TextFrame("TRCK", "7");
  Write(large, "picture_200k", gapped(200, 40, big));
  // Offset 10 is the end of the ten-byte tag header, just before the first frame.
  Write(large, "first_page", gapped(4, 10, Id3v2({TextFrame("TIT2", "T"), TextFrame("TALB", "A")})));
  // Offset 30 is where the tag ends by its own count, 10 + 20, while its frame claims 9000 bytes.
  Write(large, "past_the_tag",
        gapped(8, 30, Id3v2Header(20) + RawFrame("TIT2", Syncsafe(9000), std::string(1, '\0') + std::string(20, 't'))));

  // Line ends of every kind, a last line without one, lines with no, leading or several
  // backslashes, and bytes that are not valid UTF-8 (a lone \xE9, a cut-off \xC3).
  const std::vector<std::pair<std::string, std::string>> journals = {
      {"crlf", "Artist - 01 - Title.mp3\\song.mp3\r\nfile02.jpg\\IMG_0002.jpg\r\n"},
      {"lf_cr_mixed", "a\\b\nc\\d\re\\f\r\n\r\nlast\\line"},
      {"backslashes", "\\lead\\x\r\nnone\r\n\\\\\r\nx\\y\\z\r\n"},
      {"latin1_and_utf8", "caf\xE9.txt\\old\r\nGr\xC3\xBC\xC3\x9F" "e.jpg\\n\xC3\r\n"},
  };
  for (const auto& [name, bytes] : journals) Write(journal, name, bytes);
  return 0;
}
