// SPDX-License-Identifier: GPL-3.0-or-later
// Title, album, track number and artist of FLAC, Ogg (Vorbis, Opus, FLAC)
// and MP4 audio files, read with TagLib. The MP3 files keep the program's own
// ID3 reader (tags/id3.h) unless TagLib is asked to read them too; these
// fields go through the same name rules.
#pragma once

#include "tags/id3.h"
#include "text/text.h"

namespace tovrin {

// Whether an extension (from its dot on, any case) is one of .flac, .ogg,
// .oga, .opus, .m4a and .mp4.
bool IsTagLibAudioExtension(const Text& extension);

// Whether an extension (from its dot on, any case) is ".mp3": the files the
// program's own ID3 reader takes.
bool IsMp3Extension(const Text& extension);

// Reads the four fields of such a file (a name relative to the current
// folder, or a path). Raises the file-open error of ReadTagFields when the
// file cannot be opened; a file whose content TagLib cannot parse (or that
// is not a regular file) gives four empty fields, as an MP3 file without
// tags does. Several values of one field are joined by NUL characters, as
// an ID3v2 frame holds them; the track is the first run of digits of its
// text, so "07" stays "07" and "3/12" gives "3".
TagFields ReadTagLibFields(const Text& fileName);

// Reads the four fields of an MP3 file with TagLib, which walks the frames
// of ID3v2 tags of every version (2.2 with its three-letter frames too) and
// reads APE and ID3v1 tags: each field comes from the first of these three
// tags that holds it; the chapter frames' own titles are not the file's.
// Several values of one field (two artists) are joined by ", ". ID3v1 texts
// are Windows-1252 and end at their first NUL. The track is the first run of
// digits of its text. Only the first and the last 16 MiB of the file are
// looked at. Raises and gives empty fields as ReadTagLibFields does.
TagFields ReadMp3TagLibFields(const Text& fileName);

// Which reader takes the MP3 files: the program's own (tags/id3.h), or TagLib.
enum class Mp3Reader { Own, TagLib };

// The fields of any audio file the tag run takes: an .mp3 file (any case)
// through the reader chosen, every other one through TagLib.
TagFields ReadAudioTagFields(const Text& fileName, Mp3Reader mp3Reader = Mp3Reader::Own);

}  // namespace tovrin
