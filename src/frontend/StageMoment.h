// Where the fighter and the enemies stand in the battle's picture at one moment: what a
// screenshot shows, in numbers (autoplay prints them). Plain record.
#pragma once

namespace dojo::frontend {

struct StageMoment {
  float fighterX = 0;        // world units
  float cameraX = 0;         // the world x at the picture's centre
  float fighterScreenX = 0;  // pixels from the picture's left edge
  int enemiesOnScreen = 0;   // in play and at least partly inside the picture
  int enemiesInPlay = 0;     // active and not yet killed
};

}  // namespace dojo::frontend
