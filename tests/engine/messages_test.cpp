// SPDX-License-Identifier: GPL-3.0-or-later
// Every message that names a file or folder writes the name out as the list
// shows it: a line feed in a name does not break the message's lines, a
// turning character does not turn the rest of it around, and a byte that is
// no UTF-8 shows as its code.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "engine/exif_helper.h"
#include "engine/journal.h"
#include "engine/name_checks.h"
#include "engine/photo_dates.h"
#include "engine/run.h"
#include "engine/writecheck.h"
#include "text/display.h"
#include "text/error.h"

namespace tovrin {
namespace {

TEST(Messages, WriteNamesOut) {
  // "evil\n<U+202E>txt.exe" with the byte 0xE9 of a Latin-1 name.
  const Text name = U"evil\n\u202Etxt" + FromFsName("\xE9") + U".exe";
  const Text shown = U"evil\\n<U+202E>txt\\xE9.exe";
  ASSERT_EQ(EscapeForDisplay(name), shown);
  const struct {
    const char* what;
    std::function<Text()> message;
  } rows[] = {
      {"rename failed, old name", [&] { return RenameFailedMessage(name, U"b.txt", U"existiert schon"); }},
      {"rename failed, new name", [&] { return RenameFailedMessage(U"a.txt", name, U"existiert schon"); }},
      {"given before", [&] { return RefusalText(Refusal::GivenBefore, name); }},
      {"missing file", [&] { return MissingFileMessage(name); }},
      {"run in the folder", [&] { return ActiveRunMessage(U"/tmp/" + name); }},
      {"not the program's own file", [&] { return NotOwnFileMessage(name); }},
      {"no date taken", [&] { return UndatedFilesLine({U"a.jpg", name}); }},
      {"date helper missing", [&] { return MissingExifHelperMessage(U"/opt/" + name, ENOENT); }},
      {"system error", [&] { return IoError(U"Datei %s kann nicht geöffnet werden. %s", name, ENOENT).message(); }},
  };
  for (const auto& row : rows) {
    const Text message = row.message();
    EXPECT_NE(message.find(shown), Text::npos) << row.what << ": " << ToUtf8(message);
    EXPECT_EQ(message.find(name), Text::npos) << row.what;
    EXPECT_EQ(message.find(U'\u202E'), Text::npos) << row.what;
    EXPECT_EQ(message.find(FromFsName("\xE9")), Text::npos) << row.what;
  }
  // The reason of the system comes after the name, never read from it.
  EXPECT_EQ(IoError(U"Datei %s fehlt. %s", U"%s", ENOENT).message(),
            U"Datei %s fehlt. " + SystemReason(ENOENT));
  EXPECT_EQ(QuotedName(U"a\\b"), U"\u201Ea\\\\b\u201C");
}

}  // namespace
}  // namespace tovrin
