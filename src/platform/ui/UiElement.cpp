/*
 * Keeps the interface tree: ownership runs down through unique_ptr and each child has a plain
 * pointer back up. Operations that change a child list raise one counter shared by all trees,
 * which lets callers cache what they found. Positions and visibility are worked out by following
 * parents on each call.
 */
#include "platform/ui/UiElement.h"

#include <algorithm>
#include <cmath>

namespace dojo::platform {
namespace {

std::uint64_t structureChanges = 0;  // main thread only, like the trees

}  // namespace

UiElement::~UiElement() = default;

std::uint64_t UiElement::structureVersion() { return structureChanges; }

UiElement& UiElement::adopt(std::unique_ptr<UiElement> child) {
  ++structureChanges;
  // The child must not be null. The back pointer is set here, so children have to enter through
  // this call.
  child->parentElement = this;
  childElements.push_back(std::move(child));
  return *childElements.back();
}

std::unique_ptr<UiElement> UiElement::release(const UiElement& child) {
  auto it = std::find_if(childElements.begin(), childElements.end(),
                         [&](const auto& c) { return c.get() == &child; });
  if (it == childElements.end()) return nullptr;
  ++structureChanges;
  auto released = std::move(*it);
  childElements.erase(it);
  released->parentElement = nullptr;
  return released;
}

void UiElement::clearChildren() {
  ++structureChanges;
  childElements.clear();
}

void UiElement::setSiblingIndex(const UiElement& child, std::size_t index) {
  // release() has already counted the change. The index applies to the list without the child:
  // moving A to 1 in A, B, C gives B, A, C, and an index past the end puts it last.
  auto owned = release(child);
  if (!owned) return;
  owned->parentElement = this;
  const auto at = std::min(index, childElements.size());
  childElements.insert(childElements.begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
}

UiElement* UiElement::find(std::string_view elementName) {
  if (name == elementName) return this;
  for (const auto& child : childElements) {
    if (auto* found = child->find(elementName)) return found;
  }
  return nullptr;
}

bool UiElement::visibleInHierarchy() const {
  for (const UiElement* e = this; e; e = e->parentElement) {
    if (!e->visible) return false;
  }
  return true;
}

bool UiElement::isInside(const UiElement& ancestor) const {
  for (const UiElement* e = this; e; e = e->parentElement) {
    if (e == &ancestor) return true;
  }
  return false;
}

// Adds up the offsets of the ancestors. A child at x = 5 in a panel at 20 under a root at 0 lands
// at 25. Width and height stay its own.
Rect UiElement::screenRect() const {
  Rect r = rect;
  for (const UiElement* p = parentElement; p; p = p->parentElement) {
    r.x += p->rect.x;
    r.y += p->rect.y;
  }
  return r;
}

// The state is taken by value, so a change an override makes to it reaches its own subtree and not
// its siblings.
void UiElement::draw(DrawList& list, UiDrawState state) const {
  if (!visible) return;
  drawSelf(list, screenRect(), state);
  drawChildren(list, state);
}

void UiElement::drawChildren(DrawList& list, const UiDrawState& state) const {
  for (const auto& child : childElements) child->draw(list, state);
}

bool UiElement::hits(Point p) const { return raycastTarget && screenRect().contains(p.x, p.y); }

}  // namespace dojo::platform
