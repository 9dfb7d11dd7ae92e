// SPDX-License-Identifier: GPL-3.0-or-later
// Builds and checks the translation catalogues of the layers below the window.
//   catalogue_tool compile LANG.po OUT.cpp
//       writes the catalogue as a sorted C++ table (text/catalogue.h)
//   catalogue_tool extract SOURCE...
//       writes the template of a new catalogue: every marked text, untranslated
//   catalogue_tool check LANG.po SOURCE...
//       finds every text marked for translation in the sources (Tr, TrCount,
//       TrMark, the patterns of IoError, and the message constants "inline constexpr char32_t k...[]"
//       of the headers, file names and the tag page's data words aside) and fails on each that the
//       catalogue does not translate, on each entry no source has, and on
//       each German-looking literal outside the marks
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "text/text.h"

namespace {

struct Entry {
  std::string id, plural;
  std::vector<std::string> texts;
  bool fuzzy = false;
};

// Reads the quoted literal at text[at] == '"' (C and .po escapes alike);
// at ends after the closing quote.
bool ReadQuoted(const std::string& text, size_t& at, std::string& out) {
  ++at;
  while (at < text.size() && text[at] != '"') {
    char c = text[at++];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (at >= text.size()) return false;
    c = text[at++];
    switch (c) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '0': out += '\0'; break;
      case 'u':
      case 'U': {
        const size_t digits = c == 'u' ? 4 : 8;
        const auto c = static_cast<char32_t>(std::stoul(text.substr(at, digits), nullptr, 16));
        tovrin::AppendFsName(out, tovrin::TextView(&c, 1));
        at += digits;
        break;
      }
      case 'x': {
        size_t end = at;
        while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
        out += static_cast<char>(std::stoul(text.substr(at, end - at), nullptr, 16));
        at = end;
        break;
      }
      default: out += c;
    }
  }
  if (at >= text.size()) return false;
  ++at;
  return true;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<Entry> ReadPo(const std::string& path) {
  std::istringstream in(ReadFile(path));
  std::vector<Entry> entries;
  Entry entry;
  std::string* target = nullptr;
  bool fuzzy = false;
  auto finish = [&] {
    if (target != nullptr && !entry.id.empty()) {
      entry.fuzzy = fuzzy;
      entries.push_back(entry);
    }
    entry = Entry();
    target = nullptr;
    fuzzy = false;
  };
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("#,")) {
      if (entry.id.empty() && target != nullptr) finish();
      if (line.find("fuzzy") != std::string::npos) fuzzy = true;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    const size_t quote = line.find('"');
    if (quote == std::string::npos) throw std::runtime_error(path + ": cannot read: " + line);
    const std::string keyword = line.substr(0, line.find_first_of(" \""));
    if (keyword == "msgid") {
      finish();
      target = &entry.id;
    } else if (keyword == "msgid_plural") {
      target = &entry.plural;
    } else if (keyword.starts_with("msgstr")) {
      entry.texts.emplace_back();
      target = &entry.texts.back();
    } else if (!keyword.empty()) {
      throw std::runtime_error(path + ": unknown keyword " + keyword);
    }
    size_t at = quote;
    if (target == nullptr || !ReadQuoted(line, at, *target)) {
      throw std::runtime_error(path + ": cannot read: " + line);
    }
  }
  finish();
  return entries;
}

