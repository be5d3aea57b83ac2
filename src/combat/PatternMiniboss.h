// The miniboss: reacts to each hit with the next step of a random pattern (knocked back,
// switching sides, or raising a guard only a charged strike breaks). The spawn director's
// panel previews the steps and replays keep them. Main thread.
#pragma once

#include <array>
#include <vector>

#include "combat/Enemy.h"

namespace dojo::combat {

// The miniboss's designer values, read from the Battle scene's data.
struct PatternMinibossConfig {
  float baseSpeed = 0;         // walk speed at spawn and after a knockback or guard
  float speedAfterSwitch = 0;  // walk speed after changing sides
  float boostFactor = 1;       // walk speed factor of setSpeedBoost
  float guardKnockback = 0;    // knockback beyond the base reach while guarded
  float switchMargin = 0;      // beyond the far side's base reach when changing sides
};

class PatternMiniboss : public Enemy {
 public:
  // The preview shows four steps from the second entry: a pattern of five, so health 5.
  static constexpr int minimumHealth = 5;
  static constexpr int previewLength = 4;

  PatternMiniboss(const EnemyKindConfig& kind, const PatternMinibossConfig& config);

  // Configuration (the scene's).
  PatternMinibossConfig values;
  platform::Object* guardVisual = nullptr;  // shown while guarded; may be absent

  // State.
  std::vector<PatternStep> pattern;
  int patternIndex = 1;  // the step the next hit uses; the first entry is never used
  bool guarded = false;
  bool switchingSides = false;
  bool speedBoosted = false;
  float switchTarget = 0;

  void setup(bool isLeft, float boxForward, float boxBack, EnemyBonus bonusType, int bonusAmount,
             EnemyToughness enType) override;
  bool takeHit(HitKind aType, int dmg) override;
  platform::Sequence deathSequence() override;
  void bounceBack() override;
  platform::Sequence knockbackSequence() override;
  void update() override;
  void placeAt(float pos) override;
  void onSlideEnd() override;

  bool canSpawn() const override;
  bool isPatternMiniboss() const override { return true; }
  RecordedPattern makePatternRecord() const override { return {pattern}; }
  void applyPatternRecord(const RecordedPattern& record) override;

  // Multiplies (on) or divides (off) the walk speed by boostFactor; nothing when unchanged.
  void setSpeedBoost(bool on);

  // Four steps from `from`, Blank past the end of the pattern.
  std::array<PatternStep, previewLength> preview(int from) const;

 private:
  void startPattern();
  void showPreview(int from) const;
  void setGuard(bool on);
  void walkAt(float speed);
};

}  // namespace dojo::combat
