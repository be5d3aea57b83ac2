// A clickable control: a background (sprite or plain colour in the state colour) with its
// children (usually a Text label) on top; onClick runs on pointer click or submit.
#pragma once

#include <functional>

#include "platform/ui/Selectable.h"

namespace dojo::platform {

class Button : public Selectable {
 public:
  using Selectable::Selectable;

  std::function<void()> onClick;
  std::string sprite;  // empty: a plain rectangle

  void click() override;

 protected:
  void drawSelf(DrawList& list, const Rect& screen, const UiDrawState& state) const override;
};

}  // namespace dojo::platform
