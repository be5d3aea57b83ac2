#include "frontend/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "combat/MoveTable.h"
#include "frontend/FighterFigure.h"
#include "frontend/FighterLook.h"
#include "frontend/FighterPose.h"
#include "platform/drawing/Camera.h"
#include "platform/drawing/DrawList.h"

namespace dojo::frontend {

namespace {

using platform::Color;

// The stage's colours (data/scenes/Battle.json's view), so the icon looks like the fight.
constexpr Color rim{255, 79, 139, 255};
constexpr Color skyTop{28, 21, 56, 255};
constexpr Color skyLow{107, 47, 79, 255};
constexpr Color moon{255, 233, 184, 255};
constexpr Color floor{42, 33, 64, 255};
constexpr Color hills{20, 15, 38, 255};

// A horizontal band of the disc of radius r about (c, c): from y to y + h, clipped to the disc.
void discBand(platform::DrawList& list, float c, float r, float y, float h, Color color) {
  const int rows = std::max(1, static_cast<int>(std::ceil(h)));
  for (int i = 0; i < rows; ++i) {
    const float top = y + h * static_cast<float>(i) / static_cast<float>(rows);
    const float mid = top + h / static_cast<float>(rows) / 2 - c;
    if (std::fabs(mid) >= r) continue;
    const float half = std::sqrt(r * r - mid * mid);
    list.add(
        platform::FillRectCommand{{c - half, top, 2 * half, h / static_cast<float>(rows) + 0.5f}, color});
  }
}

// The part of the circle (x, y, radius) that lies inside the disc, row by row.
void clippedCircle(platform::DrawList& list, float c, float r, float x, float y, float radius, Color color) {
  const int rows = std::max(1, static_cast<int>(std::ceil(2 * radius)));
  const float h = 2 * radius / static_cast<float>(rows);
  for (int i = 0; i < rows; ++i) {
    const float top = y - radius + h * static_cast<float>(i);
    const float mid = top + h / 2;
    const float dy = mid - y;
    const float dc = mid - c;
    if (std::fabs(dy) >= radius || std::fabs(dc) >= r) continue;
    const float half = std::sqrt(radius * radius - dy * dy);
    const float discHalf = std::sqrt(r * r - dc * dc);
    const float left = std::max(x - half, c - discHalf);
    const float right = std::min(x + half, c + discHalf);
    if (right > left) list.add(platform::FillRectCommand{{left, top, right - left, h + 0.5f}, color});
  }
}

}  // namespace

void drawAppIcon(platform::DrawList& list, float size) {
  const float s = size;
  const float c = s / 2;
  const float r = s * 0.47f;
  const float floorY = s * 0.76f;

  list.add(platform::CircleCommand{c, c, r, rim, true});
  const float inner = r - s * 0.035f;
  // The dusk sky in bands, the moon, the hills and the floor, all inside the rim.
  constexpr int skyBands = 12;
  const float top = c - inner;
  const float band = (floorY - top) / skyBands;
  for (int i = 0; i < skyBands; ++i) {
    const float t = static_cast<float>(i) / (skyBands - 1);
    discBand(list, c, inner, top + band * static_cast<float>(i), band, platform::mix(skyTop, skyLow, t));
  }
  list.add(platform::CircleCommand{s * 0.66f, s * 0.36f, s * 0.17f, moon, true});
  clippedCircle(list, c, inner, s * 0.14f, floorY + s * 0.08f, s * 0.2f, hills);
  clippedCircle(list, c, inner, s * 0.9f, floorY + s * 0.1f, s * 0.22f, hills);
  discBand(list, c, inner, floorY, c + inner - floorY, floor);
  discBand(list, c, inner, floorY - s * 0.008f, s * 0.016f, rim);

  // The fighter mid-slash with the katana, its arc still in the air.
  platform::Camera camera(s, s);
  camera.zoom = s / 400;
  camera.position = {30, (floorY - s / 2) / camera.zoom};
  FighterFigureState state;
  state.x = 0;
  state.facingLeft = false;
  state.move = {
      .value = combat::move::katanaPowerFirst, .comboStep = 1, .weapon = combat::WeaponKind::Katana};
  state.seconds = strikeSeconds + 0.16f;
  drawFighterFigure(list, camera, FighterLook{}, state);
}

}  // namespace dojo::frontend
