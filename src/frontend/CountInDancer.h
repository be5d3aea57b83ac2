// A small dancer beside the count-in number: a figure drawn by code that bobs, swings its arms
// and steps once per pass of its animator's looping clip, which the count-in sets to the
// level's tempo. Main thread.
#pragma once

#include "platform/drawing/Animator.h"
#include "platform/ui/UiElement.h"

namespace dojo::frontend {

class CountInDancer : public platform::UiElement {
 public:
  static constexpr const char* danceState = "dance";

  // One beat of dancing at `referenceBpm` is one pass of the clip.
  CountInDancer(platform::Rect rectInParent, float referenceBpm);

  float referenceBpm() const { return referenceBpm_; }

  platform::Animator animator;
  platform::Color body;
  platform::Color accent;
  bool mirrored = false;  // steps the other way round, so a pair dances as mirror images

 protected:
  void drawSelf(platform::DrawList& list, const platform::Rect& screen,
                const platform::UiDrawState& state) const override;

 private:
  float referenceBpm_;
};

}  // namespace dojo::frontend
