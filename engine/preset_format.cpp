// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a preset file: the steps' options under the command-line
// tool's option names and value words, written and read back exactly. Each
// page's keys stand in one table that both directions use.
#include <array>
#include <charconv>
#include <climits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/presets.h"
#include "rules/text_rule.h"
#include "tags/tag_names.h"
#include "text/display.h"
#include "text/translate.h"

namespace tovrin {
namespace {

// A value its key cannot take; the parser adds the preset and the line.
struct BadValue {
  // The sentence is already translated when it is thrown; SetOption catches it and rethrows it as
  // a PresetError carrying the preset's name and the line number.
  Text message;
};

Text Key(std::string_view key) { return FromUtf8(key); }

// The result is a view into the argument, so it lives only as long as those bytes. A text of
// nothing but blanks and tabs gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "a, b oder c"
Text Listed(std::span<const std::string_view> words) {
  Text listed;
  for (size_t i = 0; i < words.size(); ++i) {
    // The last separator is the word, the earlier ones are commas: with three words, i = 1 adds
    // the comma and i = 2 adds " oder ". A single word gets no separator.
    if (i > 0) listed += i + 1 == words.size() ? Tr(U" oder ") : Text(U", ");
    listed += FromUtf8(words[i]);
  }
  return listed;
}

// ---- Text values: in double quotes, with \\ \" \n \t \r and \xHH. \xHH
// below 80 is that ASCII character (a control character); from 80 on it is
// a byte of a name that is no UTF-8, which Text holds as U+DC80..U+DCFF.

void AppendHexEscape(std::string& out, unsigned byte) {
  // byte must stay below 256, or byte >> 4 would index past the digits. QuotedValue passes either
  // a value below 80 hex or one from 80 to FF. For 1B the two digits are '1' and 'B'.
  constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 15];
}

// The result must not contain a raw line break, because the reader splits the file at line breaks
// before it looks at quotes. Other raw control characters would make the reader refuse the line.
// Hence they all leave here as escapes, which UnquotedValue turns back.
std::string QuotedValue(TextView text) {
  std::string out = "\"";
  for (const char32_t c : text) {
    switch (c) {
      case U'\\': out += "\\\\"; break;
      case U'"': out += "\\\""; break;
      case U'\n': out += "\\n"; break;
      case U'\t': out += "\\t"; break;
      case U'\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          AppendHexEscape(out, static_cast<unsigned>(c));
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
          // U+DCE4 becomes E4 and is written as \xE4; UnquotedValue adds the DC00 again when it
          // reads the two digits.
          AppendHexEscape(out, static_cast<unsigned>(c - 0xDC00));
        } else {
          AppendFsName(out, TextView(&c, 1));
        }
    }
  }
  return out + "\"";
}

// Takes both cases, although the writer uses capitals only. The -1 for any other character lets
// the caller tell a bad digit from the value 0.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The end of the quoted text that starts at value[start] == '"': the
// position after its closing quote, or npos when it has none.
size_t QuotedEnd(std::string_view value, size_t start) {
  for (size_t at = start + 1; at < value.size(); ++at) {
    if (value[at] == '\\') {
      // Steps over the escaped character, so the quote in \" does not end the text. A backslash as
      // the very last character moves past the end and the loop finishes without a closing quote.
      ++at;
    } else if (value[at] == '"') {
      return at + 1;
    }
  }
  return std::string_view::npos;
}

