// One ability in the shop: its picture and title on a plate, greyed with a padlock while the
// ability is locked, with a lit ring and a check mark while it is switched on. Clicking hands
// the ability's name to onClick's owner. Main thread.
#pragma once

#include <string>

#include "combat/AbilityState.h"
#include "frontend/MenuTheme.h"
#include "platform/ui/Button.h"

namespace dojo::platform {
class Text;
}

namespace dojo::frontend {

class AbilityIcon;

class AbilityButton : public platform::Button {
 public:
  AbilityButton(platform::Rect rectInParent, const MenuTheme& theme, std::string abilityName,
                const std::string& title, const std::string& picture, float titleSize);

  std::string abilityName;

  void setState(combat::AbilityState state);
  combat::AbilityState state() const { return state_; }
  bool lockedLook() const { return state_ == combat::AbilityState::Locked; }
  bool activeMarker() const { return state_ == combat::AbilityState::Active; }
  AbilityIcon& icon() { return *icon_; }
  const AbilityIcon& icon() const { return *icon_; }

 protected:
  void drawSelf(platform::DrawList& list, const platform::Rect& screen,
                const platform::UiDrawState& state) const override;

 private:
  MenuTheme theme_;
  combat::AbilityState state_ = combat::AbilityState::Locked;
  AbilityIcon* icon_;
  platform::Text* title_ = nullptr;
};

}  // namespace dojo::frontend
