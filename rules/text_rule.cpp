// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/text_rule.h"

#include <cstdio>

#include "rules/normalise.h"
#include "text/fold.h"
#include "text/display.h"
#include "text/translate.h"

namespace tovrin {
namespace {

// As ReplaceAll (or only the first occurrence), the search found in any
// case: name and search compared in their folded forms, which have the
// lengths of the texts themselves.
Text ReplaceAnyCase(const Text& name, const Text& search, const Text& replacement, bool all) {
  // An empty search would be found at position 0 again and again without from moving on, so with
  // all set the loop below would not end.
  if (search.empty()) return name;
  const Text foldedName = FoldCase(name);
  const Text foldedSearch = FoldCase(search);
  Text out;
  size_t from = 0;
  // Positions found in the folded name are used to cut the original, so untouched parts keep their
  // case. With name "aXbx", search "x" and replacement "--", the matches at 1 and 3 give "a--b--".
  // Each search starts behind the last match in the name, so text just inserted is not searched
  // again.
  for (size_t at = foldedName.find(foldedSearch); at != Text::npos;
       at = foldedName.find(foldedSearch, from)) {
    out.append(name, from, at - from);
    out += replacement;
    from = at + search.size();
    if (!all) break;
  }
  // Copies what follows the last match, which is the whole name when nothing matched since from is
  // still 0.
  out.append(name, from, Text::npos);
  return out;
}

// "... an Stelle 3: „message“", or without the place where the error has none.
Text ErrorAt(const char32_t* withPlace, const char32_t* withoutPlace, const RegexError& error) {
  if (error.position > 0) {
    return Fill(Tr(withPlace), {ToText(static_cast<long long>(error.position)), Quoted(error.message)});
  }
  return Fill(Tr(withoutPlace), {Quoted(error.message)});
}

}  // namespace

Text ReplaceText(const Text& name, const Text& search, const Text& replacement,
                 bool capitalize) {
  const Text replaced = ReplaceAll(name, search, replacement);
  // The capitals come after the replacing, so they also reach the inserted text.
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

TextRule::TextRule(const TextOptions& options, const RegexLimits& limits) : options_(options) {
  // An empty expression would match everywhere; empty means "nothing", as
  // for the literal search.
  if (!options_.regex || options_.search.empty()) return;
  // A bad expression does not throw here: its message is kept in error_, so the rule can still be
  // built and asked for Error().
  regex_.emplace(options_.search, options_.ignoreCase, limits);
  if (regex_->error()) {
    error_ = ErrorAt(TrMark(U"Fehler im regul\u00E4ren Ausdruck an Stelle %1: %2"),
                     TrMark(U"Fehler im regul\u00E4ren Ausdruck: %1"), *regex_->error());
  }
}

Text TextRule::Replaced(const Text& name, bool all) const {
  // This has to come before Substitute, which hands back the subject as Done for an expression
  // that did not compile; the name would then pass as unchanged.
  if (!error_.empty()) throw ExpressionError(error_);
  Text replaced;
  if (regex_) {
    Regex::Result result = regex_->Substitute(name, options_.replacement, all);
    switch (result.status) {
      case Regex::Result::LimitReached:
        throw ExpressionError(Fill(Tr(U"Der regul\u00E4re Ausdruck braucht f\u00FCr %1 zu viele Suchschritte; "
                                      U"es wird keine Datei umbenannt."),
                                   {QuotedName(name)}));
      case Regex::Result::MatchError:
        throw ExpressionError(Fill(Tr(U"Der regul\u00E4re Ausdruck scheitert an %1: %2; es wird keine Datei "
                                      U"umbenannt."),
                                   {QuotedName(name), Quoted(result.error.message)}));
      case Regex::Result::BadReplacement:
        throw ExpressionError(
            ErrorAt(TrMark(U"Fehler im Ersatztext an Stelle %1: %2"), TrMark(U"Fehler im Ersatztext: %1"),
                    result.error));
      case Regex::Result::Done:
        replaced = std::move(result.text);
        break;
    }
  } else if (options_.regex) {
    // Reached only with an empty expression, for which the constructor leaves regex_ unset. The
    // name stays, but the capitals below still apply.
    replaced = name;
  } else if (options_.ignoreCase) {
    replaced = ReplaceAnyCase(name, options_.search, options_.replacement, all);
  } else {
    // Returns directly because both functions apply the capitals themselves; the other branches
    // leave that to the last line.
    return all ? ReplaceText(name, options_.search, options_.replacement, options_.capitalize)
               : ReplaceFirstText(name, options_.search, options_.replacement,
                                  options_.capitalize);
  }
  return options_.capitalize ? CapitalizeWords(replaced) : replaced;
}

Text TextRule::NewName(const Text& name) const { return Replaced(name, true); }

std::vector<std::optional<Text>> TextRule::NewNamesOfAll(
    const std::vector<Text>& names, const ExpressionBudget& budget,
    const std::function<void()>& between) const {
  std::vector<std::optional<Text>> newNames;
  // The result here has no entries at all, unlike the one entry per name, in the same order, that
  // an expression gives.
  if (!options_.regex) return newNames;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  // With the default budget, 1000 names may take 2000 ms + 1000 * 10 µs = 2010 ms.
  const std::chrono::nanoseconds allowed = budget.For(names.size());
  newNames.reserve(names.size());
  for (const Text& name : names) {
    // The size of newNames is also the count of names done. The total is not looked at before the
    // first name or after the last, so a single name is bounded by its RegexLimits alone.
    if (!newNames.empty()) {
      if (between) between();
      // The clock is read after between(), so time spent in that call counts against the budget
      // too.
      if (const auto spent = Clock::now() - start; spent >= allowed) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f",
                      std::chrono::duration<double>(spent).count());
        Text shown = FromUtf8(seconds);
        if (CurrentLanguage() == Language::German) {
          for (char32_t& c : shown) c = c == U'.' ? U',' : c;  // the German decimal comma
        }
        // At least one name is done at this point, so the index of the last finished name is
        // valid.
        throw ExpressionError(Fill(
            Tr(U"Der regul\u00E4re Ausdruck braucht zu lange: nach %1 Sekunden sind erst %2 der %3 Namen "
               U"durchsucht (bis %4); es wird keine Datei umbenannt."),
            {shown, ToText(static_cast<long long>(newNames.size())), ToText(static_cast<long long>(names.size())),
             QuotedName(names[newNames.size() - 1])}));
      }
    }
    Text newName = NewName(name);
    if (newName == name) {
      newNames.emplace_back();
    } else {
      newNames.emplace_back(std::move(newName));
    }
  }
  return newNames;
}
Text TextRule::FirstReplaced(const Text& name) const { return Replaced(name, false); }

Text TextPreview(const Text& example, const TextOptions& options) {
  try {
    // The expression is compiled anew for each preview, under the default RegexLimits.
    return TextRule(options).FirstReplaced(example);
  } catch (const TovrinError& e) {
    return e.message();
  }
}

}  // namespace tovrin
