// SPDX-License-Identifier: GPL-3.0-or-later
// The "Text" page's rule: search and replace in a name, then optionally the
// capitals of its words.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "rules/regex.h"
#include "text/error.h"
#include "text/text.h"

namespace tovrin {

// Every occurrence of search replaced (ReplaceAll), then CapitalizeWords
// when capitalize is set.
Text ReplaceText(const Text& name, const Text& search, const Text& replacement,
                 bool capitalize);

// What the page shows while the user types: only the first occurrence of
// search is replaced, then CapitalizeWords when capitalize is set.
Text ReplaceFirstText(const Text& name, const Text& search, const Text& replacement,
                      bool capitalize);

// The controls of the "Text" page. With regex and ignoreCase off the rule
// is the two functions above.
struct TextOptions {
  Text search;              // "Suchen nach:"
  Text replacement;         // "Ersetzen durch:"
  bool capitalize = false;  // "Capitalize"
  bool regex = false;       // "Regulärer Ausdruck": search is a PCRE2 expression
  bool ignoreCase = false;  // "Groß-/Kleinschreibung ignorieren"
  friend bool operator==(const TextOptions&, const TextOptions&) = default;
};

// A regular expression the run cannot use: it does not compile, its
// replacement is wrong, or it fails or runs out of its bounds on a name.
// The command-line tool takes it for a wrong command line.
class ExpressionError : public TovrinError {
 public:
  using TovrinError::TovrinError;
};

// The time an expression may take for all the names of one plan or run:
// a base and a little per name, far more than a sensible expression needs
// (about a microsecond a name).
struct ExpressionBudget {
  std::chrono::milliseconds base{2000};
  std::chrono::microseconds perName{10};
  std::chrono::nanoseconds For(size_t names) const {
    return base + perName * static_cast<long long>(names);
  }
};

// The rule made ready for many names: the expression is compiled once.
class TextRule {
 public:
  explicit TextRule(const TextOptions& options, const RegexLimits& limits = {});

  // With an expression, the new name of every one of names, or nullopt for
  // a name that stays, before anything is renamed; without one, nothing.
  // Raises ExpressionError for the first name the expression fails on,
  // and, looked at between two names, once the names have taken longer
  // than budget. between() is called between two names.
  std::vector<std::optional<Text>> NewNamesOfAll(const std::vector<Text>& names,
                                                 const ExpressionBudget& budget,
                                                 const std::function<void()>& between) const;

  // The message of an expression that does not compile, with PCRE2's error
  // and its position; empty when the rule can be used.
  const Text& Error() const { return error_; }

  // The run's new name: every match replaced. Raises ExpressionError with
  // Error() for a wrong expression, and with a message naming the file when
  // the name reaches one of the RegexLimits, PCRE2 fails on it, or the
  // replacement is wrong.
  Text NewName(const Text& name) const;
  // The page's own preview: only the first match replaced; raises as NewName.
  Text FirstReplaced(const Text& name) const;

 private:
  Text Replaced(const Text& name, bool all) const;

  TextOptions options_;
  std::optional<Regex> regex_;
  Text error_;
};

// What the example panel shows for the example name: FirstReplaced, or the message
// that it raises.
Text TextPreview(const Text& example, const TextOptions& options);

}  // namespace tovrin