// The text of a value written by QuotedValue; the whole value is the quoted text.
Text UnquotedValue(std::string_view value, std::string_view key) {
  if (value.empty() || value.front() != '"') {
    throw BadValue{Fill(Tr(U"%1 erwartet einen Text in Anf\u00FChrungszeichen, etwa %1=\"Urlaub\"."), {Key(key)})};
  }
  const size_t end = QuotedEnd(value, 0);
  if (end == std::string_view::npos) throw BadValue{Tr(U"Der Text endet ohne Anf\u00FChrungszeichen.")};
  // Anything after the closing quote is refused: for "a"b the quoted part ends at position 3, but
  // the value has 4 bytes.
  if (end != value.size()) {
    throw BadValue{Tr(U"Nach dem schlie\u00DFenden Anf\u00FChrungszeichen steht noch etwas.")};
  }
  Text text;
  // Start of the run of ordinary bytes not yet appended. Runs are converted in one piece, since
  // converting byte by byte would tear apart characters that take several bytes in UTF-8. For
  // "a\nb" the run from 1 gives a, the escape moves plain to 4, and the last run gives b.
  size_t plain = 1;
  for (size_t at = 1; at + 1 < end;) {
    const auto c = static_cast<unsigned char>(value[at]);
    // In a file being parsed only a raw tab gets this far, as Read has already refused lines with
    // other control characters. Outside quotes a tab is a blank; inside it has to be written as
    // \t.
    if (c < 0x20 || c == 0x7F) {
      throw BadValue{Tr(U"Ein Steuerzeichen steht im Text: als \\n, \\t, \\r oder \\xHH schreiben.")};
    }
    if (c != '\\') {
      ++at;
      continue;
    }
    text += FromUtf8(value.substr(plain, at - plain));
    // This index stays before the closing quote: QuotedEnd skipped the character after each
    // backslash, so a backslash can't stand directly before the quote that ended the text.
    const char escaped = value[at + 1];
    at += 2;
    switch (escaped) {
      case '\\': text += U'\\'; break;
      case '"': text += U'"'; break;
      case 'n': text += U'\n'; break;
      case 't': text += U'\t'; break;
      case 'r': text += U'\r'; break;
      case 'x': {
        // at now stands behind the x. The bound keeps the first digit inside the text; the second
        // may land on the closing quote, which is no digit and so gives -1.
        const int high = at + 1 < end ? HexDigit(value[at]) : -1;
        const int low = high >= 0 ? HexDigit(value[at + 1]) : -1;
        if (low < 0) throw BadValue{Tr(U"Nach \\x stehen zwei Hexadezimalziffern.")};
        const auto code = static_cast<char32_t>(high * 16 + low);
        // \x09 gives 9, a tab. \xE4 gives 14 * 16 + 4 = 228, which is E4, and is stored as U+DCE4,
        // not as the character U+00E4.
        text += code < 0x80 ? code : 0xDC00 + code;
        at += 2;
        break;
      }
      default:
        throw BadValue{Fill(Tr(U"Im Text steht \\%1; erlaubt sind \\\\, \\\", \\n, \\t, \\r und \\xHH."),
                            {FromUtf8(std::string_view(&escaped, 1))})};
    }
    plain = at;
  }
  // Appends what follows the last escape, or the whole text if there was none; the extra 1 leaves
  // out the closing quote.
  return text + FromUtf8(value.substr(plain, end - 1 - plain));
}

// ---- Numbers, yes and no, and words.

long long NumberValue(std::string_view value, std::string_view key, long long low, long long high) {
  long long number = 0;
  const char* first = value.data();
  const char* last = value.data() + value.size();
  // std::from_chars accepts a minus sign but no plus sign, so a leading plus is skipped by hand.
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, number);
  // The error code catches overflow and text without digits, the end pointer catches leftovers as
  // in 12a, and the last two tests apply the key's own range, both ends included.
  if (value.empty() || error != std::errc() || end != last || number < low || number > high) {
    // A lower bound of LLONG_MIN marks a key without a range of its own; its message then leaves
    // out the two huge limits.
    if (low == LLONG_MIN) {
      throw BadValue{Fill(Tr(U"%1 erwartet eine ganze Zahl, nicht %2."), {Key(key), Quoted(FromUtf8(value))})};
    }
    throw BadValue{Fill(Tr(U"%1 erwartet eine ganze Zahl von %2 bis %3, nicht %4."),
                        {Key(key), ToText(low), ToText(high), Quoted(FromUtf8(value))})};
  }
  return number;
}

// Returns the position of the word, which callers turn into a bool or an enum value, so the order
// of a word table carries meaning. The comparison is exact, including upper and lower case.
template <size_t N>
size_t WordValue(std::string_view value, std::string_view key, const std::array<std::string_view, N>& words) {
  for (size_t i = 0; i < N; ++i) {
    if (words[i] == value) return i;
  }
  throw BadValue{Fill(Tr(U"%1 erwartet %2, nicht %3."), {Key(key), Listed(words), Quoted(FromUtf8(value))})};
}

constexpr std::string_view kYes = "ja";
constexpr std::string_view kNo = "nein";
// "ja" has to stay first: YesNoValue takes position 0 as true.
constexpr std::array<std::string_view, 2> kYesNo = {kYes, kNo};

