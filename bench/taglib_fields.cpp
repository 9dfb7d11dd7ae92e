// The same four fields (title, artist, album, track) of every MP3 file of a
// folder, read with TagLib (tags only, no audio properties). Prints one line
// per file, like a probe run.
//
//   taglib_fields DIR
#include <dirent.h>
#include <unistd.h>

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2 || ::chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: taglib_fields DIR\n");
    return 2;
  }
  std::vector<std::string> names;
  DIR* dir = ::opendir(".");
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0) names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const TagLib::FileRef file(name.c_str(), false);
    if (file.isNull() || !file.tag()) continue;
    const TagLib::Tag* tag = file.tag();
    std::printf("%s\t%s - %02u - %s (%s)\n", name.c_str(), tag->artist().toCString(true),
                tag->track(), tag->title().toCString(true), tag->album().toCString(true));
  }
  return 0;
}
