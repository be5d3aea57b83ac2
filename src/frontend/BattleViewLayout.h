// The designer values of the Battle scene's drawing: the stage's colours, the camera, how each
// enemy kind looks, how bars, markers and effects are sized, and the timing feedback. Read from
// the scene's data.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "frontend/FighterLook.h"
#include "frontend/RigCamera.h"
#include "frontend/StageDepth.h"
#include "frontend/TimingFeedbackLayout.h"
#include "platform/drawing/DrawList.h"
#include "platform/drawing/Vec2.h"

namespace dojo::frontend {

// The silhouette an enemy kind is drawn with.
enum class EnemyShape { Grunt, Runner, Brute, Raider, Miniboss };

struct EnemyLook {
  float width = 0;  // world units
  float height = 0;
  platform::Color body;
  platform::Color trim;
  EnemyShape shape = EnemyShape::Grunt;
};

struct BattleViewLayout {
  float screenWidth = 0;
  float screenHeight = 0;
  float zoom = 0;          // screen pixels per world unit
  float floorScreenY = 0;  // where the floor (world y 0) lies on screen
  // The battle camera: how briskly it eases after the fighter (the spring's rate, 1 / s), and
  // the share of the picture's width, centred, the fighter never leaves.
  float cameraFollowRate = 0;
  float cameraBand = 0;
  // The camera rig (keys 1 to 8), the first one active at the start; and how the arena's
  // scenery recedes behind the fighter.
  std::vector<RigCamera> rig;
  StageDepth depth;
  std::vector<platform::Color> sky;  // top to bottom
  int skyBands = 0;
  platform::Vec2 moonPosition;  // screen pixels
  float moonRadius = 0;
  platform::Color moon;
  platform::Color hills;
  platform::Color floor;
  platform::Color floorLine;
  platform::Color floorStripes;
  platform::Color armor;
  platform::Color strong;
  std::array<platform::Color, 7> bonusColors{};  // by EnemyBonus value
  platform::Vec2 healthBarScale;                 // screen pixels per health-bar unit, across and up
  platform::Color healthBarBack;
  float healthBarGap = 0;  // pixels between the head and the bar
  float deathFade = 0;     // of the death pose's progress at which the body has faded out
  platform::Color beatFlash;
  int distortionBands = 0;
  float markerHeight = 0;  // world units
  float zoneHeight = 0;    // screen pixels of the zone strips on the floor
  // By pool key ("Grunt", "Grunt_fast", "Brute", "Raider", "Miniboss"); an enemy takes the look
  // of the longest key its object's name contains, or the first look when none matches.
  std::map<std::string, EnemyLook, std::less<>> looks;
  // The player fighter, its HUD and the miniboss's pattern preview (its centre, screen pixels).
  FighterLook fighter;
  FighterHudLayout fighterHud;
  platform::Vec2 patternPanelCentre{640, 150};
  TimingFeedbackLayout timing;
};

}  // namespace dojo::frontend
