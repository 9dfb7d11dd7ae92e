// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/build_settings.h"

namespace tovrin {

std::string VersionText(std::string_view program) {
  // The labels are padded to one width, as in the About box.
  return std::string(program) +
         " (Tovrin) " TOVRIN_VERSION "\n"
         "Autor:    " TOVRIN_AUTHOR_NAME "\n"
         "Kontakt:  " TOVRIN_CONTACT_MAIL "\n"
         "Homepage: " TOVRIN_HOMEPAGE_URL "\n";
}

}  // namespace tovrin
