#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "combat/Enemy.h"
#include "combat/GuardedEnemy.h"
#include "combat/PatternMiniboss.h"
#include "combat/PlayerFighter.h"
#include "combat/SpawnDirector.h"
#include "combat/StrikeRange.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/objects/Object.h"
#include "session/BeatGate.h"
#include "session/GameSession.h"
#include "session/LevelDirector.h"

namespace dojo::app {

namespace {

using session::LevelDirector;

// Of a beat: where the easier difficulties' filler actions wait for, so that an enemy coming
// into reach earlier in the beat can still be struck on it.
constexpr float lateInBeat = 0.7f;

// Whether the gate would take an action now: asked with the director's snapshot, since asking
// the director counts as an action. The fighter's gate reads the clock later in the frame,
// never with less time since the last action, so a gate open now is open then. The bot makes
// one action a beat.
bool gateOpen(const LevelDirector& director) {
  if (director.actionsThisBeat != 0) return false;
  return session::acceptsAction(director.beatGateInput());
}

bool fightRunning(const LevelDirector& director, const combat::PlayerFighter& fighter) {
  const bool ended = director.resultsShown || director.gameOverShown;
  return director.timerRunning && !director.introRunning && !director.paused && !fighter.dead && !ended;
}

// Only a charged strike hurts it now.
bool needsCharge(const combat::Enemy& enemy) {
  if (enemy.toughness == session::EnemyToughness::Armored) return true;
  if (dynamic_cast<const combat::ChargeOnlyEnemy*>(&enemy) != nullptr) return true;
  const auto* boss = dynamic_cast<const combat::PatternMiniboss*>(&enemy);
  return boss != nullptr && boss->guarded;
}

// A charged strike does it no harm.
bool refusesCharge(const combat::Enemy& enemy) {
  return enemy.toughness == session::EnemyToughness::Strong || enemy.isChargeProof();
}

const combat::Enemy* frontOf(const combat::SpawnDirector::EnemyList& list) {
  for (const combat::Enemy* enemy : list) {
    if (enemy->object().activeSelf()) return enemy;
  }
  return nullptr;
}

bool inReach(const combat::StrikeRange& range, const combat::Enemy* enemy) {
  return enemy != nullptr && range.zoneOf(enemy->offset()) != combat::StrikeZone::OutOfRange;
}

}  // namespace

std::optional<BotAction> perfectBotAction() {
  const LevelDirector* director = LevelDirector::instance();
  const combat::PlayerFighter* fighter = combat::PlayerFighter::instance();
  const combat::SpawnDirector* spawner = combat::SpawnDirector::instance();
  const combat::StrikeRange* range = combat::StrikeRange::instance();
  if (director == nullptr || fighter == nullptr || spawner == nullptr || range == nullptr)
    return std::nullopt;
  if (!fightRunning(*director, *fighter) || !gateOpen(*director)) return std::nullopt;
  // The warm-up counts strikes and nothing is in the field yet.
  if (director->warmUpActive) return BotAction::Left;

  const combat::Enemy* left = frontOf(spawner->leftEnemies);
  const combat::Enemy* right = frontOf(spawner->rightEnemies);
  const bool leftInReach = inReach(*range, left);
  const bool rightInReach = inReach(*range, right);
  const bool charged = fighter->charges > 0;
  const bool canCharge = !fighter->upLocked && fighter->charges < combat::PlayerFighter::maxCharges;
  // Nearest first; a side the strike at hand would not hurt comes second.
  auto suits = [&](const combat::Enemy* enemy) {
    return charged ? !refusesCharge(*enemy) : !needsCharge(*enemy);
  };
  std::vector<std::pair<const combat::Enemy*, BotAction>> targets;
  if (leftInReach) targets.emplace_back(left, BotAction::Left);
  if (rightInReach) targets.emplace_back(right, BotAction::Right);
  std::ranges::sort(targets, [&](const auto& a, const auto& b) {
    if (suits(a.first) != suits(b.first)) return suits(a.first);
    return std::fabs(a.first->offset()) < std::fabs(b.first->offset());
  });
  if (!targets.empty()) {
    const auto& [target, side] = targets.front();
    if (needsCharge(*target) && !charged && canCharge) return BotAction::Up;
    return side;
  }
  // Nothing to strike: keep the combo going and prepare for what is coming, late in the beat
  // where the gate allows it so that a strike can still come first.
  const session::BeatGateInput gate = director->beatGateInput();
  if (gate.lenient && !gate.customTrack && director->beatTimer < lateInBeat * director->beatDuration)
    return std::nullopt;
  const bool chargeWanted =
      (left != nullptr && needsCharge(*left)) || (right != nullptr && needsCharge(*right));
  if (chargeWanted && !charged && canCharge) return BotAction::Up;
  if (!fighter->downLocked) return BotAction::Down;
  if (canCharge) return BotAction::Up;
  return std::nullopt;
}

platform::KeyCode botKey(BotAction action, const session::GameSession& session) {
  switch (action) {
    case BotAction::Left:
      return session.leftKey;
    case BotAction::Right:
      return session.rightKey;
    case BotAction::Up:
      return session.upKey;
    case BotAction::Down:
      return session.downKey;
  }
  return session.leftKey;
}

AutoplayBot::AutoplayBot(BotKind kind, std::uint32_t seed) : kind_(kind), random_(seed) {}

std::optional<BotAction> AutoplayBot::perfectAction() const { return perfectBotAction(); }

std::optional<BotAction> AutoplayBot::randomAction() {
  // Draws start with the level's clock: the frames spent waiting for the track's analysis
  // vary from run to run, the ones after it do not.
  const LevelDirector* director = LevelDirector::instance();
  if (director == nullptr || !director->timerRunning) return std::nullopt;
  if (random_.rangeExclusive(0, randomPressEvery) != 0) return std::nullopt;
  return static_cast<BotAction>(random_.rangeInclusive(0, 3));
}

void AutoplayBot::pollFrame(platform::Input& input) {
  input.beginFrame();
  for (platform::KeyCode key : held_) input.apply(platform::KeyEvent{key, false});
  held_.clear();

  std::optional<BotAction> action;
  switch (kind_) {
    case BotKind::Perfect:
      action = perfectAction();
      break;
    case BotKind::Random:
      action = randomAction();
      break;
    case BotKind::Idle:
      break;
  }
  const session::GameSession* session = session::GameSession::instance();
  if (!action || session == nullptr) return;
  const platform::KeyCode key = botKey(*action, *session);
  input.apply(platform::KeyEvent{key, true});
  held_.push_back(key);
  ++pressed_;
}

}  // namespace dojo::app
