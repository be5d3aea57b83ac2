// Short-lived particles for bursts (hits, bass pulses): emitted in one go, moved by their
// velocity and gravity, faded over their lifetime and drawn as small squares.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/drawing/DrawList.h"
#include "platform/drawing/Vec2.h"

namespace dojo::platform {

class Camera;

struct BurstSettings {
  Vec2 origin;
  // Directions are spread over [angleMin, angleMax] degrees (0 = +x, 90 = +y of the space the
  // particles live in), speeds over [speedMin, speedMax] units per second.
  float angleMin = 0, angleMax = 360;
  float speedMin = 50, speedMax = 150;
  Vec2 gravity;           // units per second squared
  float lifetime = 0.6f;  // seconds
  float size = 4;         // side of the square, in units of the space
  Color color;
  bool fade = true;  // alpha falls to 0 over the lifetime
};

class ParticleBurst {
 public:
  explicit ParticleBurst(std::uint32_t seed = 1) : random_(seed) {}

  void emit(const BurstSettings& settings, int count);
  void update(float dt);
  void clear() { particles_.clear(); }
  std::size_t aliveCount() const { return particles_.size(); }

  // Particles in screen pixels.
  void draw(DrawList& list) const;
  // Particles in world units, seen through the camera.
  void draw(DrawList& list, const Camera& camera) const;

 private:
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    Vec2 gravity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
    bool fade = true;
  };
  Color colorOf(const Particle& particle) const;

  std::vector<Particle> particles_;
  std::minstd_rand random_;
};

}  // namespace dojo::platform
