/*
 * Keeps the player's abilities as XML in the stored preferences and turns the active ones into
 * changes to the running fight. The shop operations load the list, check and edit their own copy,
 * save it and only then mirror the new state into the definitions, so a failed save leaves the
 * definitions as they were. At level start prepareLevel copies the chosen definitions and runs
 * them through apply, which finds the fighter, strike range and enemies through their singletons
 * and skips what is absent. Timed changes wait in timedAbilities until onBeat has apply undo them.
 */
#include "combat/AbilityManager.h"

#include <algorithm>
#include <cmath>

#include "combat/Enemy.h"
#include "combat/PlayerFighter.h"
#include "combat/SpawnDirector.h"
#include "combat/StrikeRange.h"
#include "platform/helpers/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/xml/Xml.h"
#include "platform/xml/XmlValues.h"

namespace dojo::combat {

namespace {

// Gives the first record of that name, or null. The pointer leads into the records vector, so it
// must not be used after a record has been added.
AbilityRecord* recordOf(AbilityProgress& progress, std::string_view name) {
  for (AbilityRecord& record : progress.records) {
    if (record.name == name) return &record;
  }
  return nullptr;
}

// Rounds towards the larger number, also below zero: 2.1 becomes 3 and -2.1 becomes -2.
int roundedUp(float v) { return static_cast<int>(std::ceil(v)); }

// Only these effects last a number of beats and are reverted afterwards.
bool isTimed(AbilityEffect effect) {
  return effect == AbilityEffect::MaxHealthEffect || effect == AbilityEffect::BaseReachEffect ||
         effect == AbilityEffect::StageWidthEffect || effect == AbilityEffect::EnemySpeedEffect;
}

// Visits the left side, then the right, and tells the visitor which side it is on. The visitor
// must not change the two lists while they are walked.
template <class Visit>
void forEachEnemy(Visit visit) {
  SpawnDirector* spawner = SpawnDirector::instance();
  if (spawner == nullptr) return;
  for (Enemy* enemy : spawner->leftEnemies) visit(*enemy, true);
  for (Enemy* enemy : spawner->rightEnemies) visit(*enemy, false);
}

}  // namespace

AbilityProgress AbilityManager::newProgress() const {
  AbilityProgress progress;
  for (const AbilityDef& def : abilities) progress.records.push_back({def.name, AbilityState::Locked});
  progress.points = AbilityProgress::startPoints;
  return progress;
}

// Makes the same checks as load but returns the reason instead of logging it. The two must stay in
// step, because the shop calls load only when this text is empty. A missing key is no problem
// here, though load returns nothing for it.
std::string AbilityManager::loadProblem() const {
  if (!preferences_.hasKey(preferenceKey)) return {};
  auto parsed = platform::fromXml<AbilityProgress>(preferences_.getString(preferenceKey));
  if (!parsed) return parsed.error();
  if (parsed->points < 0) return "the points are missing or negative";
  return {};
}

std::optional<AbilityProgress> AbilityManager::load() const {
  if (!preferences_.hasKey(preferenceKey)) {
    platform::log::warning("Can not find AbilityList!");
    return std::nullopt;
  }
  auto parsed = platform::fromXml<AbilityProgress>(preferences_.getString(preferenceKey));
  std::string problem = parsed ? std::string{} : parsed.error();
  if (parsed && parsed->points < 0) problem = "the points are missing or negative";
  if (!problem.empty()) {
    platform::log::error("Can not find AbilityList!");
    platform::log::error("The stored AbilityList cannot be read (kept as it is): " + problem);
    return std::nullopt;
  }
  AbilityProgress progress = std::move(*parsed);
  // Definitions added since the list was stored get their record only in the returned copy. It
  // reaches the preferences with the next save.
  for (const AbilityDef& def : abilities) {
    if (recordOf(progress, def.name) == nullptr) progress.records.push_back({def.name, AbilityState::Locked});
  }
  return progress;
}

bool AbilityManager::save(const AbilityProgress& progress) {
  if (!preferences_.setString(preferenceKey, platform::toXml(progress))) {
    platform::log::error("The AbilityList could not be stored");
    return false;
  }
  // True means that the preferences took the text; the flush is only requested here.
  preferences_.requestFlush();
  return true;
}

bool AbilityManager::resetAll() {
  for (AbilityDef& def : abilities) def.state = AbilityState::Locked;
  return save(newProgress());
}

void AbilityManager::storeNewListIfMissing() {
  // Tests for the key and not for a readable list, so a damaged list is not overwritten.
  if (!preferences_.hasKey(preferenceKey)) save(newProgress());
}

const AbilityDef* AbilityManager::definition(std::string_view name) const {
  for (const AbilityDef& def : abilities) {
    if (def.name == name) return &def;
  }
  return nullptr;
}

AbilityDef* AbilityManager::definitionToEdit(std::string_view name) {
  // Casting const away is allowed because this method is not const and `abilities` is not a const
  // member.
  return const_cast<AbilityDef*>(definition(name));
}

void AbilityManager::mirrorState(std::string_view name, AbilityState state) {
  if (AbilityDef* def = definitionToEdit(name)) def->state = state;
}

bool AbilityManager::unlock(std::string_view name) {
  std::optional<AbilityProgress> progress = load();
  const AbilityDef* def = definition(name);
  if (!progress || def == nullptr) return false;
  AbilityRecord* record = recordOf(*progress, name);
  if (record == nullptr || record->state != AbilityState::Locked) return false;
  // Points equal to the cost are enough. With 9500 points and a cost of 500, 9000 are left.
  if (progress->points < def->cost) return false;
  record->state = AbilityState::Unlocked;
  progress->points -= def->cost;
  if (!save(*progress)) return false;
  mirrorState(name, AbilityState::Unlocked);
  return true;
}

bool AbilityManager::activate(std::string_view name) {
  std::optional<AbilityProgress> progress = load();
  if (!progress || definition(name) == nullptr) return false;
  // The stored list counts, not the last level's: the shop is used before any level too. A
  // record of an ability no longer defined is kept but cannot be switched off, so it does not
  // count.
  const auto active = std::ranges::count_if(progress->records, [this](const AbilityRecord& record) {
    return record.state == AbilityState::Active && definition(record.name) != nullptr;
  });
  // With maxActive at its default of 0 every activation is refused.
  if (active >= maxActive) return false;
  AbilityRecord* record = recordOf(*progress, name);
  if (record == nullptr || record->state != AbilityState::Unlocked) return false;
  record->state = AbilityState::Active;
  if (!save(*progress)) return false;
  mirrorState(name, AbilityState::Active);
  return true;
}

bool AbilityManager::deactivate(std::string_view name) {
  std::optional<AbilityProgress> progress = load();
  if (!progress) return false;
  AbilityRecord* record = recordOf(*progress, name);
  if (record == nullptr || record->state != AbilityState::Active) return false;
  // The points spent on unlocking are not given back.
  record->state = AbilityState::Unlocked;
  if (!save(*progress)) return false;
  mirrorState(name, AbilityState::Unlocked);
  return true;
}

void AbilityManager::prepareLevel() {
  // Timed changes still running are dropped without being undone, so the fighter and the strike
  // range must have their start values back before this call.
  activeAbilities.clear();
  timedAbilities.clear();
  appliedNames.clear();
  std::vector<std::string> names;
  // A list that is set but empty also counts: no ability is applied and the stored list is not
  // read.
  if (namesToApply) {
    names = *namesToApply;
  } else if (std::optional<AbilityProgress> progress = load()) {
    for (const AbilityRecord& record : progress->records) {
      if (record.state == AbilityState::Active) names.push_back(record.name);
    }
  }
  for (const std::string& name : names) {
    const AbilityDef* def = definition(name);
    if (def == nullptr) {
      platform::log::warning("No ability is named \"" + name + "\": it is not applied");
      continue;
    }
    activeAbilities.push_back(*def);
  }
  platform::log::info("Active abilities = " + std::to_string(activeAbilities.size()));
  // The order of the names matters. With a maximum health of 100, adding 20 and then doubling
  // gives 240, while doubling first gives 220.
  for (AbilityDef& def : activeAbilities) {
    if (def.notAtStart) continue;
    // Without a duration apply does not queue the change, so onBeat never reverts it. Only the
    // copy is altered, not the definition.
    def.durationBeats = 0;
    apply(def, false);
    appliedNames.push_back(def.name);
  }
}

void AbilityManager::onBeat() {
  for (auto it = timedAbilities.begin(); it != timedAbilities.end();) {
    // The count is tested before it is lowered: an ability of 2 beats goes to 1 and 0 on the first
    // two calls and is reverted on the third. Reverting adds nothing to timedAbilities, so the
    // iterator stays valid.
    if (it->beatsLeft <= 0) {
      apply(*it, true);
      it = timedAbilities.erase(it);
    } else {
      --it->beatsLeft;
      ++it;
    }
  }
}

void AbilityManager::apply(AbilityDef& def, bool reverting) {
  // The inverse is the reciprocal for a factor and the negated value for a sum: a factor of 2 is
  // undone with 0.5, an added 3 with -3.
  const float v = !reverting ? def.value : def.multiply ? 1 / def.value : -def.value;
  auto combine = [&](float x) { return def.multiply ? x * v : x + v; };
  PlayerFighter* fighter = PlayerFighter::instance();
  StrikeRange* range = StrikeRange::instance();
  switch (def.effect) {
    case AbilityEffect::HealthEffect:
      if (fighter == nullptr) break;
      if (def.multiply) {
        fighter->multiplyHealth(roundedUp(v));
      } else {
        fighter->addHealth(roundedUp(v), true);
      }
      break;
    case AbilityEffect::MaxHealthEffect:
      if (fighter != nullptr)
        fighter->maxHealth =
            def.multiply ? fighter->maxHealth * roundedUp(v) : fighter->maxHealth + roundedUp(v);
      break;
    case AbilityEffect::ChargeEffect:
      if (fighter == nullptr) break;
      if (def.multiply) {
        fighter->multiplyCharges(roundedUp(v));
      } else {
        fighter->addCharges(roundedUp(v), true);
      }
      break;
    case AbilityEffect::ReachBoostEffect: {
      if (range == nullptr) break;
      // The value applies to the reach of both sides together, and half of the result goes to each
      // side. With reaches of 2 and 2, an added 1, a base of 1.5 and an abilityLeft of 0.5, b is
      // 2.5 - 1.5 - 0.5 = 0.5. If the stage is only 3.6 wide, the next line lowers b to 1.8 - 1.5
      // = 0.3.
      float b = combine(range->leftReach + range->rightReach) * 0.5f - range->baseLeft - range->abilityLeft;
      if (range->stageWidth < (range->baseLeft + b) * 2) b = range->stageWidth * 0.5f - range->baseLeft;
      platform::log::info("Boost zone value: " + platform::xml::formatFloat(b));
      range->bonusLeft = range->bonusRight = b;
      range->recompute();
      break;
    }
    case AbilityEffect::BaseReachEffect: {
      if (range == nullptr) break;
      // An added value is again split over both sides, but a factor is used whole. A base of 1.5
      // plus a value of 1 gives 2, which a stage 3.5 wide limits to 1.75.
      const float r = def.multiply ? range->baseLeft * v : range->baseLeft + v * 0.5f;
      range->baseLeft = range->baseRight = 2 * r > range->stageWidth ? range->stageWidth * 0.5f : r;
      range->recompute();
      break;
    }
    case AbilityEffect::StageWidthEffect:
      if (range == nullptr) break;
      range->stageWidth = combine(range->stageWidth);
      range->recompute();
      break;
    // The sign is turned round for the hit: a value of -20 reaches takeHit as 20.
    case AbilityEffect::DamageAllEffect:
      // Killed enemies stay listed until they are cleaned up as inactive; no score is given.
      forEachEnemy([&](Enemy& enemy, bool) { enemy.takeHit(HitKind::Strike, roundedUp(-v)); });
      break;
    case AbilityEffect::EnemySpeedEffect:
      forEachEnemy([&](Enemy& enemy, bool) { enemy.walkSpeed = combine(enemy.walkSpeed); });
      break;
    case AbilityEffect::PushBackEffect:
      // The two sides get opposite signs, so one value moves them in opposite directions.
      forEachEnemy([&](Enemy& enemy, bool isLeft) { enemy.startSlide(isLeft ? -v : v, 0.2f); });
      break;
    case AbilityEffect::ScoreEffect:
      if (fighter == nullptr) break;
      if (def.multiply) {
        fighter->multiplyScore(roundedUp(v));
      } else {
        fighter->addScore(roundedUp(v));
      }
      break;
    default:
      return;  // an unknown effect applies nothing
  }
  // A copy is queued, with its own count of beats. Reverting is excluded, or the undoing would
  // queue itself again.
  if (!reverting && isTimed(def.effect) && def.durationBeats >= 1) {
    def.beatsLeft = def.durationBeats;
    timedAbilities.push_back(def);
  }
}

}  // namespace dojo::combat
