// The game's icon for the desktop (menus, docks, software centres): the fighter striking under
// the moon on a round dark stage, drawn with the game's own figure. Pure drawing.
#pragma once

namespace dojo::platform {
struct DrawList;
}

namespace dojo::frontend {

// The icon into a square of size × size pixels at the origin; the corners stay empty.
void drawAppIcon(platform::DrawList& list, float size);

}  // namespace dojo::frontend
