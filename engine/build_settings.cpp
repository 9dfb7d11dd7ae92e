// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/build_settings.h"

#include <algorithm>

#include "text/translate.h"

namespace tovrin {

namespace {

// A label padded to the width of "Homepage: ", so the values line up in
// either language.
std::string Label(std::string_view label) {
  std::string padded(label);
  padded.resize(std::max<size_t>(padded.size() + 1, 10), ' ');
  return padded;
}

}  // namespace

std::string VersionText(std::string_view program) {
  return std::string(program) + " (Tovrin) " TOVRIN_VERSION "\n" + Label(Tr("Autor:")) +
         TOVRIN_AUTHOR_NAME "\n" + Label(Tr("Kontakt:")) + TOVRIN_CONTACT_MAIL "\n" +
         Label("Homepage:") + TOVRIN_HOMEPAGE_URL "\n";
}

}  // namespace tovrin
