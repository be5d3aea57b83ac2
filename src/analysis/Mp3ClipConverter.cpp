/*
 * Decodes MP3 bytes to 16-bit PCM, writes that as a WAV image in memory, parses the image again
 * and builds a one-channel clip from its left channel.
 */
#include "analysis/Mp3ClipConverter.h"

#include <stdexcept>

#include "analysis/WavData.h"
#include "platform/audio/AudioClip.h"
#include "platform/decoding/AudioFileError.h"
#include "platform/decoding/Mp3Reader.h"
#include "platform/decoding/PcmStream.h"
#include "platform/helpers/Log.h"

namespace dojo::analysis {
namespace {
constexpr const char* kStreamName = "MP3 data";
}

ClipPtr Mp3ClipConverter::FromMp3Data(std::span<const std::uint8_t> data) {
  auto reader = platform::Mp3Reader::openMemory({data.begin(), data.end()}, kStreamName);
  const std::vector<std::uint8_t> wav = ToWavStream(reader->toPcm16());
  // The WAV image now holds all that is needed, so the decoder is released before the parsed
  // samples and the clip take up memory too.
  reader.reset();
  try {
    const WavData parsed(wav);
    platform::log::info(parsed.ToString());
    auto clip = std::make_shared<platform::AudioClip>("testSound", parsed.SampleCount, 1, parsed.Frequency);
    clip->setData(parsed.LeftChannel, 0);
    return clip;
  } catch (const std::invalid_argument& error) {
    // Callers then meet one exception type, whether the MP3 or the WAV image made from it was
    // rejected.
    throw platform::AudioFileError(kStreamName, error.what());
  }
}

std::vector<std::uint8_t> Mp3ClipConverter::ToWavStream(const platform::Pcm16Stream& waveStream) {
  return platform::writeWav(waveStream);
}

}  // namespace dojo::analysis
