// The fighter's left and right reach, measured from the fighter's current x: which enemies
// can be struck, the markers at the reach ends and the tinted zones. One per game scene,
// reached through instance(). Main thread.
#pragma once

#include <array>
#include <vector>

#include "combat/CombatTypes.h"
#include "combat/StageSprite.h"
#include "platform/objects/SingletonComponent.h"

namespace dojo::platform {
class Object;
class Text;
}  // namespace dojo::platform

namespace dojo::combat {

class StrikeRange : public platform::SceneSingleton<StrikeRange> {
 public:
  // Designer values from the scene.
  float stageWidth = 0;  // each reach is capped at half of it
  float fieldWidth = 0;  // enemies appear about half of it away from the fighter
  float baseLeft = 0;
  float baseRight = 0;
  float reachStep = 0;                     // growth per down action, shrink per strike that had a target
  platform::Object* leftMarker = nullptr;  // children of the fighter; may be absent
  platform::Object* rightMarker = nullptr;
  std::vector<StageSprite> leftZoneSprites;
  std::vector<StageSprite> rightZoneSprites;
  platform::Color normalColor;
  platform::Color highlightColor;
  std::array<platform::Text*, 2> abilityBeatsTexts{};  // entries may be absent

  // State.
  float bonusLeft = 0;  // won by down actions
  float bonusRight = 0;
  float abilityLeft = 0;  // granted by a reach bonus or ability
  float abilityRight = 0;
  int abilityBeats = 0;
  float leftReach = 0;
  float rightReach = 0;
  bool shrinking = false;
  // Whether each side shows an enemy in reach, as highlightSide last set it.
  bool leftHighlighted = false;
  bool rightHighlighted = false;
  float shrinkTime = 0;
  float shrinkFromLeft = 0;
  float shrinkFromRight = 0;

  // An offset of exactly 0 counts as left while leftReach > 0.
  StrikeZone zoneOf(float offset) const;

  void recompute();
  void grow();
  void shrinkStep();
  void startShrink();
  void fillToStage();
  void grantAbilityReach(float size, int beats);
  void abilityBeat();
  void highlightSide(bool isLeft, bool on);
  void resetRanges();

 protected:
  void start() override;
  void update() override;

 private:
  void showAbilityBeats();
  void animateShrink();

  // Taken at start for resets.
  float savedStageWidth_ = 0;
  float savedBaseLeft_ = 0;
  float savedBaseRight_ = 0;
};

}  // namespace dojo::combat
