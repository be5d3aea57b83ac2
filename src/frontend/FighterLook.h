// How the player's fighter and its HUD are drawn: colours, proportions and where the health
// bar, charge bar and weapon panel sit. Defaults give the look; the scene's data may replace them.
#pragma once

#include "platform/drawing/DrawList.h"

namespace dojo::frontend {

struct FighterLook {
  float scale = 1;  // world units per pose unit (the figure stands about 190 units tall)
  platform::Color gi{244, 241, 255, 255};
  platform::Color giShade{196, 190, 226, 255};  // the far limbs
  platform::Color trim{63, 208, 255, 255};      // belt and headband
  platform::Color skin{240, 196, 158, 255};
  platform::Color hair{34, 24, 44, 255};
  platform::Color outline{18, 12, 30, 255};
  platform::Color flash{255, 79, 139, 255};  // the damage flash tints towards it
  platform::Color blade{222, 232, 245, 255};
  platform::Color edge{255, 255, 255, 255};
  platform::Color handle{60, 34, 52, 255};
  platform::Color disc{255, 157, 224, 255};
  platform::Color scythe{176, 122, 255, 255};
  platform::Color trail{255, 255, 255, 255};  // strike arcs
  platform::Color charge{255, 210, 63, 255};  // charge aura and the charge bar
  platform::Color reach{63, 208, 255, 255};   // reach rings
  platform::Color shield{92, 200, 255, 255};
  platform::Color stun{255, 226, 90, 255};
};

struct FighterHudLayout {
  platform::Rect panel{20, 628, 360, 78};  // plate behind the two bars, screen pixels
  // The bars leave room at their right for the health figure, which never covers the bar.
  platform::Rect healthBar{92, 640, 214, 22};
  platform::Rect chargeBar{92, 674, 214, 16};
  platform::Rect weaponPanel{1124, 628, 136, 78};
  float font = 18;
  platform::Color plate{18, 14, 34, 220};
  platform::Color barBack{255, 255, 255, 38};
  platform::Color health{92, 255, 122, 255};
  platform::Color healthLow{255, 79, 139, 255};  // at a quarter of the health or less
  platform::Color charge{255, 210, 63, 255};
  platform::Color text{244, 241, 255, 255};
  platform::Color mutedText{164, 156, 196, 255};
};

}  // namespace dojo::frontend
