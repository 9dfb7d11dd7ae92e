// SPDX-License-Identifier: GPL-3.0-or-later
// One line that says what a step of a chain does, as its list shows it:
// the page's name, then what the step's options make of a name, start
// values left out where saying them adds nothing.
#include <vector>

#include "engine/chain.h"
#include "rules/numbering.h"
#include "tags/tag_names.h"
#include "text/display.h"
#include "text/translate.h"

namespace tovrin {
namespace {

// A name part bare where it reads so ("Urlaub"), quoted where its edges or
// a comma would be lost in the line.
Text ShownPart(const Text& text) {
  const Text escaped = EscapeForDisplay(text);
  if (escaped.empty() || escaped.front() == U' ' || escaped.back() == U' ' || escaped.find(U',') != Text::npos) {
    return Quoted(escaped);
  }
  return escaped;
}

// "Seite: a, b, c"; page: marked for translation.
Text Joined(const char32_t* page, const std::vector<Text>& parts) {
  Text line = Tr(page) + U":";
  for (size_t i = 0; i < parts.size(); ++i) line += (i == 0 ? U" " : U", ") + parts[i];
  return line;
}

Text Summary(const NumberOptions& o) {
  std::vector<Text> parts;
  parts.push_back(o.stem.empty() ? Tr(U"ohne Stamm") : ShownPart(o.stem));
  parts.push_back(Fill(TrCount(U"%1 Stelle", U"%1 Stellen", o.digits), {ToText(o.digits)}));
  parts.push_back(Fill(Tr(U"ab %1"), {ToText(FirstNumber(o.start, o.step))}));
  if (o.step != 1) parts.push_back(Fill(Tr(U"Schritt %1"), {ToText(o.step)}));
  if (o.replaceExtension) parts.push_back(Fill(Tr(U"Extension %1"), {QuotedName(o.extension)}));
  if (o.wholeExtension) parts.push_back(Tr(U"Extension nicht k\u00FCrzen"));
  if (o.order == NumberOrder::DateTaken) parts.push_back(Tr(U"nach Aufnahmedatum"));
  if (o.datePrefix) parts.push_back(Tr(U"Datum voran"));
  return Joined(TrMark(U"Nummer"), parts);
}

Text Summary(const CleanupOptions& o) {
  std::vector<Text> parts;
  if (o.percentCodes) parts.push_back(Tr(U"%nn ersetzen"));
  if (o.joliet) parts.push_back(Tr(U"auf Joliet k\u00FCrzen"));
  if (o.spacesToUnderscores) parts.push_back(Tr(U"Leerzeichen zu Unterstrich"));
  if (o.underscoresToSpaces) parts.push_back(Tr(U"Unterstrich zu Leerzeichen"));
  if (o.umlauts) parts.push_back(Tr(U"Umlaute ersetzen"));
  switch (o.caseStyle) {
    case CaseStyle::Capitalize: parts.push_back(Tr(U"Capitalize")); break;
    case CaseStyle::Upper: parts.push_back(Tr(U"alles gro\u00DF")); break;
    case CaseStyle::Lower: parts.push_back(Tr(U"alles klein")); break;
    case CaseStyle::Unchanged: break;
  }
  if (parts.empty()) parts.push_back(Tr(U"nichts \u00E4ndern"));
  return Joined(TrMark(U"Diverse"), parts);
}

Text Summary(const PositionOptions& o) {
  Text what;
  if (o.before == o.from) {
    what = Fill(Tr(U"%1 vor Zeichen %2 einf\u00FCgen"), {QuotedName(o.text), ToText(o.from)});
  } else if (o.text.empty()) {
    what = Fill(Tr(U"Zeichen %1 bis vor %2 l\u00F6schen"), {ToText(o.from), ToText(o.before)});
  } else {
    what = Fill(Tr(U"Zeichen %1 bis vor %2 durch %3 ersetzen"), {ToText(o.from), ToText(o.before), QuotedName(o.text)});
  }
  return Joined(TrMark(U"Position"), {what});
}

Text Summary(const TextOptions& o) {
  std::vector<Text> parts;
  parts.push_back(o.replacement.empty() ? Fill(Tr(U"%1 l\u00F6schen"), {QuotedName(o.search)})
                                        : Fill(Tr(U"%1 durch %2 ersetzen"), {QuotedName(o.search), QuotedName(o.replacement)}));
  if (o.regex) parts.push_back(Tr(U"regul\u00E4rer Ausdruck"));
  if (o.ignoreCase) parts.push_back(Tr(U"Gro\u00DF-/Kleinschreibung ignorieren"));
  if (o.capitalize) parts.push_back(Tr(U"Capitalize"));
  return Joined(TrMark(U"Text"), parts);
}

// A part of the tag page in the line's language; a typed one quoted.
Text ShownChoice(const Text& choice) {
  static constexpr struct {
    const char32_t* choice;
    const char32_t* shown;
  } kShown[] = {{kChoiceArtist, TrMark(U"Interpret")},
                {kChoiceAlbum, TrMark(U"Album")},
                {kChoiceTrack, TrMark(U"Nummer")},
                {kChoiceTitle, TrMark(U"Titel")}};
  for (const auto& [data, shown] : kShown) {
    if (choice == data) return Tr(shown);
  }
  return QuotedName(choice);
}

Text Summary(const TagOptions& o) {
  // The parts joined as the name joins them: "Interpret - Nummer - Titel".
  Text pattern;
  bool track = false;
  for (const Text& choice : o.choices) {
    if (choice == kChoiceNothing) continue;
    if (!pattern.empty()) pattern += o.separator.empty() ? Text(U" + ") : EscapeForDisplay(o.separator);
    pattern += ShownChoice(choice);
    track = track || choice == kChoiceTrack;
  }
  std::vector<Text> parts;
  parts.push_back(pattern.empty() ? Tr(U"alles Nichts") : pattern);
  if (!pattern.empty() && o.separator.empty()) parts.push_back(Tr(U"ohne Trennzeichen"));
  if (track) parts.push_back(Fill(TrCount(U"Nummer mit %1 Stelle", U"Nummer mit %1 Stellen", o.digits), {ToText(o.digits)}));
  if (o.otherFormats) parts.push_back(Tr(U"auch FLAC, Ogg, Opus und M4A"));
  if (o.mp3ByTagLib) parts.push_back(Tr(U"MP3 mit TagLib"));
  return Joined(TrMark(U"MP3-Tag"), parts);
}

}  // namespace

Text StepSummary(const PageOptions& step) {
  return std::visit([](const auto& options) { return Summary(options); }, step);
}

}  // namespace tovrin
