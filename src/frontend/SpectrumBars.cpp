/*
 * Turns two channels of spectrum values into bar heights, colours and particle bursts, and draws
 * the bars through the object's own camera. lateUpdate fetches the channels and hands them to
 * advance, which works through colours, bass, heights, particles and camera in that order, because
 * later steps read what earlier ones left in the members. rebuild creates the bars and ends in
 * applyLayout, which places them and, if allowed, the camera; a change of layout only moves the
 * existing bars. Layout changes can also write camera distance and height back into the settings.
 */
#include "frontend/SpectrumBars.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/ThrottledLog.h"
#include "platform/objects/Time.h"

namespace dojo::frontend {

namespace {

using platform::Color;
using platform::Vec3;

constexpr float pi = std::numbers::pi_v<float>;

// A factor that is not finite becomes 0, so a lerp driven by it leaves its value where it was.
float clamp01(float t) { return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f; }
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// A vector too short to have a direction yields straight up, so a bar lying on the centre (radius
// 0) still has somewhere to grow.
Vec3 normalized(Vec3 v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 1e-6f ? v * (1 / length) : Vec3{0, 1, 0};
}

// Camera distance and height by layout number 1 … 4.
constexpr float autoDistances[] = {300, 125, 175, 220};
constexpr float autoHeights[] = {40, 40, 40, 15};

}  // namespace

SpectrumBars::SpectrumBars(SpectrumBarsSettings initial, platform::Mixer* mixer,
                           platform::AudioSource* source, float viewportWidth, float viewportHeight)
    : settings(std::move(initial)), mixer_(mixer), source_(source), particles_(7) {
  camera.viewportWidth = viewportWidth;
  camera.viewportHeight = viewportHeight;
  rebuild();
}

const BarTemplate* SpectrumBars::chosenTemplate() const {
  const auto& chosen = settings.barStyle == 0 ? settings.barTemplateA : settings.barTemplateB;
  return chosen ? &*chosen : nullptr;
}

void SpectrumBars::rebuild() {
  bars_.clear();
  layoutNumber_ = static_cast<int>(settings.layout) + 1;
  // Both templates are required, even though a barStyle uses only one of them.
  if (!settings.barTemplateA || !settings.barTemplateB) {
    platform::log::warning("Please assign Sound Bar Prefabs to the script");
    setEnabled(false);
    return;
  }
  barCount_ = std::max(0, settings.barCountSetting);
  // The first half follows the left channel, the second half the right. With an odd count the last
  // bar belongs to neither and moves only in bass mode.
  halfCount_ = barCount_ / 2;
  float glowWidth = settings.look.barWidth - 1;
  // Style 0 gets a narrower glow: a bar 4 wide has 3 in style 1 but 3 * 0.5 - 0.5 = 1 here. The
  // floors below keep thin bars from ending up with none or a negative one.
  if (settings.barStyle == 0) glowWidth = glowWidth * 0.5f - 0.5f;
  const BarLook& look = settings.look;
  const Color first = look.colors.empty() ? Color{} : look.colors.front();
  current_ = {first.r / 255.0f, first.g / 255.0f, first.b / 255.0f, first.a / 255.0f};
  burstColor_ = look.useGradient ? look.bassParticleColor : first;
  const BarTemplate& style = *chosenTemplate();
  for (int i = 1; i <= barCount_; ++i) {
    SoundBar bar;
    bar.name = "SoundBar " + std::to_string(i);
    bar.width = settings.look.barWidth;
    bar.height = settings.minHeight;
    // Counting from 1 puts the last bar exactly at the gradient's end; with 100 bars the first
    // sits at 0.01.
    bar.color = look.useGradient ? look.gradient.evaluate(static_cast<float>(i) / barCount_) : first;
    bar.glowColor = platform::withAlpha(Color{first.r, first.g, first.b, 255}, look.glowAlpha);
    bar.glowWidth = settings.barStyle == 1 ? std::max(glowWidth, 1.0f) : std::max(glowWidth, 0.5f);
    bar.glow = style.glow;
    bar.particles = style.particles;
    bars_.push_back(bar);
  }
  applyLayout();
}

void SpectrumBars::applyLayout() {
  const int n = barCount_;
  const float r = settings.radius;
  const Vec3 m = settings.barParent;
  for (int i = 0; i < n; ++i) {
    SoundBar& bar = bars_[static_cast<std::size_t>(i)];
    const float fi = static_cast<float>(i);
    switch (settings.layout) {
      case BarLayout::Line:
        // The row spans ten radii and the last bar stops one step short of the far end: radius 65
        // and 100 bars give x from -325 to 318.5 in steps of 6.5.
        bar.position = {m.x - 5 * r + (r / n) * 10 * fi, m.y, m.z};
        bar.growth = {0, 1, 0};
        break;
      case BarLayout::Circle:
      case BarLayout::ExpandingCircle: {
        const float theta = fi * 2 * pi / n;
        bar.position = {m.x - std::cos(theta) * r, m.y, m.z - std::sin(theta) * r};
        // Facing the centre keeps the bar upright; tilted back by a quarter turn it grows outwards.
        bar.growth = settings.layout == BarLayout::Circle ? Vec3{0, 1, 0} : normalized(bar.position - m);
        break;
      }
      // Bars climb in even height steps from e = -1 + 1/n to 1 - 1/n while turning by a fixed
      // angle, which winds them round the sphere in a spiral. f is the ring's radius at height e;
      // the max keeps rounding from handing sqrt a negative number.
      case BarLayout::Sphere: {
        const float step = 2.0f / n;
        const float e = step * 0.5f + (step * fi - 1);
        const float f = std::sqrt(std::max(0.0f, 1 - e * e));
        const float phi = fi * 2.3999631f;
        bar.position = m + Vec3{std::cos(phi) * f * r, e * r, std::sin(phi) * f * r};
        bar.growth = normalized(bar.position - m);
        break;
      }
    }
  }
  updateSampleCount();
  // Order matters: the layout number selects the table entry, the entry overwrites cameraHeight,
  // and placeCamera then reads that height.
  if (settings.controlCamera) {
    previousLayoutNumber_ = layoutNumber_;
    layoutNumber_ = static_cast<int>(settings.layout) + 1;
    if (settings.autoCameraDistance) applyCameraDistance();
    placeCamera();
  }
}

// Sets the starting view of a layout. For the eye this mostly fixes a direction, since moveCamera
// rescales its distance from cameraTarget on the next advance.
void SpectrumBars::placeCamera() {
  const Vec3 p = settings.position;
  const float h = settings.cameraHeight;
  camera.fieldOfView = static_cast<float>(settings.fieldOfView);
  switch (settings.layout) {
    case BarLayout::Line:
      camera.eye = {p.x, p.y + h + 5, p.z - 170};
      camera.target = settings.cameraTarget;
      break;
    case BarLayout::Circle:
      camera.eye = {p.x, p.y + (h + 1) / 20, p.z + 5};
      camera.target = settings.barParent;
      break;
    case BarLayout::ExpandingCircle:
      camera.eye = {p.x, p.y + 55, p.z};
      camera.target = settings.barParent;
      break;
    case BarLayout::Sphere:
      camera.eye = {p.x, p.y + h + 5, p.z - 40};
      camera.target = settings.barParent;
      break;
  }
}

// Steps through numbers 1 to 4 and wraps at both ends; the enum value is one less than the number.
void SpectrumBars::nextLayout(bool next) {
  int number = layoutNumber_ + (next ? 1 : -1);
  if (number > 4) number = 1;
  if (number < 1) number = 4;
  layoutNumber_ = number;
  settings.layout = static_cast<BarLayout>(number - 1);
  applyLayout();
}

// Gives 512 to 8192 values; the default index 2 gives 2048. A changed index takes effect at the
// next layout change or direct call.
void SpectrumBars::updateSampleCount() { sampleCount_ = 512 << std::clamp(settings.sampleCountIndex, 0, 4); }

void SpectrumBars::applyCameraDistance() {
  const std::size_t at = static_cast<std::size_t>(std::clamp(layoutNumber_, 1, 4) - 1);
  settings.cameraDistance = autoDistances[at];
  settings.cameraHeight = autoHeights[at];
}

// Bad reads count as silence, so short channels and non-finite values cannot reach the heights.
// The warning appears once per object, since the same bins would otherwise report every frame.
float SpectrumBars::bin(std::span<const float> values, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= values.size()) {
    if (!warnedPastEnd_) {
      platform::log::warning("SpectrumBars: bin " + std::to_string(index) + " lies outside the spectrum of " +
                             std::to_string(values.size()) + " values; such bins read 0");
      warnedPastEnd_ = true;
    }
    return 0;
  }
  const float v = values[static_cast<std::size_t>(index)];
  return std::isfinite(v) ? v : 0.0f;
}

