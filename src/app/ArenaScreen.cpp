// The Arena screen: one button per listed arena (its marker before the title of the selection),
// the Random and Flashes toggles and Back, over a preview of the selected arena. The choice is
// kept as "ArenaChoice", the flashes as "StageFlashes".
#include <memory>
#include <string>
#include <vector>

#include "app/ArenaFile.h"
#include "app/ArenaList.h"
#include "app/ArenaPreference.h"
#include "app/BattleSceneData.h"
#include "app/BattleStage.h"
#include "app/GameServices.h"
#include "app/MenuAssembly.h"
#include "app/SceneData.h"
#include "app/SceneNode.h"
#include "combat/Scenery.h"
#include "frontend/ArenaPicker.h"
#include "frontend/ArenaPreview.h"
#include "frontend/BattleCamera.h"
#include "frontend/MenuButton.h"
#include "frontend/MenuScreen.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/Random.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Text.h"
#include "session/GameSession.h"
#include "session/SceneNames.h"

namespace dojo::app {

namespace {

// Wording and measures of the picker, filled by position in readPickerTexts, so the order of the
// fields here and of the values there must stay the same. The defaults, empty texts and zeros,
// serve when nothing could be read.
struct PickerTexts {
  std::string marker, randomTitle, randomOn, randomOff, flashesOn, flashesOff, chosen;
  float chosenY = 0, chosenSize = 0, previewBpm = 0;
};

// The parser runs with exceptions off and marks bad JSON as discarded; that is turned into a
// BadField so that it and whatever the field reads throw end in the same catch, logged once. A
// missing resource returns nothing without a log line of its own.
std::optional<PickerTexts> readPickerTexts(const platform::Resources& resources) {
  auto text = resources.loadText("scenes/Arena");
  if (!text) return std::nullopt;
  const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
  try {
    if (root.is_discarded()) throw BadField("not valid JSON");
    const Node p = Node(root, "")["picker"];
    return PickerTexts{p["marker"].text(),         p["randomTitle"].localized(), p["randomOn"].localized(),
                       p["randomOff"].localized(), p["flashesOn"].localized(),   p["flashesOff"].localized(),
                       p["chosen"].localized(),    p["chosenY"].number(),        p["chosenSize"].number(),
                       p["previewBpm"].number()};
  } catch (const std::exception& bad) {
    platform::log::error(std::string("scenes/Arena: ") + bad.what());
    return std::nullopt;
  }
}

// The menu action (and button name) of the i-th listed arena.
std::string arenaAction(std::size_t i) { return "Arena" + std::to_string(i); }

// What the screen keeps while it is open.
struct ArenaScreenState {
  frontend::ArenaPicker picker;
  PickerTexts texts;
  // Either as long as picker.choices, index for index, or empty while not all have been found.
  std::vector<frontend::MenuButton*> buttons;  // one per choice
  frontend::MenuButton* randomButton = nullptr;
  frontend::MenuButton* flashesButton = nullptr;
  platform::Text* chosen = nullptr;
  // Stays null when the Battle scene data cannot be loaded.
  frontend::ArenaPreview* preview = nullptr;
  frontend::MenuScreen* menu = nullptr;
  bool flashes = true;
  platform::Random random;
};

// Writes the whole state onto the labels. The start component calls it once and each action but
// Back after its change, so an action only has to alter the state.
void refresh(ArenaScreenState& s) {
  // The menu builds its buttons when it wakes, after the scene is assembled.
  if (s.buttons.empty() && s.menu != nullptr) {
    for (std::size_t i = 0; i < s.picker.choices.size(); ++i) {
      if (frontend::MenuButton* button = s.menu->button(arenaAction(i))) s.buttons.push_back(button);
    }
    // All or none: the loop below pairs buttons and choices by index, so one missing button would
    // put later titles on the wrong buttons. An emptied list is looked up again at the next
    // refresh.
    if (s.buttons.size() != s.picker.choices.size()) s.buttons.clear();
    s.randomButton = s.menu->button("Random");
    s.flashesButton = s.menu->button("Flashes");
  }
  for (std::size_t i = 0; i < s.buttons.size(); ++i) {
    const frontend::ArenaChoice& choice = s.picker.choices[i];
    s.buttons[i]->label().text = (choice.markerShown ? s.texts.marker : std::string()) + choice.title;
    s.buttons[i]->interactable = choice.interactable;
  }
  if (s.randomButton != nullptr)
    s.randomButton->label().text = s.picker.random() ? s.texts.randomOn : s.texts.randomOff;
  if (s.flashesButton != nullptr)
    s.flashesButton->label().text = s.flashes ? s.texts.flashesOn : s.texts.flashesOff;
  if (s.chosen != nullptr) {
    std::string line = s.texts.chosen;
    // Only the first "{title}", 7 characters long, is replaced; a text without it is shown as it
    // stands.
    if (const auto at = line.find("{title}"); at != std::string::npos)
      line.replace(at, 7, s.picker.titleText);
    s.chosen->text = line;
  }
}

// Shows the picker's state once the menu has its buttons.
class ArenaScreenStart : public platform::Component {
 public:
  explicit ArenaScreenStart(std::shared_ptr<ArenaScreenState> state) : state_(std::move(state)) {}

 protected:
  void start() override { refresh(*state_); }