bool YesNoValue(std::string_view value, std::string_view key) { return WordValue(value, key, kYesNo) == 0; }

// ---- The keys of the pages. A key's writer gives its value, or nothing to
// leave the key out; its reader sets the option from the value.

template <typename Options>
struct Field {
  std::string_view key;
  // An empty optional makes PresetFileText omit the whole line. That differs from an empty text,
  // which is still written as a pair of quotes.
  std::optional<std::string> (*write)(const Options&);
  // Throws BadValue when the value does not fit; the key is passed along only for the wording of
  // that message.
  void (*read)(Options&, std::string_view key, std::string_view value);
};

// The member is a template argument because write and read are plain function pointers, and only
// lambdas without captures convert to those. The same holds for FlagKey and NumberKey.
template <typename Options, Text Options::*member>
Field<Options> TextKey(std::string_view key) {
  return {key, [](const Options& o) -> std::optional<std::string> { return QuotedValue(o.*member); },
          [](Options& o, std::string_view k, std::string_view v) { o.*member = UnquotedValue(v, k); }};
}

// A flag of the command line: "ja" where the flag is given, which sets the
// option to given.
template <typename Options, bool Options::*member, bool given = true>
Field<Options> FlagKey(std::string_view key) {
  return {key,
          [](const Options& o) -> std::optional<std::string> {
            // With given = false the sense is turned round: for ohne-prozent, percentCodes ==
            // false is written as "ja", and reading "ja" computes true == false and so stores
            // false again.
            return std::string(o.*member == given ? kYes : kNo);
          },
          [](Options& o, std::string_view k, std::string_view v) { o.*member = YesNoValue(v, k) == given; }};
}

template <typename Options, typename Number, Number Options::*member, long long low, long long high>
Field<Options> NumberKey(std::string_view key) {
  return {key, [](const Options& o) -> std::optional<std::string> { return std::to_string(o.*member); },
          [](Options& o, std::string_view k, std::string_view v) {
            // The range check comes before the cast, so nothing is cut off as long as low and high
            // themselves fit into Number. The bounds apply on reading only; the writer puts out
            // the number as it is.
            o.*member = static_cast<Number>(NumberValue(v, k, low, high));
          }};
}

constexpr std::array<std::string_view, 2> kOrderWords = {"liste", "aufnahme"};
// The position of a word is cast to CaseStyle and back, so this order must match the values of
// that enum. A word inserted in the middle would change the meaning of existing files.
constexpr std::array<std::string_view, 4> kCaseStyleWords = {"unveraendert", "capitalize", "gross", "klein"};

// The argument only selects the overload. This lets the generic code in SetOption and
// PresetFileText reach the right table from whatever options type a step holds.
const std::vector<Field<NumberOptions>>& Fields(const NumberOptions&) {
  using O = NumberOptions;
  // Built once, on the first call. The order of the entries is the order of the lines in a written
  // file; on reading, the keys may come in any order.
  static const std::vector<Field<O>> fields = {
      TextKey<O, &O::stem>("stamm"),
      NumberKey<O, int, &O::digits, 1, 9>("stellen"),
      NumberKey<O, long long, &O::start, 0, 999999999>("start"),
      NumberKey<O, long long, &O::step, 1, 100>("schritt"),
      // Given, the extension replaces every file's; a typed extension that
      // is not used is no option of the run and is not kept.
      {"extension",
       [](const O& o) -> std::optional<std::string> {
         if (!o.replaceExtension) return std::nullopt;
         return QuotedValue(o.extension);
       },
       [](O& o, std::string_view k, std::string_view v) {
         // The presence of the key is what switches the replacement on, even with an empty text as
         // its value.
         o.replaceExtension = true;
         o.extension = ToLower(UnquotedValue(v, k));  // the page's field takes lower case only
       }},
      FlagKey<O, &O::wholeExtension>("ganze-extension"),
      {"reihenfolge",
       [](const O& o) -> std::optional<std::string> {
         return std::string(kOrderWords[o.order == NumberOrder::List ? 0 : 1]);
       },
       [](O& o, std::string_view k, std::string_view v) {
         o.order = WordValue(v, k, kOrderWords) == 0 ? NumberOrder::List : NumberOrder::DateTaken;
       }},
      FlagKey<O, &O::datePrefix>("datum-voran"),
  };
  return fields;
}

