/*
 * Works out a run's experience in two steps, a base from the outcome or length and then the
 * difficulty's factor, and adds it to the store.
 */
#include "session/ExperienceReward.h"

#include "platform/helpers/Log.h"
#include "session/DifficultyRules.h"
#include "session/ExperienceStore.h"
#include "session/NumberText.h"
#include "session/RunSummary.h"
#include "session/ScoreRules.h"

namespace dojo::session {
namespace {

int customTrackBase(float t) {
  // Longest bound first, each exclusive: exactly 300 s gives 50.
  if (t > 300) return 60;
  if (t > 240) return 50;
  if (t > 180) return 40;
  if (t > 120) return 30;
  if (t > 60) return 20;
  if (t > 30) return 10;
  return 0;
}

int catalogBase(const RunSummary& run) {
  if (run.victory) return run.expReward;
  const float t = run.songTime;
  if (t > 120) return roundUpProduct(0.4f, run.expReward);
  if (t > 60) return roundUpProduct(0.2f, run.expReward);
  if (t > 30) return roundUpProduct(0.1f, run.expReward);
  return 0;
}

}  // namespace

int experienceReward(const RunSummary& run) {
  if (!countsForRewards(run)) return 0;
  // Base and factor round up separately: a Hard catalogue defeat after 90 s with expReward 52
  // gives 10.4, so 11, then 13.2, so 14.
  const int base = run.isCustomTrack ? customTrackBase(run.songTime) : catalogBase(run);
  const float factor = rulesOf(run.difficulty).experienceFactor;
  // A factor of 1 keeps the base as it is: a single-precision product would round large ones.
  return factor == 1.0f ? base : roundUpProduct(factor, base);
}

int rewardExperience(ExperienceStore& store, const RunSummary& run) {
  if (!countsForRewards(run)) return 0;
  platform::log::info("Rewarding player. Sog played: " + numberText(run.songTime) + "s");
  const int granted = experienceReward(run);
  // A refusal by the store returns 0, so the caller sees what was added rather than what was
  // earned.
  if (!store.addExp(granted)) return 0;
  return granted;
}

}  // namespace dojo::session
