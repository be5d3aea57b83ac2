// The fighter's strike sound player: picks a clip for each move value so that repeats of one
// combo move step through their clips, and plays it on two sources in turn. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "combat/CombatTypes.h"

namespace dojo::platform {
class AudioSource;
class Random;
struct AudioClip;
}  // namespace dojo::platform

namespace dojo::combat {

class StrikeSounds {
 public:
  using Clip = std::shared_ptr<const platform::AudioClip>;

  // Configuration (the scene's).
  platform::AudioSource* firstSource = nullptr;
  platform::AudioSource* secondSource = nullptr;
  std::vector<Clip> handComboClips;
  std::vector<Clip> slash2Clips;
  std::vector<Clip> katanaComboClips;
  std::vector<Clip> discComboClips;
  std::vector<Clip> scytheComboClips;
  Clip powerClipA;
  Clip powerClipB;
  Clip swordPowerClip1;
  Clip swordPowerClip2;
  Clip scythePowerClip;
  std::vector<Clip> chargeClips;
  std::vector<Clip> reachClips;
  Clip katanaPickupClip;
  Clip discPickupClip;
  Clip scythePickupClip;

  // State.
  bool nextSourceFirst = true;
  int lastMove = -1;
  int repeatCount = 0;
  int lastClipIndex = 0;

  // Plays the strike sound of a move value (nothing for values without a sound).
  void play(int move, platform::Random& random);
  void playPickup(WeaponKind weapon, platform::Random& random);

  // The clip-index rule: counts repeats of the same move and returns the index into the
  // move's clip array (0 … 4).
  int nextClipIndex(int move, platform::Random& random);
  // The clip a move value plays with that index; null when there is none.
  Clip clipFor(int move, int index, platform::Random& random);

 private:
  Clip drawDifferent(const std::vector<Clip>& clips, platform::Random& random);
  void playOnNextSource(const Clip& clip, platform::Random& random);
};

}  // namespace dojo::combat
