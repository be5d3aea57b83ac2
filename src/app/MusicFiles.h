// The music files named on a command line: files as given, folders searched (recursively, in
// name order, symbolic links to folders not followed, so a loop of them ends) for names with the
// game's music extensions. What cannot be searched is reported, never fatal.
#pragma once

#include <string>
#include <vector>

namespace dojo::app {

struct MusicFileSearch {
  std::vector<std::string> files;     // in the order given, a folder's files sorted by path
  std::vector<std::string> problems;  // "<path>: <reason>" for what was passed over
};

// True for the extensions the game decodes (MP3, WAV, FLAC, Ogg), in either case.
bool hasMusicExtension(const std::string& path);

MusicFileSearch findMusicFiles(const std::vector<std::string>& inputs);

}  // namespace dojo::app
