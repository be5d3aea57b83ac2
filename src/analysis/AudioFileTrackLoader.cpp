/*
 * Gives the base loader a reader chosen by one probe of the path; a missing or unrecognised file
 * ends in an AudioFileError instead of a null reader.
 */
#include "analysis/AudioFileTrackLoader.h"

#include "platform/decoding/AudioFileError.h"
#include "platform/decoding/AudioFileProbe.h"
#include "platform/decoding/Mp3Reader.h"
#include "platform/decoding/SoundFileReader.h"

namespace dojo::analysis {

std::unique_ptr<platform::AudioReader> AudioFileTrackLoader::OpenReader(const std::string& path) {
  switch (platform::probeAudioFile(path)) {
    case platform::AudioFileKind::Missing:
      throw platform::AudioFileError(path, "no such file", "reason_file_missing");
    case platform::AudioFileKind::Mp3:
      return platform::Mp3Reader::open(path);
    case platform::AudioFileKind::SoundFile:
      return platform::SoundFileReader::open(path);
    case platform::AudioFileKind::Unknown:
      // Falls to the throw below, which also covers a kind value outside the cases.
      break;
  }
  throw platform::AudioFileError(path, "not a known audio format");
}

}  // namespace dojo::analysis
