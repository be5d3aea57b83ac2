// A node of the retained interface tree: a rectangle relative to its parent, shown or hidden,
// owning its children. Everything on screen that is not the world is one of these. Drawn by
// emitting into a DrawList; usable without any renderer. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/DrawList.h"
#include "platform/input/InputEvent.h"

namespace dojo::platform {

enum class MoveDirection { Left, Right, Up, Down };

// What drawing needs from the canvas: the accumulated group alpha and which element is
// selected, under the pointer or pressed (for state colours).
struct UiDrawState {
  float alpha = 1;
  const class UiElement* selected = nullptr;
  const UiElement* hovered = nullptr;
  const UiElement* pressed = nullptr;
};

class UiElement {
 public:
  UiElement() = default;
  explicit UiElement(Rect rectInParent) : rect(rectInParent) {}
  virtual ~UiElement();
  UiElement(const UiElement&) = delete;
  UiElement& operator=(const UiElement&) = delete;

  std::string name;
  Rect rect;  // pixels, relative to the parent's top-left corner
  bool visible = true;
  // Takes pointer hits itself (a panel background stops clicks reaching what lies behind).
  bool raycastTarget = false;

  template <class T, class... Args>
  T& add(Args&&... args) {
    auto child = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *child;
    adopt(std::move(child));
    return added;
  }
  UiElement& adopt(std::unique_ptr<UiElement> child);
  // Takes a child out of the tree; nothing when it is not a child of this element.
  std::unique_ptr<UiElement> release(const UiElement& child);
  void clearChildren();
  // Later siblings draw on top and take the pointer first.
  void setSiblingIndex(const UiElement& child, std::size_t index);
  UiElement* parent() const { return parentElement; }
  std::span<const std::unique_ptr<UiElement>> children() const { return childElements; }
  // Changes whenever any tree gains, loses or reorders an element, so a canvas can keep what
  // it found in its tree until the next change.
  static std::uint64_t structureVersion();
  // First element of that name in this subtree, depth first.
  UiElement* find(std::string_view elementName);

  void show() { visible = true; }
  void hide() { visible = false; }
  bool visibleInHierarchy() const;
  bool isInside(const UiElement& ancestor) const;
  Rect screenRect() const;

  // Draws itself, then its children, unless hidden.
  virtual void draw(DrawList& list, UiDrawState state) const;
  // Whether the pointer at p hits this element itself (children are asked separately).
  virtual bool hits(Point p) const;
  // Whether children outside this element's rectangle are cut off (scroll views).
  virtual bool clipsChildren() const { return false; }

 protected:
  virtual void drawSelf(DrawList&, const Rect& /*screen*/, const UiDrawState&) const {}
  void drawChildren(DrawList& list, const UiDrawState& state) const;

 private:
  UiElement* parentElement = nullptr;
  std::vector<std::unique_ptr<UiElement>> childElements;
};

}  // namespace dojo::platform
