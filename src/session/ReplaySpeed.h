// The playback speed of a replay: half, normal or double, stepped with Left and Right (the
// replay reads no strikes from them). Time scale and music pitch follow it while the beat clock
// runs; a time-scale pause and the death slowdown keep theirs. Only normal speed promises the
// recorded results: frames then last as long as they did live. A component of the game scene
// of a replay; main thread.
#pragma once

#include <array>
#include <functional>

#include "platform/objects/Component.h"

namespace dojo::platform {
class Input;
}

namespace dojo::session {

class ReplaySpeed : public platform::Component {
 public:
  static constexpr std::array<float, 3> speeds{0.5f, 1.0f, 2.0f};

  explicit ReplaySpeed(const platform::Input* input) : input_(input) {}

  // Shows the speed (the replay panel); called at start and on every change.
  std::function<void(float speed)> showSpeed;

  float speed() const { return speeds[index_]; }
  // The nearest of the three speeds.
  void setSpeed(float speed);
  void slower();
  void faster();

 protected:
  void start() override;
  void update() override;

 private:
  void changed();

  const platform::Input* input_;
  std::size_t index_ = 1;
};

}  // namespace dojo::session
