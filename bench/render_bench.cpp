// CPU time to draw a menu-like screen at 1280x720: a banded background, a logo sprite, the title,
// five buttons with labels, a particle burst; with and without the full-screen effects.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/drawing/ParticleBurst.h"
#include "platform/drawing/PixelTexture.h"
#include "platform/drawing/SdlRenderer.h"
#include "platform/drawing/Window.h"

namespace {

using namespace dojo::platform;

// The positions in menuScreen are written for this size; change them together.
constexpr int screenWidth = 1280;
constexpr int screenHeight = 720;

// Draws the logo and writes it to the temporary folder on the first call; later calls only return
// the path.
std::filesystem::path logoFile() {
  static const std::filesystem::path file = [] {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "dojo-render-bench-logo.png";
    PixelTexture logo(256, 256);
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        int dx = x - 128, dy = y - 128;
        // Opaque inside a circle of radius 120 around (128, 128), with a hard edge: at x = 128, y
        // = 9 is inside (119² < 120²) and y = 8 is not.
        std::uint8_t alpha = dx * dx + dy * dy < 120 * 120 ? 255 : 0;
        logo.setPixel(x, y, {static_cast<std::uint8_t>(x), 60, static_cast<std::uint8_t>(y), alpha});
      }
    }
    logo.savePng(path);
    return path;
  }();
  return file;
}

// Knows a single resource and answers nullopt for any other name. The logo is created when it is
// first looked up, not when the resolver is made.
ResourceResolver resolver() {
  return [](std::string_view name) -> std::optional<std::filesystem::path> {
    if (name == "ui/logo.png") return logoFile();
    return std::nullopt;
  };
}

DrawList menuScreen(const ParticleBurst& particles) {
  DrawList list;
  // 36 bands of 20 pixels fill the 720-pixel height. The colour casts cannot overflow: shade ends
  // at 20 + 35 * 3 = 125 and blue at 95.
  for (int band = 0; band < 36; ++band) {
    auto shade = static_cast<std::uint8_t>(20 + band * 3);
    list.add(FillRectCommand{{0, band * 20.0f, screenWidth, 20},
                             {shade, 10, static_cast<std::uint8_t>(60 + band), 255}});
  }
  list.add(SpriteCommand{"ui/logo", {}, {512, 40, 256, 256}, 0, {255, 255, 255, 230}, false});
  list.add(TextCommand{"DOWNBEAT DOJO", 640, 300, 72, {255, 230, 120, 255}, TextAlign::Center});
  list.add(TextCommand{"strike on the beat", 640, 380, 28, {200, 200, 220, 255}, TextAlign::Center});
  const char* labels[] = {"Play", "Custom Tracks", "Settings", "Shop", "Quit"};
  for (int i = 0; i < 5; ++i) {
    // Buttons start 56 pixels apart and are 46 high, leaving gaps of 10. The last spans 654 to
    // 700, and x from 490 to 790 centres them on 640, where the labels are aligned.
    Rect button{490, 430 + i * 56.0f, 300, 46};
    bool selected = i == 1;
    list.add(FillRectCommand{button, selected ? Color{90, 60, 160, 255} : Color{40, 30, 70, 220}});
    list.add(OutlineRectCommand{button, {255, 255, 255, 255}, selected ? 3.0f : 1.0f});
    list.add(TextCommand{labels[i], 640, button.y + 8, 26, {255, 255, 255, 255}, TextAlign::Center});
  }
  list.add(CircleCommand{100, 620, 40, {255, 255, 255, 80}, true});
  list.add(LineCommand{0, 700, 1280, 700, {255, 255, 255, 120}, 2});
  list.add(TextCommand{"v0.1.0", 1270, 690, 14, {160, 160, 160, 255}, TextAlign::Right});
  // Added last, after the whole menu, so the particles come at the end of the list.
  particles.draw(list);
  return list;
}

ParticleBurst burst() {
  ParticleBurst particles(11);
  BurstSettings settings;
  settings.origin = {640, 340};
  settings.gravity = {0, 300};
  settings.lifetime = 10;
  settings.color = {255, 200, 80, 255};
  particles.emit(settings, 80);
  // Moves the burst on by 0.2 s so that the particles have spread from the origin, well within the
  // lifetime of 10. It is not updated again, so every frame draws the same picture.
  particles.update(0.2f);
  return particles;
}

// The list is built once before the loop, so the figure covers rendering it, not assembling it.
// Effects are applied after the list is drawn and before the frame ends.
void drawFrames(benchmark::State& state, Renderer& renderer, bool effects) {
  ParticleBurst particles = burst();
  DrawList list = menuScreen(particles);
  ScreenEffects screenEffects{0.5f, 0.6f, 0};
  for (auto _ : state) {
    renderer.beginFrame({0, 0, 0, 255});
    renderer.draw(list);
    if (effects) {
      // Advances as at 60 frames per second, so the effects do not get identical input each frame.
      screenEffects.time += 1.0f / 60;
      renderer.applyEffects(screenEffects);
    }
    renderer.endFrame();
  }
}

// SDL's software renderer into memory: every pixel is the CPU's.
void BM_MenuFrameSoftware(benchmark::State& state) {
  auto renderer = SdlRenderer::createOffscreen(screenWidth, screenHeight, resolver());
  if (!renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  drawFrames(state, *renderer, state.range(0) != 0);
}
// Runs twice, with argument 0 for the plain frame and 1 for the frame with effects; their
// difference is the price of the effects.
BENCHMARK(BM_MenuFrameSoftware)->Arg(0)->Arg(1)->ArgName("effects")->Unit(benchmark::kMillisecond);

// The window path the game uses (whatever SDL picks here), vsync off.
void BM_MenuFrameWindow(benchmark::State& state) {
  WindowOptions options;
  options.width = screenWidth;
  options.height = screenHeight;
  options.vsync = false;
  // Nothing appears on the desktop while the bench runs.
  options.hidden = true;
  auto window = Window::open(options);
  if (!window) {
    state.SkipWithError("no window");
    return;
  }
  // Declared after the window it draws to, so it is destroyed before that window.
  auto renderer = SdlRenderer::create(*window, resolver());
  if (!renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  // Puts the backend's name beside the result, since figures from different backends are not
  // comparable.
  state.SetLabel(renderer->backendName());
  drawFrames(state, *renderer, state.range(0) != 0);
}
BENCHMARK(BM_MenuFrameWindow)->Arg(0)->Arg(1)->ArgName("effects")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
