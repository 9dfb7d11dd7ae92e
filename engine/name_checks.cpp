// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/name_checks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>

#include "engine/journal.h"
#include "text/display.h"
#include "text/translate.h"

namespace tovrin {
namespace {

// Decides whether a name may be given to a file or taken from a journal line, and words the
// refusal when it may not. The bare-name and journal-name checks exist for text and for bytes;
// both overloads of each call one template, so a change to the rule reaches both. The checks keep
// no state between calls and need no order among themselves.
bool IsReservedDeviceName(const Text& name) {
  // The part before the first dot decides: "con.txt" is as reserved as "con".
  // Only stems of three or four characters can be reserved: most names are
  // passed without a copy.
  const size_t stemLength = std::min(name.find(U'.'), name.size());
  // Without a dot, find gives npos and the whole length counts. The stem of ".con" has length 0,
  // so that name passes here.
  if (stemLength != 3 && stemLength != 4) return false;
  const Text stem = ToUpper(TextView(name).substr(0, stemLength));
  static const char32_t* const kNames[] = {U"CON", U"PRN", U"AUX", U"NUL"};
  for (const char32_t* reserved : kNames) {
    if (stem == reserved) return true;
  }
  // The digit must be 1 to 9: "com0" passes, and "com10" has left above with its five characters.
  if (stem.size() == 4 && (stem.starts_with(U"COM") || stem.starts_with(U"LPT")) &&
      stem[3] >= U'1' && stem[3] <= U'9') {
    return true;
  }
  return false;
}

template <typename View>
bool IsBareNameOf(View name) {
  using Char = typename View::value_type;
  if (name.empty()) return false;
  // The length is tested before name[1] is read. ".a" and "..." go on to the character search and
  // pass.
  if (name.size() <= 2 && name[0] == Char('.') && (name.size() == 1 || name[1] == Char('.'))) {
    return false;
  }
  return std::none_of(name.begin(), name.end(),
                      [](Char c) { return c == Char('/') || c == Char('\0'); });
}

// The journal files' names, with their lengths known: a name is compared,
// not first measured.
constexpr TextView kJournalNames[] = {kJournalFileName,      kOldJournalFileName,
                                      kJournalPartFileName,  kTempJournalFileName,
                                      kUndoProgressFileName, kOldUndoProgressFileName};

// name equals the ASCII name journal but for the case of its letters; a
// character (or byte) beyond ASCII is never equal.
template <typename View>
bool EqualsIgnoringAsciiCase(View name, TextView journal) {
  // Equal lengths also keep journal[i] in range below. For a byte view this is the count of bytes,
  // not of characters.
  if (name.size() != journal.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    // The unsigned type of the same width comes first: where char is signed, the byte 0xC3 would
    // otherwise be widened as a negative number instead of becoming 195.
    const auto c = static_cast<char32_t>(
        static_cast<std::make_unsigned_t<typename View::value_type>>(name[i]));
    const char32_t folded = c >= U'A' && c <= U'Z' ? c + 32 : c;
    const char32_t j = journal[i] >= U'A' && journal[i] <= U'Z' ? journal[i] + 32 : journal[i];
    if (folded != j) return false;
  }
  return true;
}

template <typename View>
bool IsJournalNameOf(View name) {
  for (const TextView journal : kJournalNames) {
    if (EqualsIgnoringAsciiCase(name, journal)) return true;
  }
  return false;
}

}  // namespace

bool IsValidFileName(const Text& name) {
  if (name.empty() || name == U"." || name == U"..") return false;
  // The characters below 128 that no name may hold, as bits.
  static constexpr auto kRefused = [] {
    std::array<uint64_t, 2> bits{};
    // Bit c % 64 of word c / 64 stands for character c: ':' (58) is bit 58 of word 0, the
    // backslash (92) is bit 28 of word 1.
    auto refuse = [&](unsigned c) { bits[c / 64] |= uint64_t{1} << (c % 64); };
    for (unsigned c = 0; c < 32; ++c) refuse(c);
    for (const char c : std::string_view("<>:\"/\\|?*")) refuse(static_cast<unsigned char>(c));
    return bits;
  }();
  for (const char32_t c : name) {
    // The test against 128 must come first, as the table has only two words.
    if (c < 128 && (kRefused[c / 64] >> (c % 64) & 1) != 0) return false;
  }
  // back() needs the empty name to be gone already, which the first line sees to.
  if (name.back() == U' ' || name.back() == U'.') return false;
  return !IsReservedDeviceName(name);
}

bool IsBareName(TextView name) { return IsBareNameOf(name); }

bool IsBareName(std::string_view name) { return IsBareNameOf(name); }

bool IsJournalName(TextView name) { return IsJournalNameOf(name); }

bool IsJournalName(std::string_view name) { return IsJournalNameOf(name); }

// The old name may hold backslashes, since a line is split at its first one: "a" and "b\c" make
// "a\b\c", which splits into "a" and "b\c" again.
bool CanJournal(const Text& newName, const Text& oldName) {
  return std::find(newName.begin(), newName.end(), U'\\') == newName.end() &&
         std::none_of(oldName.begin(), oldName.end(),
                      [](char32_t c) { return c == U'\r' || c == U'\n'; });
}

bool IsTooLongName(const Text& name) {
  // 63 characters give at most 252 bytes and are passed unencoded; from 64 on (256) the real bytes
  // are counted, so 64 ASCII letters are still not too long.
  return name.size() * 4 > kNameMax && ToFsName(name).size() > kNameMax;
}

// The switch has no default, and a value outside the enumeration ends in the empty text below.
// givenTo is read for GivenBefore alone and is escaped before it goes into the message.
Text RefusalText(Refusal refusal, TextView givenTo) {
  switch (refusal) {
    case Refusal::None:
      return {};
    case Refusal::InvalidName:
      return Tr(U"ung\u00FCltiger Name");
    case Refusal::JournalCannotHold:
      return Tr(U"das Journal kann diesen Namen nicht halten");
    case Refusal::JournalName:
      return Tr(U"Name einer Journaldatei");
    case Refusal::GivenBefore:
      return Fill(Tr(U"derselbe neue Name wie f\u00FCr \u201E%1\u201C"), {EscapeForDisplay(givenTo)});
    case Refusal::TooLong:
      return Tr(U"Name zu lang");
    case Refusal::Exists:
      return Tr(U"existiert schon");
    case Refusal::FileSystem:
      return Tr(U"das Dateisystem lehnt ab");
  }
  return {};
}

}  // namespace tovrin