const std::vector<Field<CleanupOptions>>& Fields(const CleanupOptions&) {
  using O = CleanupOptions;
  static const std::vector<Field<O>> fields = {
      FlagKey<O, &O::percentCodes, false>("ohne-prozent"),
      FlagKey<O, &O::joliet>("joliet"),
      FlagKey<O, &O::spacesToUnderscores>("leer-zu-unterstrich"),
      FlagKey<O, &O::underscoresToSpaces>("unterstrich-zu-leer"),
      FlagKey<O, &O::umlauts>("umlaute"),
      {"schreibweise",
       [](const O& o) -> std::optional<std::string> {
         const auto style = static_cast<size_t>(o.caseStyle);
         // A style beyond the table is written as the first word instead of indexing past the end.
         return std::string(kCaseStyleWords[style < kCaseStyleWords.size() ? style : 0]);
       },
       [](O& o, std::string_view k, std::string_view v) {
         o.caseStyle = static_cast<CaseStyle>(WordValue(v, k, kCaseStyleWords));
       }},
  };
  return fields;
}

const std::vector<Field<PositionOptions>>& Fields(const PositionOptions&) {
  using O = PositionOptions;
  // The full range of long long as bounds means that for von and bis only overflow and text that
  // is no whole number are refused.
  static const std::vector<Field<O>> fields = {
      NumberKey<O, long long, &O::from, LLONG_MIN, LLONG_MAX>("von"),
      NumberKey<O, long long, &O::before, LLONG_MIN, LLONG_MAX>("bis"),
      TextKey<O, &O::text>("text"),
  };
  return fields;
}

const std::vector<Field<TextOptions>>& Fields(const TextOptions&) {
  using O = TextOptions;
  // suchen is stored unchecked here, because regex may come on a later line; CheckStep tests the
  // pattern once the step is complete.
  static const std::vector<Field<O>> fields = {
      TextKey<O, &O::search>("suchen"),
      TextKey<O, &O::replacement>("ersetzen"),
      FlagKey<O, &O::capitalize>("capitalize"),
      FlagKey<O, &O::regex>("regex"),
      FlagKey<O, &O::ignoreCase>("ignoriere-gross"),
  };
  return fields;
}

// The parts of the tag page: the five words of its choices bare, any other
// (typed) text quoted: teile=Interpret,"Live",Nummer,Titel.
constexpr std::array<const char32_t*, 5> kChoiceWords = {kChoiceArtist, kChoiceAlbum, kChoiceTrack, kChoiceTitle,
                                                         kChoiceNothing};

bool IsChoiceWord(const Text& choice) {
  for (const char32_t* word : kChoiceWords) {
    if (choice == word) return true;
  }
  return false;
}

std::string ChoicesText(const TagChoices& choices) {
  std::string text;
  for (const Text& choice : choices) {
    if (!text.empty()) text += ',';
    // The quotes keep a comma or a blank inside a typed text from being taken for a separator. An
    // empty typed text still yields two quotes, so the test for a comma above also works after it.
    text += IsChoiceWord(choice) ? ToUtf8(choice) : QuotedValue(choice);
  }
  return text;
}

// Walks through the value with one position, at. Each round skips blanks, takes a quoted or a bare
// part, skips blanks again and then demands a comma, or after the last part the end of the value.
// UnquotedValue gets only the piece QuotedEnd has delimited, so commas inside quotes do not split
// it.
TagChoices ChoicesValue(std::string_view value, std::string_view key) {
  const BadValue wrong{Fill(Tr(U"%1 erwartet vier Teile mit Komma dazwischen, etwa "
                               U"Interpret,Nichts,Nummer,Titel."),
                            {Key(key)})};
  TagChoices choices;
  size_t at = 0;
  for (size_t i = 0; i < choices.size(); ++i) {
    while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) ++at;
    if (at < value.size() && value[at] == '"') {
      const size_t end = QuotedEnd(value, at);
      if (end == std::string_view::npos) throw BadValue{Tr(U"Der Text endet ohne Anf\u00FChrungszeichen.")};
      choices[i] = UnquotedValue(value.substr(at, end - at), key);
      at = end;
    } else {
      // Without a further comma find gives npos, and the minimum turns that into the end of the
      // value.
      const size_t end = std::min(value.find(',', at), value.size());
      choices[i] = FromUtf8(Trimmed(value.substr(at, end - at)));
      // This also refuses an empty part, as between two commas or when the value ends too early,
      // since an empty text is none of the words.
      if (!IsChoiceWord(choices[i])) {
        throw BadValue{Fill(Tr(U"%1 ist kein Teil: Interpret, Album, Nummer, Titel oder Nichts; "
                               U"ein anderer Text steht in Anf\u00FChrungszeichen."),
                            {Quoted(choices[i])})};
      }
      at = end;
    }
    while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) ++at;
    if (i + 1 < choices.size()) {
      if (at >= value.size() || value[at] != ',') throw wrong;
      ++at;
    } else if (at != value.size()) {
      // Catches a fifth part as well as a comma after the last one.
      throw wrong;
    }
  }
  return choices;
}

