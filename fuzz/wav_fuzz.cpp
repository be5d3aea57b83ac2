// libFuzzer harness: any byte image through the WAV parser must parse or be refused, never crash.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "analysis/WavData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const dojo::analysis::WavData wav(std::span<const std::uint8_t>(data, size));
    if (wav.LeftChannel.size() != static_cast<std::size_t>(wav.SampleCount)) __builtin_trap();
    if (wav.RightChannel && wav.RightChannel->size() != wav.LeftChannel.size()) __builtin_trap();
    if (static_cast<std::size_t>(wav.SampleCount) * 2u * static_cast<std::size_t>(wav.ChannelCount) > size) {
      __builtin_trap();  // more samples than the image could hold
    }
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
