// SPDX-License-Identifier: GPL-3.0-or-later
// Creates the benchmark's folders and the rename pairs of the minimal loop.
//
//   make_data numbered DIR N PAIRS   N empty files img_000001.jpg ..., and the
//                                    pairs img_NNNNNN.jpg -> fileNNNNNN.jpg
//   make_data halves DIR N PAIRS     N empty files, every second one named
//                                    alpha_NNNNNN.jpg, the others omega_...;
//                                    pairs alpha_... -> beta_...
//   make_data long DIR N PAIRS       N empty files of 200-byte names,
//                                    img_NNNNNN_xxx...x.jpg, and the pairs
//                                    -> fileNNNNNN.jpg
//   make_data mp3 DIR N              N MP3 files: an ID3v2.4 tag of a few
//                                    hundred bytes, 200 KiB of frames, ID3v1
//   make_data photos DIR N           N JPEG photos of two cameras, IMG_NNNNN.jpg
//                                    (odd N) and DSC_NNNNN.jpg (even N), taken
//                                    in the order of N, 37 s apart: an Exif
//                                    block with the date taken, 16 KiB of scan
//
// A pairs file holds "old\tnew\n" per rename, in the order of the run. The
// numbers have six digits, seven from a million files on.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "tests/support/exif_jpeg.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::perror(what.c_str());
  std::exit(1);
}

void WriteFile(const std::string& name, const std::string& bytes) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) Fail(name);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) Fail(name);
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

std::string Number(const char* format, long i) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, i);
  return buffer;
}

void Syncsafe(std::string& out, uint32_t size) {
  out += static_cast<char>((size >> 21) & 0x7f);
  out += static_cast<char>((size >> 14) & 0x7f);
  out += static_cast<char>((size >> 7) & 0x7f);
  out += static_cast<char>(size & 0x7f);
}

void Frame(std::string& tag, const char* id, const std::string& text) {
  tag += id;
  Syncsafe(tag, static_cast<uint32_t>(text.size() + 1));
  tag += std::string(2, '\0');
  tag += '\3';  // UTF-8; the names here are ASCII
  tag += text;
}

// xorshift: audio-like bytes that do not compress or repeat.
uint64_t state = 0x9E3779B97F4A7C15ull;
uint64_t Next() {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

std::string Mp3(long i) {
  std::string frames;
  Frame(frames, "TIT2", Number("Titel Nummer %ld aus dem Testalbum", i));
  Frame(frames, "TPE1", Number("Interpret %ld", i % 97));
  Frame(frames, "TALB", Number("Album %ld - Aufnahmen aus dem Archiv", i % 31));
  Frame(frames, "TRCK", Number("%ld/30", i % 30 + 1));
  Frame(frames, "TCON", "Hörspiel");
  Frame(frames, "COMM", std::string("deu\0", 4) + std::string(120, 'c'));
  frames += std::string(256, '\0');  // padding
  std::string file = "ID3";
  file += '\4';
  file += '\0';
  file += '\0';
  Syncsafe(file, static_cast<uint32_t>(frames.size()));
  file += frames;
  // 200 KiB of MPEG-1 Layer III frames, 128 kbit/s, 44.1 kHz (417 bytes each).
  const size_t audio = 200 * 1024;
  const size_t start = file.size();
  file.resize(start + audio);
  for (size_t at = start; at < file.size(); at += 417) {
    const size_t end = std::min(file.size(), at + 417);
    for (size_t k = at; k < end; k += 8) {
      const uint64_t r = Next();
      std::memcpy(&file[k], &r, std::min<size_t>(8, end - k));
    }
    const unsigned char header[4] = {0xFF, 0xFB, 0x90, 0x64};
    std::memcpy(&file[at], header, std::min<size_t>(4, end - at));
  }
  std::string v1(128, '\0');
  std::memcpy(&v1[0], "TAG", 3);
  const std::string title = Number("Titel %ld", i);
  std::memcpy(&v1[3], title.data(), std::min<size_t>(30, title.size()));
  v1[126] = static_cast<char>(i % 30 + 1);
  return file + v1;
}

// Photo i as camera i % 2 writes it: taken 37 s after photo i - 1.
std::string Photo(long i) {
  std::time_t taken = 1720944000 + 37 * i;  // 2024-07-14 08:00:00 UTC
  struct tm t;
  ::gmtime_r(&taken, &t);
  char date[32];
  std::strftime(date, sizeof date, "%Y:%m:%d %H:%M:%S", &t);
  using namespace tovrin::test;
  return ExifJpeg({{0x010F, i % 2 ? "Kamera A" : "Kamera B"},
                   {0x0110, i % 2 ? "Modell 1" : "Modell 2"},
                   {0x0131, "Firmware 1.02"},
                   {kExifDateTime, date}},
                  {{kExifDateTimeOriginal, date}, {0x9004, date}}, i % 2 == 0, 16 * 1024);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_data numbered|halves|long|mp3|photos DIR N [PAIRS]\n");
    return 2;
  }
  const std::string kind = argv[1];
  const std::string dir = argv[2];
  const long n = std::atol(argv[3]);
  if (::chdir(dir.c_str()) != 0) Fail(dir);
  std::FILE* pairs = nullptr;
  if (kind != "mp3" && kind != "photos") {
    if (argc < 5) Fail("PAIRS");
    pairs = std::fopen(argv[4], "w");
    if (!pairs) Fail(argv[4]);
  }
  const bool seven = n > 999999;
  for (long i = 1; i <= n; ++i) {
    if (kind == "numbered" || kind == "long") {
      std::string name = Number(seven ? "img_%07ld" : "img_%06ld", i);
      if (kind == "long") {
        name += '_';
        name.append(name.size() < 196 ? 196 - name.size() : 0, 'x');  // 200 bytes with ".jpg"
      }
      name += ".jpg";
      WriteFile(name, "");
      std::fprintf(pairs, "%s\t%s\n", name.c_str(), Number(seven ? "file%07ld.jpg" : "file%06ld.jpg", i).c_str());
    } else if (kind == "halves") {
      const bool match = i % 2 == 1;
      const std::string name = Number(match ? (seven ? "alpha_%07ld.jpg" : "alpha_%06ld.jpg")
                                            : (seven ? "omega_%07ld.jpg" : "omega_%06ld.jpg"), i);
      WriteFile(name, "");
      if (match) {
        std::fprintf(pairs, "%s\t%s\n", name.c_str(), Number(seven ? "beta_%07ld.jpg" : "beta_%06ld.jpg", i).c_str());
      }
    } else if (kind == "mp3") {
      WriteFile(Number("track_%05ld.mp3", i), Mp3(i));
    } else if (kind == "photos") {
      WriteFile(Number(i % 2 ? "IMG_%05ld.jpg" : "DSC_%05ld.jpg", i), Photo(i));
    } else {
      std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
      return 2;
    }
  }
  if (pairs && std::fclose(pairs) != 0) Fail(argv[4]);
  return 0;
}
