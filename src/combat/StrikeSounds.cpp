/*
 * Turns a move value into a clip and plays it. play first updates the repeat state in
 * nextClipIndex, then lets clipFor choose, then hands the clip to playOnNextSource. A move without
 * a clip still passes through the first step, so it breaks a run of another move. Pickup sounds
 * leave the repeat state alone but share the two sources.
 */
#include "combat/StrikeSounds.h"

#include "combat/MoveTable.h"
#include "platform/audio/AudioSource.h"
#include "platform/helpers/Random.h"

namespace dojo::combat {
namespace {

// An index of up to 4 can lie beyond a shorter list; the move is then silent.
StrikeSounds::Clip entryOf(const std::vector<StrikeSounds::Clip>& clips, int index) {
  if (index < 0 || index >= static_cast<int>(clips.size())) return nullptr;
  return clips[static_cast<std::size_t>(index)];
}

}  // namespace

// When move 2 repeats, the first three calls draw from 0 to 2, the second and third avoiding the
// index before; the next calls give 3, 4, 0, 1. Move 1 draws from 0 to 3, and its fourth call in a
// row gives 4.
int StrikeSounds::nextClipIndex(int move, platform::Random& random) {
  const int choices = move == 1 ? 4 : 3;
  int index = 0;
  if (move == lastMove) {
    ++repeatCount;
  } else {
    repeatCount = 0;
  }
  if (repeatCount > 2) {
    // Long runs of one move walk through the clips instead of drawing.
    index = repeatCount + (move == 1 ? 1 : 0);
  } else {
    index = random.rangeExclusive(0, choices);
    while (repeatCount >= 1 && index == lastClipIndex) index = random.rangeExclusive(0, choices);
  }
  lastMove = move;
  lastClipIndex = index % 5;
  return index % 5;
}

StrikeSounds::Clip StrikeSounds::drawDifferent(const std::vector<Clip>& clips, platform::Random& random) {
  if (clips.empty()) return nullptr;
  const int count = static_cast<int>(clips.size());
  int index = random.rangeExclusive(0, count);
  // With a single clip there is nothing different to draw.
  while (count > 1 && repeatCount > 0 && index == lastClipIndex) index = random.rangeExclusive(0, count);
  lastClipIndex = index;
  return clips[static_cast<std::size_t>(index)];
}

StrikeSounds::Clip StrikeSounds::clipFor(int move, int index, platform::Random& random) {
  // The values listed here are settled first, so isCharge and isReach are asked only about the
  // rest.
  switch (move) {
    case 0:
    case 1:
      return entryOf(handComboClips, index);
    case 2:
      return entryOf(slash2Clips, index);
    case 3:
      return entryOf(katanaComboClips, index);
    case 4:
      return entryOf(discComboClips, index);
    case 5:
      return entryOf(scytheComboClips, index);
    case 16:
    case 17:
    case 19:
    case 21:
      return powerClipA;
    case 18:
    case 20:
      return powerClipB;
    case 22:
      return swordPowerClip1;
    case 23:
      return swordPowerClip2;
    case 24:
      return scythePowerClip;
    default:
      break;
  }
  if (move::isCharge(move)) return drawDifferent(chargeClips, random);
  if (move::isReach(move)) return drawDifferent(reachClips, random);
  return nullptr;
}

void StrikeSounds::play(int move, platform::Random& random) {
  const int index = nextClipIndex(move, random);
  const Clip clip = clipFor(move, index, random);
  if (clip) playOnNextSource(clip, random);
}

void StrikeSounds::playPickup(WeaponKind weapon, platform::Random& random) {
  switch (weapon) {
    case WeaponKind::Katana:
      playOnNextSource(katanaPickupClip, random);
      break;
    case WeaponKind::Disc:
      playOnNextSource(discPickupClip, random);
      break;
    case WeaponKind::Scythe:
      playOnNextSource(scythePickupClip, random);
      break;
    case WeaponKind::None:
      break;
  }
}

void StrikeSounds::playOnNextSource(const Clip& clip, platform::Random& random) {
  // While the flag is true secondSource plays, so it takes the first sound. The turn passes even
  // when nothing is played. Alternating means the new pitch is not set on the source that played
  // just before.
  platform::AudioSource* source = nextSourceFirst ? secondSource : firstSource;
  nextSourceFirst = !nextSourceFirst;
  if (source == nullptr || !clip) return;
  source->setPitch(random.range(0.95f, 1.0f));
  source->playOneShot(clip);
}

}  // namespace dojo::combat
