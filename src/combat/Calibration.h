// The input delay calibration: a looping metronome, two markers swinging on its beat, the four
// action directions lit while pressed, and every tap's offset from the nearest beat. After the
// first seconds it measures: the mean of the taps (with a start sample) is stored as
// "InputDelay" in milliseconds, never below 0, with the taps' spread as "InputDelaySpread",
// each time the mean changes. Lives and ends with its scene. Time is the engine's unscaled
// clock, so a time-scale pause left over from a fight does not stop it. Main thread.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/objects/Component.h"

namespace dojo::platform {
class AudioSource;
class Preferences;
class TouchControls;
}  // namespace dojo::platform

namespace dojo::combat {

// The four directions the screen lights, in this order.
enum class CalibrationButton { Up, Down, Left, Right };
inline constexpr int calibrationButtonCount = 4;

class Calibration : public platform::Component {
 public:
  // Seconds after the start before the result is shown and stored.
  static constexpr double measureAfterSeconds = 5;
  // The sample every calibration starts with, in milliseconds; it takes part in the mean.
  static constexpr double startSampleMs = 120;

  static Calibration* instance() { return instance_; }

  // Configuration, set before the scene's first frame.
  float bpm = 120;
  platform::AudioSource* metronome = nullptr;  // looping click of one beat; played at start
  platform::Preferences* preferences = nullptr;
  platform::TouchControls* touchControls = nullptr;
  float amplitudeA = 0, amplitudeB = 0;  // the markers' swing, in pixels

  // State, read by the view.
  int periodMs = 500;
  double elapsed = 0;   // seconds since the start
  float beatPhase = 0;  // 0..1 within the beat
  float markerA = 0;    // each marker's x offset from its rest position
  float markerB = 0;
  std::vector<double> samples;  // milliseconds; the start sample first
  bool measuring = false;
  double averageDelay = 0;  // the mean of the samples, once measuring
  std::array<bool, calibrationButtonCount> lit{};

  int tapCount() const { return samples.empty() ? 0 : static_cast<int>(samples.size()) - 1; }
  // What is (or will be) stored.
  double storedDelay() const;
  double spread() const;

  // A tap at `ms` after the start; counted unless it falls in the first beat.
  void recordTap(double ms);

  ~Calibration() override;

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void measure();

  static Calibration* instance_;
  double startTime_ = 0;
  std::optional<double> storedMean_;
};

}  // namespace dojo::combat
