// The banner of a level's end: a victory or defeat title between a pair of side pictures, all
// drawn by code (BannerPicture), and a line saying why the run ended; faded in by its animator.
// Shown through the level director's display; main thread.
#pragma once

#include <array>
#include <string>

#include "platform/drawing/DrawList.h"
#include "session/RunEndReason.h"

namespace dojo::platform {
class Animator;
class Text;
class UiElement;
}  // namespace dojo::platform

namespace dojo::frontend {

class BannerPicture;

class GameOverBanner {
 public:
  static constexpr const char* fadeInState = "game_over_fade_in";

  platform::UiElement* panel = nullptr;
  BannerPicture* title = nullptr;
  BannerPicture* leftSide = nullptr;
  BannerPicture* rightSide = nullptr;
  platform::Text* reasonText = nullptr;
  platform::Animator* animator = nullptr;

  // The pictures of the two outcomes, by BannerPicture's names, and the titles' words.
  std::string victoryTitle;
  std::string victorySide;
  std::string defeatTitle;
  std::string defeatSide;
  std::string victoryCaption;
  std::string defeatCaption;
  platform::Color victoryColor;
  platform::Color defeatColor;
  platform::Color trim;
  // By RunEndReason.
  std::array<std::string, 3> reasonTexts;

  void show(session::RunEndReason reason);
  void hide();
  bool shown() const { return shown_; }
  bool showsVictory() const { return victory_; }

 private:
  bool shown_ = false;
  bool victory_ = false;
};

}  // namespace dojo::frontend
