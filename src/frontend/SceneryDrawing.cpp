/*
 * Draws a stage's sky, ground and props as flat shapes with a sense of depth. drawScenery sets the
 * order: a baked backdrop if there is one, the sky, the caller's own drawing, then the props from
 * far to near. projectDepth places props and grid lines by pulling them towards a vanishing point
 * on the horizon, and fogShare tells how far distance turns a prop's colours to haze. No scene
 * state is kept between frames: motion comes from the time, camera and prop poses passed in.
 */
#include "frontend/SceneryDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "combat/Scenery.h"

namespace dojo::frontend {

namespace {

using platform::Color;
using platform::Vec2;

constexpr float degrees = std::numbers::pi_v<float> / 180.0f;

// A repeatable fraction from 0 up to but not including 1: the same index and salt give the same
// value each frame, so stars and clouds keep their places. Different salts give one object
// independent values. The low 24 bits fit a float exactly, so the division cannot round up to 1.
float hashed(int index, int salt) {
  std::uint32_t h =
      static_cast<std::uint32_t>(index) * 0x9E3779B1u + static_cast<std::uint32_t>(salt) * 0x7FEB352Du;
  h ^= h >> 16;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Multiplies channels as fractions of 255; adding 127 rounds to the nearest step. White leaves the
// other colour unchanged, and 128 times 128 gives 64.
Color times(Color a, Color b) {
  auto m = [](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>((static_cast<int>(x) * static_cast<int>(y) + 127) / 255);
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

void band(platform::DrawList& list, float top, float bottom, float width, Color upper, Color lower) {
  // Corners run top left, top right, bottom right, bottom left, and the colours follow the same
  // order.
  list.add(platform::PolygonCommand{{{0, top}, {width, top}, {width, bottom}, {0, bottom}},
                                    {upper, upper, lower, lower}});
}

void disc(platform::DrawList& list, Vec2 c, float r, Color inner, Color outer, int corners = 24) {
  platform::PolygonCommand p;
  for (int i = 0; i < corners; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(corners);
    p.points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    // Screen y grows downwards, so the first half of the corners is the lower half of the disc.
    // `outer` therefore colours the bottom and `inner` the top, not the rim and the middle.
    p.colors.push_back(i < corners / 2 ? outer : inner);
  }
  list.add(std::move(p));
}

}  // namespace

// Shrinks a point towards the vanishing point by focal / (focal + z). With a focal length of 800,
// a point 800 deep has scale 0.5 and lands halfway between its flat position and the vanishing
// point. A focal length of zero or less turns depth off.
DepthPoint projectDepth(const platform::Camera& camera, const StageDepth& depth, platform::Vec3 world) {
  // Points in front of the fighter's plane are treated as on it, which keeps the divisor from
  // reaching zero.
  const float z = std::max(world.z, 0.0f);
  const float scale = depth.focal > 0 ? depth.focal / (depth.focal + z) : 1.0f;
  const Vec2 flat = camera.worldToScreen({world.x, world.y});
  const Vec2 vanishing{camera.viewport().x * 0.5f, depth.horizonY};
  return {vanishing + (flat - vanishing) * scale, scale};
}

float fogShare(float density, float z) {
  // Written as negated comparisons so that NaN also gives no fog.
  if (!(density > 0) || !(z > 0)) return 0;
  // Fog thickens quickly at first and then levels off: a density of 0.001 at depth 1000 gives 1 -
  // 1/e, about 0.63.
  return std::clamp(1 - std::exp(-density * z), 0.0f, 1.0f);
}

namespace {

// The sky's colour at a row above the horizon: sky colour at the top, haze at the horizon.
Color skyAt(const combat::SceneryConfig& config, float y, float horizon) {
  // The middle and haze mixes and the break at 0.6 match the two bands in drawSky; change them
  // together, or the sky looks different with and without a backdrop.
  const Color middle = platform::mix(config.skyColor, config.equatorColor, 0.5f);
  const Color haze = platform::mixRgb(config.equatorColor, config.fogColor, 0.5f);
  const float t = horizon > 0 ? y / horizon : 1;
  return t < 0.6f ? platform::mix(config.skyColor, middle, t / 0.6f)
                  : platform::mix(middle, haze, (t - 0.6f) / 0.4f);
}

Color groundAt(const combat::SceneryConfig& config, float y, float horizon, float height) {
  // The same 0.85 fog share as the ground band in drawSky.
  const Color far = platform::mixRgb(config.groundColor, config.fogColor, 0.85f);
  // A horizon at or below the picture's bottom leaves no ground to spread over, so the share is
  // fixed at 1 instead of dividing by zero.
  return platform::mix(far, config.groundColor, height > horizon ? (y - horizon) / (height - horizon) : 1);
}

}  // namespace

// Paints sky, ground and floor once into a texture, one colour per row. The floor below floorY
// runs from a lightened to a darkened ground colour, a strip that the bands in drawSky do not
// have.
std::shared_ptr<const platform::PixelTexture> bakeBackdrop(const combat::SceneryConfig& config, int width,
                                                           int height, float horizonY, float floorY) {
  auto picture = std::make_shared<platform::PixelTexture>(width, height);
  const float h = static_cast<float>(height);
  const float horizon = std::clamp(horizonY, 0.0f, h);
  const Color light = platform::mixRgb(config.groundColor, {255, 255, 255, 255}, 0.08f);
  const Color dark = platform::mixRgb(config.groundColor, {0, 0, 0, 255}, 0.35f);
  for (int y = 0; y < height; ++y) {
    // Rows are sampled at their centre.
    const float fy = static_cast<float>(y) + 0.5f;
    const Color c = fy < horizon  ? skyAt(config, fy, horizon)
                    : fy < floorY ? groundAt(config, fy, horizon, h)
                                  : platform::mix(light, dark, h > floorY ? (fy - floorY) / (h - floorY) : 0);
    // Rows are packed with four bytes to a pixel; widening before multiplying keeps the offset out
    // of int range trouble.
    std::uint8_t* row =
        picture->bytes().data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
    for (int x = 0; x < width; ++x) {
      row[x * 4] = c.r;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.b;
      row[x * 4 + 3] = 255;
    }
  }
  return picture;
}

// Draws the gradients only when asked, as a baked backdrop already holds them, while stars, sun,
// moon, clouds and grid are drawn either way because they move.
void drawSky(platform::DrawList& list, const platform::Camera& camera, const StageDepth& depth,
             const combat::SceneryConfig& config, float time, bool gradients) {
  const float w = camera.viewport().x;
  const float h = camera.viewport().y;
  const float horizon = std::clamp(depth.horizonY, 0.0f, h);
  if (gradients) {
    const Color haze = platform::mixRgb(config.equatorColor, config.fogColor, 0.5f);
    const Color middle = platform::mix(config.skyColor, config.equatorColor, 0.5f);
    band(list, 0, horizon * 0.6f, w, config.skyColor, middle);
    band(list, horizon * 0.6f, horizon, w, middle, haze);
  }
  // Things in the sky pass slowest of all.
  const float drift = -camera.position.x * camera.zoom * 0.02f;
  switch (config.skyMaterial) {
    case combat::SkyMaterial::Gradient:
      break;
    case combat::SkyMaterial::Stars:
      for (int i = 0; i < 90; ++i) {
        // fmod keeps the sign of its argument, so four extra spans keep it positive while the
        // drift stays above minus four spans. Stars wrap between 20 left of the screen and 20
        // right of it, out of sight.
        const float x = std::fmod(hashed(i, 1) * (w + 40) + drift + 4 * (w + 40), w + 40) - 20;
        const float y = hashed(i, 2) * horizon * 0.85f;
        // Swings between 0.1 and 1, so a star never goes out; the hashed speed and phase keep the
        // stars from blinking together.
        const float twinkle = 0.55f + 0.45f * std::sin(time * (1 + 2 * hashed(i, 3)) + 6.3f * hashed(i, 4));
        const float r = 1 + 1.6f * hashed(i, 5);
        const Color c = platform::withAlpha({255, 250, 235, 255}, twinkle);
        list.add(platform::PolygonCommand{{{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}}, {c}});
      }
      break;
    case combat::SkyMaterial::Sun:
    case combat::SkyMaterial::Moon: {
      const bool sun = config.skyMaterial == combat::SkyMaterial::Sun;
      const Vec2 c{w * 0.72f + drift, horizon * (sun ? 0.62f : 0.3f)};
      const float r = sun ? h * 0.16f : h * 0.07f;
      const Color glow =
          platform::withAlpha(sun ? Color{255, 200, 120, 255} : Color{230, 235, 255, 255}, 0.18f);
      disc(list, c, r * 1.7f, glow, glow, 32);
      disc(list, c, r, sun ? Color{255, 236, 170, 255} : Color{244, 244, 232, 255},
           sun ? Color{255, 150, 90, 255} : Color{200, 205, 220, 255}, 40);
      // The moon becomes a crescent by covering part of it with a smaller disc in the sky's
      // colour, shifted right and up, so this disc must come last.
      if (!sun)
        disc(list, {c.x + r * 0.35f, c.y - r * 0.15f}, r * 0.8f, config.skyColor, config.skyColor, 32);
      break;
    }
    case combat::SkyMaterial::Clouds:
      for (int i = 0; i < 7; ++i) {
        const float span = w + 600;
        // Centres wrap between -300 and w + 300. A cloud reaches at most 260 to each side, so it
        // is wholly off the screen when it jumps across.
        const float x =
            std::fmod(hashed(i, 6) * span + time * (6 + 10 * hashed(i, 7)) + drift + 4 * span, span) - 300;
        const float y = horizon * (0.08f + 0.4f * hashed(i, 8));
        const float rx = 120 + 140 * hashed(i, 9);
        const Color top =
            platform::withAlpha(platform::mixRgb(config.equatorColor, {255, 255, 255, 255}, 0.3f), 0.55f);
        const Color under = platform::withAlpha(config.skyColor, 0.4f);
        platform::PolygonCommand cloud;
        for (int k = 0; k < 16; ++k) {
          const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / 16.0f;
          cloud.points.push_back({x + rx * std::cos(a), y + rx * 0.28f * std::sin(a)});
          // A positive sine is the lower half on screen, which takes the underside colour.
          cloud.colors.push_back(std::sin(a) > 0 ? under : top);
        }
        list.add(std::move(cloud));
      }
      break;
    case combat::SkyMaterial::Grid: {
      const Vec2 c{w * 0.5f, horizon};
      const float r = h * 0.2f;
      disc(list, c, r, {255, 80, 200, 255}, {255, 210, 90, 255}, 40);
      // Stripes cut across the sun's lower half.
      for (int i = 0; i < 5; ++i) {
        // Stripes climb from the horizon in steps of 3% of the height and thicken from 3 to 7
        // pixels on the way up.
        const float y = horizon - h * 0.03f * static_cast<float>(i + 1);
        const float t = 3 + static_cast<float>(i);
        list.add(platform::PolygonCommand{{{c.x - r, y}, {c.x + r, y}, {c.x + r, y + t}, {c.x - r, y + t}},
                                          {config.skyColor}});
      }
      break;
    }
  }
  // The ground, from the fogged horizon down to the fighter's plane and past it.
  if (gradients)
    band(list, horizon, h, w, platform::mixRgb(config.groundColor, config.fogColor, 0.85f),
         config.groundColor);
  if (config.skyMaterial == combat::SkyMaterial::Grid) {
    // Lines fixed to the world running to the vanishing point, and rows receding to the horizon.
    const Color line = platform::withAlpha({255, 70, 210, 255}, 0.7f);
    const float spacing = 120;
    // Starts on a multiple of the spacing, so lines stay put in the world as the camera moves: at
    // camera x 50 the first line is at -3960.
    const float first = std::floor((camera.position.x - 4000) / spacing) * spacing;
    for (float x = first; x < camera.position.x + 4000; x += spacing) {
      const Vec2 near = projectDepth(camera, depth, {x, 0, 0}).screen;
      const Vec2 away = projectDepth(camera, depth, {x, 0, 6000}).screen;
      // One pixel wide: a thicker slanted line is shaded over its whole bounding box.
      list.add(platform::LineCommand{near.x, near.y, away.x, away.y, line, 1});
    }
    for (int i = 0; i < 10; ++i) {
      const float z = std::fmod(static_cast<float>(i) * 220 - time * 180 + 2200, 2200);
      const float y = projectDepth(camera, depth, {0, 0, z}).screen.y;
      list.add(
          platform::FillRectCommand{{0, y - 1, w, 2}, platform::withAlpha(line, 1 - fogShare(0.0012f, z))});
    }
  }
}

// Draws one prop as its template's shapes, each point scaled, turned and placed around the prop's
// projected foot. A template index outside the list or a non-finite position draws nothing.
void drawProp(platform::DrawList& list, const platform::Camera& camera, const StageDepth& depth,
              const combat::SceneryConfig& config, const combat::Prop& prop) {
  if (prop.templateIndex < 0 || prop.templateIndex >= static_cast<int>(config.templates.size())) return;
  const combat::PropTemplate& t = config.templates[static_cast<std::size_t>(prop.templateIndex)];
  const combat::PropPose& pose = prop.pose;
  const platform::Vec3 at = depth.origin + pose.position;
  if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) return;
  const DepthPoint foot = projectDepth(camera, depth, at);
  const float pixels = camera.zoom * foot.scale;
  // Turning about x or y shows the flat picture foreshortened; about z it turns on screen.
  const float sx = pose.scale.x * std::cos(pose.euler.y * degrees);
  const float sy = pose.scale.y * std::cos(pose.euler.x * degrees);
  const float c = std::cos(pose.euler.z * degrees);
  const float s = std::sin(pose.euler.z * degrees);
  const float fog = fogShare(config.fogDensity, at.z);
  const float alpha = std::clamp(pose.groupAlpha, 0.0f, 1.0f);
  const Color tint = pose.color;
  // Scales first, then turns, then flips y, since shapes count upwards and the screen downwards.
  // At 2 pixels per unit and a z turn of 90 degrees, the point (10, 0) lands 20 pixels above the
  // foot.
  auto screen = [&](Vec2 p) {
    const float x = p.x * sx;
    const float y = p.y * sy;
    return Vec2{foot.screen.x + (x * c - y * s) * pixels, foot.screen.y - (x * s + y * c) * pixels};
  };
  auto shade = [&](Color base) {
    // The tint goes on before the fog, so it colours the prop and not the haze over it.
    Color color = platform::mixRgb(times(base, tint), config.fogColor, fog);
    return platform::withAlpha(color, alpha);
  };
  for (const combat::PropShape& shape : t.shapes) {
    platform::PolygonCommand polygon;
    // A shape without points is a circle given by centre and radius; one without a positive radius
    // is skipped.
    if (shape.points.empty()) {
      if (!(shape.radius > 0)) continue;
      // Corners grow with the size on screen, from 8 to 40: a radius of 50 at one pixel per unit
      // gets 33.
      const int corners = std::clamp(static_cast<int>(shape.radius * pixels * 0.5f) + 8, 8, 40);
      for (int i = 0; i < corners; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(corners);
        polygon.points.push_back(screen(
            {shape.centre.x + shape.radius * std::cos(a), shape.centre.y + shape.radius * std::sin(a)}));
        // Spreads the colours evenly round the circle: with two colours and eight corners, corners
        // 0 to 3 take the first and 4 to 7 the second.
        polygon.colors.push_back(shade(shape.colors.empty()
                                           ? Color{}
                                           : shape.colors[std::min<std::size_t>(
                                                 i * shape.colors.size() / static_cast<std::size_t>(corners),
                                                 shape.colors.size() - 1)]));
      }
    } else {
      for (std::size_t i = 0; i < shape.points.size(); ++i) {
        polygon.points.push_back(screen(shape.points[i]));
        // When there are fewer colours than points, the last colour serves the remaining points.
        const Color base =
            shape.colors.empty() ? Color{} : shape.colors[std::min(i, shape.colors.size() - 1)];
        polygon.colors.push_back(shade(base));
      }
    }
    list.add(std::move(polygon));
  }
}

void drawScenery(platform::DrawList& list, const platform::Camera& camera, const StageDepth& depth,
                 const combat::Scenery& scenery, float time,
                 const std::shared_ptr<const platform::PixelTexture>& backdrop,
                 const std::function<void(platform::DrawList&)>& behindProps) {
  const combat::SceneryConfig& config = scenery.config();
  if (backdrop) {
    static const std::string name = "stage/backdrop";
    // The picture is listed under its name before the sprite that refers to that name.
    list.add(platform::PictureCommand{name, backdrop});
    list.add(
        platform::SpriteCommand{name, {}, {0, 0, camera.viewport().x, camera.viewport().y}, 0, {}, false});
  }
  drawSky(list, camera, depth, config, time, backdrop == nullptr);
  // Whatever the caller draws here lies over the sky and ground but beneath every prop.
  if (behindProps) behindProps(list);
  // The pointers lead into the scenery's own bands, so they are used within this call and not
  // kept.
  std::vector<const combat::Prop*> props;
  for (const combat::PropBand& band : scenery.bands())
    for (const combat::Prop& prop : band.props()) props.push_back(&prop);
  // Farthest first, so nearer props cover those behind. The stable sort keeps props of equal depth
  // in band order, so they do not swap from frame to frame.
  std::ranges::stable_sort(props, [](const combat::Prop* a, const combat::Prop* b) {
    return a->pose.position.z > b->pose.position.z;
  });
  const float w = camera.viewport().x;
  for (const combat::Prop* prop : props) {
    // Props wholly off the picture cost nothing: a generous margin for their size.
    const DepthPoint foot = projectDepth(camera, depth, depth.origin + prop->pose.position);
    // Allows 900 world units to each side at the prop's own scale: zoom 0.5 and depth scale 0.5
    // give 225 pixels. Parts of a prop reaching farther than that from its foot can vanish at the
    // screen's edge.
    const float margin = 900 * camera.zoom * foot.scale;
    if (foot.screen.x < -margin || foot.screen.x > w + margin) continue;
    drawProp(list, camera, depth, config, *prop);
  }
}

}  // namespace dojo::frontend
