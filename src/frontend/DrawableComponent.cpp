/*
 * Gathers the visible drawables of all live objects into one list before drawing, so that
 * drawOrder holds across objects and not just within one.
 */
#include "frontend/DrawableComponent.h"

#include <algorithm>
#include <vector>

#include "platform/drawing/DrawList.h"
#include "platform/objects/Object.h"
#include "platform/objects/SceneManager.h"

namespace dojo::frontend {

void collectDrawing(const platform::SceneManager& scenes, platform::DrawList& list) {
  std::vector<const DrawableComponent*> drawables;
  for (platform::Object* object : scenes.liveObjects()) {
    for (const DrawableComponent* drawable : object->getComponents<DrawableComponent>()) {
      if (drawable->isActiveAndEnabled()) drawables.push_back(drawable);
    }
  }
  // The sort must be stable: drawables of equal order keep the sequence in which they were
  // collected.
  std::stable_sort(
      drawables.begin(), drawables.end(),
      [](const DrawableComponent* a, const DrawableComponent* b) { return a->drawOrder < b->drawOrder; });
  for (const DrawableComponent* drawable : drawables) drawable->draw(list);
}

}  // namespace dojo::frontend
