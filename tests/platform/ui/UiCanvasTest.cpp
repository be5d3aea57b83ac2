#include "platform/ui/UiCanvas.h"

#include <gtest/gtest.h>

#include "platform/drawing/DrawList.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"

namespace dojo::platform {
namespace {

// A 3 × 3 grid of 100 × 50 buttons, 20 px apart, named "r<row>c<column>".
struct Grid {
  UiCanvas canvas;
  Button* at[3][3] = {};
  Grid() {
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        auto& b = canvas.root().add<Button>(Rect{100.0f + c * 120.0f, 100.0f + r * 70.0f, 100, 50});
        b.name = "r" + std::to_string(r) + "c" + std::to_string(c);
        at[r][c] = &b;
      }
    }
  }
};

TEST(UiCanvas, DirectionsMoveTheSelectionToTheNearestButtonThatWay) {
  struct Case {
    int row, column;
    MoveDirection direction;
    const char* expected;
  };
  const Case table[] = {
      {1, 1, MoveDirection::Left, "r1c0"},  {1, 1, MoveDirection::Right, "r1c2"},
      {1, 1, MoveDirection::Up, "r0c1"},    {1, 1, MoveDirection::Down, "r2c1"},
      {0, 0, MoveDirection::Right, "r0c1"}, {2, 2, MoveDirection::Up, "r1c2"},
      {0, 0, MoveDirection::Left, "r0c0"},  {2, 0, MoveDirection::Down, "r2c0"},
  };
  for (const auto& c : table) {
    Grid grid;
    grid.canvas.setSelected(grid.at[c.row][c.column]);
    Selectable* next = grid.canvas.findSelectable(*grid.at[c.row][c.column], c.direction);
    EXPECT_EQ(next ? next->name : grid.at[c.row][c.column]->name, c.expected)
        << grid.at[c.row][c.column]->name << " direction " << static_cast<int>(c.direction);
  }
}

TEST(UiCanvas, KeysAndGamepadNavigateSkipDisabledAndSubmit) {
  Grid grid;
  grid.at[1][1]->interactable = false;
  int clicks = 0;
  grid.at[2][1]->onClick = [&] { ++clicks; };
  grid.canvas.defaultSelected = grid.at[0][1];

  ScriptedInput script;
  script.tapKey(0, KeyCode::DownArrow);             // nothing selected yet: the default
  script.tapButton(2, ControllerButton::DPadDown);  // over the disabled middle to the bottom
  script.tapKey(4, KeyCode::Return);
  script.tapButton(6, ControllerButton::South);
  Input input;
  const char* expected[] = {"r0c1", "r0c1", "r2c1", "r2c1", "r2c1", "r2c1", "r2c1", "r2c1"};
  for (int f = 0; f < 8; ++f) {
    script.pollFrame(input);
    grid.canvas.update(input, 1.0f / 60);
    ASSERT_NE(grid.canvas.selected(), nullptr) << "frame " << f;
    EXPECT_EQ(grid.canvas.selected()->name, expected[f]) << "frame " << f;
  }
  EXPECT_EQ(clicks, 2);
}

TEST(UiCanvas, AKeyTappedWithinOneFrameStillMovesTheSelection) {
  Grid grid;
  grid.canvas.setSelected(grid.at[0][0]);
  ScriptedInput script;
  // Pressed and released between two frames: nothing is held when the frame looks.
  script.at(0, KeyEvent{KeyCode::DownArrow, true});
  script.at(0, KeyEvent{KeyCode::DownArrow, false});
  script.at(2, ControllerButtonEvent{ControllerButton::DPadRight, true});
  script.at(2, ControllerButtonEvent{ControllerButton::DPadRight, false});
  Input input;
  const char* expected[] = {"r1c0", "r1c0", "r1c1", "r1c1"};
  for (int f = 0; f < 4; ++f) {
    script.pollFrame(input);
    grid.canvas.update(input, 1.0f / 60);
    EXPECT_EQ(grid.canvas.selected()->name, expected[f]) << "frame " << f;
  }
}