const std::vector<Field<TagOptions>>& Fields(const TagOptions&) {
  using O = TagOptions;
  static const std::vector<Field<O>> fields = {
      {"teile", [](const O& o) -> std::optional<std::string> { return ChoicesText(o.choices); },
       [](O& o, std::string_view k, std::string_view v) { o.choices = ChoicesValue(v, k); }},
      // Read as the command line takes it; written as teile.
      {"profil", [](const O&) -> std::optional<std::string> { return std::nullopt; },
       [](O& o, std::string_view k, std::string_view v) {
         // NumberValue has limited the number to 1 to 4 before TagProfile sees it. The choices
         // overwrite the ones the step had, just as teile does.
         o.choices = TagProfile(static_cast<int>(NumberValue(v, k, 1, 4)));
       }},
      TextKey<O, &O::separator>("trenner"),
      NumberKey<O, int, &O::digits, 1, 5>("stellen"),
      FlagKey<O, &O::otherFormats>("alle-formate"),
      FlagKey<O, &O::mp3ByTagLib>("taglib"),
  };
  return fields;
}

// The keys of a step given so far, with their lines.
using GivenKeys = std::map<std::string, size_t, std::less<>>;

// What a step's keys decide only together, once all are read. Gives the
// line and message of a fault, or nothing.
struct StepFault {
  // Zero stands for no particular line; FinishStep then reports the line of the step's heading.
  size_t line = 0;
  Text message;
};

size_t LaterLine(const GivenKeys& given, std::string_view a, std::string_view b) {
  const auto first = given.find(a);
  const auto second = given.find(b);
  return std::max(first == given.end() ? 0 : first->second, second == given.end() ? 0 : second->second);
}

std::optional<StepFault> CheckStep(NumberOptions& options, const GivenKeys& given) {
  // As on the page and on the command line: a larger step needs more digits.
  if (!given.contains("stellen")) {
    // The two tests build on each other: a step of 10 to 99 raises the digits to at least 3, a
    // step of 100 to at least 4. Digits given with stellen stay as they are, even if they are
    // fewer.
    if (options.step > 9 && options.digits < 3) options.digits = 3;
    if (options.step > 99 && options.digits < 4) options.digits = 4;
  }
  return std::nullopt;
}

std::optional<StepFault> CheckStep(CleanupOptions& options, const GivenKeys& given) {
  // The options decide here, not the mere presence of the keys: both may be given as long as one
  // of them says "nein".
  if (options.spacesToUnderscores && options.underscoresToSpaces) {
    return StepFault{LaterLine(given, "leer-zu-unterstrich", "unterstrich-zu-leer"),
                     Tr(U"leer-zu-unterstrich und unterstrich-zu-leer schlie\u00DFen sich aus.")};
  }
  return std::nullopt;
}

std::optional<StepFault> CheckStep(PositionOptions&, const GivenKeys&) { return std::nullopt; }

std::optional<StepFault> CheckStep(TextOptions& options, const GivenKeys& given) {
  if (!options.regex) return std::nullopt;
  // The rule is built only to learn whether the pattern is valid, and is dropped again. Without
  // regex the search text is not tested at all.
  if (const TextRule rule(options); !rule.Error().empty()) {
    return StepFault{LaterLine(given, "suchen", "regex"), rule.Error()};
  }
  return std::nullopt;
}

