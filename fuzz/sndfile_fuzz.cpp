// libFuzzer harness: any bytes as a sound file (WAV, FLAC, Ogg...) opened the way the game opens
// one, by path through the sound-file loader (probe-free), the down-mix and the resampler: they
// decode to a clip of one or two channels at 44.1 kHz within the length limit, or are refused
// with an AudioFileError; never a crash, a hang or an allocation the header asked for.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/SoundFileTrackLoader.h"
#include "platform/audio/AudioClip.h"
#include "platform/decoding/AudioFileError.h"
#include "platform/helpers/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One in-memory file for the whole run, reached by a path as a file on disk would be.
  static const int fd = [] {
    dojo::platform::log::setEcho(false);
    return memfd_create("fuzz-sound", 0);
  }();
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (fd < 0 || ftruncate(fd, 0) != 0) __builtin_trap();
  if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) __builtin_trap();

  constexpr double kSeconds = 20;
  dojo::analysis::SoundFileTrackLoader loader;
  loader.setMaxTrackSeconds(kSeconds);
  try {
    const auto clip = loader.Load(path);
    if (clip) {
      if (clip->channels < 1 || clip->channels > 2 || clip->sampleRate != 44100) __builtin_trap();
      if (clip->frames > static_cast<std::int64_t>(kSeconds * 44100)) __builtin_trap();
      if (clip->samples.size() != static_cast<std::size_t>(clip->frames * clip->channels)) __builtin_trap();
    }
  } catch (const dojo::platform::AudioFileError&) {
  }
  return 0;
}