std::string CLiteral(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", byte);
      out += octal;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

int Compile(const std::string& po, const std::string& output) {
  std::vector<Entry> entries = ReadPo(po);
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
  std::ostringstream out;
  out << "// Made from " << po.substr(po.rfind('/') + 1) << " by catalogue_tool; do not edit.\n"
      << "#include \"text/catalogue.h\"\n\nnamespace tovrin {\n\n"
      << "using namespace std::string_view_literals;\n\n"
      << "const CatalogueEntry kEnglishCatalogue[] = {\n";
  size_t count = 0;
  for (const Entry& entry : entries) {
    if (entry.fuzzy || entry.texts.empty() || entry.texts[0].empty()) continue;
    out << "    {" << CLiteral(entry.id) << "sv, " << CLiteral(entry.texts[0]) << "sv, "
        << CLiteral(entry.texts.size() > 1 ? entry.texts[1] : std::string()) << "sv},\n";
    ++count;
  }
  if (count == 0) out << "    {{}, {}, {}},\n";
  out << "};\nconst size_t kEnglishCatalogueSize = " << count << ";\n\n}  // namespace tovrin\n";
  // Written only when it changed, so a build after touching the .po alone
  // compiles no more than it must.
  std::ifstream old(output, std::ios::binary);
  std::ostringstream oldText;
  if (old) oldText << old.rdbuf();
  if (!old || oldText.str() != out.str()) std::ofstream(output, std::ios::binary) << out.str();
  return 0;
}

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// The string literals that follow at: adjacent ones are joined. Returns
// false when no literal is there (a variable, for instance).
bool ReadLiterals(const std::string& text, size_t& at, std::string& out) {
  bool any = false;
  while (true) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    size_t start = at;
    if (text.compare(at, 2, "u8") == 0) {
      start += 2;
    } else if (at < text.size() && (text[at] == 'U' || text[at] == 'u' || text[at] == 'L')) {
      start += 1;
    }
    if (text.compare(start, 3, "R\"(") == 0) {
      const size_t end = text.find(")\"", start + 3);
      if (end == std::string::npos) return false;
      out += text.substr(start + 3, end - start - 3);
      at = end + 2;
      any = true;
      continue;
    }
    if (start >= text.size() || text[start] != '"') return any;
    at = start;
    if (!ReadQuoted(text, at, out)) return false;
    any = true;
  }
}

struct Found {
  std::string where;
  bool count = false;
  std::string plural;  // of a count: the German for every other count
};

// Whether a text reads German: it has a German letter or quotation mark. A
// literal like that outside the marks is a text a translator cannot reach.
bool LooksGerman(const std::string& text) {
  for (const char* german : {"\u00E4", "\u00F6", "\u00FC", "\u00C4", "\u00D6", "\u00DC", "\u00DF", "\u201E"}) {
    if (text.find(german) != std::string::npos) return true;
  }
  return false;
}

// The unmarked German literals of a source: every string literal outside the
// marked ones, the comments and the lines that say "typed, not shown" (a
// spelling the program reads, never one it shows).
void FindUnmarked(const std::string& path, const std::string& text, const std::vector<std::pair<size_t, size_t>>& marked,
                  std::vector<std::string>& unmarked) {
  size_t at = 0;
  size_t line = 1;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\n') {
      ++line;
      ++at;
    } else if (text.compare(at, 2, "//") == 0) {
      at = text.find('\n', at);
      if (at == std::string::npos) break;
    } else if (text.compare(at, 2, "/*") == 0) {
      const size_t end = text.find("*/", at + 2);
      line += std::count(text.begin() + at, text.begin() + (end == std::string::npos ? text.size() : end), '\n');
      at = end == std::string::npos ? text.size() : end + 2;
    } else if (c == '\'') {
      ++at;
      while (at < text.size() && text[at] != '\'') at += text[at] == '\\' ? 2 : 1;
      ++at;
    } else if (c == '"' || text.compare(at, 3, "R\"(") == 0) {
      const size_t start = at;
      std::string literal;
      if (c == '"') {
        if (!ReadQuoted(text, at, literal)) break;
      } else {
        const size_t end = text.find(")\"", at + 3);
        if (end == std::string::npos) break;
        literal = text.substr(at + 3, end - at - 3);
        at = end + 2;
      }
      const bool inMark = std::any_of(marked.begin(), marked.end(),
                                      [&](const auto& range) { return start >= range.first && start < range.second; });
      const size_t lineEnd = text.find('\n', at);
      const bool exempt = text.substr(at, lineEnd - at).find("// typed, not shown") != std::string::npos;
      if (!inMark && !exempt && LooksGerman(literal)) {
        unmarked.push_back(path + ":" + std::to_string(line) + ": a German text outside the marks: " + CLiteral(literal));
      }
      line += std::count(text.begin() + start, text.begin() + at, '\n');
    } else {
      ++at;
    }
  }
}

