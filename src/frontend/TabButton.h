// One tab of a screen with pages: a plate and its label, lit in the active colours while its
// page shows, white (dimmed) otherwise. Main thread.
#pragma once

#include <string>

#include "frontend/MenuButton.h"

namespace dojo::frontend {

class TabButton : public MenuButton {
 public:
  TabButton(platform::Rect rectInParent, const MenuTheme& theme, std::string label, float labelSize);

  platform::Color activeImageColor;
  platform::Color activeLabelColor;

  bool isActive() const { return active_; }
  void setActive(bool on);

 protected:
  void drawSelf(platform::DrawList& list, const platform::Rect& screen,
                const platform::UiDrawState& state) const override;

 private:
  bool active_ = false;
};

}  // namespace dojo::frontend
