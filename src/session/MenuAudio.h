// The menus' music and button click, kept for the whole run: the first instance survives scene
// changes, a later one deletes itself. The game scene pauses the music. Main thread.
#pragma once

#include <memory>

#include "platform/objects/SingletonComponent.h"

namespace dojo::platform {
class AudioSource;
class Mixer;
struct AudioClip;
}  // namespace dojo::platform

namespace dojo::session {

class MenuAudio : public platform::PersistentSingleton<MenuAudio> {
 public:
  // The mixer must outlive the component.
  MenuAudio(platform::Mixer& mixer, std::shared_ptr<const platform::AudioClip> music,
            std::shared_ptr<const platform::AudioClip> click);
  ~MenuAudio() override;

  void pauseMenuMusic();
  // Only when the music is not playing already.
  void resumeMenuMusic();
  // Stops a click still sounding and plays it again.
  void playClick();

  platform::AudioSource& music() { return *music_; }
  platform::AudioSource& click() { return *click_; }

 private:
  std::unique_ptr<platform::AudioSource> music_;
  std::unique_ptr<platform::AudioSource> click_;
};

}  // namespace dojo::session
