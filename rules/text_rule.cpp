#include "rules/text_rule.h"

#include "rules/normalise.h"
#include "text/error.h"

namespace tovrin {
namespace {

// One form per letter for a search without regard to case: the program's
// case tables both ways, so that also ſ finds s and ς finds σ.
Text Folded(const Text& text) {
  Text folded = text;
  for (char32_t& c : folded) c = LowerChar(UpperChar(c));
  return folded;
}

// As ReplaceAll (or only the first occurrence), the search found in any case.
Text ReplaceAnyCase(const Text& name, const Text& search, const Text& replacement, bool all) {
  if (search.empty()) return name;
  const Text foldedName = Folded(name);
  const Text foldedSearch = Folded(search);
  Text out;
  size_t from = 0;
  for (size_t at = foldedName.find(foldedSearch); at != Text::npos;
       at = foldedName.find(foldedSearch, from)) {
    out.append(name, from, at - from);
    out += replacement;
    from = at + search.size();
    if (!all) break;
  }
  out.append(name, from, Text::npos);
  return out;
}

Text Quoted(const Text& text) { return U"\u201E" + text + U"\u201C"; }

Text PositionAndMessage(const RegexError& error) {
  return (error.position > 0 ? U" an Stelle " + ToText(static_cast<long long>(error.position))
                             : Text()) +
         U": " + Quoted(error.message);
}

}  // namespace

Text ReplaceText(const Text& name, const Text& search, const Text& replacement,
                 bool capitalize) {
  const Text replaced = ReplaceAll(name, search, replacement);
  return capitalize ? CapitalizeWords(replaced) : replaced;
}

Text ReplaceFirstText(const Text& name, const Text& search, const Text& replacement,
                      bool capitalize) {
  Text result = name;
  if (!search.empty()) {
    if (const size_t at = result.find(search); at != Text::npos) {
      result.replace(at, search.size(), replacement);
    }
  }
  return capitalize ? CapitalizeWords(result) : result;
}

TextRule::TextRule(const TextOptions& options, std::uint32_t matchLimit) : options_(options) {
  // An empty expression would match everywhere; empty means "nothing", as
  // for the literal search.
  if (!options_.regex || options_.search.empty()) return;
  regex_.emplace(options_.search, options_.ignoreCase, matchLimit);
  if (regex_->error()) {
    error_ = U"Fehler im regul\u00E4ren Ausdruck" + PositionAndMessage(*regex_->error());
  }
}

Text TextRule::Replaced(const Text& name, bool all) const {
  if (!error_.empty()) throw TovrinError(error_);
  Text replaced;
  if (regex_) {
    Regex::Result result = regex_->Substitute(name, options_.replacement, all);
    switch (result.status) {
      case Regex::Result::LimitReached:
        throw TovrinError(U"Der regul\u00E4re Ausdruck braucht f\u00FCr " + Quoted(name) +
                          U" zu viele Suchschritte; es wird keine Datei umbenannt.");
      case Regex::Result::BadReplacement:
        throw TovrinError(U"Fehler im Ersatztext" + PositionAndMessage(result.replacement));
      case Regex::Result::Done:
        replaced = std::move(result.text);
        break;
    }
  } else if (options_.regex) {
    replaced = name;
  } else if (options_.ignoreCase) {
    replaced = ReplaceAnyCase(name, options_.search, options_.replacement, all);
  } else {
    return all ? ReplaceText(name, options_.search, options_.replacement, options_.capitalize)
               : ReplaceFirstText(name, options_.search, options_.replacement,
                                  options_.capitalize);
  }
  return options_.capitalize ? CapitalizeWords(replaced) : replaced;
}

Text TextRule::NewName(const Text& name) const { return Replaced(name, true); }
Text TextRule::FirstReplaced(const Text& name) const { return Replaced(name, false); }

Text TextPreview(const Text& example, const TextOptions& options) {
  try {
    return TextRule(options).FirstReplaced(example);
  } catch (const TovrinError& e) {
    return e.message();
  }
}

}  // namespace tovrin
