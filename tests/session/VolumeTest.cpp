/*
 * Checks how stored volumes from 0 to 1 become mixer decibels, and which mixer parameter each kind
 * drives.
 */
#include "session/Volume.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dojo::session {
namespace {

TEST(Volume, StoredVolumesAsMixerDecibels) {
  struct Case {
    VolumeKind kind;
    float value;
    float decibels;
  };
  // Values outside 0 to 1 are clamped and NaN counts as 0. Music follows -20 + 20 × value, so 0.01
  // gives -19.8, but 0 itself drops to -80.
  const Case cases[] = {
      {VolumeKind::Sound, 0, -80},        {VolumeKind::Sound, 1, 5}, {VolumeKind::Sound, 0.5f, -6},
      {VolumeKind::Sound, -3, -80},       {VolumeKind::Sound, 7, 5}, {VolumeKind::Sound, NAN, -80},
      {VolumeKind::Music, 0, -80},        {VolumeKind::Music, 1, 0}, {VolumeKind::Music, 0.5f, -10},
      {VolumeKind::Music, 0.01f, -19.8f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(volumeToDecibels(c.kind, c.value), c.decibels, 1e-4)
        << volumePreferenceKey(c.kind) << " " << c.value;
  }
  EXPECT_EQ(volumeMixerParameter(VolumeKind::Sound), "Hit1");
  EXPECT_EQ(volumeMixerParameter(VolumeKind::Music), "Music");
}

}  // namespace
}  // namespace dojo::session
