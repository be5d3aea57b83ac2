// A game started headless whose input is scripted after start, once the menu's buttons exist.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/Game.h"
#include "frontend/MenuButton.h"
#include "frontend/MenuScreen.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"

namespace dojo::app {

// A game whose input is scripted after start, once the menu's buttons exist.
struct ScriptedGame {
  std::unique_ptr<Game> game;
  platform::ScriptedInput* script = nullptr;

  explicit ScriptedGame(LaunchOptions options) {
    auto input = std::make_unique<platform::ScriptedInput>();
    script = input.get();
    game = Game::start(options, std::move(input));
  }
  platform::Engine& engine() { return game->host().engine(); }
  std::string sceneName() { return engine().scenes().activeScene().name(); }
  frontend::MenuScreen& menu() {
    platform::Object* ui = engine().scenes().find("Interface");
    EXPECT_NE(ui, nullptr);
    return *ui->getComponent<frontend::MenuScreen>();
  }
  // An element of the menu's interface by its name, anywhere in it.
  platform::Point centreOfNamed(std::string_view name) {
    platform::UiElement* element = menu().canvas().root().find(name);
    EXPECT_NE(element, nullptr) << name;
    if (element == nullptr) return {};
    const platform::Rect r = element->screenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  // A menu button by its action.
  platform::Point centreOf(const std::string& label) {
    frontend::MenuButton* button = menu().button(label);
    EXPECT_NE(button, nullptr) << label;
    const platform::Rect r = button->screenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
};

}  // namespace dojo::app
