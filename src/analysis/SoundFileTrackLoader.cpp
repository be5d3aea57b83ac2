/*
 * Opens the path through SoundFileReader and hands ownership of the reader to the caller.
 */
#include "analysis/SoundFileTrackLoader.h"

#include "platform/decoding/SoundFileReader.h"

namespace dojo::analysis {

std::unique_ptr<platform::AudioReader> SoundFileTrackLoader::OpenReader(const std::string& path) {
  return platform::SoundFileReader::open(path);
}

}  // namespace dojo::analysis
