#include "rules/text_rule.h"

#include "rules/normalise.h"

namespace tovrin {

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

}  // namespace tovrin
