// MP3 fixtures made in memory with libmp3lame: a noisy two-tone signal with a pulse, encoded
// CBR or VBR at a chosen rate, with the encoder's tag frame so the decode is gapless.
#pragma once

#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace dojo::test {

struct Mp3Encoding {
  int rate = 44100;
  int channels = 2;
  bool vbr = false;
  int kbps = 128;  // CBR only
  double seconds = 10;
};

inline std::vector<std::uint8_t> encodeMp3(const Mp3Encoding& e) {
  lame_t lame = lame_init();
  lame_set_in_samplerate(lame, e.rate);
  lame_set_out_samplerate(lame, e.rate);
  lame_set_num_channels(lame, e.channels);
  lame_set_mode(lame, e.channels == 1 ? MONO : JOINT_STEREO);
  if (e.vbr) {
    lame_set_VBR(lame, vbr_default);
    lame_set_VBR_q(lame, 4);
  } else {
    lame_set_brate(lame, e.kbps);
  }
  lame_init_params(lame);
  const auto frames = static_cast<std::size_t>(e.seconds * e.rate);
  std::vector<short> left(frames), right(frames);
  std::mt19937 noise(7);
  std::uniform_real_distribution<float> uniform(-1, 1);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / e.rate;
    const double pulse = std::fmod(t * 2, 1.0) < 0.1 ? 1.0 : 0.2;
    left[i] = static_cast<short>(8000 * (std::sin(2 * M_PI * 220 * t) + 0.5 * uniform(noise) * pulse));
    right[i] = static_cast<short>(8000 * (std::sin(2 * M_PI * 330 * t) * pulse + 0.3 * uniform(noise)));
  }
  std::vector<std::uint8_t> out(frames * 5 / 4 + 7200);
  int written = lame_encode_buffer(lame, left.data(), e.channels == 2 ? right.data() : nullptr,
                                   static_cast<int>(frames), out.data(), static_cast<int>(out.size()));
  std::vector<std::uint8_t> mp3(out.begin(), out.begin() + written);
  written = lame_encode_flush(lame, out.data(), static_cast<int>(out.size()));
  mp3.insert(mp3.end(), out.begin(), out.begin() + written);
  // The tag frame at the front carries the delay and padding gapless decoding trims.
  std::vector<std::uint8_t> tag(8192);
  const std::size_t tagSize = lame_get_lametag_frame(lame, tag.data(), tag.size());
  std::copy(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(tagSize), mp3.begin());
  lame_close(lame);
  return mp3;
}

}  // namespace dojo::test
