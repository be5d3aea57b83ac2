// Lesson 4's demonstration: a small fighter of the game's own figure striking left and right
// in turn, one strike per half pass of its animator's looping "blastbeat_tutor" clip, which the
// tutorial plays at the level's bpm / 120. Main thread.
#pragma once

#include "frontend/FighterLook.h"
#include "platform/drawing/Animator.h"
#include "platform/ui/UiElement.h"

namespace dojo::frontend {

class TutorialDemonstration : public platform::UiElement {
 public:
  static constexpr const char* blastbeatState = "blastbeat_tutor";
  // One pass: two strikes, a beat each at 120 bpm.
  static constexpr float clipSeconds = 1.0f;

  explicit TutorialDemonstration(platform::Rect rectInParent);

  platform::Animator animator;
  FighterLook look;

  // The strike shown now: 0, 1, 2 … counting from the start of the clip.
  int strikeIndex() const;

 protected:
  void drawSelf(platform::DrawList& list, const platform::Rect& screen,
                const platform::UiDrawState& state) const override;
};

}  // namespace dojo::frontend
