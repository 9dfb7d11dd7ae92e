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

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "text/text.h"

namespace tovrin {

// Far more than a sensible expression needs on a file name; nested repeats
// that backtrack without end reach it within milliseconds.
inline constexpr std::uint32_t kMatchLimit = 1'000'000;

// PCRE2's own message (English) and where it was found, counted from 1
// (0: no position).
struct RegexError {
  Text message;
  size_t position = 0;
};

class Regex {
 public:
  // Compiles the expression; error() tells when it could not.
  Regex(const Text& pattern, bool ignoreCase, std::uint32_t matchLimit = kMatchLimit);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  const std::optional<RegexError>& error() const { return error_; }

  struct Result {
    enum Status { Done, LimitReached, BadReplacement } status = Done;
    Text text;               // Done: the new text
    RegexError replacement;  // BadReplacement: the error in the replacement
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
  std::uint32_t matchLimit_ = kMatchLimit;
  bool patternHasEscapes_ = false;
  std::optional<RegexError> error_;
  // One compiled form per stand-in block; more than the first only when the
  // expression itself holds escapes.
  mutable std::map<int, std::unique_ptr<Code>> codes_;
};

}  // namespace tovrin
