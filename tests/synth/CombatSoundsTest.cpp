/*
 * Renders the whole set of combat sounds and checks each clip for format, length, loudness and
 * repeatability, then checks that the clips differ from one another. Both tests flatten the set
 * into one list with a fixed order, so an index means the same clip in every render.
 */
#include "synth/CombatSounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace dojo::synth {
namespace {

std::vector<CombatSoundSet::Clip> allClips(const CombatSoundSet& set) {
  std::vector<CombatSoundSet::Clip> clips;
  for (const auto* list : {&set.handComboClips, &set.slash2Clips, &set.katanaComboClips, &set.discComboClips,
                           &set.scytheComboClips, &set.chargeClips, &set.reachClips})
    clips.insert(clips.end(), list->begin(), list->end());
  for (const auto& clip :
       {set.powerClipA, set.powerClipB, set.swordPowerClip1, set.swordPowerClip2, set.scythePowerClip,
        set.katanaPickupClip, set.discPickupClip, set.scythePickupClip, set.hurtSound, set.missSound})
    clips.push_back(clip);
  return clips;
}

// The sum is kept in double so that long clips lose little precision. Samples of 0.5 and -0.5 give
// 0.5, and an empty span gives 0.
double rms(std::span<const float> samples) {
  double sum = 0;
  for (float s : samples) sum += double(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

TEST(CombatSounds, EveryClipIsShortAudibleMonoAndTheSameOnEveryRender) {
  const CombatSoundSet first = renderCombatSounds();
  const CombatSoundSet second = renderCombatSounds();
  const auto a = allClips(first);
  const auto b = allClips(second);
  ASSERT_EQ(a.size(), 41u);  // 5 × 5 combo clips, 3 + 3 whooshes, 10 single clips
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Stops the test on an empty clip, since the lines below dereference it.
    ASSERT_TRUE(a[i]) << i;
    SCOPED_TRACE(a[i]->name);
    EXPECT_EQ(a[i]->channels, 1);
    EXPECT_EQ(a[i]->sampleRate, 44100);
    EXPECT_EQ(a[i]->samples.size(), std::size_t(a[i]->frames));
    EXPECT_GT(a[i]->lengthSeconds(), 0.1);
    EXPECT_LT(a[i]->lengthSeconds(), 1.5);
    EXPECT_GT(rms(a[i]->samples), 0.03);
    for (float s : a[i]->samples) ASSERT_TRUE(std::isfinite(s) && std::abs(s) <= 1.0f);
    EXPECT_EQ(a[i]->samples, b[i]->samples);
  }
}

TEST(CombatSounds, NoTwoClipsSoundAlike) {
  const auto clips = allClips(renderCombatSounds());
  for (std::size_t i = 0; i < clips.size(); ++i) {
    // Starting at i + 1 compares each pair once: 41 clips make 820 pairs.
    for (std::size_t j = i + 1; j < clips.size(); ++j) {
      const auto& x = clips[i]->samples;
      const auto& y = clips[j]->samples;
      // The shorter clip is padded with silence, so a longer tail counts as difference: with 3 and
      // 5 samples, the last two entries come from the longer clip alone.
      std::vector<float> difference(std::max(x.size(), y.size()), 0.0f);
      for (std::size_t k = 0; k < difference.size(); ++k)
        difference[k] = (k < x.size() ? x[k] : 0.0f) - (k < y.size() ? y[k] : 0.0f);
      EXPECT_GT(rms(difference), 0.02) << clips[i]->name << " and " << clips[j]->name;
    }
  }
}

}  // namespace
}  // namespace dojo::synth