std::optional<StepFault> CheckStep(TagOptions&, const GivenKeys& given) {
  // The options can't show this conflict, because both keys write to the same choices and the
  // later one would silently win. Only the record of given keys tells.
  if (given.contains("teile") && given.contains("profil")) {
    return StepFault{LaterLine(given, "teile", "profil"), Tr(U"teile und profil schlie\u00DFen sich aus.")};
  }
  return std::nullopt;
}

// The word of seite= for each page, in Page's order: the command's name.
constexpr std::array<std::string_view, kPageCount> kPageWords = {"nummer", "diverse", "position", "text", "mp3"};

constexpr std::string_view kHeadSection = "Vorlage";
// Ends in a blank, so what follows it in the heading is exactly the step's number.
constexpr std::string_view kStepSection = "Schritt ";
constexpr std::string_view kVersionKey = "version";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kPageKey = "seite";

bool HasControlCharacter(std::string_view line) {
  for (const char c : line) {
    // Where char is signed, the bytes of UTF-8 characters from 80 on are negative and would count
    // as below 0x20; the cast prevents that.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return true;
  }
  return false;
}

bool IsUtf8(std::string_view bytes) {
  for (const char32_t c : FromUtf8(bytes)) {
    // Relies on FromUtf8 turning a byte that is no valid UTF-8 into a code point of this range,
    // which valid text does not produce.
    if (c >= 0xDC80 && c <= 0xDCFF) return false;
  }
  return true;
}

// Reads a preset file line by line.
class PresetReader {
 public:
  // Keeps a view of the bytes and a reference to the name, so both must outlive the reader. A
  // reader serves for one Read, which uses up the bytes and moves the steps out.
  PresetReader(std::string_view bytes, const Text& name) : rest_(bytes), name_(name) {}

  Chain Read() {
    if (rest_.size() > kMaxPresetBytes) {
      throw Fault(0, Fill(Tr(U"Die Datei ist gr\u00F6\u00DFer als %1 KiB."), {ToText(kMaxPresetBytes / 1024)}));
    }
    if (rest_.starts_with("\xEF\xBB\xBF")) rest_.remove_prefix(3);  // a byte-order mark
    while (!rest_.empty()) {
      const size_t end = rest_.find('\n');
      std::string_view line = rest_.substr(0, end);
      rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
      // Counted before any line is skipped or refused, so blank lines and comments count too and
      // the number in a message is the one an editor shows.
      ++line_;
      if (line.ends_with('\r')) line.remove_suffix(1);
      // Comes after the carriage return of a Windows line end has been removed; one elsewhere in
      // the line is refused. Comment lines go through this check and the next one as well.
      if (HasControlCharacter(line)) throw Fault(line_, Tr(U"Die Zeile enth\u00E4lt ein Steuerzeichen."));
      if (!IsUtf8(line)) throw Fault(line_, Tr(U"Die Zeile ist kein UTF-8."));
      line = Trimmed(line);
      if (line.empty() || line.front() == '#' || line.front() == ';') continue;
      if (line.front() == '[') {
        Section(line);
      } else {
        KeyLine(line);
      }
    }
    // A step is normally closed by the heading after it. The last one has none, so its checks run
    // here.
    FinishStep();
    // Reached only by a file without headings and keys, such as an empty one; Section and KeyLine
    // refuse anything else that stands before [Vorlage].
    if (!head_) throw Fault(0, Tr(U"Die Datei beginnt nicht mit [Vorlage]."));
    if (!version_) throw Fault(0, Tr(U"Es fehlt version=1."));
    if (steps_.empty()) throw Fault(0, Tr(U"Die Vorlage hat keine Schritte."));
    return std::move(steps_);
  }

 private:
  PresetError Fault(size_t line, const Text& message) const {
    const Text shown = QuotedName(name_);
    if (line == 0) return PresetError(Fill(Tr(U"Vorlage %1: %2"), {shown, message}));
    return PresetError(Fill(Tr(U"Vorlage %1, Zeile %2: %3"), {shown, ToText(static_cast<long long>(line)), message}));
  }

