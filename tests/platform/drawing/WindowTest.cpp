/*
 * Opens real but hidden windows and checks the frames a renderer draws for them. The first test
 * covers a logical size that follows the window, the second a fixed one that is scaled and
 * centred. Both are skipped where no window can be opened. The window is declared before the
 * renderer that is created from it, so it is destroyed after it.
 */
#include "platform/drawing/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/drawing/SdlRenderer.h"

namespace dojo::platform {
namespace {

std::unique_ptr<Window> openTestWindow() {
  // SDL's software renderer and window surface: no GPU driver is loaded, so the tests need no
  // GPU and the driver's never-freed start-up allocations do not read as leaks.
  setenv("SDL_RENDER_DRIVER", "software", 1);
  // Both variables must be set before the window is opened, because SDL reads them while it sets
  // up its renderer and surface. The final 1 overwrites a value already in the environment.
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  WindowOptions options;
  options.title = "window test";
  options.width = 320;
  options.height = 200;
  options.vsync = false;
  options.hidden = true;
  return Window::open(options);
}

TEST(Window, DrawsAndFollowsResolutionChanges) {
  std::unique_ptr<Window> window = openTestWindow();
  if (!window) GTEST_SKIP() << "no video driver opens a window here";
  EXPECT_EQ(window->width(), 320);
  EXPECT_FALSE(window->vsync());

  std::unique_ptr<SdlRenderer> renderer = SdlRenderer::create(*window, {});
  ASSERT_TRUE(renderer);
  DrawList list;
  list.add(FillRectCommand{{0, 0, 10, 10}, {255, 0, 0, 255}});
  renderer->beginFrame({0, 0, 255, 255});
  renderer->draw(list);
  renderer->endFrame();
  std::optional<PixelTexture> picture = renderer->readPixels();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 320);
  EXPECT_EQ(picture->pixel(5, 5), (Color{255, 0, 0, 255}));
  EXPECT_EQ(picture->pixel(100, 100), (Color{0, 0, 255, 255}));

  window->setResolution(640, 360, false);
  EXPECT_EQ(window->width(), 640);
  EXPECT_EQ(window->height(), 360);
  renderer->beginFrame();
  renderer->endFrame();
  EXPECT_EQ(renderer->size().x, 640) << "the logical screen follows the window by default";
}

TEST(Window, FixedLogicalSizeIsLetterboxed) {
  // Drawn by the renderer into its texture, and into a picture in memory copied into the window.
  for (const bool inMemory : {false, true}) {
    std::unique_ptr<Window> window = openTestWindow();
    if (!window) GTEST_SKIP() << "no video driver opens a window here";
    SdlRendererOptions options{160, 100};
    options.frameInMemory = inMemory;
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::create(*window, {}, options);
    ASSERT_TRUE(renderer);
    // The window is resized after the renderer was created, so the scale and the bars have to
    // follow the new size.
    window->setResolution(400, 200, false);
    DrawList list;
    list.add(FillRectCommand{{0, 0, 10, 10}, {255, 0, 0, 255}});
    list.add(FillRectCommand{{20, 20, 10, 10}, {255, 255, 255, 128}});
    renderer->beginFrame({0, 0, 255, 255});
    renderer->draw(list);
    renderer->endFrame();
    EXPECT_EQ(renderer->size().x, 160) << inMemory;
    std::optional<PixelTexture> picture = renderer->readPixels();
    ASSERT_TRUE(picture) << inMemory;
    // The picture has the logical width of 160 and not the window's 400, so the bars are no part
    // of it.
    EXPECT_EQ(picture->width(), 160) << inMemory;
    EXPECT_EQ(picture->pixel(5, 5), (Color{255, 0, 0, 255})) << inMemory;
    EXPECT_EQ(picture->pixel(100, 50), (Color{0, 0, 255, 255})) << inMemory;
    EXPECT_NEAR(picture->pixel(25, 25).r, 128, 2) << inMemory;
    // 160x100 scaled by 2 to 320x200, centred in 400x200.
    Vec2 centre = renderer->windowToLogical({200, 100});
    // The scaled picture starts 40 pixels from the left, so (200, 100) maps to ((200 - 40) / 2,
    // 100 / 2) = (80, 50), and (40, 0) is its top left corner.
    EXPECT_NEAR(centre.x, 80, 0.5f) << inMemory;
    EXPECT_NEAR(centre.y, 50, 0.5f) << inMemory;
    Vec2 corner = renderer->windowToLogical({40, 0});
    EXPECT_NEAR(corner.x, 0, 0.5f) << inMemory;
  }
}

}  // namespace
}  // namespace dojo::platform