void Scan(const std::string& path, std::map<std::string, Found>& found, std::vector<std::string>* unmarked = nullptr) {
  const std::string text = ReadFile(path);
  std::vector<std::pair<size_t, size_t>> marked;
  auto lineOf = [&](size_t at) { return std::to_string(std::count(text.begin(), text.begin() + at, '\n') + 1); };
  // IoError translates its pattern itself.
  for (const std::string mark : {"Tr(", "TrCount(", "TrMark(", "IoError("}) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
      if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
      size_t from = at + mark.size();
      std::string literal;
      if (ReadLiterals(text, from, literal) && !literal.empty()) {
        Found& entry = found[literal];
        entry.where = path + ":" + lineOf(at);
        if (mark == "TrCount(") {
          // The German plural follows the singular.
          entry.count = true;
          while (from < text.size() && IsSpace(text[from])) ++from;
          if (from < text.size() && text[from] == ',') ReadLiterals(text, ++from, entry.plural);
        }
        marked.emplace_back(at, from);
      }
    }
  }
  if (!path.ends_with(".h")) {
    if (unmarked != nullptr) FindUnmarked(path, text, marked, *unmarked);
    return;
  }
  const std::string constant = "inline constexpr char32_t k";
  for (size_t at = text.find(constant); at != std::string::npos; at = text.find(constant, at + 1)) {
    const size_t brackets = text.find("[] =", at);
    if (brackets == std::string::npos) break;
    const std::string name = text.substr(at + constant.size() - 1, brackets - at - constant.size() + 1);
    // The journal's names never change, and the tag page's choices are data.
    size_t from = brackets + 4;
    std::string literal;
    if (ReadLiterals(text, from, literal)) {
      marked.emplace_back(at, from);
      if (!name.starts_with("kChoice") && !name.ends_with("FileName")) found[literal].where = path + ":" + lineOf(at);
    }
  }
  if (unmarked != nullptr) FindUnmarked(path, text, marked, *unmarked);
}

// A text as a .po string: its lines each on a line of their own.
std::string PoString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n\"\n\"";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  out += "\"";
  if (text.find('\n') != std::string::npos) out = "\"\"\n" + out;
  if (out.ends_with("\n\"\"")) out.resize(out.size() - 3);
  return out;
}

// The template of a catalogue: every marked text of the sources, untranslated.
int Extract(const std::vector<std::string>& sources) {
  std::map<std::string, Found> found;
  for (const std::string& source : sources) Scan(source, found);
  for (const auto& [text, where] : found) {
    std::cout << "#: " << where.where << "\nmsgid " << PoString(text) << "\n";
    if (where.count) {
      std::cout << "msgid_plural " << PoString(text) << "\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n\n";
    } else {
      std::cout << "msgstr \"\"\n\n";
    }
  }
  return 0;
}

int Check(const std::string& po, const std::vector<std::string>& sources) {
  std::map<std::string, const Entry*> catalogue;
  const std::vector<Entry> entries = ReadPo(po);
  for (const Entry& entry : entries) catalogue[entry.id] = &entry;
  std::map<std::string, Found> found;
  std::vector<std::string> unmarked;
  for (const std::string& source : sources) Scan(source, found, &unmarked);
  int faults = static_cast<int>(unmarked.size());
  for (const std::string& fault : unmarked) std::cerr << fault << "\n";
  for (const auto& [text, where] : found) {
    const auto it = catalogue.find(text);
    const Entry* entry = it == catalogue.end() ? nullptr : it->second;
    const bool translated = entry != nullptr && !entry->fuzzy && !entry->texts.empty() &&
                            !entry->texts[0].empty() &&
                            (!where.count || (entry->texts.size() == 2 && !entry->texts[1].empty() &&
                                              entry->plural == where.plural));
    if (!translated) {
      std::cerr << where.where << ": no translation in " << po << " for " << CLiteral(text) << "\n";
      ++faults;
    }
  }
  for (const Entry& entry : entries) {
    if (!found.contains(entry.id)) {
      std::cerr << po << ": no source has " << CLiteral(entry.id) << "\n";
      ++faults;
    }
  }
  std::cout << found.size() << " texts, " << faults << " faults\n";
  return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "compile") return Compile(args[1], args[2]);
    if (!args.empty() && args[0] == "extract") {
      return Extract(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    if (args.size() >= 2 && args[0] == "check") {
      return Check(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    }
    std::cerr << "usage: catalogue_tool compile LANG.po OUT.cpp | extract SOURCE... | check LANG.po SOURCE...\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "catalogue_tool: " << error.what() << "\n";
    return 1;
  }
}
