// A development probe: logs one value of its audio source's spectrum every frame (through the
// throttled channel), to check that the live spectrum moves with the music.
#pragma once

#include <vector>

#include "platform/objects/Component.h"

namespace dojo::platform {
class AudioSource;
}

namespace dojo::frontend {

class SpectrumProbe : public platform::Component {
 public:
  static constexpr int values = 1024;
  static constexpr int probedValue = 500;

  explicit SpectrumProbe(platform::AudioSource* source) : source_(source), spectrum_(values) {}

  // The value logged last.
  float lastValue() const { return last_; }

 protected:
  void update() override;

 private:
  platform::AudioSource* source_;
  std::vector<float> spectrum_;
  float last_ = 0;
};

}  // namespace dojo::frontend
