/*
 * Runs the calibration from a single clock. start launches the metronome and notes the time; each
 * update derives the beat phase, the markers and any tap's timing from the seconds elapsed since
 * then. Taps collect in samples, and once the measuring time is reached measure works on that list
 * every frame, writing to the preferences when the mean has moved.
 */
#include "combat/Calibration.h"

#include <algorithm>
#include <cmath>

#include "combat/CalibrationTaps.h"
#include "platform/audio/AudioSource.h"
#include "platform/helpers/Log.h"
#include "platform/input/TouchControls.h"
#include "platform/objects/Time.h"
#include "platform/services/Advertising.h"
#include "platform/storage/Preferences.h"
#include "session/MenuAudio.h"

namespace dojo::combat {

Calibration* Calibration::instance_ = nullptr;

namespace {

using platform::TouchAction;

// The actions that light each button and count as its taps.
struct ButtonActions {
  CalibrationButton button;
  TouchAction first, second;
};
// Left and Right have one action each, listed twice to fill both slots.
constexpr ButtonActions buttonActions[] = {
    {CalibrationButton::Up, TouchAction::UpL, TouchAction::UpR},
    {CalibrationButton::Down, TouchAction::DownL, TouchAction::DownR},
    {CalibrationButton::Left, TouchAction::Left, TouchAction::Left},
    {CalibrationButton::Right, TouchAction::Right, TouchAction::Right},
};

}  // namespace

Calibration::~Calibration() {
  // A later instance may have taken the pointer over in awake, and it must stay registered.
  if (instance_ == this) instance_ = nullptr;
}

double Calibration::storedDelay() const { return storedDelayOf(samples); }

double Calibration::spread() const { return tapSpreadOf(samples); }

void Calibration::recordTap(double ms) {
  if (const auto offset = tapOffsetMs(ms, periodMs)) samples.push_back(*offset);
}

void Calibration::awake() { instance_ = this; }

void Calibration::start() {
  if (touchControls != nullptr) touchControls->visible = true;
  if (auto* audio = session::MenuAudio::instance()) audio->pauseMenuMusic();
  periodMs = beatPeriodMs(bpm);
  if (metronome != nullptr) {
    metronome->setLoop(true);
    metronome->play();
  }
  // Read right after the metronome is started, because tap offsets are measured from this moment.
  startTime_ = time().unscaledTime();
  platform::Advertising::shared().showAdvertisement("calibration");
  samples = {startSampleMs};
  platform::log::info("Calibration at " + std::to_string(periodMs) + " ms a beat");
}

void Calibration::update() {
  elapsed = time().unscaledTime() - startTime_;
  // The floor of 1 bpm keeps a zero or negative tempo from breaking the division.
  const double period = 60.0 / std::max(bpm, 1.0f);
  beatPhase = static_cast<float>(std::clamp(std::fmod(elapsed, period), 0.0, period) / period);
  // Falls from 1 to 0 over the first 80% of the beat and climbs back over the rest: phase 0.4 and
  // phase 0.9 both give 0.5. The markers take its sine in radians, so they peak at about 0.84 of
  // their amplitude.
  const float pulse = beatPhase < 0.8f ? 1 - beatPhase / 0.8f : std::min((beatPhase - 0.8f) / 0.2f, 1.0f);
  markerA = std::sin(pulse) * amplitudeA;
  markerB = std::sin(pulse) * amplitudeB;

  if (touchControls != nullptr) {
    for (const ButtonActions& b : buttonActions) {
      // Joined with "or", so both of a button's actions pressed in one frame add one sample.
      const bool pressed = touchControls->pressed(b.first) || touchControls->pressed(b.second);
      if (pressed) recordTap(elapsed * 1000);
      lit[static_cast<std::size_t>(b.button)] =
          pressed || touchControls->held(b.first) || touchControls->held(b.second);
    }
  }
  if (elapsed >= measureAfterSeconds) measuring = true;
  if (measuring) measure();
}

void Calibration::measure() {
  averageDelay = meanOf(samples);
  // Stored only when the mean moves: a write a frame would keep the store's worker busy for
  // nothing.
  if (storedMean_ && *storedMean_ == averageDelay) return;
  storedMean_ = averageDelay;
  if (preferences == nullptr) return;
  preferences->setFloat("InputDelay", static_cast<float>(storedDelay()));
  preferences->setFloat("InputDelaySpread", static_cast<float>(spread()));
}

}  // namespace dojo::combat
