// A menu screen's interface: the title (pulsing on a beat), the subtitle and a column of
// buttons laid out from a MenuScreenLayout, in the player's language. The first button has the focus when the
// screen opens; using a button hands its action name to onAction, and so do Escape and the pad's east button
// with the layout's back action. Main thread.
#pragma once

#include <functional>
#include <string>

#include "frontend/MenuScreenLayout.h"
#include "frontend/UiCanvasComponent.h"

namespace dojo::platform {
class Text;
class Image;
}  // namespace dojo::platform

namespace dojo::frontend {

class MenuButton;

class MenuScreen : public UiCanvasComponent {
 public:
  MenuScreen(const platform::Input& input, platform::Rect screen, MenuScreenLayout layout);

  std::function<void(const std::string& action)> onAction;

  const MenuScreenLayout& layout() const { return layout_; }
  // By its action (buttons are named after it); null when the layout has no such button.
  MenuButton* button(const std::string& action);
  // By the action it hands on; null when no button has it.
  MenuButton* buttonForAction(const std::string& action);
  // 0 at rest, 1 right on a beat of the title pulse.
  float titlePulse() const;

 protected:
  void awake() override;
  void update() override;

 private:
  void build();

  MenuScreenLayout layout_;
  platform::Text* title_ = nullptr;
  platform::Image* titleGlow_ = nullptr;
  double pulseTime_ = 0;
};

}  // namespace dojo::frontend
