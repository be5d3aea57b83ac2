/*
 * Runs the bands of props and their oscillators frame by frame. update picks the time step, from
 * the song clock when there is a level director and from the frame time otherwise, and step does
 * the work: it reads the fighter's x and the beat pulses, refills each band, then moves the props.
 * The fighterX and pulses hooks, when set, take precedence over the scene's fighter and the
 * director. Bands and beat oscillators share random_, so the order in which they are visited
 * affects what is drawn.
 */
#include "combat/Scenery.h"

#include <cmath>

#include "combat/FighterTarget.h"
#include "platform/objects/Object.h"
#include "platform/objects/Time.h"
#include "session/LevelDirector.h"

namespace dojo::combat {

Scenery::Scenery(SceneryConfig config, std::uint64_t seed) : config_(std::move(config)), random_(seed) {
  for (const PropBandSettings& band : config_.bands) bands_.emplace_back(band);
}

void Scenery::start() {
  for (PropBand& band : bands_) band.build(config_.templates, random_);
  built_ = true;
  object().setActive(config_.startActive);
}

// In a fight the stage runs on the song's clock, so the same run shows the same stage at the
// same song time however long the track took to get ready; elsewhere on the frame time.
void Scenery::update() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  if (director == nullptr) {
    step(static_cast<float>(time().deltaTime()));
    return;
  }
  const float now = director->songTime;
  // A song going from 12.00 to 12.02 gives 0.02 s. A clock that stands still, jumps back or is not
  // a number gives 0, and since lastSongTime_ is updated regardless, motion picks up again from
  // the new time.
  const float dt = std::isfinite(now) && now > lastSongTime_ ? now - lastSongTime_ : 0.0f;
  lastSongTime_ = now;
  step(dt);
}

float Scenery::currentFighterX() const {
  if (fighterX) return fighterX();
  const FighterTarget* fighter = FighterTarget::instance();
  return fighter != nullptr ? fighter->currentX() : 0.0f;
}

BeatPulses Scenery::currentPulses() const {
  if (pulses) return pulses();
  const session::LevelDirector* director = session::LevelDirector::instance();
  return director != nullptr ? BeatPulses{director->beatPulse, director->longBeatPulse} : BeatPulses{};
}

void Scenery::step(float dt) {
  // Lets step be called directly, before start has laid out the bands.
  if (!built_) {
    for (PropBand& band : bands_) band.build(config_.templates, random_);
    built_ = true;
  }
  const float x = currentFighterX();
  const BeatPulses pulse = currentPulses();
  for (PropBand& band : bands_) {
    // Filling comes first so that a prop placed in this frame also gets its oscillator update in
    // it.
    band.keepFilled(x, config_.templates, random_);
    for (Prop& prop : band.props()) {
      for (BeatOscillator& o : prop.beat) o.update(prop.pose, pulse.beat, pulse.longBeat, dt, random_);
      for (TimeOscillator& o : prop.time) o.update(prop.pose, dt);
    }
  }
}

void Scenery::reset() {
  for (PropBand& band : bands_) band.reset(random_);
}

int Scenery::readyBeatOscillators() const {
  int n = 0;
  for (const PropBand& band : bands_)
    for (const Prop& prop : band.props())
      for (const BeatOscillator& o : prop.beat) n += o.ready() ? 1 : 0;
  return n;
}

int Scenery::readyTimeOscillators() const {
  int n = 0;
  for (const PropBand& band : bands_)
    for (const Prop& prop : band.props())
      for (const TimeOscillator& o : prop.time) n += o.ready() ? 1 : 0;
  return n;
}

}  // namespace dojo::combat
