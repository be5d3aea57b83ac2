// One style of spectrum bar: how its body, glow and particles look. Plain record.
#pragma once

namespace dojo::frontend {

struct BarTemplate {
  bool glow = true;        // draws the translucent glow behind the body
  bool particles = true;   // the bar's own emitter
  float particleSize = 3;  // pixels
  int particleCount = 6;   // a start of the bar's emitter
};

}  // namespace dojo::frontend
