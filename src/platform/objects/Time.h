// The engine's clock as game code sees it: frame time (scaled and unscaled), time scale, frame
// count and the fixed physics step. The engine advances it; everyone else reads it. Main thread.
#pragma once

#include <cstdint>

namespace dojo::platform {

class Time {
 public:
  // Seconds of the current frame, multiplied by the time scale (0 while paused). Also during
  // fixedUpdate, which steps by fixedDeltaTime() instead.
  double deltaTime() const { return deltaTime_; }
  // Seconds of the current frame as they passed, whatever the time scale.
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Sums of the frame times up to and including the current frame.
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  // Frames begun so far: 1 during the first frame.
  std::int64_t frameCount() const { return frameCount_; }

  // Takes effect from the next frame on. Negative or non-finite values are refused (logged).
  double timeScale() const { return timeScale_; }
  void setTimeScale(double scale);

  // Physics runs in steps of fixedDeltaTime seconds of scaled time, as many per frame as the
  // scaled frame time fills (possibly none), so pausing stops physics too.
  double fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(double seconds);  // must be > 0 (logged and refused otherwise)
  double fixedTime() const { return fixedTime_; }
  std::int64_t physicsStepCount() const { return physicsStepCount_; }

  // A frame longer than this (a hitch, a debugger stop) counts as this long, so a stall
  // cannot pile up hundreds of physics steps.
  double maximumDeltaTime() const { return maximumDeltaTime_; }
  void setMaximumDeltaTime(double seconds);

  // The engine's side: start a frame that took elapsedSeconds of wall (or fixed) time.
  void beginFrame(double elapsedSeconds);
  // The engine's side: true and one step counted while the frame's scaled time holds another step.
  bool takePhysicsStep();

 private:
  double deltaTime_ = 0.0;
  double unscaledDeltaTime_ = 0.0;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  std::int64_t frameCount_ = 0;
  double timeScale_ = 1.0;
  double fixedDeltaTime_ = 0.02;
  double fixedTime_ = 0.0;
  std::int64_t physicsStepCount_ = 0;
  double physicsAccumulator_ = 0.0;
  double maximumDeltaTime_ = 1.0 / 3.0;
};

}  // namespace dojo::platform
