// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/display.h"

#include <gtest/gtest.h>


namespace tovrin {
namespace {

TEST(EscapeForDisplay, WritesOutWhatWouldHideOrBreakTheLine) {
  struct Case {
    const char* bytes;  // the name as the disk holds it
    const char* shown;  // UTF-8
  };
  const Case cases[] = {
      {"plain name.txt", "plain name.txt"},
      {"a\\nb", "a\\\\nb"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"del\x7f", "del\\x7f"},
      {"nel\xC2\x85", "nel\\x85"},          // U+0085, a C1 control
      {"caf\xE9.txt", "caf\\xE9.txt"},      // a Latin-1 byte, not UTF-8
      {"\xC3\xBC\xFF", "\xC3\xBC\\xFF"},    // ü, then a byte that is not UTF-8
      {"\xE2\x80\xAEtxt.exe", "<U+202E>txt.exe"},
      {"a\xD8\x9C" "b", "a<U+061C>b"},
      {"zw\xE2\x80\x8Bsp", "zw<U+200B>sp"},
      {"\xE2\x80\x8E\xE2\x80\x8F", "<U+200E><U+200F>"},
      {"\xE2\x80\xAA\xE2\x80\xAD", "<U+202A><U+202D>"},
      {"\xE2\x81\xA0\xE2\x81\xA4", "<U+2060><U+2064>"},
      {"\xE2\x81\xA6\xE2\x81\xA9", "<U+2066><U+2069>"},
      {"\xEF\xBB\xBF" "bom", "<U+FEFF>bom"},
      {"line\xE2\x80\xA8para\xE2\x80\xA9", "line<U+2028>para<U+2029>"},
      // The joiners stay: Persian and emoji need them.
      {"\xD9\x85\xE2\x80\x8C\xD9\x86", "\xD9\x85\xE2\x80\x8C\xD9\x86"},
      {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"},
      // Neighbours of the escaped ranges stay as they are.
      {"\xC2\xA0\xE2\x80\x8A\xE2\x80\x90\xE2\x81\xA5\xE2\x81\xAA", "\xC2\xA0\xE2\x80\x8A\xE2\x80\x90\xE2\x81\xA5\xE2\x81\xAA"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(EscapeForDisplay(FromFsName(c.bytes))), c.shown) << c.bytes;
  }
  // A lone surrogate that no name's bytes give.
  EXPECT_EQ(EscapeForDisplay(Text(1, char32_t(0xD800))), U"<U+D800>");
}

TEST(InvisibleFormatChars, ExactlyTheListedOnes) {
  const char32_t invisible[] = {0x061C, 0x200B, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D,
                                0x202E, 0x2060, 0x2061, 0x2062, 0x2063, 0x2064, 0x2066, 0x2067,
                                0x2068, 0x2069, 0xFEFF};
  for (const char32_t c : invisible) EXPECT_TRUE(IsInvisibleFormatChar(c)) << std::hex << static_cast<unsigned>(c);
  const char32_t visible[] = {U'a',   0x00A0, 0x061B, 0x061D, 0x200A, 0x200C, 0x200D, 0x2010,
                              0x2028, 0x2029, 0x2065, 0x206A, 0xFEFE, 0xFF00, 0x7F,   0x85};
  for (const char32_t c : visible) EXPECT_FALSE(IsInvisibleFormatChar(c)) << std::hex << static_cast<unsigned>(c);
}

}  // namespace
}  // namespace tovrin