// Averages the louder channel of each low bin and applies the gain: a mean of 0.4 with gain 5
// gives 2.0, which passes the 1.5 threshold. The hit is counted even if the centre cannot be
// projected and no burst appears. advance consumes bassHit_ at the end of its frame.
void SpectrumBars::measureBass() {
  float sum = 0;
  for (int k = 0; k < bassBins; ++k) sum += std::max(bin(left_, k), bin(right_, k));
  bassLevel_ = sum / bassBins * settings.bassGain;
  if (!std::isfinite(bassLevel_)) bassLevel_ = 0;
  if (bassLevel_ >= 1.5f) {
    bassHit_ = true;
    ++bassHits_;
    if (settings.emitOnBass) {
      const auto centre = camera.project(settings.barParent);
      if (centre) {
        particles_.emit({.origin = centre->screen,
                         .speedMin = 80,
                         .speedMax = 320,
                         .gravity = {0, 120},
                         .lifetime = 0.9f,
                         .size = 4,
                         .color = burstColor_},
                        settings.bassEmitCount);
      }
    }
  }
}

// The timer starts at 0, so the first advance with time passing already moves on to the second
// colour, and the bars begin by fading away from the first.
void SpectrumBars::nextColor() {
  colorTimer_ = settings.look.colorInterval;
  if (settings.look.colors.empty()) return;
  colorIndex_ = (colorIndex_ + 1) % static_cast<int>(settings.look.colors.size());
}

