// The designer values of a spectrum visualizer, with its defaults. Scene data fills every one;
// nothing here is read while it runs except through SpectrumBars. Plain record.
#pragma once

#include <optional>

#include "frontend/BarLayout.h"
#include "frontend/BarLook.h"
#include "frontend/BarTemplate.h"
#include "platform/audio/FftWindow.h"
#include "platform/objects/Vec3.h"

namespace dojo::frontend {

struct SpectrumBarsSettings {
  std::optional<BarTemplate> barTemplateA = BarTemplate{.glow = false};
  std::optional<BarTemplate> barTemplateB = BarTemplate{};
  int barStyle = 1;          // 0: barTemplateA, 1: barTemplateB
  platform::Vec3 position;   // where the visualizer stands (the camera tables start here)
  platform::Vec3 barParent;  // centre of the bars
  bool listenToAll = false;  // everything heard instead of the source
  int barCountSetting = 100;
  BarLayout layout = BarLayout::Line;
  float radius = 65;
  int sampleCountIndex = 2;  // spectrum size 512 << index
  platform::FftWindow fftWindow = platform::FftWindow::Blackman;
  bool bassMode = false;
  int leftStart = 0;
  int leftStep = 1;
  float leftGain = 40;
  int rightStart = 67;
  int rightStep = 3;
  float rightGain = 80;
  float rightBoost = 1.35f;
  float bassBoost = 1.5f;
  float heightScale = 3;
  float riseSpeed = 50;
  int fallSpeed = 3;
  float minHeight = 1.5f;
  float bassGain = 5;
  bool emitOnBass = true;
  int bassEmitCount = 100;
  float bassHold = 0.05f;
  bool barParticles = true;
  float particleThreshold = 1.5f;
  float particleCooldown = 0.005f;
  BarLook look;
  bool controlCamera = true;
  bool rotateCamera = true;
  bool autoCameraDistance = true;
  platform::Vec3 cameraTarget;
  float cameraDistance = 300;
  float cameraHeight = 40;
  float rotationSpeed = 15;  // degrees per second
  int fieldOfView = 60;
};

}  // namespace dojo::frontend
