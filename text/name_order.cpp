// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/name_order.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace tovrin {

struct NameCollation::Collator {
  std::unique_ptr<icu::Collator> icu;
  // The name as UTF-16, for ICU: one buffer used again by every key.
  mutable std::u16string utf16;
  // Two keys side by side, for Compare.
  mutable std::string keys;
};

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool AllOf(std::string_view text, bool (*test)(char)) {
  return std::all_of(text.begin(), text.end(), test);
}

// "de_DE" from "de_DE.UTF-8" or "de_DE@euro": the language (two or three
// letters) and the territory (two letters or three digits); empty for
// anything else, C and POSIX among them.
std::string LocaleOfValue(std::string_view value) {
  value = value.substr(0, value.find_first_of(".@"));
  const std::string_view language = value.substr(0, value.find('_'));
  if (language.size() < 2 || language.size() > 3 || !AllOf(language, IsAsciiLetter)) return {};
  if (language.size() < value.size()) {
    const std::string_view territory = value.substr(language.size() + 1);
    const bool letters = territory.size() == 2 && AllOf(territory, IsAsciiLetter);
    const bool digits = territory.size() == 3 && AllOf(territory, IsAsciiDigit);
    if (!letters && !digits) return {};
  }
  return std::string(value);
}

std::unique_ptr<icu::Collator> MakeCollator(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale wanted = locale.empty() ? icu::Locale::getRoot() : icu::Locale(locale.c_str());
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(wanted, status));
  if (U_FAILURE(status) || !collator) {
    status = U_ZERO_ERROR;
    collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  }
  if (U_FAILURE(status) || !collator) throw std::runtime_error("ICU: no collator");
  collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU: no numeric collation");
  return collator;
}

// The natural order of a list: the keys of all names in one buffer, and per
// name an entry with its first 12 key bytes as two numbers, so that most
// comparisons are integer compares that touch neither memcmp nor the keys.
// Ties of the keys go to the exact characters, and equal names to their
// positions: the order is total, and for every input the order of
// (key, name) that a sort of the names with their keys gives.
class NaturalSort {
 public:
  NaturalSort(const std::vector<Text>& names, const NameCollation& collation) : names_(names) {
    // Positions are 32 bits: an entry of 16 bytes, less memory to touch.
    if (names.size() >= std::numeric_limits<uint32_t>::max()) {
      throw std::length_error("NaturalSort: too many names");
    }
    starts_.resize(names.size() + 1);
    entries_.resize(names.size());
    // Making the keys is most of the work: a long list makes them in parts,
    // each part on a thread of its own with its own clone of the collator,
    // the first part on this thread. The parts' keys then follow each other.
    const size_t parts = PartsFor(names.size());
    std::vector<std::string> partKeys(parts);
    std::vector<std::exception_ptr> failed(parts);
    const auto partBegin = [&](size_t part) { return names.size() * part / parts; };
    const auto makePart = [&](size_t part, const NameCollation& own) {
      try {
        MakeKeys(own, partBegin(part), partBegin(part + 1), partKeys[part]);
      } catch (...) {
        failed[part] = std::current_exception();
      }
    };
    // The clones are made here, before any thread uses a collator.
    std::vector<NameCollation> own;
    own.reserve(parts);
    for (size_t part = 1; part < parts; ++part) own.emplace_back(collation);
    std::vector<std::thread> threads;
    for (size_t part = 1; part < parts; ++part) {
      try {
        threads.emplace_back([&, part] { makePart(part, own[part - 1]); });
      } catch (const std::system_error&) {
        makePart(part, collation);  // no thread: the part here
      }
    }
    makePart(0, collation);
    for (std::thread& thread : threads) thread.join();
    for (const std::exception_ptr& failure : failed) {
      if (failure) std::rethrow_exception(failure);
    }
    keys_ = std::move(partKeys[0]);
    for (size_t part = 1; part < parts; ++part) {
      const size_t offset = keys_.size();
      keys_ += partKeys[part];
      for (size_t i = partBegin(part); i < partBegin(part + 1); ++i) starts_[i] += offset;
      std::string().swap(partKeys[part]);
    }
    starts_[names.size()] = keys_.size();
  }