platform::Color SpectrumBars::currentColor() const {
  auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255)); };
  return {channel(current_.r), channel(current_.g), channel(current_.b), channel(current_.a)};
}

// Each frame covers the fraction dt / colorBlendTime of the remaining gap, so the fade slows as it
// nears its goal: at a fraction of 0.1 a gap of 1 becomes 0.9, then 0.81. current_ stays in floats
// because rounding to bytes each frame would swallow small steps. A blend time of 0 jumps at once.
void SpectrumBars::blendColor() {
  const BarLook& look = settings.look;
  if (look.colors.empty()) return;
  const Color goal = look.colors[static_cast<std::size_t>(colorIndex_)];
  const float t = clamp01(look.colorBlendTime > 0 ? frameSeconds_ / look.colorBlendTime : 1.0f);
  current_ = {lerp(current_.r, goal.r / 255.0f, t), lerp(current_.g, goal.g / 255.0f, t),
              lerp(current_.b, goal.b / 255.0f, t), lerp(current_.a, goal.a / 255.0f, t)};
  applyColor(currentColor());
}

void SpectrumBars::applyColor(Color body) {
  const Color glow = platform::withAlpha(Color{body.r, body.g, body.b, 255}, settings.look.glowAlpha);
  for (SoundBar& bar : bars_) {
    bar.color = body;
    bar.glowColor = glow;
  }
  burstColor_ = body;
}

// Bursts from the bar's tip as projected this frame, so the height must be settled before the
// call.
void SpectrumBars::emitBar(const SoundBar& bar) {
  const BarTemplate* style = chosenTemplate();
  if (style == nullptr || !bar.particles) return;
  const auto top = camera.project(bar.position + bar.growth * bar.height);
  if (!top) return;
  particles_.emit({.origin = top->screen,
                   .angleMin = 240,
                   .angleMax = 300,
                   .speedMin = 40,
                   .speedMax = 120,
                   .gravity = {0, 160},
                   .lifetime = 0.5f,
                   .size = style->particleSize,
                   .color = bar.color},
                  style->particleCount);
}

