// The Battle scene's interface, built from the HUD layout into a canvas: song progress, beat
// counter, combo bar and multiplier, the difficulty, the warm-up panel, the count-in with its
// dancers, combo-lost popup, blastbeat banner, pause button and hold overlay, pause menu, game-over banner,
// the results panel with its reason line, name entry, local leaderboard and buttons, and the fighter's score
// and miss marker. Hands back the controls that the scene assembly binds to the directors' display hooks and
// the frontend components, and that the results panel and fighter write to. Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "session/ResultsPanel.h"

namespace dojo::platform {
class CanvasGroup;
class Image;
class InputField;
class Selectable;
class Text;
class UiElement;
}  // namespace dojo::platform

namespace dojo::frontend {
class BannerPicture;
class CountInDancer;
class LeaderboardList;
}  // namespace dojo::frontend

namespace dojo::app {

struct HudLayout;

// What the fighter keeps up to date in the canvas. Its health and charge bars, weapon panel
// and damage flash are drawn by the battle view from the fighter's state instead.
struct FighterHud {
  platform::Text* scoreText = nullptr;
  platform::UiElement* missMarker = nullptr;
};

// The dialog that names and saves the run's replay.
struct SaveDialogView {
  platform::UiElement* panel = nullptr;
  platform::InputField* input = nullptr;
  platform::Text* message = nullptr;  // why the last save failed; empty otherwise
  platform::Selectable* firstButton = nullptr;
};

struct BattleHud {
  platform::Image* songProgressBar = nullptr;
  platform::Text* beatCounterText = nullptr;
  platform::Image* comboBar = nullptr;
  platform::Text* multiplierText = nullptr;
  platform::Text* difficultyText = nullptr;
  platform::Text* intensityText = nullptr;
  platform::Text* levelTitle = nullptr;
  platform::UiElement* warmUpPanel = nullptr;
  platform::Text* warmUpText = nullptr;
  platform::Image* warmUpBar = nullptr;
  platform::CanvasGroup* countInPanel = nullptr;
  platform::Text* countInNumber = nullptr;
  std::vector<frontend::CountInDancer*> countInDancers;
  platform::UiElement* comboLostPopup = nullptr;
  platform::UiElement* blastbeatBanner = nullptr;
  platform::UiElement* pauseMenu = nullptr;
  platform::Selectable* firstPauseButton = nullptr;  // focused when the menu opens
  // The HUD's pause button (a plate with its label, pressed by the mouse) and the overlay the
  // hold shows.
  platform::Image* holdButton = nullptr;
  platform::Text* holdLabel = nullptr;
  platform::UiElement* holdOverlay = nullptr;
  platform::UiElement* gameOverPanel = nullptr;
  frontend::BannerPicture* bannerTitle = nullptr;
  frontend::BannerPicture* bannerLeft = nullptr;
  frontend::BannerPicture* bannerRight = nullptr;
  platform::Text* gameOverReason = nullptr;
  session::ResultsPanelView results;
  platform::Text* resultsReason = nullptr;
  frontend::LeaderboardList* leaderboard = nullptr;
  platform::Selectable* firstResultsButton = nullptr;  // focused when the results open
  SaveDialogView saveDialog;
  // Shown in a replay: the playback speed and its keys.
  platform::UiElement* replayPanel = nullptr;
  platform::Text* replayText = nullptr;
  FighterHud fighter;
};

// Pause-menu and results buttons report the action their layout names.
BattleHud buildBattleHud(platform::UiElement& root, const HudLayout& layout,
                         std::function<void(const std::string& action)> onAction);

}  // namespace dojo::app