  // The positions of the names in the natural order.
  std::vector<uint32_t> Order() {
    Entry* const first = entries_.data();
    Entry* const last = first + entries_.size();
    // A folder often lists its names in the order they were made, which for
    // numbered names is the natural order or its reverse: no sort then.
    bool ascending = true, descending = true;
    for (Entry* e = first + 1; e < last && (ascending || descending); ++e) {
      (Less(e[0], e[-1]) ? ascending : descending) = false;
    }
    if (ascending) {
      // as they are
    } else if (descending) {
      std::reverse(first, last);
    } else {
      std::unique_ptr<Entry[]> spare(new Entry[entries_.size()]);
      SortFrom(first, last, spare.get(), 0);
    }
    std::vector<uint32_t> order(entries_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = entries_[i].index;
    return order;
  }

 private:
  static constexpr size_t kHead = 12;
  struct Entry {
    uint64_t head0;  // the key's bytes 0 to 7, zeros after its end
    uint32_t head1;  // bytes 8 to 11
    uint32_t index;
  };

  // Sorts the entries whose keys agree before byte `at`: by that byte into
  // buckets (spare holds as many entries), each bucket then by the next
  // byte; small buckets, and those whose heads agree throughout, by
  // comparison. A comparison sort of the whole list mostly waits on
  // branches that cannot be predicted.
  void SortFrom(Entry* first, Entry* last, Entry* spare, size_t at) const {
    constexpr ptrdiff_t kSmall = 48;
    while (true) {
      const ptrdiff_t count = last - first;
      if (count < kSmall || at == kHead) {
        std::sort(first, last, [this](const Entry& a, const Entry& b) { return Less(a, b); });
        return;
      }
      std::array<uint32_t, 257> starts{};
      for (const Entry* e = first; e != last; ++e) ++starts[ByteAt(*e, at) + 1];
      if (std::find(starts.begin() + 1, starts.end(), static_cast<uint32_t>(count)) !=
          starts.end()) {
        ++at;  // one bucket holds all: nothing to move
        continue;
      }
      for (size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
      std::array<uint32_t, 256> next;
      std::copy_n(starts.begin(), next.size(), next.begin());
      for (const Entry* e = first; e != last; ++e) spare[next[ByteAt(*e, at)]++] = *e;
      std::copy(spare, spare + count, first);
      for (size_t b = 0; b < 256; ++b) {
        if (starts[b + 1] - starts[b] > 1) {
          SortFrom(first + starts[b], first + starts[b + 1], spare, at + 1);
        }
      }
      return;
    }
  }

  // How many parts a list of this many names makes its keys in: one below
  // some 16,000 names, where a thread costs more than it saves.
  static size_t PartsFor(size_t count) {
    constexpr size_t kNamesPerPart = 16384;
    constexpr size_t kMostParts = 4;
    const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
    return std::clamp<size_t>(count / kNamesPerPart, 1, std::min(kMostParts, cores));
  }

  // The keys of the names from begin to end appended to out, their starts
  // (counted in out) and their entries.
  void MakeKeys(const NameCollation& collation, size_t begin, size_t end, std::string& out) {
    // The keys' lengths are known only once they are made: the buffer grows
    // with them, from a guess of a few bytes per character.
    size_t chars = 0;
    for (size_t i = begin; i < end; ++i) chars += names_[i].size();
    out.reserve(chars * 3 + (end - begin) * 8);
    for (size_t i = begin; i < end; ++i) {
      const size_t start = out.size();
      starts_[i] = start;
      collation.AppendKey(out, names_[i]);
      unsigned char head[kHead] = {};
      std::copy_n(out.data() + start, std::min(out.size() - start, kHead), head);
      uint64_t first = 0;
      uint32_t second = 0;
      for (size_t k = 0; k < 8; ++k) first = (first << 8) | head[k];
      for (size_t k = 8; k < kHead; ++k) second = (second << 8) | head[k];
      entries_[i] = {first, second, static_cast<uint32_t>(i)};
    }
  }

  static unsigned ByteAt(const Entry& e, size_t at) {
    if (at < 8) return static_cast<unsigned>(e.head0 >> (56 - 8 * at)) & 0xFF;
    return static_cast<unsigned>(e.head1 >> (24 - 8 * (at - 8))) & 0xFF;
  }

  std::string_view Key(size_t i) const {
    return std::string_view(keys_.data() + starts_[i], starts_[i + 1] - starts_[i]);
  }

  bool Less(const Entry& a, const Entry& b) const {
    if (a.head0 != b.head0) return a.head0 < b.head0;
    if (a.head1 != b.head1) return a.head1 < b.head1;
    // The heads agree on the keys' first 12 bytes (up to the end of the
    // shorter key, the longer one has zeros there): the rest decides, then
    // the length.
    const std::string_view ka = Key(a.index), kb = Key(b.index);
    const size_t same = std::min({kHead, ka.size(), kb.size()});
    const int byKey = ka.substr(same).compare(kb.substr(same));
    if (byKey != 0) return byKey < 0;
    const int exact = names_[a.index].compare(names_[b.index]);
    return exact != 0 ? exact < 0 : a.index < b.index;
  }

  const std::vector<Text>& names_;
  std::string keys_;  // every name's key, one after the other
  std::vector<size_t> starts_;  // where each key begins, and the end
  std::vector<Entry> entries_;
};

}  // namespace

std::string CollationLocaleName(const char* lcAll, const char* lcCollate, const char* lang) {
  for (const char* value : {lcAll, lcCollate, lang}) {
    if (value != nullptr && *value != '\0') return LocaleOfValue(value);
  }
  return {};
}

std::string CollationLocaleName() {
  return CollationLocaleName(std::getenv("LC_ALL"), std::getenv("LC_COLLATE"), std::getenv("LANG"));
}

NameCollation::NameCollation(const std::string& locale)
    : collator_(std::make_unique<Collator>()), locale_(locale) {
  collator_->icu = MakeCollator(locale);
  // A locale without a collation of its own has its language's or, failing
  // that, the root collation (ICU never falls back to its default locale
  // here).
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale valid = collator_->icu->getLocale(ULOC_VALID_LOCALE, status);
  if (U_FAILURE(status) || valid.getLanguage()[0] == '\0') locale_.clear();
}

NameCollation::NameCollation(const NameCollation& other)
    : collator_(std::make_unique<Collator>()), locale_(other.locale_) {
  collator_->icu.reset(other.collator_->icu->clone());
  if (!collator_->icu) throw std::runtime_error("ICU: no collator");
}

NameCollation::~NameCollation() = default;

void NameCollation::AppendKey(std::string& out, TextView name) const {
  // UTF-16 as ICU takes it. The escapes of bytes that are not UTF-8 are lone
  // surrogates, which ICU orders as it orders every unpaired surrogate; the
  // exact characters then order such names by their bytes.
  std::u16string& utf16 = collator_->utf16;
  utf16.clear();
  for (const char32_t c : name) {
    if (c < 0x10000) {
      utf16 += static_cast<char16_t>(c);
    } else if (c <= 0x10FFFF) {
      utf16 += static_cast<char16_t>(0xD7C0 + (c >> 10));
      utf16 += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    } else {
      utf16 += u'\uFFFD';
    }
  }
  constexpr size_t kMost = std::numeric_limits<int32_t>::max();
  const auto length = static_cast<int32_t>(std::min(utf16.size(), kMost));
  const size_t start = out.size();
  // A guess first; ICU gives the length the key needs when it does not fit.
  size_t room = utf16.size() * 4 + 16;
  for (int attempt = 0; attempt < 2; ++attempt) {
    out.resize(start + room);
    auto* const key = reinterpret_cast<uint8_t*>(out.data() + start);
    const int32_t needed = collator_->icu->getSortKey(utf16.data(), length, key,
                                                      static_cast<int32_t>(std::min(room, kMost)));
    if (needed <= 0) break;
    if (static_cast<size_t>(needed) <= room) {
      out.resize(start + static_cast<size_t>(needed) - 1);  // without the closing zero
      return;
    }
    room = static_cast<size_t>(needed);
  }
  throw std::runtime_error("ICU: no sort key");
}

std::string NameCollation::Key(TextView name) const {
  std::string key;
  AppendKey(key, name);
  return key;
}

int NameCollation::Compare(TextView a, TextView b) const {
  std::string& keys = collator_->keys;
  keys.clear();
  AppendKey(keys, a);
  const size_t split = keys.size();
  AppendKey(keys, b);
  const std::string_view both(keys);
  const int c = both.substr(0, split).compare(both.substr(split));
  return (c > 0) - (c < 0);
}

const NameCollation& UserCollation() {
  static const NameCollation prototype(CollationLocaleName());
  thread_local const NameCollation own(prototype);
  return own;
}

int CompareNatural(TextView a, TextView b) { return UserCollation().Compare(a, b); }

bool NaturalLess(TextView a, TextView b) {
  const int c = CompareNatural(a, b);
  if (c != 0) return c < 0;
  return a < b;
}

std::string NaturalKey(TextView text) { return UserCollation().Key(text); }

std::vector<size_t> NaturalOrder(const std::vector<Text>& names, const NameCollation& collation) {
  const std::vector<uint32_t> order = NaturalSort(names, collation).Order();
  return std::vector<size_t>(order.begin(), order.end());
}

std::vector<size_t> NaturalOrder(const std::vector<Text>& names) {
  return NaturalOrder(names, UserCollation());
}

void SortNaturally(std::vector<Text>& names, const NameCollation& collation) {
  std::vector<uint32_t> order = NaturalSort(names, collation).Order();
  // The names moved along the cycles of the order, in place: position j
  // takes the name at order[j]; a position done points at itself.
  for (uint32_t i = 0; i < order.size(); ++i) {
    if (order[i] == i) continue;
    Text held = std::move(names[i]);
    uint32_t j = i;
    while (order[j] != i) {
      const uint32_t from = order[j];
      names[j] = std::move(names[from]);
      order[j] = j;
      j = from;
    }
    names[j] = std::move(held);
    order[j] = j;
  }
}

void SortNaturally(std::vector<Text>& names) { SortNaturally(names, UserCollation()); }

}  // namespace tovrin
