// The banner of a level's end: a victory or defeat title between a pair of side pictures,
// faded in by its animator. Shown through the level director's display; main thread.
#pragma once

#include <string>

namespace dojo::platform {
class Animator;
class Image;
}  // namespace dojo::platform

namespace dojo::frontend {

class GameOverBanner {
 public:
  static constexpr const char* fadeInState = "game_over_fade_in";

  platform::Image* title = nullptr;
  platform::Image* leftSide = nullptr;
  platform::Image* rightSide = nullptr;
  platform::Animator* animator = nullptr;

  // Sprite resources of the two outcomes.
  std::string victoryTitle;
  std::string victoryLeft;
  std::string victoryRight;
  std::string defeatTitle;
  std::string defeatLeft;
  std::string defeatRight;

  void show(bool isVictory);
};

}  // namespace dojo::frontend