void SpectrumBars::advance(float dt, std::span<const float> left, std::span<const float> right) {
  // A bad or negative frame time counts as no time passed, so timers and heights cannot run
  // backwards.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  frameSeconds_ = dt;
  // Copied into members because measureBass takes no arguments and reads the channels from there.
  left_.assign(left.begin(), left.end());
  right_.assign(right.begin(), right.end());
  const BarLook& look = settings.look;
  // Colours.
  if (look.cycleColors) {
    colorTimer_ -= dt;
    if (colorTimer_ < 0) nextColor();
    blendColor();
  } else if (look.useGradient && !gradientApplied_) {
    for (int i = 0; i < barCount_; ++i)
      bars_[static_cast<std::size_t>(i)].color =
          look.gradient.evaluate(static_cast<float>(i + 1) / barCount_);
    burstColor_ = look.bassParticleColor;
    gradientApplied_ = true;
  }
  // Bass.
  if (bassTimer_ <= 0) measureBass();
  // Heights.
  const bool cooldownOver = particleTimer_ <= 0;
  bool started = false;
  // Rises follow the proposed height; any lower proposal is ignored and the bar sinks towards
  // minHeight at fallSpeed instead. From 10 with minHeight 1.5, dt 0.1 and fallSpeed 3 it drops to
  // 7.45.
  auto settle = [&](SoundBar& bar, float next) {
    if (!std::isfinite(next)) next = settings.minHeight;
    if (next >= bar.height) {
      bar.height = next;
    } else {
      bar.height = lerp(bar.height, settings.minHeight, clamp01(dt * static_cast<float>(settings.fallSpeed)));
    }
  };
  auto sparkle = [&](const SoundBar& bar) {
    emitBar(bar);
    started = true;
  };
  if (settings.bassMode) {
    // Between measurements bassLevel_ keeps its last value, so the target holds, without the
    // boost, until the bass is measured again.
    const float target = bassLevel_ * settings.heightScale * (bassHit_ ? settings.bassBoost : 1.0f);
    const float rate = bassHit_ ? static_cast<float>(settings.fallSpeed) : settings.riseSpeed;
    for (SoundBar& bar : bars_) {
      settle(bar, lerp(bar.height, target, clamp01(dt * rate)));
      if (bassHit_ && settings.barParticles && cooldownOver) sparkle(bar);
    }
  } else {
    // With the defaults left bar i reads bin i and right bar i reads bin 67 + 3i. A left value of
    // 0.05 becomes 2.0 after its gain, enough to sparkle at 1.5, and aims for a height of 2.0 *
    // 1.5 * 3 = 9.
    for (int i = 0; i < halfCount_; ++i) {
      SoundBar& l = bars_[static_cast<std::size_t>(i)];
      const float lv = bin(left_, settings.leftStart + i * settings.leftStep) * settings.leftGain;
      settle(l, lerp(l.height, lv * settings.bassBoost * settings.heightScale,
                     clamp01(dt * settings.riseSpeed)));
      if (settings.barParticles && cooldownOver && lv >= settings.particleThreshold) sparkle(l);
      SoundBar& r = bars_[static_cast<std::size_t>(halfCount_ + i)];
      const float rv = bin(right_, settings.rightStart + i * settings.rightStep) * settings.rightGain;
      settle(r, lerp(r.height, rv * settings.rightBoost * settings.heightScale,
                     clamp01(dt * settings.riseSpeed)));
      if (settings.barParticles && cooldownOver && rv >= settings.particleThreshold) sparkle(r);
    }
  }
  particleTimer_ = started ? settings.particleCooldown : particleTimer_ - dt;
  // After a hit, measuring pauses until the hold has run out. With a hold of 0.05 and frames of
  // 0.02, three frames are skipped and the fourth measures again.
  if (bassHit_) {
    bassTimer_ = settings.bassHold;
    bassHit_ = false;
  } else {
    bassTimer_ -= dt;
  }
  particles_.update(dt);
  if (settings.controlCamera) moveCamera(dt);
}

// Pulls the eye to cameraDistance along its present direction from cameraTarget, then orbits it
// about the vertical axis at constant height. An eye on the target has no direction and stays put.
void SpectrumBars::moveCamera(float dt) {
  const Vec3 target = settings.cameraTarget;
  const Vec3 away = camera.eye - target;
  if (away.x * away.x + away.y * away.y + away.z * away.z > 1e-12f)
    camera.eye = target + normalized(away) * settings.cameraDistance;
  if (!settings.rotateCamera) return;
  const float angle = -settings.rotationSpeed * dt * pi / 180;
  if (!std::isfinite(angle)) return;
  const Vec3 offset = camera.eye - target;
  const float c = std::cos(angle), s = std::sin(angle);
  camera.eye = target + Vec3{offset.x * c + offset.z * s, offset.y, -offset.x * s + offset.z * c};
}

