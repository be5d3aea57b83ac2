/*
 * Runs an enemy that answers each hit that gets through with the next entry of a list of
 * reactions. setup() draws the list at random and applyPatternRecord() swaps in a recorded one;
 * both end in startPattern(), which resets the walk, the guard and patternIndex. From there
 * takeHit() drives the fight, choosing a reaction and moving the index on, while onSlideEnd()
 * later completes a change of sides. The guard flag ties hits together: it decides whether the
 * next one counts and how far a knockback goes.
 */
#include "combat/PatternMiniboss.h"

#include <string>

#include "combat/SpawnDirector.h"
#include "combat/StrikeRange.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/Random.h"
#include "platform/objects/Object.h"
#include "platform/xml/XmlValues.h"

namespace dojo::combat {

namespace {

// Knocked back this far beyond the base reach when not guarded.
constexpr float plainKnockback = 150;
// Bounces back this far beyond the base reach after striking the fighter.
constexpr float bounceBeyondReach = 200;
constexpr float switchSlideSeconds = 0.1f;
constexpr float deathFadeSeconds = 1.5f;
// The health bar does not shrink with the health: the panel shows the fight's progress.
constexpr float fixedBarWidth = 80;

SpawnDirector* spawner() { return SpawnDirector::instance(); }

}  // namespace

PatternMiniboss::PatternMiniboss(const EnemyKindConfig& kind, const PatternMinibossConfig& config)
    : Enemy(kind), values(config) {}

// With a health of 5 the pattern has entries 0 to 4 and preview(1) fills its four places; a health
// of 4 would leave the last one Blank.
bool PatternMiniboss::canSpawn() const {
  if (maxHealth >= minimumHealth) return true;
  platform::log::error("A pattern miniboss needs a health of at least " + std::to_string(minimumHealth) +
                       ": " + object().name() + " has " + std::to_string(maxHealth));
  return false;
}

void PatternMiniboss::setup(bool left, float forward, float back, EnemyBonus bonus, int amount,
                            EnemyToughness /*enType*/) {
  Enemy::setup(left, forward, back, bonus, amount, EnemyToughness::Plain);
  // A change of sides left over from before would make the end of the next slide finish it.
  switchingSides = false;
  auto& random = platform::Random::shared();
  pattern.assign(1, PatternStep::Knockback);
  // Counts up to health as it stands after Enemy::setup(), so that call comes first. Five
  // one-point hits need only four reactions, since the last hit kills; entry 0 is a filler.
  for (int i = 1; i < health; ++i) pattern.push_back(static_cast<PatternStep>(random.rangeInclusive(0, 2)));
  startPattern();
}

void PatternMiniboss::applyPatternRecord(const RecordedPattern& record) {
  // Replaces the steps drawn by setup(). A record shorter than health still plays, but the panel
  // shows Blank where takeHit() falls back to a knockback.
  pattern = record.steps;
  if (static_cast<int>(pattern.size()) < health) {
    platform::log::warning("A recorded miniboss pattern has " + std::to_string(pattern.size()) +
                           " steps for a health of " + std::to_string(health) +
                           "; the missing reactions are knockbacks");
  }
  startPattern();
}

void PatternMiniboss::startPattern() {
  walkAt(values.baseSpeed);
  setGuard(false);
  patternIndex = 1;
  showPreview(patternIndex);
}

std::array<PatternStep, PatternMiniboss::previewLength> PatternMiniboss::preview(int from) const {
  std::array<PatternStep, previewLength> steps{};
  for (int i = 0; i < previewLength; ++i) {
    const int at = from + i;
    steps[static_cast<std::size_t>(i)] = at >= 0 && at < static_cast<int>(pattern.size())
                                             ? pattern[static_cast<std::size_t>(at)]
                                             : PatternStep::Blank;
  }
  return steps;
}

void PatternMiniboss::showPreview(int from) const {
  if (auto* director = spawner()) director->showPatternSteps(preview(from));
}

void PatternMiniboss::setGuard(bool on) {
  guarded = on;
  if (guardVisual != nullptr) guardVisual->setActive(on);
}

// Setting a speed outright also ends a boost. If the flag stayed on, a later setSpeedBoost(false)
// would divide a speed that was never multiplied.
void PatternMiniboss::walkAt(float speed) {
  walkSpeed = speed;
  speedBoosted = false;
}

bool PatternMiniboss::takeHit(HitKind aType, int dmg) {
  // A blocked hit costs no health, uses no step and starts no hurt reaction.
  if (guarded && aType != HitKind::ChargedStrike) return false;
  startSequence(hurtReaction());
  // Every plain strike counts one, the scythe's too: only charges and the disc weigh more.
  health -= aType == HitKind::Strike ? 1 : dmg;

  const StrikeRange* range = StrikeRange::instance();
  const float farReach = range == nullptr ? 0.0f : isLeft ? range->baseRight : range->baseLeft;
  // Lies on the opposite side: with a far reach of 300 and a margin of 50, a miniboss on the left
  // gets 350 and one on the right -350. It is worked out before startSideChange(), while isLeft
  // still names the side being left.
  switchTarget = isLeft ? farReach + values.switchMargin : -farReach - values.switchMargin;

  if (health <= 0) {
    setGuard(false);
    if (auto* director = spawner()) director->hideMinibossPanel();
    return finishKill();
  }

  const PatternStep step = patternIndex < static_cast<int>(pattern.size())
                               ? pattern[static_cast<std::size_t>(patternIndex)]
                               : PatternStep::Knockback;
  switch (step) {
    case PatternStep::Guarded:
      knockbackPending = true;
      // This guard meets the next hit, and knockbackSequence() uses guardKnockback when called
      // while it is up.
      setGuard(true);
      walkAt(values.baseSpeed);
      break;
    case PatternStep::SwitchSide:
      setGuard(false);
      sliding = false;
      busy = true;
      // Lets onSlideEnd() tell the end of this slide from that of any other.
      switchingSides = true;
      startSideChange();
      startSlide(switchTarget, switchSlideSeconds);
      break;
    case PatternStep::Knockback:
    case PatternStep::Blank:  // only a broken record holds one: the plain reaction
      knockbackPending = true;
      setGuard(false);
      walkAt(values.baseSpeed);
      break;
  }
  // Shown before the index moves on, so the panel leads with the step just played: entries 1 to 4
  // after the first hit, 2 to 5 after the second.
  showPreview(patternIndex);
  ++patternIndex;
  return false;
}

void PatternMiniboss::onSlideEnd() {
  if (!switchingSides) return;
  finishSideChange();
  walkAt(values.speedAfterSwitch);
  switchingSides = false;
}

void PatternMiniboss::placeAt(float pos) {
  // A placed miniboss that was changing sides arrives at once, so its side matches its list.
  if (switchingSides) onSlideEnd();
  Enemy::placeAt(pos);
}

void PatternMiniboss::bounceBack() { springBack(baseReachOfSide() + bounceBeyondReach); }

platform::Sequence PatternMiniboss::knockbackSequence() {
  return knockbackBy(baseReachOfSide() + (guarded ? values.guardKnockback : plainKnockback));
}

void PatternMiniboss::update() {
  Enemy::update();
  // Set after Enemy::update() so that these sizes replace any it gives the bar.
  healthBar.width = fixedBarWidth;
  healthBar.height = healthBarHeight;
}

platform::Sequence PatternMiniboss::deathSequence() { return fallDead(false, deathFadeSeconds); }

void PatternMiniboss::setSpeedBoost(bool on) {
  // Without this check repeated calls would compound: with a factor of 2, a speed of 100 goes to
  // 200 and back, never on to 400. The factor must not be zero, as switching off divides by it.
  if (on == speedBoosted) return;
  speedBoosted = on;
  walkSpeed = on ? walkSpeed * values.boostFactor : walkSpeed / values.boostFactor;
  platform::log::info("Speed boost. Speed=" + platform::xml::formatFloat(walkSpeed));
}

}  // namespace dojo::combat
