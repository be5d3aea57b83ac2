/*
 * Drives two audio sources, a looping one for the music and one for the click, each in its own
 * mixer group. The constructor only sets them up; playback is requested by resumeMenuMusic and
 * playClick.
 */
#include "session/MenuAudio.h"

#include <utility>

#include "platform/audio/AudioSource.h"

namespace dojo::session {

MenuAudio::MenuAudio(platform::Mixer& mixer, std::shared_ptr<const platform::AudioClip> musicClip,
                     std::shared_ptr<const platform::AudioClip> clickClip)
    : music_(std::make_unique<platform::AudioSource>(mixer)),
      click_(std::make_unique<platform::AudioSource>(mixer)) {
  music_->setOutputGroup(platform::MixerGroup::Music);
  music_->setLoop(true);
  music_->setClip(std::move(musicClip));
  click_->setOutputGroup(platform::MixerGroup::Effects);
  click_->setClip(std::move(clickClip));
}

// Defined here because unique_ptr needs the complete AudioSource to delete it, and the header only
// declares that type.
MenuAudio::~MenuAudio() = default;

void MenuAudio::pauseMenuMusic() { music_->pause(); }

void MenuAudio::resumeMenuMusic() {
  if (music_->isPlaying()) return;
  // A paused source resumes where it was; a stopped one starts over.
  music_->unpause();
  if (!music_->isPlaying()) music_->play();
}

void MenuAudio::playClick() {
  click_->stop();
  click_->play();
}

}  // namespace dojo::session
