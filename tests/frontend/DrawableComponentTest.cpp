/*
 * Checks which drawables collectDrawing picks from the engine's scenes and in what order it lets
 * them draw. A Marker writes its id into the x of a 1 by 1 rectangle, so drawnIds can read the
 * drawing order back from the finished list as plain numbers.
 */
#include "frontend/DrawableComponent.h"

#include <gtest/gtest.h>

#include <variant>

#include "platform/drawing/DrawList.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"

namespace dojo::frontend {
namespace {

// Draws one rectangle whose x tells which drawable it was.
class Marker : public DrawableComponent {
 public:
  Marker(float id, int order) : id_(id) { drawOrder = order; }
  void draw(platform::DrawList& list) const override {
    list.add(platform::FillRectCommand{{id_, 0, 1, 1}, {}});
  }

 private:
  float id_;
};

std::vector<float> drawnIds(const platform::DrawList& list) {
  std::vector<float> ids;
  // std::get throws on another kind of command, so the list may hold nothing but Marker's
  // rectangles.
  for (const auto& command : list.commands)
    ids.push_back(std::get<platform::FillRectCommand>(command).rect.x);
  return ids;
}

TEST(DrawableComponent, CollectsActiveDrawablesByOrderThenHierarchy) {
  platform::Engine engine;
  engine.scenes().registerScene("Screen", {[](platform::Scene& scene) {
                                  platform::Object& a = scene.createObject("a");
                                  a.addComponent<Marker>(1.0f, 100);
                                  a.addComponent<Marker>(2.0f, 0);
                                  platform::Object& b = scene.createObject("b");
                                  b.addComponent<Marker>(3.0f, 0);
                                  b.createChild("hidden").setActive(false);
                                  b.findChild("hidden")->addComponent<Marker>(4.0f, -5);
                                  scene.createObject("c").addComponent<Marker>(5.0f, -100).setEnabled(false);
                                  scene.createObject("d").addComponent<Marker>(6.0f, -100);
                                }});
  ASSERT_TRUE(engine.scenes().loadScene("Screen"));
  // Shares order 0 with markers 2 and 3 but lives in the persistent scene, so its place after them
  // shows which scene comes first on a tie.
  engine.scenes().persistentScene().createObject("kept").addComponent<Marker>(7.0f, 0);

  platform::DrawList list;
  collectDrawing(engine.scenes(), list);
  // By order: 6 at -100, then 2, 3 and 7 tied at 0, then 1 at 100. Marker 4 sits on an inactive
  // object and 5 is disabled, so their low orders win them no place.
  EXPECT_EQ(drawnIds(list), (std::vector<float>{6, 2, 3, 7, 1}));
}

}  // namespace
}  // namespace dojo::frontend
