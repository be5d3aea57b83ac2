/*
 * Keeps a vector of live particles that emit appends to, update moves and thins out, and draw
 * turns into one square each. Directions and speeds come from a single seeded generator, so the
 * same seed and calls repeat the same burst.
 */
#include "platform/drawing/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/drawing/Camera.h"

namespace dojo::platform {

void ParticleBurst::emit(const BurstSettings& settings, int count) {
  if (count <= 0 || !(settings.lifetime > 0)) return;
  auto between = [this](float a, float b) {
    // Equal bounds return without using the generator, and reversed bounds are swapped because the
    // distribution requires the lower one first.
    return a == b ? a : std::uniform_real_distribution<float>(std::min(a, b), std::max(a, b))(random_);
  };
  particles_.reserve(particles_.size() + static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    float angle = between(settings.angleMin, settings.angleMax) * std::numbers::pi_v<float> / 180.0f;
    float speed = between(settings.speedMin, settings.speedMax);
    particles_.push_back({settings.origin,
                          {std::cos(angle) * speed, std::sin(angle) * speed},
                          settings.gravity,
                          0,
                          settings.lifetime,
                          settings.size,
                          settings.color,
                          settings.fade});
  }
}

void ParticleBurst::update(float dt) {
  if (!(dt > 0)) return;
  for (Particle& p : particles_) {
    // Velocity changes before position: from rest, gravity 100 and dt 0.1 give velocity 10 and a
    // move of 1 in that same step.
    p.velocity = p.velocity + p.gravity * dt;
    p.position = p.position + p.velocity * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

Color ParticleBurst::colorOf(const Particle& particle) const {
  Color color = particle.color;
  // update removes particles once age reaches lifetime, so the factor stays above 0; at half the
  // lifetime alpha 255 becomes 127.
  if (particle.fade) color.a = static_cast<std::uint8_t>(color.a * (1.0f - particle.age / particle.lifetime));
  return color;
}

void ParticleBurst::draw(DrawList& list) const {
  for (const Particle& p : particles_) {
    float half = p.size * 0.5f;
    list.add(FillRectCommand{{p.position.x - half, p.position.y - half, p.size, p.size}, colorOf(p)});
  }
}

void ParticleBurst::draw(DrawList& list, const Camera& camera) const {
  for (const Particle& p : particles_) camera.fillRect(list, p.position, {p.size, p.size}, colorOf(p));
}

}  // namespace dojo::platform
