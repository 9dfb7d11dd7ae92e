// SPDX-License-Identifier: GPL-3.0-or-later
// Regular expressions over Text: PCRE2's 32-bit library in UTF mode with
// Unicode properties (\w and [[:alpha:]] know umlauts), matching on the
// characters themselves.
//
// File names may hold the escapes U+DC80-U+DCFF of bytes that are not UTF-8,
// which PCRE2 would refuse. While matching, each escape stands in for a
// private-use character of a block of 128 that neither the expression, the
// replacement nor the name uses, and goes back afterwards; so such a name
// matches like any other and keeps every byte.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "text/text.h"

namespace tovrin {

// What one search of one name may cost. Each bound is far more than a
// sensible expression needs on a file name (at most 255 characters), and
// together they keep a name well under a second:
// - steps: PCRE2's match limit; nested repeats that backtrack without end
//   reach it within milliseconds.
// - depth: how deep backtracking may nest (PCRE2's depth limit); a group
//   repeated thousands of times, as in (?:a?){1,65535}, costs time that
//   grows with the square of its depth, and is refused at once here.
// - heapKiB: the memory those nested steps may take.
// - perName: the time of one name. PCRE2 counts only the steps it may come
//   back to: an expression of thousands of items that match nothing, behind
//   a few repeats, runs for seconds within the other bounds. So the search
//   stops at the clock too, looked at every few dozen items of the
//   expression.
struct RegexLimits {
  std::uint32_t steps = 1'000'000;
  std::uint32_t depth = 10'000;
  std::uint32_t heapKiB = 16 * 1024;
  std::chrono::milliseconds perName{100};
};

// PCRE2's own message (English) and where it was found, counted from 1
// (0: no position).
struct RegexError {
  Text message;
  size_t position = 0;
};

class Regex {
 public:
  // Compiles the expression; error() tells when it could not.
  Regex(const Text& pattern, bool ignoreCase, const RegexLimits& limits = {});
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  const std::optional<RegexError>& error() const { return error_; }

  struct Result {
    // LimitReached: one of the RegexLimits; MatchError: PCRE2 failed on the
    // name for another reason (an endless recursion, say).
    enum Status { Done, LimitReached, BadReplacement, MatchError } status = Done;
    Text text;         // Done: the new text
    RegexError error;  // BadReplacement: the error in the replacement; MatchError: PCRE2's
  };
  // The first match (or with all every match, left to right, never
  // overlapping) replaced by replacement, where $1 ... $9, ${name} and $$
  // work as in PCRE2's substitution and a group that did not take part is
  // empty. Only for an expression without error().
  Result Substitute(const Text& subject, const Text& replacement, bool all) const;

 private:
  struct Code;
  // The expression compiled with the escapes as stand-ins of block; null
  // (and error set, when given) when it does not compile.
  const Code* CodeFor(int block, RegexError* error) const;

  Text pattern_;
  bool ignoreCase_ = false;
  RegexLimits limits_;
  bool patternHasEscapes_ = false;
  std::optional<RegexError> error_;
  // One compiled form per stand-in block; more than the first only when the
  // expression itself holds escapes.
  mutable std::map<int, std::unique_ptr<Code>> codes_;
};

}  // namespace tovrin
