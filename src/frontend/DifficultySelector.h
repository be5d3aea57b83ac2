// The difficulty choice of a level screen: four buttons used as one radio group (Practice,
// Normal, Hard, Expert) and the chosen one's description below them. Pointer, keys and pad
// reach each button; using one chooses it. Shared by the level select and the custom-track
// screen. Main thread.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "frontend/MenuTheme.h"
#include "platform/ui/UiElement.h"
#include "session/Difficulty.h"

namespace dojo::platform {
class Text;
}

namespace dojo::frontend {

class MenuButton;

struct DifficultySelectorLook {
  std::array<std::string, 4> names;         // by Difficulty
  std::array<std::string, 4> descriptions;  // by Difficulty
  float font = 20;
  MenuTheme theme;
};

class DifficultySelector : public platform::UiElement {
 public:
  DifficultySelector(platform::Rect rectInParent, DifficultySelectorLook look);

  // After every change, whoever made it.
  std::function<void(session::Difficulty)> onChanged;

  session::Difficulty difficulty() const { return difficulty_; }
  void setDifficulty(session::Difficulty difficulty);
  MenuButton& button(session::Difficulty difficulty) { return *buttons_[index(difficulty)]; }
  const std::string& description() const;

 protected:
  void drawSelf(platform::DrawList& list, const platform::Rect& screen,
                const platform::UiDrawState& state) const override;

 private:
  static std::size_t index(session::Difficulty d) { return static_cast<std::size_t>(d); }

  DifficultySelectorLook look_;
  std::array<MenuButton*, 4> buttons_{};
  platform::Text* description_ = nullptr;
  session::Difficulty difficulty_ = session::Difficulty::Practice;
};

}  // namespace dojo::frontend
