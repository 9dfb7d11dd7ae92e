#include "text/error.h"

#include <cstring>

namespace tovrin {

TovrinError IoError(const Text& pattern, const Text& path, int errnum) {
  Text message = pattern;
  // The reason goes after the path, never into a "%s" of the path itself.
  size_t from = 0;
  if (const size_t at = message.find(U"%s"); at != Text::npos) {
    message.replace(at, 2, path);
    from = at + path.size();
  }
  const Text reason = FromUtf8(std::strerror(errnum));
  if (const size_t at = message.find(U"%s", from); at != Text::npos) message.replace(at, 2, reason);
  return TovrinError(message);
}

}  // namespace tovrin
