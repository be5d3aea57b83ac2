// The Battle scene's interface, built from the HUD layout into a canvas: song progress, beat
// counter, combo bar and multiplier, warm-up panel, combo-lost popup, blastbeat banner, pause
// button and hold overlay, pause menu, game-over banner, the results panel with its name entry, and the
// fighter's score and miss marker. Hands back the controls that the scene assembly binds to the directors'
// display hooks and the level HUD, and that the results panel and fighter write to. Main thread.
#pragma once

#include <functional>
#include <string>

#include "session/ResultsPanel.h"

namespace dojo::platform {
class Image;
class Selectable;
class Text;
class UiElement;
}  // namespace dojo::platform

namespace dojo::app {

struct HudLayout;

// What the fighter keeps up to date in the canvas. Its health and charge bars, weapon panel
// and damage flash are drawn by the battle view from the fighter's state instead.
struct FighterHud {
  platform::Text* scoreText = nullptr;
  platform::UiElement* missMarker = nullptr;
};

struct BattleHud {
  platform::Image* songProgressBar = nullptr;
  platform::Text* beatCounterText = nullptr;
  platform::Image* comboBar = nullptr;
  platform::Text* multiplierText = nullptr;
  platform::Text* difficultyText = nullptr;
  platform::Text* levelTitle = nullptr;
  platform::UiElement* warmUpPanel = nullptr;
  platform::Image* warmUpBar = nullptr;
  platform::UiElement* comboLostPopup = nullptr;
  platform::UiElement* blastbeatBanner = nullptr;
  platform::UiElement* pauseMenu = nullptr;
  platform::Selectable* firstPauseButton = nullptr;  // focused first by keys and pad
  // The HUD's pause button (a plate with its label, pressed by the mouse) and the overlay the
  // hold shows.
  platform::Image* holdButton = nullptr;
  platform::Text* holdLabel = nullptr;
  platform::UiElement* holdOverlay = nullptr;
  platform::UiElement* gameOverPanel = nullptr;
  platform::Image* bannerTitle = nullptr;
  platform::Image* bannerLeft = nullptr;
  platform::Image* bannerRight = nullptr;
  session::ResultsPanelView results;
  FighterHud fighter;
};

// Pause-menu buttons report the action their layout names.
BattleHud buildBattleHud(platform::UiElement& root, const HudLayout& layout,
                         std::function<void(const std::string& action)> onAction);

}  // namespace dojo::app
