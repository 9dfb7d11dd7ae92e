// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

#include <bitset>
#include <chrono>

#include "text/translate.h"

namespace tovrin {
namespace {

constexpr char32_t kFirstEscape = 0xDC80;
constexpr char32_t kBlockSize = 128;
// The blocks that stand in for the escapes: 511 in each of the private-use
// planes 15 and 16.
constexpr int kBlocksPerPlane = 511;
constexpr int kBlocks = 2 * kBlocksPerPlane;

char32_t BlockStart(int block) {
  return block < kBlocksPerPlane
             ? 0xF0000 + kBlockSize * static_cast<char32_t>(block)
             : 0x100000 + kBlockSize * static_cast<char32_t>(block - kBlocksPerPlane);
}

int BlockOf(char32_t c) {
  for (int plane = 0; plane < 2; ++plane) {
    const char32_t start = BlockStart(plane * kBlocksPerPlane);
    if (c >= start && c < start + kBlockSize * kBlocksPerPlane) {
      return plane * kBlocksPerPlane + static_cast<int>((c - start) / kBlockSize);
    }
  }
  return -1;
}

bool IsEscape(char32_t c) { return c >= kFirstEscape && c < kFirstEscape + kBlockSize; }

using Blocks = std::bitset<kBlocks>;

void MarkBlocks(const Text& text, Blocks& used) {
  for (const char32_t c : text) {
    if (const int block = BlockOf(c); block >= 0) used.set(static_cast<size_t>(block));
  }
}

Text WithStandIns(Text text, int block) {
  for (char32_t& c : text) {
    if (IsEscape(c)) c = BlockStart(block) + (c - kFirstEscape);
  }
  return text;
}

Text WithEscapes(Text text, int block) {
  const char32_t start = BlockStart(block);
  for (char32_t& c : text) {
    if (c >= start && c < start + kBlockSize) c = kFirstEscape + (c - start);
  }
  return text;
}

// The mistakes met most often in a typed expression, in the program's own
// words (and through the catalogue in the user's language); PCRE2 words the
// rest.
const char32_t* GermanErrorMessage(int code) {
  switch (code) {
    case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS:
      return TrMark(U"schlie\u00DFende Klammer fehlt");
    case PCRE2_ERROR_UNMATCHED_CLOSING_PARENTHESIS:
      return TrMark(U"schlie\u00DFende Klammer ohne \u00F6ffnende");
    case PCRE2_ERROR_MISSING_SQUARE_BRACKET:
      return TrMark(U"schlie\u00DFende eckige Klammer fehlt");
    case PCRE2_ERROR_QUANTIFIER_INVALID:
      return TrMark(U"nichts zu wiederholen");
    case PCRE2_ERROR_END_BACKSLASH:
      return TrMark(U"\\ am Ende des Ausdrucks");
    case PCRE2_ERROR_UNKNOWN_ESCAPE:
    case PCRE2_ERROR_UNSUPPORTED_ESCAPE_SEQUENCE:
    case PCRE2_ERROR_BADREPESCAPE:
      return TrMark(U"unbekanntes Zeichen nach \\");
    case PCRE2_ERROR_BAD_SUBPATTERN_REFERENCE:
    case PCRE2_ERROR_NOSUBSTRING:
      return TrMark(U"unbekannte Gruppe");
    default:
      return nullptr;
  }
}

Text ErrorMessage(int code) {
  if (const char32_t* german = GermanErrorMessage(code)) return Tr(german);
  PCRE2_UCHAR buffer[256];
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
  if (length < 0) return U"PCRE2 error " + ToText(code);
  return Text(reinterpret_cast<const char32_t*>(buffer), static_cast<size_t>(length));
}

PCRE2_SPTR Units(const Text& text) { return reinterpret_cast<PCRE2_SPTR>(text.data()); }

bool IsReplacementError(int code) {
  switch (code) {
    case PCRE2_ERROR_BADREPLACEMENT:
    case PCRE2_ERROR_BADREPESCAPE:
    case PCRE2_ERROR_REPMISSINGBRACE:
    case PCRE2_ERROR_BADSUBSTITUTION:
    case PCRE2_ERROR_NOSUBSTRING:
    case PCRE2_ERROR_UNSET:
      return true;
    default:
      return false;
  }
}

using Clock = std::chrono::steady_clock;

// The clock of one search: the expression is compiled with a callout before
// each of its items, and every so many of them the time is looked at.
struct SearchClock {
  Clock::time_point deadline;
  unsigned items = 0;
  bool late = false;
};
constexpr unsigned kItemsPerClockLook = 64;

int LookAtClock(pcre2_callout_block*, void* data) {
  auto& clock = *static_cast<SearchClock*>(data);
  if (++clock.items % kItemsPerClockLook != 0 || Clock::now() < clock.deadline) return 0;
  clock.late = true;
  return PCRE2_ERROR_CALLOUT;  // ends the search with this code
}

}  // namespace

struct Regex::Code {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  mutable SearchClock clock;  // set by each Substitute
  ~Code() {
    pcre2_match_context_free(context);
    pcre2_code_free(code);
  }
};

Regex::Regex(const Text& pattern, bool ignoreCase, const RegexLimits& limits)
    : pattern_(pattern), ignoreCase_(ignoreCase), limits_(limits) {
  for (const char32_t c : pattern_) patternHasEscapes_ = patternHasEscapes_ || IsEscape(c);
  Blocks used;
  MarkBlocks(pattern_, used);
  int block = 0;
  while (block < kBlocks && used.test(static_cast<size_t>(block))) ++block;
  // With every block taken, Substitute refuses each name; the expression is
  // still compiled for its error.
  if (block == kBlocks) block = 0;
  RegexError error;
  if (CodeFor(block, &error) == nullptr) error_ = std::move(error);
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

const Regex::Code* Regex::CodeFor(int block, RegexError* error) const {
  const int key = patternHasEscapes_ ? block : 0;
  if (const auto found = codes_.find(key); found != codes_.end()) return found->second.get();
  const Text pattern = WithStandIns(pattern_, block);
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  auto code = std::make_unique<Code>();
  // The callouts change no match: PCRE2 keeps its optimisations with them,
  // and a callout written in the expression only reaches LookAtClock too.
  code->code = pcre2_compile(
      Units(pattern), pattern.size(),
      PCRE2_UTF | PCRE2_UCP | PCRE2_AUTO_CALLOUT | (ignoreCase_ ? PCRE2_CASELESS : 0u), &errorCode,
      &errorOffset, nullptr);
  if (code->code == nullptr) {
    if (error != nullptr) *error = RegexError{ErrorMessage(errorCode), errorOffset + 1};
    return nullptr;
  }
  code->context = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(code->context, limits_.steps);
  pcre2_set_depth_limit(code->context, limits_.depth);
  pcre2_set_heap_limit(code->context, limits_.heapKiB);
  pcre2_set_callout(code->context, LookAtClock, &code->clock);
  return codes_.emplace(key, std::move(code)).first->second.get();
}

Regex::Result Regex::Substitute(const Text& subject, const Text& replacement, bool all) const {
  Blocks used;
  MarkBlocks(pattern_, used);
  MarkBlocks(replacement, used);
  MarkBlocks(subject, used);
  int block = 0;
  while (block < kBlocks && used.test(static_cast<size_t>(block))) ++block;
  // No block left to stand in for the escapes: the name is refused as one
  // that cannot be searched.
  if (block == kBlocks) return {Result::LimitReached, {}, {}};
  const Code* code = error_ ? nullptr : CodeFor(block, nullptr);
  if (code == nullptr) return {Result::Done, subject, {}};

  const Text mappedSubject = WithStandIns(subject, block);
  const Text mappedReplacement = WithStandIns(replacement, block);
  const std::uint32_t options = PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_SUBSTITUTE_UNSET_EMPTY |
                                (all ? PCRE2_SUBSTITUTE_GLOBAL : 0u);
  Text out(subject.size() + replacement.size() + 16, U'\0');
  code->clock = {Clock::now() + limits_.perName, 0, false};
  int rc = 0;
  PCRE2_SIZE length = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    length = out.size();
    rc = pcre2_substitute(code->code, Units(mappedSubject), mappedSubject.size(), 0, options,
                          nullptr, code->context, Units(mappedReplacement),
                          mappedReplacement.size(), reinterpret_cast<PCRE2_UCHAR*>(out.data()),
                          &length);
    if (rc != PCRE2_ERROR_NOMEMORY) break;
    out.assign(length + 1, U'\0');  // the size it needs, with the closing zero
  }
  if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT ||
      rc == PCRE2_ERROR_HEAPLIMIT || (rc == PCRE2_ERROR_CALLOUT && code->clock.late)) {
    return {Result::LimitReached, {}, {}};
  }
  if (rc < 0 && IsReplacementError(rc)) {
    return {Result::BadReplacement, {}, {ErrorMessage(rc), length == PCRE2_UNSET ? 0 : length + 1}};
  }
  // Every other failure but "no match" (which substitutes nothing) is
  // PCRE2's to tell; the name is never taken as unchanged.
  if (rc < 0) return {Result::MatchError, {}, {ErrorMessage(rc), 0}};
  if (rc == 0) return {Result::Done, subject, {}};
  out.resize(length);
  return {Result::Done, WithEscapes(std::move(out), block), {}};
}

}  // namespace tovrin
