#include "tags/audio_tags.h"

#include <unistd.h>

#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/mp4file.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>

#include <memory>

#include "rules/numbering.h"
#include "tags/tag_file.h"

namespace tovrin {
namespace {

// The file type by extension; for the Ogg extensions by content, since any
// of the three codecs may stand under each of them.
std::unique_ptr<TagLib::File> OpenTagLibFile(const Text& extension, TagLib::IOStream* stream) {
  const Text ext = ToLower(extension);
  if (ext == U".flac") {
    return std::make_unique<TagLib::FLAC::File>(stream, TagLib::ID3v2::FrameFactory::instance(),
                                                false);
  }
  if (ext == U".m4a" || ext == U".mp4") return std::make_unique<TagLib::MP4::File>(stream, false);
  if (TagLib::Ogg::Vorbis::File::isSupported(stream)) {
    return std::make_unique<TagLib::Ogg::Vorbis::File>(stream, false);
  }
  if (TagLib::Ogg::Opus::File::isSupported(stream)) {
    return std::make_unique<TagLib::Ogg::Opus::File>(stream, false);
  }
  if (TagLib::Ogg::FLAC::File::isSupported(stream)) {
    return std::make_unique<TagLib::Ogg::FLAC::File>(stream, false);
  }
  return nullptr;
}

Text Joined(const TagLib::StringList& values) {
  Text text;
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (it != values.begin()) text += U'\0';
    text += FromUtf8(it->to8Bit(true));
  }
  return text;
}

}  // namespace

bool IsTagLibAudioExtension(const Text& extension) {
  const Text ext = ToLower(extension);
  for (const char32_t* known : {U".flac", U".ogg", U".oga", U".opus", U".m4a", U".mp4"}) {
    if (ext == known) return true;
  }
  return false;
}

TagFields ReadTagLibFields(const Text& fileName) {
  const TagFile file(fileName);
  if (file.RegularSize() == 0) return TagFields();
  // The stream closes its own copy of the descriptor.
  const int fd = ::dup(file.fd());
  if (fd < 0) return TagFields();
  TagLib::FileStream stream(fd, true);
  if (!stream.isOpen()) {
    ::close(fd);
    return TagFields();
  }
  const std::unique_ptr<TagLib::File> audio = OpenTagLibFile(ExtensionOf(fileName), &stream);
  if (!audio || !audio->isValid()) return TagFields();
  const TagLib::PropertyMap properties = audio->properties();
  auto field = [&](const char* key) {
    const auto it = properties.find(key);
    return it == properties.end() ? Text() : Joined(it->second);
  };
  return TagFields{field("TITLE"), field("ALBUM"), TrackDigits(field("TRACKNUMBER")),
                   field("ARTIST")};
}

bool IsMp3Extension(const Text& extension) { return ToLower(extension) == U".mp3"; }

TagFields ReadAudioTagFields(const Text& fileName) {
  if (IsMp3Extension(ExtensionOf(fileName))) return ReadTagFields(fileName);
  return ReadTagLibFields(fileName);
}

}  // namespace tovrin
