// SPDX-License-Identifier: GPL-3.0-or-later
// The order of names, as people order them and as a file manager lists
// them: by the collation of the user's locale (ICU), runs of digits compared
// by their value ("Obst 9" before "Obst 10"), and names the collation holds
// equal by their exact characters, so that the order is total and stable.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "text/text.h"

namespace tovrin {

// The ICU locale whose collation orders names, from the values of LC_ALL,
// LC_COLLATE and LANG (the first one set and not empty, as the C library
// takes them): "de_DE" for "de_DE.UTF-8", "sv_SE" for "sv_SE.utf8@euro".
// Empty, the root collation of Unicode, for C, C.UTF-8, POSIX, nothing set
// and whatever is not a locale name. Read directly, so that a locale the
// system has not generated still orders the names.
std::string CollationLocaleName(const char* lcAll, const char* lcCollate, const char* lang);
// The same from this process's environment.
std::string CollationLocaleName();

// One collator. Not to be shared between threads: each thread uses its own
// copy (a copy is a clone of the collator, which ICU makes cheaply).
class NameCollation {
 public:
  // The collation of an ICU locale name; empty, and a locale ICU has no
  // collation for, give the root collation.
  explicit NameCollation(const std::string& locale);
  NameCollation(const NameCollation& other);
  NameCollation& operator=(const NameCollation&) = delete;
  ~NameCollation();

  // The name's sort key appended to out: keys compared as bytes (memcmp)
  // are in the order of Compare. Keys differ in length from name to name.
  void AppendKey(std::string& out, TextView name) const;
  std::string Key(TextView name) const;
  // Below, at or above zero as the name a comes before b, the collation
  // holds them equal, or it comes after (the order of their keys).
  int Compare(TextView a, TextView b) const;
  // The ICU locale whose collation is used; empty for the root collation.
  const std::string& Locale() const { return locale_; }

 private:
  struct Collator;
  std::unique_ptr<Collator> collator_;
  std::string locale_;
};

// The collation of the user's locale (CollationLocaleName, read once), for
// the calling thread: every thread that orders names has its own clone.
const NameCollation& UserCollation();

// The order of the user's collation: CompareNatural as the keys compare
// (zero for names the collation holds equal), NaturalLess with ties broken
// by the exact characters.
int CompareNatural(TextView a, TextView b);
bool NaturalLess(TextView a, TextView b);
// The key of a name in the user's collation.
std::string NaturalKey(TextView text);

// The positions of the names in the order (ties by the exact characters,
// equal names in the order given), and the names sorted so; in the user's
// collation or the one given. Names already in that order, or in its
// reverse, as a folder often lists them, are not sorted again.
std::vector<size_t> NaturalOrder(const std::vector<Text>& names);
std::vector<size_t> NaturalOrder(const std::vector<Text>& names, const NameCollation& collation);
void SortNaturally(std::vector<Text>& names);
void SortNaturally(std::vector<Text>& names, const NameCollation& collation);

}  // namespace tovrin
