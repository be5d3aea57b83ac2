// The menu's focus tick: a short click made in code, played through the mixer's effects group
// whenever the player moves the focus on the UiCanvasComponent of the same object.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/objects/Component.h"

namespace dojo::platform {
struct AudioClip;
class AudioSource;
class Mixer;
}  // namespace dojo::platform

namespace dojo::frontend {

class UiCanvasComponent;

// A stereo click at the rate: a decaying 1.6 kHz tone over a brief noise burst, about 40 ms.
std::shared_ptr<const platform::AudioClip> makeClickClip(int sampleRate);

class FocusClickSound : public platform::Component {
 public:
  // The mixer must outlive the component's scene.
  FocusClickSound(platform::Mixer& mixer, float volume);
  ~FocusClickSound() override;

  // The same tick for a control that was used (a slider moved, a button pressed).
  void click();
  // Ticks played so far.
  std::uint64_t played() const { return played_; }

 protected:
  void awake() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  platform::Mixer& mixer_;
  float volume_;
  const UiCanvasComponent* canvas_ = nullptr;
  std::unique_ptr<platform::AudioSource> source_;
  std::shared_ptr<const platform::AudioClip> clip_;
  std::uint64_t seenChanges_ = 0;
  std::uint64_t played_ = 0;
};

}  // namespace dojo::frontend
