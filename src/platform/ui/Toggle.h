// An on/off control, and the group that keeps at most one of its toggles on (radio buttons,
// tab pages). A group is a plain object, not an element; toggles and group unlink themselves
// from each other when either is destroyed.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/ui/Selectable.h"

namespace dojo::platform {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  using Selectable::Selectable;
  ~Toggle() override;

  std::function<void(bool)> onValueChanged;
  Color checkColor{40, 40, 40, 255};

  bool isOn() const { return on; }
  // Notifies onValueChanged when the state changes.
  void setIsOn(bool value);
  void setIsOnWithoutNotify(bool value);
  void setGroup(ToggleGroup* newGroup);
  ToggleGroup* group() const { return owner; }

  void click() override;

 protected:
  void drawSelf(DrawList& list, const Rect& screen, const UiDrawState& state) const override;

 private:
  friend class ToggleGroup;
  void change(bool value, bool notify);

  bool on = false;
  ToggleGroup* owner = nullptr;
};

class ToggleGroup {
 public:
  ToggleGroup() = default;
  ~ToggleGroup();
  ToggleGroup(const ToggleGroup&) = delete;
  ToggleGroup& operator=(const ToggleGroup&) = delete;

  // When false, clicking the toggle that is on leaves it on.
  bool allowSwitchOff = false;

  Toggle* activeToggle() const;
  void setAllTogglesOff();
  std::span<Toggle* const> toggles() const { return members; }

 private:
  friend class Toggle;
  void join(Toggle& toggle);
  void leave(Toggle& toggle);
  void turnedOn(Toggle& toggle, bool notify);

  std::vector<Toggle*> members;
};

}  // namespace dojo::platform
