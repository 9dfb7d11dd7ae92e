// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tovrin {
namespace {

// The reasons read English ("Is a directory") wherever no German locale was
// generated; the program's own table makes them German in every case.
TEST(IoError, CarriesTheSystemsReasonInGerman) {
  const struct {
    int errnum;
    const char32_t* message;
  } cases[] = {
      {ENOENT, U"Datei a/%s kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden"},
      {EISDIR, U"Datei a/%s kann nicht geöffnet werden. Ist ein Verzeichnis"},
      {ENOSPC, U"Datei a/%s kann nicht geöffnet werden. Auf dem Gerät ist kein Speicherplatz "
               U"mehr verfügbar"},
      {9999, U"Datei a/%s kann nicht geöffnet werden. Unbekannter Fehler 9999"},
  };
  for (const auto& c : cases) {
    // A "%s" in the path stays as it is.
    EXPECT_EQ(IoError(U"Datei %s kann nicht geöffnet werden. %s", U"a/%s", c.errnum).message(),
              c.message);
  }
}

}  // namespace
}  // namespace tovrin
