// The level select's controls: a locked level is greyscale under its rank and takes no click,
// the difficulty selector chooses one of four, the replay list's Play waits for a choice.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "frontend/DifficultySelector.h"
#include "frontend/LevelButton.h"
#include "frontend/MenuButton.h"
#include "frontend/ReplayListPanel.h"
#include "platform/drawing/DrawList.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCanvas.h"

namespace dojo::frontend {
namespace {

using platform::Color;
using session::Difficulty;

// Keeps the texts in drawing order and passes over the other commands, so a test can count a
// string without knowing where it is drawn.
std::vector<std::string> textsOf(const platform::DrawList& list) {
  std::vector<std::string> texts;
  for (const auto& command : list.commands)
    if (const auto* text = std::get_if<platform::TextCommand>(&command)) texts.push_back(text->text);
  return texts;
}

// Looks at filled rectangles alone, so text may still have colour. Grey means three equal
// channels, whatever the alpha, and a list without fills counts as grey.
bool allGrey(const platform::DrawList& list) {
  for (const auto& command : list.commands) {
    if (const auto* fill = std::get_if<platform::FillRectCommand>(&command)) {
      const Color c = fill->color;
      // The lock's veil is black; everything else of a locked button has lost its colour.
      if (c.r != c.g || c.g != c.b) return false;
    }
  }
  return true;
}

TEST(LevelButton, ALockedLevelIsGreyUnderItsRankAndTakesNoClick) {
  struct Case {
    bool locked;
    bool grey;
    bool clickable;
  };
  const Case cases[] = {{true, true, false}, {false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locked);
    platform::UiCanvas canvas({0, 0, 400, 400});
    LevelButtonLook look;
    // The channels of both colours differ, so an unlocked button fails allGrey and a locked one
    // passes only if its colour was really taken out.
    look.selectedColor = {40, 60, 120, 255};
    look.unselectedColor = {20, 30, 60, 255};
    look.lockText = "RANK {rank}";
    // Both numbers are 3, so the expected RANK 3 does not show which of them fills {rank}.
    auto& button = canvas.root().add<LevelButton>(platform::Rect{10, 10, 190, 250}, look, 3, "Bamboo Run", 3);
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };
    button.setLocked(c.locked);
    platform::DrawList list;
    canvas.draw(list);
    const std::vector<std::string> texts = textsOf(list);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "RANK 3"), c.locked ? 1 : 0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Bamboo Run"), 1);
    EXPECT_EQ(allGrey(list), c.grey);
    EXPECT_EQ(button.isInteractable(), c.clickable);
  }
}

TEST(DifficultySelector, OneOfFourIsChosenAndItsDescriptionShown) {
  DifficultySelectorLook look;
  look.names = {"P", "N", "H", "E"};
  look.descriptions = {"practice", "normal", "hard", "expert"};
  DifficultySelector selector({0, 0, 600, 100}, look);
  std::vector<Difficulty> changes;
  // The callback is attached after construction, so the initial Practice is not among the recorded
  // changes.
  selector.onChanged = [&changes](Difficulty d) { changes.push_back(d); };
  EXPECT_EQ(selector.difficulty(), Difficulty::Practice);
  struct Step {
    bool click;  // by its button, else setDifficulty
    Difficulty to;
    const char* description;
  };
  // Each step moves to a difficulty other than the current one, from Practice to Hard, Normal,
  // Hard and Expert, so four changes are due.
  const Step steps[] = {{true, Difficulty::Hard, "hard"},
                        {false, Difficulty::Normal, "normal"},
                        {true, Difficulty::Hard, "hard"},
                        {true, Difficulty::Expert, "expert"}};
  for (const Step& step : steps) {
    if (step.click) {
      selector.button(step.to).click();
    } else {
      selector.setDifficulty(step.to);
    }
    EXPECT_EQ(selector.difficulty(), step.to);
    EXPECT_EQ(selector.description(), step.description);
    for (Difficulty d : {Difficulty::Practice, Difficulty::Normal, Difficulty::Hard, Difficulty::Expert})
      EXPECT_EQ(selector.button(d).label().color == look.theme.accent, d == step.to);
  }
  // setDifficulty reports its change just as a click does: three clicks and one call make four
  // entries.
  EXPECT_EQ(changes.size(), std::size(steps));
}

TEST(ReplayListPanel, PlayWaitsForAChosenReplayAndTheChosenOneIsHighlighted) {
  ReplayListLook look;
  look.highlight = {255, 200, 0, 255};
  look.emptyText = "none yet";
  ReplayListPanel panel({0, 0, 500, 300}, look);
  std::vector<std::size_t> chosen;
  panel.onChoose = [&chosen](std::size_t i) { chosen.push_back(i); };
  struct Step {
    std::vector<std::string> names;
    std::optional<std::size_t> chosen;
  };
  // The steps share one panel: the choice of the third must be gone in the fourth, where three
  // rows also shrink to one.
  const Step steps[] = {
      {{}, std::nullopt}, {{"a", "b", "c"}, std::nullopt}, {{"a", "b", "c"}, 1}, {{"d"}, std::nullopt}};
  for (const Step& step : steps) {
    panel.show(step.names, step.chosen);
    ASSERT_EQ(panel.rowCount(), step.names.size());
    EXPECT_EQ(panel.playButton().interactable, step.chosen.has_value());
    for (std::size_t i = 0; i < panel.rowCount(); ++i) {
      EXPECT_EQ(panel.row(i).label().text, step.names[i]);
      // An empty optional equals no index, so without a choice no row may be highlighted.
      EXPECT_EQ(panel.row(i).label().color == look.highlight, step.chosen == i);
    }
    // With no rows the first control is Play, although it is not interactable then. The cast gives
    // both branches one pointer type.
    EXPECT_EQ(panel.firstControl(),
              step.names.empty() ? static_cast<platform::Selectable*>(&panel.playButton()) : &panel.row(0));
  }
  // Showing a choice must not report it: after four calls to show, the list holds just the 0 from
  // this click.
  panel.row(0).click();
  EXPECT_EQ(chosen, std::vector<std::size_t>{0});
}

}  // namespace
}  // namespace dojo::frontend
