// A headless scene with one object carrying an audio source and a RhythmAnalyzer, frames of
// 1/30 s with the audio device mixing exactly that, and the test clips the analyzer tests use.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/RhythmAnalyzer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "support/RunUntil.h"

namespace dojo::analysis::test {

constexpr int kRate = 44100;
constexpr double kFrameSeconds = 1.0 / 30.0;

// Clicks (15 ms of two decaying tones) at every beat, the same value on every channel.
inline std::shared_ptr<platform::AudioClip> clickClip(std::string name, double bpm, double seconds,
                                                      int channels = 1) {
  const auto frames = static_cast<std::int64_t>(seconds * kRate);
  auto clip = std::make_shared<platform::AudioClip>(std::move(name), frames, channels, kRate);
  const double beat = kRate * 60.0 / bpm;
  for (double start = 0; start < static_cast<double>(frames); start += beat) {
    const auto first = static_cast<std::int64_t>(start);
    for (int i = 0; i < kRate * 15 / 1000 && first + i < frames; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const auto v = static_cast<float>(
          0.8 * std::exp(-t * 200) * (std::sin(2 * M_PI * 1000 * t) + 0.5 * std::sin(2 * M_PI * 3100 * t)));
      for (int c = 0; c < channels; ++c) clip->samples[(first + i) * channels + c] = v;
    }
  }
  return clip;
}

inline std::shared_ptr<platform::AudioClip> silentClip(std::string name, std::int64_t frames) {
  return std::make_shared<platform::AudioClip>(std::move(name), frames, 1, kRate);
}

struct AnalyzerScene {
  platform::HeadlessAudioDevice device{kRate};  // outlives the scene's audio source
  platform::Engine engine;
  platform::Object& player;
  platform::AudioSource& source;
  RhythmAnalyzer& analyzer;

  explicit AnalyzerScene(const std::filesystem::path& cacheFolder, bool precalculate = true,
                         bool store = true)
      : player(engine.scenes().activeScene().createObject("player")),
        source(player.addComponent<platform::AudioSourceComponent>(device.mixer()).source()),
        analyzer(player.addComponent<RhythmAnalyzer>()) {
    engine.addHook(platform::FrameHook::Audio,
                   [this](const platform::Time& time) { device.advance(time.unscaledDeltaTime()); });
    analyzer.setCacheFolder(cacheFolder);
    analyzer.setPrecalculate(precalculate);
    analyzer.setStoreAnalyses(store);
  }

  void frame(double seconds = kFrameSeconds) { engine.runFrame(seconds); }
  // Frames run until ready; true when it became ready.
  bool runUntilReady() {
    return dojo::test::runFramesUntil([this] { frame(); }, [this] { return analyzer.isReady(); });
  }
  // Puts the playback clock exactly on `frame` (+ fraction) in one displayed frame: the source
  // holds its position at pitch 0 and the frame clock is clamped to half a frame around it.
  // Only forwards.
  void seek(int frame, float fraction = 0) {
    source.setTimeSamples(static_cast<std::int64_t>(frame) * RhythmAnalyzer::frameSize + 735 +
                          static_cast<std::int64_t>(fraction * RhythmAnalyzer::frameSize));
    this->frame();
  }
  void playHeld() {
    analyzer.Play();
    analyzer.setPitch(0);
  }
};

}  // namespace dojo::analysis::test
