/*
 * Starts a clip after its first seconds are decoded and keeps decoding from update() while it
 * sounds. play() ends any earlier preview, loads, and only then pauses the menu music, so a
 * refused file leaves that music running. Each update() decodes first, then compares the playhead
 * with the decoded frames to hold or release the source.
 */
#include "content/PreviewPlayer.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "analysis/ReaderTrackLoader.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Object.h"
#include "platform/objects/Time.h"
#include "session/MenuAudio.h"

namespace dojo::content {

namespace {

// Besides what the coming frame plays, the playhead keeps a chunk of decoded sound ahead.
constexpr std::int64_t guardFrames = analysis::ReaderTrackLoader::kChunkFrames;

}  // namespace

void PreviewPlayer::start() {
  if (auto* audio = object().getComponent<platform::AudioSourceComponent>()) source_ = &audio->source();
}

platform::Status PreviewPlayer::play(const std::string& path) {
  stop();
  error_.clear();
  // play() may come before the component's own start(), so the source is looked up here if needed.
  if (source_ == nullptr) start();
  std::error_code failed;
  if (!std::filesystem::is_regular_file(path, failed)) {
    error_ = path + ": not a regular file";
    return platform::Error{error_};
  }
  // The loader outlives each preview, so a second subscription would handle every failure twice.
  if (!subscribed_) {
    loader_.onLoadFailed.subscribe([this](const std::string& why) {
      error_ = why;
      platform::log::warning("The preview stops: " + why);
      stop();
    });
    subscribed_ = true;
  }
  loader_.BeginLoad(path, initialSeconds);
  // A failure inside BeginLoad has already filled error_ through the handler; its stop() did
  // nothing, as active_ is still false.
  if (!loader_.clip() || !error_.empty() || source_ == nullptr) {
    if (error_.empty()) error_ = path + ": nothing to play";
    return platform::Error{error_};
  }
  if (session::MenuAudio* menu = session::MenuAudio::instance()) menu->pauseMenuMusic();
  source_->setClip(loader_.clip());
  source_->play();
  active_ = true;
  held_ = false;
  return {};
}

void PreviewPlayer::stop() {
  if (!active_) return;
  active_ = false;
  held_ = false;
  if (source_ != nullptr) source_->stop();
  if (session::MenuAudio* menu = session::MenuAudio::instance()) menu->resumeMenuMusic();
}

void PreviewPlayer::update() {
  // This may call stop() through the failure handler, hence the check of active_ after it.
  loader_.update(time().deltaTime());
  if (!active_ || source_ == nullptr) return;
  const std::int64_t position = source_->timeSamples();
  const bool complete = !loader_.loading();
  // A held source is not playing either, so only one that is not held has reached its end.
  if (!held_ && !source_->isPlaying()) {
    stop();  // played to its end
    return;
  }
  const auto& clip = loader_.clip();
  const auto nextFrame = static_cast<std::int64_t>(
      std::ceil(std::abs(source_->pitch()) * (clip ? clip->sampleRate : 0) * time().deltaTime()));
  // At 44100 Hz, pitch 1 and 60 frames a second, the coming frame needs about 735 samples beyond
  // the guard. Once loading is complete the limit no longer applies and a held source is released.
  if (!complete && position + nextFrame + guardFrames >= loader_.decodedFrames()) {
    if (!held_) source_->pause();
    held_ = true;
  } else if (held_) {
    source_->unpause();
    held_ = false;
  }
}

void PreviewPlayer::onDestroy() { stop(); }

}  // namespace dojo::content
