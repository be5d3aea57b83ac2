// The Battle scene's designer values, read from data/scenes/Battle.json: tuning factors, the
// spawner's limits, the strike range, the fighter with its animations and camera shake, the
// metronome click, the enemy animations and kinds (with their pools), the drawing, the timing
// feedback and the HUD layout. Main thread.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/StageBarsData.h"
#include "combat/BonusCrate.h"
#include "combat/EnemyKindConfig.h"
#include "combat/FighterConfig.h"
#include "combat/PatternMiniboss.h"
#include "combat/SideSwitcher.h"
#include "frontend/BattleViewLayout.h"
#include "frontend/FighterCalloutsLayout.h"
#include "platform/drawing/Animator.h"
#include "platform/drawing/DrawList.h"
#include "platform/helpers/Result.h"

namespace dojo::platform {
class Resources;
}

namespace dojo::app {

// Which enemy class a pool's copies are.
enum class EnemyVariant {
  Plain,
  HitAndRun,
  PatternMiniboss,
  SideSwitcher,
  BonusCrate,
  ChargeProof,
  ChargeOnly
};

// One kind of pooled enemy. Several kinds may name one pool key: their copies share that
// key's pool, interleaved (see EnemyPools.h).
struct EnemyKindData {
  std::string key;  // pool key
  int count = 0;    // pooled copies
  EnemyVariant variant = EnemyVariant::Plain;
  combat::EnemyKindConfig config;
  combat::PatternMinibossConfig miniboss;  // PatternMiniboss only
  combat::SideSwitcherConfig switcher;     // SideSwitcher only
  combat::BonusCrateConfig crate;          // BonusCrate only
  frontend::EnemyLook look;
};

struct AnimationData {
  std::string state;
  float length = 0;
  bool loop = false;
};

// The fighter: its designer values, where it stands, its animator and the camera shake.
struct FighterData {
  float x = 0;
  combat::FighterConfig config;
  float healthPulseSeconds = 0;
  // Every state of the move table and the weapon pick-ups; the parser checks they are all given.
  std::vector<AnimationData> animations;
  std::vector<platform::AnimatorTransition> transitions;  // on "animationNumber"
  std::array<platform::AnimationClip, 4> idleClips;       // by WeaponKind
  std::string katanaSprite;
  std::string discSprite;
  std::string scytheSprite;
  float shakeAmount = 0;  // the camera rig's defaults
  float shakeDuration = 0;
  bool shakeSmooth = false;
  float shakeSmoothness = 0;
};

struct HudButtonData {
  std::string label;
  std::string action;
};

// The words the HUD shows, by what they label or say.
struct HudTexts {
  std::string scoreLabel;
  std::string beatsLabel;
  std::string difficultyLabel;
  std::string intensity;  // the chunk's difficulty id; "{level}" stands for it
  std::string countInGo;  // when the count-in is over
  std::string victoryCaption;
  std::string defeatCaption;
  std::array<std::string, 3> endReasons;  // by session::RunEndReason
  std::string namePrompt;
  std::string leaderboardHeading;
  std::string leaderboardEmpty;
  std::string unnamed;  // an entry stored without a name
  std::string saveDialogPrompt;
  std::string saveDialogFailed;  // "{reason}" stands for why the replay was not written
  std::string replayPanel;       // "{speed}" stands for the playback speed
};

struct HudLayout {
  float font = 0;
  platform::Color text;
  platform::Color mutedText;
  platform::Color accent;
  platform::Color accentSecondary;
  platform::Color panel;
  platform::Color barBack;
  std::map<std::string, platform::Rect, std::less<>> rects;
  std::string comboLostText;
  std::string blastbeatText;
  // "{hits}" and "{needed}" stand for the warm-up's strikes made and needed.
  std::string warmUpText;
  std::string pauseText;
  std::string holdText;  // the pause button's label, and while held
  std::string holdResumeText;
  std::string holdOverlayText;
  std::string missText;
  float missSeconds = 0;
  std::vector<HudButtonData> pauseButtons;
  // The results panel's row of buttons ("Retry", "LevelList", "MainMenu").
  std::vector<HudButtonData> resultsButtons;
  // The replay save dialog's buttons ("SaveReplayConfirm", "SaveReplayCancel").
  std::vector<HudButtonData> saveDialogButtons;
  float comboLostSeconds = 0;
  float blastbeatSeconds = 0;
  // The banner's pictures by the names frontend::BannerPicture draws; the parser checks them.
  std::string victoryTitle;
  std::string victorySide;
  std::string defeatTitle;
  std::string defeatSide;
  platform::Color victoryColor;
  platform::Color defeatColor;
  HudTexts texts;

  // A rectangle the parser checked is present.
  platform::Rect rect(std::string_view name) const;
};

struct BattleSceneData {
  // GameTuning.
  float enemySpeedMultiplier = 0;
  float parrySlowBeats = 0;
  float missSlowBeats = 0;
  float stunBeats = 0;
  // SpawnDirector.
  int maxActiveEnemies = 0;
  float parrySlowFactor = 0;
  float missSlowFactor = 0;
  float pushBackBeats = 0;
  // StrikeRange.
  float stageWidth = 0;
  float fieldWidth = 0;
  float baseLeft = 0;
  float baseRight = 0;
  float reachStep = 0;
  int zoneSprites = 0;  // per side
  platform::Color normalColor;
  platform::Color highlightColor;
  FighterData fighter;
  // The metronome's click.
  float metronomeFrequency = 0;
  float metronomeSeconds = 0;
  float metronomeVolume = 0;

  std::vector<AnimationData> animations;
  std::vector<EnemyKindData> enemyKinds;
  frontend::BattleViewLayout view;
  HudLayout hud;
  StageBarsData stageBars;
  frontend::FighterCalloutsLayout callouts;
};

// The HUD rectangles the scene places its controls by; a file must give every one.
extern const std::vector<std::string_view> battleHudRects;

// Every field must be present with its type; the error names the first one that is not.
platform::Result<BattleSceneData> parseBattleSceneData(std::string_view json);
// The resource "scenes/Battle".
platform::Result<BattleSceneData> loadBattleSceneData(const platform::Resources& resources);

}  // namespace dojo::app
