// The experience a finished run earns, and granting it to the experience store. Main thread
// for the grant; the rule itself is pure.
#pragma once

namespace dojo::session {

class ExperienceStore;
struct RunSummary;

// Nothing in a replay or at Practice. A custom track earns by length alone (60 above 300 s
// down to 10 above 30 s); a catalogue level its expReward on a victory, and on a defeat
// ceil(expReward × 0.4 / 0.2 / 0.1) above 120 / 60 / 30 s. Hard then gives ceil(× 1.2),
// Expert ceil(× 1.5).
int experienceReward(const RunSummary& run);

// Logs the fight time and adds the reward to the store; returns what was granted.
int rewardExperience(ExperienceStore& store, const RunSummary& run);

}  // namespace dojo::session
