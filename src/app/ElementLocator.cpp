/*
 * Finds a named element by searching from the top of the screen down. The enabled canvases are
 * collected and sorted with the highest drawOrder first, then each one's tree is walked until
 * something matches. The result is a point for the layout at that moment; nothing is kept between
 * calls.
 */
#include "app/ElementLocator.h"

#include <algorithm>
#include <vector>

#include "frontend/DrawableComponent.h"
#include "frontend/MenuButton.h"
#include "platform/objects/Object.h"
#include "platform/objects/SceneManager.h"
#include "platform/ui/UiCanvas.h"

namespace dojo::app {

namespace {

const platform::UiElement* findShown(const platform::UiElement& element, std::string_view name) {
  // A hidden element takes its whole subtree out of the search, even children that are marked
  // visible themselves.
  if (!element.visible) return nullptr;
  // Later siblings lie on top: they are asked first.
  const auto children = element.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (const platform::UiElement* found = findShown(**it, name)) return found;
  }
  if (element.name == name) return &element;
  const auto* button = dynamic_cast<const frontend::MenuButton*>(&element);
  if (button != nullptr && button->action == name) return &element;
  return nullptr;
}

}  // namespace

std::optional<platform::Point> locateElement(const platform::SceneManager& scenes, std::string_view name) {
  std::vector<const frontend::DrawableComponent*> canvases;
  for (const platform::Object* object : scenes.liveObjects()) {
    for (const auto* drawable : object->getComponents<frontend::DrawableComponent>())
      if (drawable->isActiveAndEnabled() && drawable->interfaceCanvas() != nullptr)
        canvases.push_back(drawable);
  }
  // The stable sort keeps canvases of equal drawOrder in the order they were collected.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto* a, const auto* b) { return a->drawOrder > b->drawOrder; });
  for (const auto* canvas : canvases) {
    if (const platform::UiElement* found = findShown(canvas->interfaceCanvas()->root(), name)) {
      const platform::Rect r = found->screenRect();
      // A rectangle at x 100 with width 50 gives x 125.
      return platform::Point{r.x + r.w / 2, r.y + r.h / 2};
    }
  }
  return std::nullopt;
}

}  // namespace dojo::app
