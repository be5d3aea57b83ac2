// The base of the track loaders: a synchronous Load and a progressive BeginLoad that spreads the
// decoding over frames. Main thread only; the owner calls update() once per displayed frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/helpers/Event.h"

namespace dojo::platform {
struct AudioClip;
}

namespace dojo::analysis {

using ClipPtr = std::shared_ptr<platform::AudioClip>;

class TrackLoader {
 public:
  TrackLoader();
  virtual ~TrackLoader();
  TrackLoader(const TrackLoader&) = delete;
  TrackLoader& operator=(const TrackLoader&) = delete;

  // The decoded clip, or none when the file decodes to no samples. Leaves clip() untouched;
  // the caller owns the result. Throws platform::AudioFileError naming the file and the reason.
  ClipPtr Load(const std::string& path);

  // Starts a progressive load: decodes initialLength seconds' worth of chunks at once, then one
  // chunk per update(), then raises onClipReady. Stops a running load; the previous clip is
  // released two seconds later so a listener still playing it is not cut off at once.
  void BeginLoad(const std::string& path, int initialLength);

  // One displayed frame: advances the running load by a chunk and ages retired clips.
  void update(double deltaSeconds);

  void NotifyClipReady();

  bool loading() const { return routine_ != nullptr; }
  const ClipPtr& clip() const { return clip_; }
  // Frames of clip() decoded so far by the running progressive load (all of them once ready);
  // the rest of the clip is still silence.
  std::int64_t decodedFrames() const { return decodedFrames_; }
  int initialLength() const { return initialLength_; }

  platform::Event<const ClipPtr&> onClipReady;
  // A progressive load that could not finish: the message names the file and the reason.
  platform::Event<const std::string&> onLoadFailed;

  // A progressive load in steps. begin() runs inside BeginLoad; step() runs once per frame until
  // it returns true. Either may throw platform::AudioFileError, which ends the load.
  class Routine {
   public:
    virtual ~Routine() = default;
    virtual bool begin() { return false; }
    virtual bool step() = 0;
  };

 protected:
  virtual ClipPtr Decode(const std::string& path);
  virtual std::unique_ptr<Routine> LoadRoutine(const std::string& path);

  // For routines: the clip being built.
  void setClip(ClipPtr clip) { clip_ = std::move(clip); }
  void setDecodedFrames(std::int64_t frames) { decodedFrames_ = frames; }

 private:
  struct RetiredClip {
    ClipPtr clip;
    double secondsLeft = 0.0;
  };

  void run(bool (Routine::*phase)());

  ClipPtr clip_;
  int initialLength_ = 1;
  std::int64_t decodedFrames_ = 0;
  std::unique_ptr<Routine> routine_;
  std::vector<RetiredClip> retired_;
};

}  // namespace dojo::analysis
