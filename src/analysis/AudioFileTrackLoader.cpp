#include "analysis/AudioFileTrackLoader.h"

#include "platform/AudioFileError.h"
#include "platform/AudioFileProbe.h"
#include "platform/Mp3Reader.h"
#include "platform/SoundFileReader.h"

namespace dojo::analysis {

std::unique_ptr<platform::AudioReader> AudioFileTrackLoader::OpenReader(const std::string& path) {
  switch (platform::probeAudioFile(path)) {
    case platform::AudioFileKind::Missing:
      throw platform::AudioFileError(path, "no such file");
    case platform::AudioFileKind::Mp3:
      return platform::Mp3Reader::open(path);
    case platform::AudioFileKind::SoundFile:
      return platform::SoundFileReader::open(path);
    case platform::AudioFileKind::Unknown:
      break;
  }
  throw platform::AudioFileError(path, "not a known audio format");
}

}  // namespace dojo::analysis