  void Section(std::string_view line) {
    // A lone [ is refused here too, since it is its own last character. That leaves at least two
    // characters for the subtraction below.
    if (line.back() != ']') throw Fault(line_, Tr(U"Eine Abschnittszeile endet mit ]."));
    const std::string_view inner = line.substr(1, line.size() - 2);
    if (inner == kHeadSection) {
      if (head_) throw Fault(line_, Tr(U"[Vorlage] steht zweimal da."));
      head_ = true;
      inHead_ = true;
      return;
    }
    if (inner.starts_with(kStepSection)) {
      if (!head_) throw Fault(line_, Tr(U"Die Datei beginnt nicht mit [Vorlage]."));
      if (!version_) throw Fault(line_, Tr(U"Es fehlt version=1."));
      // Has to run before the number is checked: a previous step without seite has added nothing
      // to steps_, and this reports that cause instead of a wrong number.
      FinishStep();
      const size_t expected = steps_.size() + 1;
      // Compared as text, so "01" or a second blank before the number is refused, and so is a gap
      // or a repeated number.
      if (inner.substr(kStepSection.size()) != std::to_string(expected)) {
        throw Fault(line_, Fill(Tr(U"Hier geh\u00F6rt [Schritt %1] hin."), {ToText(static_cast<long long>(expected))}));
      }
      if (expected > kMaxPresetSteps) {
        throw Fault(line_, Fill(Tr(U"Eine Vorlage hat h\u00F6chstens %1 Schritte."), {ToText(kMaxPresetSteps)}));
      }
      inHead_ = false;
      inStep_ = true;
      stepLine_ = line_;
      pageKnown_ = false;
      given_.clear();
      return;
    }
    throw Fault(line_, Fill(Tr(U"Unbekannter Abschnitt %1."), {Quoted(FromUtf8(line))}));
  }

  void KeyLine(std::string_view line) {
    if (!head_) throw Fault(line_, Tr(U"Die Datei beginnt nicht mit [Vorlage]."));
    // The first equals sign divides the line, so a value may contain more of them, as in
    // suchen="a=b".
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      throw Fault(line_, Tr(U"Eine Zeile ist ein Abschnitt wie [Schritt 1] oder Schl\u00FCssel=Wert."));
    }
    const std::string_view key = Trimmed(line.substr(0, eq));
    const std::string_view value = Trimmed(line.substr(eq + 1));
    if (inHead_) {
      if (key != kVersionKey) throw Fault(line_, Fill(Tr(U"Unbekannter Schl\u00FCssel %1 in [Vorlage]."), {Quoted(Key(key))}));
      if (version_) throw Fault(line_, Fill(Tr(U"%1 steht zweimal da."), {Key(key)}));
      if (value != kVersion) {
        throw Fault(line_, Fill(Tr(U"Version %1 kennt dieses Programm nicht; es liest Version 1."), {Quoted(FromUtf8(value))}));
      }
      version_ = true;
      return;
    }
    if (!pageKnown_) {
      if (key != kPageKey) throw Fault(line_, Tr(U"Ein Schritt beginnt mit seite=, etwa seite=nummer."));
      for (size_t i = 0; i < kPageWords.size(); ++i) {
        if (value == kPageWords[i]) {
          // seite comes first because it decides which options type the following keys fill. Keys
          // missing from the file keep what StartOptions set. The cast needs kPageWords in the
          // order of Page.
          steps_.push_back(StartOptions(static_cast<Page>(i)));
          pageKnown_ = true;
          // Recording seite as well makes a second one in the same step fail as a repeated key.
          given_.emplace(key, line_);
          return;
        }
      }
      throw Fault(line_, Fill(Tr(U"%1 erwartet %2, nicht %3."), {Key(key), Listed(kPageWords), Quoted(FromUtf8(value))}));
    }
    std::visit([&](auto& options) { SetOption(options, key, value); }, steps_.back());
  }

  template <typename Options>
  void SetOption(Options& options, std::string_view key, std::string_view value) {
    if (given_.contains(key)) throw Fault(line_, Fill(Tr(U"%1 steht zweimal da."), {Key(key)}));
    for (const Field<Options>& field : Fields(options)) {
      if (field.key != key) continue;
      // The readers in the tables know neither preset nor line, so their BadValue is completed
      // here. The key is recorded only after its value was accepted.
      try {
        field.read(options, key, value);
      } catch (const BadValue& bad) {
        throw Fault(line_, bad.message);
      }
      given_.emplace(key, line_);
      return;
    }
    throw Fault(line_, Fill(Tr(U"Unbekannter Schl\u00FCssel %1 f\u00FCr die Seite %2."),
                            {Quoted(Key(key)), FromUtf8(kPageWords[steps_.back().index()])}));
  }

  // Ends the step being read: the checks of its keys together.
  void FinishStep() {
    // Nothing is open before the first step, so the call from its heading does nothing.
    if (!inStep_) return;
    if (!pageKnown_) throw Fault(stepLine_, Tr(U"Dem Schritt fehlt seite=, etwa seite=nummer."));
    const std::optional<StepFault> fault =
        std::visit([&](auto& options) { return CheckStep(options, given_); }, steps_.back());
    if (fault) throw Fault(fault->line != 0 ? fault->line : stepLine_, fault->message);
    inStep_ = false;
  }

  std::string_view rest_;
  const Text& name_;
  size_t line_ = 0;
  bool head_ = false;
  bool inHead_ = false;
  bool version_ = false;
  bool inStep_ = false;
  // False between a step's heading and its seite line; during that time steps_ has no entry for
  // the step, and steps_.back() would be the previous one or none.
  bool pageKnown_ = false;
  size_t stepLine_ = 0;
  GivenKeys given_;
  Chain steps_;
};

}  // namespace

