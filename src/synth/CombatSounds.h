// The fight's sounds, synthesized in memory: hand hits, slashes, the katana, disc and scythe
// combos, power hits, the charge and reach whooshes, the three weapon pick-up jingles, hurt and
// miss. Every clip is short, mono at 44.1 kHz and the same on every run. The shared set is
// rendered once, on first use, and may then be read from any thread.
#pragma once

#include <memory>
#include <vector>

namespace dojo::platform {
struct AudioClip;
}

namespace dojo::synth {

inline constexpr int combatSoundRate = 44100;

// Field for field the clips the fighter's strike sound player expects, plus hurt and miss.
struct CombatSoundSet {
  using Clip = std::shared_ptr<const platform::AudioClip>;
  std::vector<Clip> handComboClips;    // 5
  std::vector<Clip> slash2Clips;       // 5
  std::vector<Clip> katanaComboClips;  // 5
  std::vector<Clip> discComboClips;    // 5
  std::vector<Clip> scytheComboClips;  // 5
  Clip powerClipA;
  Clip powerClipB;
  Clip swordPowerClip1;
  Clip swordPowerClip2;
  Clip scythePowerClip;
  std::vector<Clip> chargeClips;  // 3
  std::vector<Clip> reachClips;   // 3
  Clip katanaPickupClip;
  Clip discPickupClip;
  Clip scythePickupClip;
  Clip hurtSound;
  Clip missSound;
};

// A freshly rendered set.
CombatSoundSet renderCombatSounds();
// The shared set, rendered on the first call.
const CombatSoundSet& combatSounds();

}  // namespace dojo::synth
