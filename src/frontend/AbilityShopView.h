// The ability shop panel over the main menu: the points, a grid of ability buttons, the bar of
// switched-on abilities (copies that switch off when clicked), the unlock dialog and the reset
// and back buttons, drawing the shop's state and handing clicks to it. Pointer, arrows with
// Return and Escape, and the pad's d-pad, south and east reach every control. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/AbilityShop.h"
#include "frontend/AbilityShopLayout.h"
#include "frontend/MenuTheme.h"
#include "frontend/UiCanvasComponent.h"

namespace dojo::platform {
class CanvasGroup;
class Text;
}  // namespace dojo::platform

namespace dojo::combat {
class AbilityManager;
}

namespace dojo::frontend {

class AbilityButton;
class AbilityIcon;
class MenuButton;

class AbilityShopView : public UiCanvasComponent {
 public:
  // The manager must outlive the view.
  AbilityShopView(const platform::Input& input, platform::Rect screen, combat::AbilityManager& manager,
                  AbilityShopLayout layout, MenuTheme theme = {});

  // Back, or Escape / the pad's east button while no dialog is open.
  std::function<void()> onClose;

  combat::AbilityShop& shop() { return shop_; }
  const std::vector<AbilityButton*>& gridButtons() const { return grid_; }
  std::vector<AbilityButton*> barButtons() const;
  MenuButton& resetButton() { return *reset_; }
  MenuButton& backButton() { return *back_; }
  MenuButton& unlockButton() { return *unlock_; }
  MenuButton& cancelButton() { return *cancel_; }
  bool dialogVisible() const;
  const std::string& pointsText() const;
  const std::string& noticeText() const;
  const std::string& dialogLine() const;

 protected:
  void awake() override;
  void update() override;

 private:
  void build();
  void buildDialog(platform::UiElement& root);
  void refresh();
  void rebuildBar();
  void setNotice(std::string text);
  // Runs after the canvas update: an action rebuilds the bar, maybe the clicked copy itself.
  void later(std::function<void()> action) { pending_ = std::move(action); }
  void click(const std::string& name);
  AbilityButton* gridButton(const std::string& name) const;

  combat::AbilityShop shop_;
  AbilityShopLayout layout_;
  MenuTheme theme_;
  std::function<void()> pending_;
  int maxActive_ = 0;

  platform::CanvasGroup* main_ = nullptr;
  platform::CanvasGroup* dialog_ = nullptr;
  platform::Text* points_ = nullptr;
  std::string notice_;
  std::vector<platform::Text*> noticeLines_;
  platform::UiElement* bar_ = nullptr;
  std::vector<AbilityButton*> grid_;
  MenuButton* reset_ = nullptr;
  MenuButton* back_ = nullptr;
  AbilityIcon* dialogIcon_ = nullptr;
  platform::Text* dialogTitle_ = nullptr;
  platform::Text* dialogCost_ = nullptr;
  platform::Text* dialogDescription_ = nullptr;
  std::vector<platform::Text*> wrapLines_;  // the description, line by line
  platform::Text* dialogLine_ = nullptr;
  MenuButton* unlock_ = nullptr;
  MenuButton* cancel_ = nullptr;
};

}  // namespace dojo::frontend
