// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "text/error.h"
#include "text/translate.h"

namespace tovrin {
namespace {

// Sets the language for one test and puts German back after it.
class LanguageTest : public ::testing::Test {
 protected:
  void TearDown() override { SetLanguage(Language::German); }
};

TEST(LanguageFromEnvironment, ReadsTheVariablesAsGettextDoes) {
  const struct {
    std::map<std::string, std::string> env;
    Language expected;
  } cases[] = {
      {{}, Language::German},
      {{{"LANG", "C"}}, Language::German},
      {{{"LANG", "C.UTF-8"}}, Language::German},
      {{{"LANG", "POSIX"}}, Language::German},
      {{{"LANG", "de_DE.UTF-8"}}, Language::German},
      {{{"LANG", "fr_FR.UTF-8"}}, Language::German},  // no translation: the program's own
      {{{"LANG", "en_US.UTF-8"}}, Language::English},
      {{{"LANG", "en_GB.ISO-8859-1@euro"}}, Language::English},
      {{{"LANG", "en"}}, Language::English},
      {{{"LANG", "eo.UTF-8"}}, Language::German},  // Esperanto starts with "e" but is not "en"
      // The first set of LC_ALL, LC_MESSAGES, LANG is the locale; an empty one is unset.
      {{{"LC_ALL", "en_US.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, Language::English},
      {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, Language::German},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, Language::English},
      {{{"LC_ALL", "C.UTF-8"}, {"LANG", "en_US.UTF-8"}}, Language::German},
      // LANGUAGE is walked unless the locale is C or POSIX: its first entry
      // the program speaks wins, over the locale too.
      {{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "en"}}, Language::English},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:en_GB:de"}}, Language::English},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:de:en"}}, Language::German},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:pt_BR"}}, Language::English},
      {{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "::en:"}}, Language::English},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", ""}}, Language::German},
      {{{"LANGUAGE", "en"}}, Language::German},
      {{{"LC_ALL", "C"}, {"LANGUAGE", "en"}}, Language::German},
      {{{"LANG", "POSIX"}, {"LANGUAGE", "en:de"}}, Language::German},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& [name, value] : c.env) shown += name + "=" + value + " ";
    const Language language = LanguageFromEnvironment([&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(language, c.expected) << shown;
  }
}

TEST(LanguageNamed, TakesDeAndEnOnly) {
  EXPECT_EQ(LanguageNamed("de"), Language::German);
  EXPECT_EQ(LanguageNamed("en"), Language::English);
  for (const char* wrong : {"", "EN", "en_US", "deutsch", "fr"}) EXPECT_EQ(LanguageNamed(wrong), std::nullopt) << wrong;
}

TEST(Fill, PutsEachValueInItsPlaceOnce) {
  const struct {
    const char* pattern;
    std::initializer_list<std::string_view> values;
    const char* expected;
  } cases[] = {
      {"%1 von %2", {"a", "b"}, "a von b"},
      {"%2 before %1", {"a", "b"}, "b before a"},
      {"%1 und %1", {"x"}, "x und x"},
      {"%1", {"%2 stays"}, "%2 stays"},  // a name's own "%2" is never read again
      {"100%% %1", {"a"}, "100% a"},
      {"%3 %1", {"a"}, "%3 a"},  // a place without a value stays
      {"%s %", {"a"}, "%s %"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fill(c.pattern, c.values), c.expected) << c.pattern;
}

TEST_F(LanguageTest, GermanIsTheTextItselfAndEnglishComesFromTheCatalogue) {
  EXPECT_EQ(Tr(U"existiert schon"), U"existiert schon");
  EXPECT_EQ(Tr("Es fehlt der Befehl."), "Es fehlt der Befehl.");
  EXPECT_EQ(Quoted(U"a"), U"\u201Ea\u201C");
  EXPECT_EQ(TrCount("%1 Name abgelehnt", "%1 Namen abgelehnt", 2), "%1 Namen abgelehnt");
  SetLanguage(Language::English);
  EXPECT_EQ(Tr(U"existiert schon"), U"exists already");
  EXPECT_EQ(Tr("Es fehlt der Befehl."), "The command is missing.");
  EXPECT_EQ(Quoted(U"a"), U"\u201Ca\u201D");
  EXPECT_EQ(TrCount("%1 Name abgelehnt", "%1 Namen abgelehnt", 1), "%1 name refused");
  EXPECT_EQ(TrCount("%1 Name abgelehnt", "%1 Namen abgelehnt", 0), "%1 names refused");
  // A text the catalogue lacks stays German rather than going missing.
  EXPECT_EQ(Tr("Kein Eintrag im Katalog"), "Kein Eintrag im Katalog");
}

TEST_F(LanguageTest, SystemReasonsAndErrorPatternsFollowTheLanguage) {
  SetLanguage(Language::English);
  EXPECT_EQ(IoError(U"Datei %s kann nicht geöffnet werden. %s", U"a/%s", ENOENT).message(),
            U"File a/%s cannot be opened. No such file or directory");
  EXPECT_EQ(SystemReason(9999), U"Unknown error 9999");
}

}  // namespace
}  // namespace tovrin