TEST(UiCanvas, HeldDirectionRepeatsAfterTheDelay) {
  Grid grid;
  grid.canvas.setSelected(grid.at[0][0]);
  ScriptedInput script;
  script.pressKey(0, KeyCode::RightArrow);
  Input input;
  for (int f = 0; f < 30; ++f) {  // 0.5 s at 60 frames per second: only the first move
    script.pollFrame(input);
    grid.canvas.update(input, 1.0f / 60);
  }
  EXPECT_EQ(grid.canvas.selected()->name, "r0c1");
  for (int f = 0; f < 2; ++f) {
    script.pollFrame(input);
    grid.canvas.update(input, 1.0f / 60);
  }
  EXPECT_EQ(grid.canvas.selected()->name, "r0c2");
}

TEST(UiCanvas, APointerMovingOntoAControlSelectsItSoOneControlIsLit) {
  Grid grid;
  grid.canvas.setSelected(grid.at[0][0]);
  const Point overMiddle{250, 195}, alsoOverMiddle{260, 200}, overCorner{400, 265};
  ScriptedInput script;
  script.movePointer(0, overMiddle);  // the canvas has not seen the pointer before: it only notes it
  script.tapKey(2, KeyCode::RightArrow);
  script.movePointer(4, alsoOverMiddle);  // moves within the middle: selects it
  script.tapKey(6, KeyCode::DownArrow);   // keys move on; the pointer at rest does not pull back
  script.movePointer(8, overCorner);
  Input input;
  const char* expected[] = {"r0c0", "r0c0", "r0c1", "r0c1", "r1c1", "r1c1", "r2c1", "r2c1", "r2c2", "r2c2"};
  for (int f = 0; f < 10; ++f) {
    script.pollFrame(input);
    grid.canvas.update(input, 1.0f / 60);
    EXPECT_EQ(grid.canvas.selected()->name, expected[f]) << "frame " << f;
  }

  // Drawn, only the selection is lit: the pointer's control counts as hovered only when selected.
  grid.canvas.setSelected(grid.at[0][0]);
  for (const auto& row : grid.at)
    for (Button* b : row) {
      b->colors.normal = {10, 10, 10, 255};
      b->colors.highlighted = {100, 100, 100, 255};
      b->colors.selected = {200, 200, 200, 255};
    }
  DrawList list;
  grid.canvas.draw(list);
  int lit = 0, hovered = 0;
  for (const DrawCommand& command : list.commands) {
    const auto* fill = std::get_if<FillRectCommand>(&command);
    if (fill == nullptr) continue;
    lit += fill->color.r == 200;
    hovered += fill->color.r == 100;
  }
  EXPECT_EQ(lit, 1);
  EXPECT_EQ(hovered, 0) << "the pointer rests over another button";
}

TEST(UiCanvas, ClickGoesToTheTopmostInteractableControl) {
  UiCanvas canvas;
  int backClicks = 0, frontClicks = 0;
  auto& back = canvas.root().add<Button>(Rect{0, 0, 200, 200});
  back.onClick = [&] { ++backClicks; };
  auto& group = canvas.root().add<CanvasGroup>(Rect{50, 50, 100, 100});
  auto& front = group.add<Button>(Rect{0, 0, 100, 100});
  front.onClick = [&] { ++frontClicks; };
  const Point overlap{100, 100}, backOnly{10, 10};

  struct Case {
    const char* what;
    bool interactable, blocksRaycasts;
    int front, back;
  };
  const Case table[] = {
      {"front on top", true, true, 1, 0},
      {"group not interactable still blocks", false, true, 0, 0},
      {"group lets the pointer through", true, false, 0, 1},
  };
  for (const auto& c : table) {
    backClicks = frontClicks = 0;
    group.interactable = c.interactable;
    group.blocksRaycasts = c.blocksRaycasts;
    ScriptedInput script;
    script.click(0, overlap);
    Input input;
    for (int f = 0; f < 2; ++f) {
      script.pollFrame(input);
      canvas.update(input, 1.0f / 60);
    }
    EXPECT_EQ(frontClicks, c.front) << c.what;
    EXPECT_EQ(backClicks, c.back) << c.what;
  }
  group.interactable = true;
  group.blocksRaycasts = true;
  EXPECT_EQ(canvas.selectableAt(backOnly), &back);
  EXPECT_EQ(canvas.hitTest({300, 300}), nullptr);
  group.hide();
  EXPECT_EQ(canvas.selectableAt(overlap), &back) << "a hidden panel takes no hits";
}

