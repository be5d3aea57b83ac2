// A sprite (or a plain colour when no sprite is set) tinted by a colour, optionally filled
// only in part: progress bars fill horizontally or vertically, cooldown rings radially.
#pragma once

#include <vector>

#include "platform/ui/UiElement.h"

namespace dojo::platform {

enum class FillMethod { None, Horizontal, Vertical, Radial };
// Horizontal fills from Left or Right, vertical from Bottom or Top; radial starts at the
// given edge's middle direction and sweeps round.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public UiElement {
 public:
  explicit Image(Rect rectInParent = {}, std::string spritePath = {});

  std::string sprite;  // resource path; empty draws a plain rectangle of `color`
  Color color;
  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;
  float fillAmount = 1;  // 0..1

  // The filled part in screen pixels as rectangles; radial fills are cut into bands of at
  // most two pixels' height.
  std::vector<Rect> filledRegions() const;

 protected:
  void drawSelf(DrawList& list, const Rect& screen, const UiDrawState& state) const override;
};

}  // namespace dojo::platform
