// Plays a picked music file at once, while it is still being decoded: the first ten seconds are
// decoded in one go and heard straight away, the rest one 0.1 s chunk per frame behind the
// playhead, which waits should it ever reach frames not decoded yet. The menu music pauses
// meanwhile and resumes when the preview stops. Plays through the audio source on its object.
// Main thread.
#pragma once

#include <string>

#include "analysis/AudioFileTrackLoader.h"
#include "platform/helpers/Result.h"
#include "platform/objects/Component.h"

namespace dojo::platform {
class AudioSource;
}

namespace dojo::content {

class PreviewPlayer : public platform::Component {
 public:
  // Seconds decoded before the preview is heard.
  static constexpr int initialSeconds = 10;

  // Refused, with nothing opened, when the path is not a regular file (a folder, a FIFO, a
  // device) or cannot be decoded.
  platform::Status play(const std::string& path);
  void stop();
  bool playing() const { return active_; }
  // Held at the edge of what is decoded.
  bool waiting() const { return held_; }
  const analysis::TrackLoader& loader() const { return loader_; }
  // Why the last preview did not play or stopped early; empty when it did not.
  const std::string& error() const { return error_; }

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  analysis::AudioFileTrackLoader loader_;
  platform::AudioSource* source_ = nullptr;
  bool active_ = false;
  bool held_ = false;
  bool subscribed_ = false;
  std::string error_;
};

}  // namespace dojo::content
