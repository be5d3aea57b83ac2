// The Your Music scene played by keys and pad: reached from the main menu, its default track
// analysed, its list opened and shut, and left again.
#include <gtest/gtest.h>

#include <string>

#include "app/CustomTrackListPanel.h"
#include "app/CustomTracksView.h"
#include "app/Game.h"
#include "app/GameHost.h"
#include "content/CustomTracksScreen.h"
#include "frontend/DifficultySelector.h"
#include "frontend/LocalizationManager.h"
#include "frontend/MenuButton.h"
#include "platform/decoding/SoundFileWriter.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "session/SceneNames.h"
#include "support/AnalyzerHarness.h"
#include "support/FirstSteps.h"
#include "support/MainMenuButtons.h"
#include "support/RunUntil.h"
#include "support/ScriptedGame.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

using platform::ControllerButton;
using platform::KeyCode;
using session::SceneNames;

struct YourMusic {
  platform::test::TempFolder folder;
  ScriptedGame game{[this] {
    LaunchOptions options;
    options.dataDir = (folder / "run").string();
    test::seedFinishedFirstSteps(options.dataDir);
    options.headless = true;
    return options;
  }()};

  void frames(int count) { game.engine().runHeadless(GameHost::headlessFrameSeconds, count); }
  content::CustomTracksScreen* screen() {
    platform::Object* object = game.engine().scenes().find("CustomTracks");
    return object != nullptr ? object->getComponent<content::CustomTracksScreen>() : nullptr;
  }
  frontend::MenuButton* control(const std::string& action) {
    platform::Object* object = game.engine().scenes().find("CustomTracks");
    auto* view = object != nullptr ? object->getComponent<CustomTracksView>() : nullptr;
    return view != nullptr ? view->control(action) : nullptr;
  }
  bool listOpen() { return game.engine().scenes().find("TrackList") != nullptr; }
};

TEST(CustomTracksMenu, KeysReachTheScreenItsListAndTheWayBack) {
  YourMusic run;
  ASSERT_TRUE(run.game.game);
  int frame = -1;
  for (int i = 0; i < test::mainMenuButtonsAbove("YourMusic"); ++i)
    run.game.script->tapKey(frame += 2, KeyCode::DownArrow);
  run.game.script->tapKey(frame + 2, KeyCode::Return);
  run.frames(frame + 6);  // three frames after the Return
  ASSERT_EQ(run.game.sceneName(), SceneNames::customTracksMenu);
  content::CustomTracksScreen* screen = run.screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->shownTitle, "Default Custom Track 130bpm");
  ASSERT_TRUE(dojo::test::runFramesUntil(
      [&run] { run.frames(1); },
      [&run] { return run.screen()->phase == content::CustomTracksScreen::Phase::Ready; }));
  EXPECT_TRUE(run.control("Play")->isInteractable());
  EXPECT_EQ(screen->bpmText, "130 " + frontend::LocalizationManager::getText("custom_bpm_suffix"));
  EXPECT_FALSE(screen->cover.empty());

  // The first control has the focus; My tracks is to its right.
  std::uint64_t at = run.game.script->frame() + 1;
  run.game.script->tapKey(at, KeyCode::RightArrow);
  run.game.script->tapKey(at + 2, KeyCode::Return);
  run.frames(4);
  ASSERT_TRUE(run.listOpen());
  at = run.game.script->frame() + 1;
  run.game.script->tapKey(at, KeyCode::Escape);
  run.frames(3);
  EXPECT_FALSE(run.listOpen());
  EXPECT_EQ(run.game.sceneName(), SceneNames::customTracksMenu);

  // The pad: left back to the first control, down to the tempo toggle, South presses it.
  at = run.game.script->frame() + 1;
  run.game.script->tapButton(at, ControllerButton::DPadLeft);
  run.game.script->tapButton(at + 2, ControllerButton::DPadDown);
  run.game.script->tapButton(at + 4, ControllerButton::South);
  run.frames(7);
  EXPECT_EQ(run.control("ToggleTempo")->label().text,
            frontend::LocalizationManager::getText("custom_double_tempo"));
  EXPECT_NEAR(screen->tempoScale, 0.5f, 1e-6);

  // The difficulty below: the pad down and right twice to Hard, then the mouse on Expert.
  auto* view = run.game.engine().scenes().find("CustomTracks")->getComponent<CustomTracksView>();
  at = run.game.script->frame() + 1;
  run.game.script->tapButton(at, ControllerButton::DPadDown);
  run.game.script->tapButton(at + 2, ControllerButton::DPadRight);
  run.game.script->tapButton(at + 4, ControllerButton::DPadRight);
  run.game.script->tapButton(at + 6, ControllerButton::South);
  run.frames(9);
  EXPECT_EQ(screen->difficulty, session::Difficulty::Hard);
  EXPECT_EQ(view->difficulty().description(), frontend::LocalizationManager::getText("ls_difficulty_hard"));
  const platform::Rect expert = view->difficulty().button(session::Difficulty::Expert).screenRect();
  at = run.game.script->frame() + 1;
  run.game.script->click(at, {expert.x + 5, expert.y + 5});
  run.frames(3);
  EXPECT_EQ(screen->difficulty, session::Difficulty::Expert);

  // The load panel: a typed path, Return, the answer; Escape while typing ends the typing, not the screen.
  const std::string wav = (run.folder / "typed.wav").string();
  platform::writeSoundFile(wav, *analysis::test::clickClip("typed", 120, 3, 2),
                           platform::SoundFileType::Wav16);
  const platform::Rect field = view->loadField().screenRect();
  at = run.game.script->frame() + 1;
  run.game.script->click(at, {field.x + 10, field.y + field.h / 2});
  run.game.script->typeText(at + 2, wav);
  run.game.script->tapKey(at + 4, KeyCode::Return);
  run.frames(6);
  EXPECT_EQ(view->loadResult().text,
            frontend::LocalizationManager::formatText(
                "custom_load_summary", {{"length", "0:03"}, {"rate", "44100"}, {"channels", "2"}}));
  at = run.game.script->frame() + 1;
  run.game.script->click(at, {field.x + 10, field.y + field.h / 2});
  run.game.script->tapKey(at + 2, KeyCode::Escape);
  run.frames(4);
  EXPECT_EQ(run.game.sceneName(), SceneNames::customTracksMenu);
  EXPECT_FALSE(view->loadField().isEditing());

  at = run.game.script->frame() + 1;
  run.game.script->tapButton(at, ControllerButton::East);
  run.frames(4);
  EXPECT_EQ(run.game.sceneName(), SceneNames::mainMenu);
}

}  // namespace
}  // namespace dojo::app
