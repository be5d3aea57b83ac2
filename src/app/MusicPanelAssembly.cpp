#include "app/MusicPanelAssembly.h"

#include <string>

#include "app/GameServices.h"
#include "app/MenuMusic.h"
#include "frontend/LocalizationManager.h"
#include "frontend/MenuScreen.h"
#include "frontend/MusicPanel.h"
#include "frontend/MusicPanelView.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "session/MenuAudio.h"

namespace dojo::app {

// The panel plays through the menu music source; it is made with the first menu that shows it
// (the first one shown is the main one, wherever) and kept for the run.
void showMusicPanel(platform::Scene& scene, GameServices& services, frontend::MenuScreen& menu,
                    const frontend::MusicPanelLayout& layout) {
  if (!layout.shown || services.menuMusic == nullptr) return;
  session::MenuAudio* audio = session::MenuAudio::instance();
  if (audio == nullptr)
    audio =
        &scene.createObject("MenuAudio").addComponent<session::MenuAudio>(services.mixer, nullptr, nullptr);
  MenuMusic& music = *services.menuMusic;
  frontend::MusicPanel& panel = music.panel(audio->music());
  auto& view =
      scene.createObject(layout.mirror ? "MusicPanelMirror" : "MusicPanel")
          .addComponent<frontend::MusicPanelView>(services.input, panel, layout, menu.layout().theme);
  view.drawOrder = 10;
  view.refresh = [&music] { music.collect(); };
  view.languageChanged = [&music] { music.retitle(); };
  // A panel over the menu (the settings) has the keys while it is open.
  view.textFieldFocused = [&menu] { return menu.canvas().isEditingText() || !menu.takesInput; };
  if (layout.mirror) return;

  // The search box above the panel, one of the menu's controls: what is typed filters the
  // list (a pattern; one that is not says why under the box and leaves the rows as they were).
  platform::UiElement& root = menu.canvas().root();
  const platform::Rect box{layout.x, layout.y - 38, layout.width, 32};
  auto& problem = root.add<platform::Text>(platform::Rect{box.x, box.y - 22, box.w, 20});
  problem.name = "MusicSearchProblem";
  problem.size = layout.rowSize - 2;
  problem.color = menu.layout().theme.accent;
  auto& search = root.add<platform::InputField>(box);
  search.name = "MusicSearch";
  search.textSize = layout.rowSize;
  search.placeholder = frontend::LocalizationManager::getText("music_search");
  search.onValueChanged = [&panel, &problem](const std::string& text) {
    panel.filter(text);
    problem.text = panel.error();
  };
}

}  // namespace dojo::app
