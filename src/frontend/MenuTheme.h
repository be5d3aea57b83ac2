// The colours of the menu screens, filled from the scene data.
#pragma once

#include "platform/drawing/DrawList.h"

namespace dojo::frontend {

struct MenuTheme {
  platform::Color backgroundTop{26, 20, 51, 255};
  platform::Color backgroundBottom{7, 6, 13, 255};
  platform::Color accent{255, 79, 139, 255};
  platform::Color accentSecondary{63, 208, 255, 255};
  platform::Color text{244, 241, 255, 255};
  platform::Color mutedText{164, 156, 196, 255};
  platform::Color button{35, 28, 64, 255};
  platform::Color buttonFocused{58, 43, 102, 255};
};

}  // namespace dojo::frontend
