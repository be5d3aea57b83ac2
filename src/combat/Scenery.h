// The stage an arena sets: its bands of props kept filled around the sliding fighter, the
// props' oscillators moved by the beat and their own clocks, and the sky, light, fog and
// weather the drawing reads. Every random draw comes from the scenery's own generator, seeded
// by the run, so no arena changes the fight. It is the fighter's stage effects: the fighter's
// restart resets it. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "combat/PropBand.h"
#include "combat/SceneryConfig.h"
#include "platform/helpers/Random.h"
#include "platform/objects/Component.h"

namespace dojo::combat {

// The two beat pulses the oscillators follow (0..1).
struct BeatPulses {
  float beat = 0;
  float longBeat = 0;
};

class Scenery : public platform::Component {
 public:
  Scenery(SceneryConfig config, std::uint64_t seed);

  // The resource path (or file) the arena was read from.
  std::string arenaPath;

  const SceneryConfig& config() const { return config_; }
  const std::vector<PropBand>& bands() const { return bands_; }
  // Ready oscillators of every placed prop, beat and time.
  int readyBeatOscillators() const;
  int readyTimeOscillators() const;

  // Where the fighter stands; unset: the scene's fighter (0 without one).
  std::function<float()> fighterX;
  // What the beat oscillators follow; unset: the level director's pulses (0 without one).
  std::function<BeatPulses()> pulses;

  // The fighter restarted: every band is laid out again around a new start.
  void reset();
  // One frame of dt seconds (the component's update runs it with the frame time).
  void step(float dt);

 protected:
  void start() override;
  void update() override;

 private:
  float currentFighterX() const;
  BeatPulses currentPulses() const;

  SceneryConfig config_;
  std::vector<PropBand> bands_;
  platform::Random random_;
  bool built_ = false;
  float lastSongTime_ = 0;
};

}  // namespace dojo::combat
