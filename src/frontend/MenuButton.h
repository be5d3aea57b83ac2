// A menu button in the menu theme: a dark plate with a label, lit with an accent bar and
// outline while it has the focus, brighter under the pointer, darker while pressed.
#pragma once

#include "frontend/MenuTheme.h"
#include "platform/ui/Button.h"

namespace dojo::platform {
class Text;
}

namespace dojo::frontend {

class MenuButton : public platform::Button {
 public:
  MenuButton(platform::Rect rectInParent, const MenuTheme& theme, std::string label, float labelSize);

  platform::Text& label() { return *label_; }
  // The menu action it hands on, when it is a menu screen's button.
  std::string action;

 protected:
  void drawSelf(platform::DrawList& list, const platform::Rect& screen,
                const platform::UiDrawState& state) const override;

 private:
  MenuTheme theme_;
  platform::Text* label_;
};

}  // namespace dojo::frontend
