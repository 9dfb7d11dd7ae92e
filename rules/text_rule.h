// The "Text" page's rule: search and replace in a name, then optionally the
// capitals of its words.
#pragma once

#include <optional>

#include "rules/regex.h"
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

// The rule made ready for many names: the expression is compiled once.
class TextRule {
 public:
  explicit TextRule(const TextOptions& options, std::uint32_t matchLimit = kMatchLimit);

  // The message of an expression that does not compile, with PCRE2's error
  // and its position; empty when the rule can be used.
  const Text& Error() const { return error_; }

  // The run's new name: every match replaced. Raises TovrinError with Error()
  // for a wrong expression, and with a message naming the file when the
  // name reaches the match limit or the replacement is wrong.
  Text NewName(const Text& name) const;
  // The page's own preview: only the first match replaced; raises as NewName.
  Text FirstReplaced(const Text& name) const;

 private:
  Text Replaced(const Text& name, bool all) const;

  TextOptions options_;
  std::optional<Regex> regex_;
  Text error_;
};

// What panel 3 shows for the example name: FirstReplaced, or the message
// that it raises.
Text TextPreview(const Text& example, const TextOptions& options);

}  // namespace tovrin
