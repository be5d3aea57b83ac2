// libFuzzer harness: any bytes through the MP3 loaders (the float reader and the bytes-to-clip
// converter) must decode or be refused with an AudioFileError, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/Mp3ClipConverter.h"
#include "platform/audio/AudioClip.h"
#include "platform/decoding/AudioFileError.h"
#include "platform/decoding/Mp3Reader.h"
#include "platform/helpers/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    dojo::platform::log::setEcho(false);
    return true;
  }();
  (void)quiet;
  const std::vector<std::uint8_t> bytes(data, data + size);
  try {
    auto reader = dojo::platform::Mp3Reader::openMemory(bytes, "fuzz.mp3");
    const auto format = reader->format();
    if (format.channels < 1 || format.channels > 2 || format.sampleRate <= 0) __builtin_trap();
    std::vector<float> samples(static_cast<std::size_t>(reader->lengthBytes() / 4));
    const auto got = reader->read(samples);
    if (got < 0 || static_cast<std::size_t>(got) > samples.size()) __builtin_trap();
  } catch (const dojo::platform::AudioFileError&) {
  }
  try {
    const auto clip = dojo::analysis::Mp3ClipConverter::FromMp3Data(bytes);
    if (clip->channels != 1 || clip->samples.size() != static_cast<std::size_t>(clip->frames))
      __builtin_trap();
  } catch (const dojo::platform::AudioFileError&) {
  }
  return 0;
}