void SpectrumBars::lateUpdate() {
  const std::size_t size = static_cast<std::size_t>(sampleCount_);
  // Zero-filled, so without a mixer the bars see silence and sink.
  std::vector<float> left(size), right(size);
  // Changing the setting itself makes the fallback last, so the warning is not repeated each
  // frame, and it guarantees a source in the else branch below.
  if (!settings.listenToAll && source_ == nullptr) {
    platform::log::warning("No AudioSource detected 'Listen All Sounds' activated");
    settings.listenToAll = true;
  }
  if (settings.listenToAll) {
    if (mixer_ != nullptr) {
      mixer_->getSpectrumData(left, 0, settings.fftWindow);
      mixer_->getSpectrumData(right, 1, settings.fftWindow);
    }
  } else {
    if (!source_->clip())
      platform::ThrottledLog::shared().info("Assign an AudioClip to the AudioSource and Play it!");
    source_->getSpectrumData(left, 0, settings.fftWindow);
    source_->getSpectrumData(right, 1, settings.fftWindow);
  }
  advance(time().deltaTime(), left, right);
}

// Measures from the point to the nearest spot on the bar's centre line, less half the body's width
// in pixels. With a half width of 4, a pointer 9 pixels off gives 5 and counts; at 10 it gives 6
// and does not. Where bars overlap, the smallest result wins, not the nearest to the camera.
int SpectrumBars::barAt(platform::Vec2 point) const {
  int best = -1;
  float bestDistance = 6;  // pixels beyond the body's half width
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    const SoundBar& bar = bars_[i];
    const auto base = camera.project(bar.position);
    const auto top = camera.project(bar.position + bar.growth * bar.height);
    if (!base || !top) continue;
    const platform::Vec2 a = base->screen, b = top->screen, ab = b - a, ap = point - a;
    const float span = ab.x * ab.x + ab.y * ab.y;
    const float t = span > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / span, 0.0f, 1.0f) : 0.0f;
    const platform::Vec2 nearest = a + ab * t;
    const float distance = std::hypot(point.x - nearest.x, point.y - nearest.y) -
                           bar.width * 0.5f * (base->pixelsPerUnit + top->pixelsPerUnit) * 0.5f;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void SpectrumBars::draw(platform::DrawList& list) const {
  if (drawsItself) drawBars(list);
}

void SpectrumBars::drawBars(platform::DrawList& list) const {
  struct Seen {
    std::size_t index;
    platform::ProjectedPoint base, top;
  };
  std::vector<Seen> seen;
  seen.reserve(bars_.size());
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    const SoundBar& bar = bars_[i];
    const float height = std::isfinite(bar.height) ? bar.height : settings.minHeight;
    const auto base = camera.project(bar.position);
    const auto top = camera.project(bar.position + bar.growth * height);
    if (base && top) seen.push_back({i, *base, *top});
  }
  // Far bars first, so near ones cover them.
  std::ranges::sort(seen, [](const Seen& a, const Seen& b) { return a.base.depth > b.base.depth; });
  for (const Seen& s : seen) {
    const SoundBar& bar = bars_[s.index];
    const float pixels = (s.base.pixelsPerUnit + s.top.pixelsPerUnit) * 0.5f;
    // The glow goes first so that the narrower body covers its middle.
    if (bar.glow)
      list.add(platform::LineCommand{s.base.screen.x, s.base.screen.y, s.top.screen.x, s.top.screen.y,
                                     bar.glowColor, std::max(1.0f, (bar.width + bar.glowWidth) * pixels)});
    list.add(platform::LineCommand{s.base.screen.x, s.base.screen.y, s.top.screen.x, s.top.screen.y,
                                   bar.color, std::max(1.0f, bar.width * pixels)});
    // The tint lies over the body and has its own height, scale.y * heightScale, independent of
    // the bar's.
    if (static_cast<int>(s.index) == tint.index()) {
      const platform::Vec3 scale = tint.scale();
      const auto end = camera.project(bar.position + bar.growth * (scale.y * settings.heightScale));
      if (end)
        list.add(platform::LineCommand{s.base.screen.x, s.base.screen.y, end->screen.x, end->screen.y,
                                       tint.tint(), std::max(1.0f, scale.x * bar.width * pixels)});
    }
  }
  particles_.draw(list);
}

}  // namespace dojo::frontend
