#include "text/error.h"

#include <cstring>

namespace tovrin {

TovrinError IoError(const Text& pattern, const Text& path, int errnum) {
  Text message = pattern;
  if (const size_t at = message.find(U"%s"); at != Text::npos) message.replace(at, 2, path);
  const Text reason = FromUtf8(std::strerror(errnum));
  if (const size_t at = message.find(U"%s"); at != Text::npos) message.replace(at, 2, reason);
  return TovrinError(message);
}

}  // namespace tovrin
