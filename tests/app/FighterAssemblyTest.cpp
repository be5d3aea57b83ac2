/*
 * Checks that the clips handed from the rendered combat sound set to a strike sound player leave
 * none of the moves tried here silent, and that three of the player's clips are the set's own.
 */
#include "app/FighterAssembly.h"

#include <gtest/gtest.h>

#include "combat/StrikeSounds.h"
#include "platform/helpers/Random.h"
#include "synth/CombatSounds.h"

namespace dojo::app {
namespace {

TEST(FighterAssembly, TheStrikeSoundPlayerFindsAClipForEveryMoveAndClipIndex) {
  combat::StrikeSounds sounds;
  const synth::CombatSoundSet& set = synth::combatSounds();
  EXPECT_EQ(&set, &synth::combatSounds());  // rendered once
  assignStrikeClips(sounds, set);
  platform::Random random(3);
  for (int move : {0, 1, 2, 3, 4, 5}) {
    for (int index = 0; index < 5; ++index)
      EXPECT_TRUE(sounds.clipFor(move, index, random)) << move << " " << index;
  }
  for (int move : {16, 17, 18, 19, 20, 21, 22, 23, 24, -20, -21, -22, -40, -41, -42})
    EXPECT_TRUE(sounds.clipFor(move, 0, random)) << move;
  // Comparing the clips themselves shows which sound a move was given; index 4 is the last of
  // five.
  EXPECT_EQ(sounds.clipFor(22, 0, random), set.swordPowerClip1);
  EXPECT_EQ(sounds.clipFor(2, 4, random), set.slash2Clips[4]);
  EXPECT_EQ(sounds.scythePickupClip, set.scythePickupClip);
}

}  // namespace
}  // namespace dojo::app
