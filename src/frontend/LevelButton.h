// One catalogue level on the level select: a cover drawn from the level's number (sky, sun,
// hills, a gate), its number and title, the selected or unselected colour with a frame while
// chosen; while its rank is not reached, greyscale under a lock overlay saying "RANK n", and
// not clickable. Main thread.
#pragma once

#include <string>

#include "frontend/MenuTheme.h"
#include "platform/ui/Button.h"

namespace dojo::frontend {

struct LevelButtonLook {
  MenuTheme theme;
  platform::Color selectedColor;
  platform::Color unselectedColor;
  std::string lockText;  // "{rank}" stands for the rank the level needs
  float font = 20;
};

class LevelButton : public platform::Button {
 public:
  LevelButton(platform::Rect rectInParent, LevelButtonLook look, int number, std::string title,
              int requiredRank);

  int number() const { return number_; }
  int requiredRank() const { return requiredRank_; }
  bool isLocked() const { return locked_; }
  bool isChosen() const { return chosen_; }
  // What the lock overlay says.
  std::string lockLabel() const;

  void setLocked(bool locked);
  void setChosen(bool chosen);

 protected:
  void drawSelf(platform::DrawList& list, const platform::Rect& screen,
                const platform::UiDrawState& state) const override;

 private:
  void drawCover(platform::DrawList& list, const platform::Rect& cover, float alpha) const;
  platform::Color shade(platform::Color color, float alpha) const;

  LevelButtonLook look_;
  int number_;
  std::string title_;
  int requiredRank_;
  bool locked_ = false;
  bool chosen_ = false;
};

}  // namespace dojo::frontend