TEST(UiCanvas, PressReleasedOutsideDoesNotClickAndAClickMayRemoveItsPanel) {
  UiCanvas canvas;
  auto& panel = canvas.root().add<Image>(Rect{0, 0, 300, 300});
  auto& close = panel.add<Button>(Rect{10, 10, 100, 40});
  int clicks = 0;
  close.onClick = [&] {
    ++clicks;
    canvas.root().release(panel);  // destroys the panel and the button being clicked
  };
  ScriptedInput script;
  script.at(0, PointerButtonEvent{0, true, {20, 20}});
  script.at(1, PointerButtonEvent{0, false, {200, 200}});
  script.click(3, {20, 20});
  Input input;
  for (int f = 0; f < 5; ++f) {
    script.pollFrame(input);
    canvas.update(input, 1.0f / 60);
  }
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(canvas.selected(), nullptr);
  EXPECT_TRUE(canvas.root().children().empty());
}

// The canvas keeps the dropdowns and groups it found between frames: what is added, opened,
// reordered or removed later must still count, and what is gone must not be touched.
TEST(UiCanvas, ControlsAddedOrRemovedAfterTheFirstFramesCount) {
  UiCanvas canvas;
  auto& back = canvas.root().add<Button>(Rect{0, 0, 200, 200});
  Input input;
  const auto drawn = [&] {
    DrawList list;
    canvas.draw(list);
    return list.commands.size();
  };
  canvas.update(input, 1.0f / 60);
  const std::size_t plain = drawn();

  auto& panel = canvas.root().add<Image>(Rect{300, 0, 300, 300});
  auto& dropdown = panel.add<Dropdown>(Rect{10, 10, 200, 30});
  dropdown.setOptions({"one", "two", "three"});
  canvas.update(input, 1.0f / 60);
  const std::size_t closed = drawn();
  dropdown.openList();
  EXPECT_GT(drawn(), closed) << "a dropdown added later draws its open list";
  dropdown.closeList();
  EXPECT_EQ(drawn(), closed);
  dropdown.openList();
  canvas.root().release(panel);  // the open dropdown goes with it
  canvas.update(input, 1.0f / 60);
  EXPECT_EQ(drawn(), plain);

  auto& group = canvas.root().add<CanvasGroup>(Rect{0, 0, 200, 200});
  auto& front = group.add<Button>(Rect{0, 0, 200, 200});
  EXPECT_EQ(canvas.selectableAt({50, 50}), &front);
  group.blocksRaycasts = false;
  EXPECT_EQ(canvas.selectableAt({50, 50}), &back) << "a group added later lets the pointer through";
  canvas.root().setSiblingIndex(group, 0);
  group.blocksRaycasts = true;
  EXPECT_EQ(canvas.selectableAt({50, 50}), &back) << "reordered behind the back button";
}

TEST(UiCanvas, DrawsTheTreeWithGroupAlphaAndSkipsHiddenOrTransparentParts) {
  UiCanvas canvas;
  auto& group = canvas.root().add<CanvasGroup>(Rect{0, 0, 100, 100});
  auto& image = group.add<Image>(Rect{10, 10, 50, 50});
  image.color = {255, 0, 0, 200};
  canvas.root().add<Image>(Rect{0, 0, 10, 10}).hide();

  group.alpha = 0.5f;
  DrawList list;
  canvas.draw(list);
  ASSERT_EQ(list.commands.size(), 1u);
  const auto& fill = std::get<FillRectCommand>(list.commands[0]);
  EXPECT_EQ(fill.rect, (Rect{10, 10, 50, 50}));
  EXPECT_EQ(fill.color.a, 100);

  group.alpha = 0;
  list.clear();
  canvas.draw(list);
  EXPECT_TRUE(list.commands.empty());
}

}  // namespace
}  // namespace dojo::platform