 private:
  std::shared_ptr<ArenaScreenState> state_;
};

}  // namespace

// Collects the usable arenas first, then assembles the menu from them, adds the title and the
// preview, and last starts the picker, whose callbacks need the preview. The menu is built from
// data and actions, so both must be complete before assembleMenuScreen.
void buildArenaScreen(platform::Scene& scene, GameServices& services) {
  platform::Engine& engine = services.engine;
  const platform::Resources& resources = platform::Resources::shared();
  MenuSceneData data = loadMenuSceneData(session::SceneNames::arena);
  // Shared because the menu actions and the start component use it after this function has
  // returned; s is only a shorthand for the same object.
  auto state = std::make_shared<ArenaScreenState>();
  ArenaScreenState& s = *state;
  s.texts = readPickerTexts(resources).value_or(PickerTexts{});
  s.picker.randomTitle = s.texts.randomTitle;
  // Flashes are on unless exactly "false" is stored.
  s.flashes = services.preferences.getString(stageFlashesKey, "true") != "false";

  const std::vector<std::string> list = loadArenaList(resources);
  std::vector<frontend::MenuButtonEntry> arenaButtons;
  for (const std::string& path : list) {
    ArenaFile file = loadArenaResource(resources, path);
    if (!file.ok()) {
      for (const std::string& problem : file.problems) platform::log::error("Arena: " + problem);
      // A broken arena gets no button, so choices can be shorter than list. With the second of
      // three broken, "Arena1" is the third listed arena, in the action names and in choices
      // alike.
      continue;
    }
    // The title is already in the player's language: shown as it stands, not looked up as a key.
    arenaButtons.push_back({{}, arenaAction(s.picker.choices.size()), file.scenery.title});
    s.picker.choices.push_back({path, file.scenery.title});
  }
  data.screen.buttons.insert(data.screen.buttons.begin(), arenaButtons.begin(), arenaButtons.end());

  MenuActions actions{{"Back", [&engine] { engine.scenes().loadScene(session::SceneNames::mainMenu); }}};
  for (std::size_t i = 0; i < s.picker.choices.size(); ++i) {
    actions.emplace(arenaAction(i), [state, i] {
      state->picker.select(i);
      refresh(*state);
    });
  }
  actions.emplace("Random", [state] {
    state->picker.setRandom(!state->picker.random(), state->random);
    refresh(*state);
  });
  actions.emplace("Flashes", [state, &services] {
    state->flashes = !state->flashes;
    services.preferences.setString(stageFlashesKey, state->flashes ? "true" : "false");
    // refresh only writes labels, so the preview is told here.
    if (state->preview != nullptr) state->preview->flashes = state->flashes;
    refresh(*state);
  });
  frontend::MenuScreen& menu = assembleMenuScreen(scene, services, data, std::move(actions));
  s.menu = &menu;
  platform::UiElement& root = menu.canvas().root();
  s.chosen = &root.add<platform::Text>(
      platform::Rect{40, s.texts.chosenY, root.rect.w - 80, s.texts.chosenSize + 8});
  s.chosen->name = "ArenaTitle";
  s.chosen->align = platform::TextAlign::Center;
  s.chosen->size = s.texts.chosenSize;
  s.chosen->color = menu.layout().theme.text;

  // The selection previewed behind the menu, its beat oscillators on the screen's own clock.
  frontend::ArenaPreview* preview = nullptr;
  if (auto battle = loadBattleSceneData(resources)) {
    preview = &scene.createObject("ArenaPreview")
                   .addComponent<frontend::ArenaPreview>(frontend::stageCamera(battle->view),
                                                         battle->view.depth, s.texts.previewBpm);
    preview->flashes = s.flashes;
    s.preview = preview;
  } else {
    platform::log::error("The arena preview needs the Battle scene data: " + battle.error());
  }
  s.picker.preview = [&scene, preview, &resources](const std::string& path) {
    if (preview == nullptr) return;
    if (platform::Object* old = scene.find("PreviewScenery")) old->destroy();
    // The destroyed scenery is let go before the file is read: when that fails, the preview is
    // left with none and not with a pointer to the old one.
    preview->scenery = nullptr;
    ArenaFile file = loadArenaResource(resources, path);
    if (!file.ok()) return;
    platform::Object& object = scene.createObject("PreviewScenery");
    auto& scenery = object.addComponent<combat::Scenery>(std::move(file.scenery), 1);
    // No fighter stands in the preview, so its x is a constant 0, and both pulses below are the
    // preview's one.
    scenery.fighterX = [] { return 0.0f; };
    scenery.pulses = [preview] { return combat::BeatPulses{preview->pulse(), preview->pulse()}; };
    preview->scenery = &scenery;
  };
  s.picker.setArenaName = [&services](const std::string& path) {
    if (session::GameSession* game = session::GameSession::instance()) game->arenaName = path;
  };
  auto& preferences = services.preferences;
  const std::string stored = storedArenaChoice(preferences, list);
  // Stays 0 when the stored value is "random" or names a listed arena whose file was skipped
  // above.
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.picker.choices.size(); ++i) {
    if (s.picker.choices[i].path == stored) start = i;
  }
  // Done while setArenaName still only names the arena in the session: a fallback to the first
  // choice here does not overwrite the stored preference.
  s.picker.start(start);
  if (stored == randomArena) s.picker.setRandom(true, s.random);
  // From here on every change of the selection is kept.
  auto keep = s.picker.setArenaName;
  // The picker lives in the state: it is told of it by address, not by a share of it.
  s.picker.setArenaName = [keep, &preferences, &s](const std::string& path) {
    keep(path);
    // With Random on, the word is stored and not the drawn path, so the next visit opens with
    // Random on again.
    preferences.setString(arenaChoiceKey, s.picker.random() ? std::string(randomArena) : path);
  };
  scene.createObject("ArenaScreen").addComponent<ArenaScreenStart>(state);
}

}  // namespace dojo::app
