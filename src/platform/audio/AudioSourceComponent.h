// Puts an AudioSource on a scene object, so the components of that object (the track player)
// find "the object's audio source". The mixer, usually the audio device's, must outlive it.
// Main thread only.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/objects/Component.h"

namespace dojo::platform {

class Mixer;

class AudioSourceComponent : public Component {
 public:
  explicit AudioSourceComponent(Mixer& mixer);
  ~AudioSourceComponent() override;

  AudioSource& source() { return source_; }
  const AudioSource& source() const { return source_; }

 private:
  AudioSource source_;
};

}  // namespace dojo::platform
