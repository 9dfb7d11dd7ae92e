// SPDX-License-Identifier: GPL-3.0-or-later
#include "tags/audio_tags.h"

#include <unistd.h>

#include <taglib/apetag.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>

#include <algorithm>
#include <functional>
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

// Several values of one field joined by separator.
Text Joined(const TagLib::StringList& values, TextView separator) {
  Text text;
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (it != values.begin()) text += separator;
    text += FromUtf8(it->to8Bit(true));
  }
  return text;
}

// ID3v1 texts as Windows-1252, as the program's own reader takes them, not
// as TagLib's ISO-8859-1 (where 0x80 would be a C1 control, not "€"); a
// field ends at its first NUL, and its padding spaces go.
class Cp1252Id3v1Texts : public TagLib::ID3v1::StringHandler {
 public:
  TagLib::String parse(const TagLib::ByteVector& data) const override {
    const std::string_view bytes(data.data(), data.size());
    const std::string text = ToUtf8(FromCp1252(bytes.substr(0, bytes.find('\0'))));
    return TagLib::String(text, TagLib::String::UTF8).stripWhiteSpace();
  }
};

// An MP3 file as TagLib may read it: its last 16 MiB, and from its start
// the first 16 MiB when it starts with an ID3v2 tag, else the first 64 KiB.
// TagLib reads a tag of any declared size, and looks for an ID3v2 tag
// further on, up to the first audio frame, when the file does not start with
// one: a large file of other bytes would be read whole, byte by byte.
class MpegTagStream : public TagLib::FileStream {
 public:
  MpegTagStream(int fd, long long size) : TagLib::FileStream(fd, true), size_(size) {
    char start[3] = {};
    if (::pread(fd, start, sizeof start, 0) == 3 && std::string_view(start, 3) == "ID3") {
      headEnd_ = static_cast<long long>(kLargestTagRead);
    }
  }
  TagLib::ByteVector readBlock(unsigned long length) override {
    const long long at = tell();
    const long long tailStart = size_ - static_cast<long long>(kLargestTagRead);
    if (tailStart > headEnd_ && at < tailStart) {
      if (at >= headEnd_) return TagLib::ByteVector();
      length = static_cast<unsigned long>(std::min<long long>(length, headEnd_ - at));
    }
    return TagLib::FileStream::readBlock(length);
  }

 private:
  long long size_;
  long long headEnd_ = 64 * 1024;
};

void UseCp1252ForId3v1() {
  static const Cp1252Id3v1Texts texts;
  static const bool set = (TagLib::ID3v1::Tag::setStringHandler(&texts), true);
  (void)set;
}

// Runs read on a TagLib stream of the file: the file-open error when it
// cannot be opened; four empty fields for a file that is not a regular one.
TagFields WithTagLibStream(const Text& fileName, bool mpeg,
                           const std::function<TagFields(TagLib::IOStream*)>& read) {
  UseCp1252ForId3v1();
  const TagFile file(fileName);
  const long long size = file.RegularSize();
  if (size == 0) return TagFields();
  // The stream closes its own copy of the descriptor.
  const int fd = ::dup(file.fd());
  if (fd < 0) return TagFields();
  const std::unique_ptr<TagLib::FileStream> stream =
      mpeg ? std::make_unique<MpegTagStream>(fd, size) : std::make_unique<TagLib::FileStream>(fd, true);
  if (!stream->isOpen()) {
    ::close(fd);
    return TagFields();
  }
  return read(stream.get());
}

// The four fields from the texts of TagLib's property names.
TagFields FieldsOf(const std::function<Text(const char* key)>& field) {
  return TagFields{field("TITLE"), field("ALBUM"), TrackDigits(field("TRACKNUMBER")),
                   field("ARTIST")};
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
  return WithTagLibStream(fileName, false, [&](TagLib::IOStream* stream) {
    const std::unique_ptr<TagLib::File> audio = OpenTagLibFile(ExtensionOf(fileName), stream);
    if (!audio || !audio->isValid()) return TagFields();
    const TagLib::PropertyMap properties = audio->properties();
    return FieldsOf([&](const char* key) {
      const auto it = properties.find(key);
      return it == properties.end() ? Text() : Joined(it->second, Text(1, U'\0'));
    });
  });
}

TagFields ReadMp3TagLibFields(const Text& fileName) {
  return WithTagLibStream(fileName, true, [&](TagLib::IOStream* stream) {
    TagLib::MPEG::File mp3(stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!mp3.isValid()) return TagFields();
    const TagLib::PropertyMap tags[] = {
        mp3.hasID3v2Tag() ? mp3.ID3v2Tag()->properties() : TagLib::PropertyMap(),
        mp3.hasAPETag() ? mp3.APETag()->properties() : TagLib::PropertyMap(),
        mp3.hasID3v1Tag() ? mp3.ID3v1Tag()->properties() : TagLib::PropertyMap(),
    };
    // Each field from the first tag that has it.
    return FieldsOf([&](const char* key) {
      for (const TagLib::PropertyMap& properties : tags) {
        const auto it = properties.find(key);
        if (it == properties.end()) continue;
        const Text text = Joined(it->second, U", ");
        if (!text.empty()) return text;
      }
      return Text();
    });
  });
}

bool IsMp3Extension(const Text& extension) { return ToLower(extension) == U".mp3"; }

TagFields ReadAudioTagFields(const Text& fileName, Mp3Reader mp3Reader) {
  if (!IsMp3Extension(ExtensionOf(fileName))) return ReadTagLibFields(fileName);
  return mp3Reader == Mp3Reader::TagLib ? ReadMp3TagLibFields(fileName) : ReadTagFields(fileName);
}

}  // namespace tovrin
