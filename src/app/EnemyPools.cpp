/*
 * Turns enemy kinds and animations into pool specs, one for each distinct key. Kinds are grouped
 * by key, their copies are put in an interleaved order, and the resulting blueprint is packed into
 * a Template with buildCopy as its builder. For each clone, buildCopy takes the next kind in that
 * order, adds the matching enemy component and attaches the visuals. The position in the order is
 * state shared by the copies of one pool.
 */
#include "app/EnemyPools.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/BattleSceneData.h"
#include "combat/BonusCrate.h"
#include "combat/Enemy.h"
#include "combat/GuardedEnemy.h"
#include "combat/HitAndRunEnemy.h"
#include "combat/PatternMiniboss.h"
#include "combat/SideSwitcher.h"
#include "platform/objects/Object.h"
#include "platform/objects/Template.h"

namespace dojo::app {

namespace {

// What the copies of one pool key are built from: the kinds, and which kind each next copy is.
struct PoolBlueprint {
  std::string key;
  std::vector<EnemyKindData> kinds;
  std::vector<std::size_t> order;  // kind index per copy, interleaved
  std::vector<AnimationData> animations;
  // Held by pointer so that buildCopy, which sees the blueprint as const, can still advance it;
  // copies of the blueprint share the one counter.
  std::shared_ptr<std::size_t> nextCopy = std::make_shared<std::size_t>(0);
};

std::string_view variantName(EnemyVariant variant) {
  switch (variant) {
    case EnemyVariant::HitAndRun:
      return "hitAndRun";
    case EnemyVariant::PatternMiniboss:
      return "patternMiniboss";
    case EnemyVariant::SideSwitcher:
      return "sideSwitcher";
    case EnemyVariant::BonusCrate:
      return "bonusCrate";
    case EnemyVariant::ChargeProof:
      return "chargeProof";
    case EnemyVariant::ChargeOnly:
      return "chargeOnly";
    case EnemyVariant::Plain:
      break;
  }
  return "plain";
}

// Adds the single component that fits the variant and returns it as the base type, so the caller
// can set the common visuals without knowing the kind. The variants with a guard get their extra
// child here.
combat::Enemy& addEnemy(platform::Object& clone, const EnemyKindData& kind) {
  switch (kind.variant) {
    case EnemyVariant::HitAndRun:
      return clone.addComponent<combat::HitAndRunEnemy>(kind.config);
    case EnemyVariant::PatternMiniboss: {
      auto& boss = clone.addComponent<combat::PatternMiniboss>(kind.config, kind.miniboss);
      boss.guardVisual = &clone.createChild("Guard");
      return boss;
    }
    case EnemyVariant::SideSwitcher:
      return clone.addComponent<combat::SideSwitcher>(kind.config, kind.switcher);
    case EnemyVariant::BonusCrate:
      return clone.addComponent<combat::BonusCrate>(kind.config, kind.crate);
    case EnemyVariant::ChargeProof: {
      auto& guarded = clone.addComponent<combat::ChargeProofEnemy>(kind.config);
      guarded.guardVisual = &clone.createChild("Guard");
      return guarded;
    }
    case EnemyVariant::ChargeOnly: {
      auto& guarded = clone.addComponent<combat::ChargeOnlyEnemy>(kind.config);
      guarded.guardVisual = &clone.createChild("Guard");
      return guarded;
    }
    case EnemyVariant::Plain:
      break;
  }
  return clone.addComponent<combat::Enemy>(kind.config);
}

void buildCopy(platform::Object& clone, const PoolBlueprint& blueprint) {
  // The counter wraps: with the order A B A, the fourth copy has index 3 % 3 = 0 and is an A
  // again. The order must not be empty, or the remainder would divide by zero.
  const std::size_t copy = (*blueprint.nextCopy)++ % blueprint.order.size();
  const EnemyKindData& kind = blueprint.kinds[blueprint.order[copy]];
  // The name keeps the pool key first: the spawner returns an enemy to its pool by name.
  if (kind.variant != EnemyVariant::Plain)
    clone.setName(blueprint.key + "_" + std::string(variantName(kind.variant)) +
                  std::string(platform::cloneSuffix));
  platform::Object& body = clone.createChild("Body");
  platform::Object& armor = clone.createChild("Armor");
  platform::Object& strong = clone.createChild("Strong");
  platform::Object& marker = clone.createChild("SideMarker");
  combat::Enemy& enemy = addEnemy(clone, kind);
  enemy.body = &body;
  enemy.armorVisual = &armor;
  enemy.strongVisual = &strong;
  enemy.sideMarker = &marker;
  // Each copy gets the blueprint's whole list of animations, whatever its kind.
  platform::Animator& animator = enemy.animator.emplace();
  for (const AnimationData& clip : blueprint.animations)
    animator.addState({clip.state, {clip.state, clip.length, clip.loop}, ""});
}

// Round robin over the kinds while each has copies left: A B C A B A for counts 3, 2, 1.
std::vector<std::size_t> interleave(const std::vector<EnemyKindData>& kinds) {
  // Copies still to place, by kind. A count of zero or less adds nothing, and each round lowers at
  // least one count, so the loop ends.
  std::vector<int> left;
  for (const EnemyKindData& kind : kinds) left.push_back(kind.count);
  std::vector<std::size_t> order;
  while (std::ranges::any_of(left, [](int n) { return n > 0; })) {
    for (std::size_t i = 0; i < left.size(); ++i) {
      if (left[i] > 0) {
        order.push_back(i);
        --left[i];
      }
    }
  }
  return order;
}

}  // namespace

std::vector<combat::PoolSpec> enemyPoolSpecs(const std::vector<EnemyKindData>& kinds,
                                             const std::vector<AnimationData>& animations) {
  std::vector<PoolBlueprint> blueprints;
  for (const EnemyKindData& kind : kinds) {
    // Kinds with the same key share one pool, and the pools keep the order in which their keys
    // first appear.
    auto same = std::ranges::find(blueprints, kind.key, &PoolBlueprint::key);
    if (same == blueprints.end()) {
      blueprints.push_back({kind.key, {}, {}, animations});
      // push_back may move the vector's storage, so the iterator is taken afresh.
      same = blueprints.end() - 1;
    }
    same->kinds.push_back(kind);
  }
  std::vector<combat::PoolSpec> specs;
  for (PoolBlueprint& blueprint : blueprints) {
    blueprint.order = interleave(blueprint.kinds);
    // Counted before the filler entry is added below, so an empty pool keeps count 0 while
    // buildCopy still has an order to index.
    const int count = static_cast<int>(blueprint.order.size());
    // Copied out because the blueprint, with its key, is moved away in the statement that uses
    // this name.
    std::string key = blueprint.key;
    // A key whose kinds have no copies still gets its (empty) pool: its entries are skipped.
    if (blueprint.order.empty()) blueprint.order.push_back(0);
    specs.push_back({key, platform::Template::withData(key, std::move(blueprint), buildCopy), count});
  }
  return specs;
}

}  // namespace dojo::app