// Every function here that takes a preset's name and touches its file calls this first, and PathOf
// depends on it. The order matters: the test for an empty name must precede front().
void CheckPresetName(const Text& name) {
  const Text shown = QuotedName(name);
  if (name.empty()) throw PresetError(Tr(U"Eine Vorlage braucht einen Namen."));
  if (name.front() == U'.') {
    throw PresetError(Fill(Tr(U"Der Name %1 beginnt mit einem Punkt; so hei\u00DFt keine Vorlage."), {shown}));
  }
  for (const char32_t c : name) {
    if (c == U'/') throw PresetError(Fill(Tr(U"Der Name einer Vorlage darf kein \u201E/\u201C enthalten: %1."), {shown}));
    if (c < 0x20 || c == 0x7F) {
      throw PresetError(Fill(Tr(U"Der Name einer Vorlage darf kein Steuerzeichen enthalten: %1."), {shown}));
    }
  }
  // The bound is on the bytes of the file name, not on characters: an umlaut takes two bytes in
  // UTF-8. The extension is not included.
  if (ToFsName(name).size() > kMaxPresetNameBytes) {
    throw PresetError(Fill(Tr(U"Der Name %1 ist zu lang f\u00FCr eine Vorlage: h\u00F6chstens %2 Bytes."),
                           {shown, ToText(static_cast<long long>(kMaxPresetNameBytes))}));
  }
}

// Applies the same limits as PresetReader on the number of steps and on size, so that an oversized
// preset fails on saving and not on the next load.
std::string PresetFileText(const Chain& steps) {
  if (steps.empty()) throw PresetError(Tr(kChainEmptyMessage));
  if (steps.size() > kMaxPresetSteps) {
    throw PresetError(Fill(Tr(U"Eine Vorlage hat h\u00F6chstens %1 Schritte."), {ToText(kMaxPresetSteps)}));
  }
  std::string text = "[" + std::string(kHeadSection) + "]\n" + std::string(kVersionKey) + "=" + std::string(kVersion) + "\n";
  for (size_t i = 0; i < steps.size(); ++i) {
    text += "\n[" + std::string(kStepSection) + std::to_string(i + 1) + "]\n";
    // seite must be the first line of its step, as KeyLine demands it there. The index of the
    // variant picks the word, so the options types in a step must stand in the order of
    // kPageWords.
    text += std::string(kPageKey) + "=" + std::string(kPageWords[steps[i].index()]) + "\n";
    std::visit(
        [&](const auto& options) {
          // The lines follow the order of the table. Keys whose writer gives nothing, such as
          // profil, are left out.
          for (const auto& field : Fields(options)) {
            if (const std::optional<std::string> value = field.write(options)) {
              text += std::string(field.key) + "=" + *value + "\n";
            }
          }
        },
        steps[i]);
  }
  if (text.size() > kMaxPresetBytes) {
    throw PresetError(Fill(Tr(U"Die Vorlage w\u00E4re gr\u00F6\u00DFer als %1 KiB."), {ToText(kMaxPresetBytes / 1024)}));
  }
  return text;
}

Chain ParsePresetFile(std::string_view bytes, const Text& name) { return PresetReader(bytes, name).Read(); }

}  // namespace tovrin
