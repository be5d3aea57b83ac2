/*
 * Builds the scene in one pass: the scene data is read first, and either a small menu showing the
 * reason or the full set of objects comes out of it. Button handlers are gathered by action name
 * before the menu exists, so they look up the "CustomTracks", "Preview" and "Interface" objects
 * when pressed instead of holding them from the start. The menu takes over the handlers, then the
 * preview player is made, and last the screen's object with its analyzer and view. The handlers
 * that need scene data share ownership of it, because they run after the building function has
 * returned.
 */
#include "app/CustomTracksMenu.h"

#include <memory>
#include <string>
#include <thread>

#include "analysis/RhythmAnalyzer.h"
#include "app/CustomTrackListPanel.h"
#include "app/CustomTracksSceneData.h"
#include "app/CustomTracksView.h"
#include "app/FileBrowserPanel.h"
#include "app/GameServices.h"
#include "app/MenuAssembly.h"
#include "app/MusicFiles.h"
#include "app/MusicPanelAssembly.h"
#include "content/CustomTracksScreen.h"
#include "content/PreviewPlayer.h"
#include "frontend/LocalizationManager.h"
#include "frontend/MenuScreen.h"
#include "frontend/ReasonText.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/Mixer.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/ui/Text.h"
#include "session/MenuAudio.h"
#include "session/SceneNames.h"
#include "synth/MetronomeClick.h"

namespace dojo::app {

namespace {

using session::SceneNames;

// The track list over the menu, which sleeps meanwhile so that one panel takes the keys.
void openTrackList(platform::Scene& scene, GameServices& services, platform::Object& ui,
                   content::CustomTracksScreen& tracks, const CustomTracksSceneData& data) {
  // One list at a time: a second request while the list's object can still be found does nothing.
  if (scene.find("TrackList") != nullptr) return;
  tracks.openTrackList();
  // ui has to be the object that carries the MenuScreen, because the list takes its theme from
  // there.
  const auto* menu = ui.getComponent<frontend::MenuScreen>();
  platform::Object& object = scene.createObject("TrackList");
  auto& panel = object.addComponent<CustomTrackListPanel>(
      services.input, platform::Rect{0, 0, services.screenWidth, services.screenHeight}, tracks,
      data.layout.list, menu->layout().theme, data.config.highlight);
  panel.drawOrder = 20;
  // Shared by both callbacks, so that each way out removes the list and also wakes the menu.
  // Without the second step the interface would stay inactive after the list has gone.
  auto close = [&ui, &object] {
    object.destroy();
    ui.setActive(true);
  };
  panel.onClose = close;
  // The list goes and the menu wakes before the browser opens over it. The path picked there goes
  // to locateTrack, whose result is dropped here. The extensions are copied into the callback, so
  // it keeps no reference to the scene data.
  panel.onLocate = [&scene, &services, &ui, &tracks, close, extensions = data.config.extensions] {
    close();
    openFileBrowserOver(scene, ui, services, extensions,
                        [&tracks](const std::string& path) { (void)tracks.locateTrack(path); });
  };
  ui.setActive(false);
}

}  // namespace

void buildCustomTracksMenu(platform::Scene& scene, GameServices& services) {
  platform::Engine& engine = services.engine;
  auto loaded = loadCustomTracksSceneData();
  // Back needs nothing from the scene data, so it is made before the load result is checked and
  // serves both the fallback menu and the full one.
  MenuActions actions{{"Back", [&engine] { engine.scenes().loadScene(SceneNames::mainMenu); }}};
  if (!loaded) {
    platform::log::error("The custom-track screen cannot be built: " + loaded.error());
    // The menu's own part is loaded separately for this case. Its buttons are replaced by a single
    // Back, since no other action of this scene has a handler on this path.
    MenuSceneData fallback = loadMenuSceneData(SceneNames::customTracksMenu);
    fallback.screen.buttons = {{"Back", "Back"}};
    frontend::MenuScreen& menu = assembleMenuScreen(scene, services, fallback, std::move(actions));
    const platform::Rect r = menu.canvas().root().rect;
    // The line sits just above the middle, 40 in from either side: a root of 1280 by 720 gives x
    // 40, y 300, width 1200 and height 40.
    auto& reason = menu.canvas().root().add<platform::Text>(
        platform::Rect{40, r.h / 2 - 60, r.w - 80, 40},
        frontend::LocalizationManager::formatText(
            "notice_cannot_start", {{"what", frontend::LocalizationManager::getText("menu_your_music")},
                                    {"reason", frontend::reasonText(loaded.reason())}}));
    reason.align = platform::TextAlign::Center;
    reason.color = menu.layout().theme.accent;
    return;
  }
  // Shared and const, because the Browse and List handlers each keep a copy of the pointer and
  // read the data when they are pressed.
  auto data = std::make_shared<const CustomTracksSceneData>(std::move(*loaded));

  // The metronome that ticks over the preview.
  platform::AudioSource& metronome =
      scene.createObject("Metronome").addComponent<platform::AudioSourceComponent>(services.mixer).source();
  // The click is synthesised once, at the mixer's own sample rate, and each tick replays the same
  // clip.
  metronome.setClip(std::make_shared<const platform::AudioClip>(synth::metronomeClick(
      data->layout.metronomeFrequency, data->layout.metronomeSeconds, services.mixer.sampleRate())));
  metronome.setOutputGroup(platform::MixerGroup::Effects);
  metronome.setVolume(data->layout.metronomeVolume);

  // The controls find the screen when used: its object is made after the menu, so that the
  // menu's interface is complete before the screen's view adds to it.
  auto with = [&scene](auto act) {
    // The wrapper keeps its own copy of act and looks for the screen at each press. If the object
    // or its component is not there, the press does nothing.
    return [&scene, act] {
      platform::Object* object = scene.find("CustomTracks");
      if (auto* tracks = object != nullptr ? object->getComponent<content::CustomTracksScreen>() : nullptr)
        act(*tracks);
    };
  };
  // A picked file is heard at once while the screen reads and analyses it.
  auto preview = [&scene]() -> content::PreviewPlayer* {
    // Gives null when the object or its player is missing, so callers test the result before using
    // it.
    platform::Object* object = scene.find("Preview");
    return object != nullptr ? object->getComponent<content::PreviewPlayer>() : nullptr;
  };
  actions.emplace("Browse", with([&scene, &services, data, preview](content::CustomTracksScreen& tracks) {
                    if (platform::Object* ui = scene.find("Interface"))
                      openFileBrowserOver(
                          scene, *ui, services, data->config.extensions,
                          [&tracks, preview](const std::string& path) {
                            // The result of play is dropped on purpose of order as well: pickFile
                            // runs whether or not the preview could be played.
                            if (content::PreviewPlayer* player = preview()) (void)player->play(path);
                            (void)tracks.pickFile(path);
                          },
                          // The whole folder shown, searched as `library add` searches one; a
                          // core is left to the menu and the screen's own analysis.
                          [&tracks](const std::string& folder) {
                            // hardware_concurrency may return 0 when the number is unknown, so the
                            // subtraction is guarded: 8 cores give 7, while 1 or 0 gives 1.
                            const unsigned cores = std::thread::hardware_concurrency();
                            // The search is handed over as a function with its own copy of the
                            // folder's path, so nothing is searched in this handler itself.
                            tracks.importFolder([folder] { return findMusicFiles({folder}).files; },
                                                cores > 1 ? cores - 1 : 1);
                          });
                  }));
  actions.emplace("List", with([&scene, &services, data](content::CustomTracksScreen& tracks) {
                    if (platform::Object* ui = scene.find("Interface"))
                      openTrackList(scene, services, *ui, tracks, *data);
                  }));
  // The picked file's preview is stopped first, so that it does not sound on top of what the
  // screen plays. Play does the same before it starts the track.
  actions.emplace("Listen", with([preview](content::CustomTracksScreen& tracks) {
                    if (content::PreviewPlayer* player = preview()) player->stop();
                    tracks.toggleListening();
                  }));
  actions.emplace("ToggleTempo",
                  with([](content::CustomTracksScreen& tracks) { tracks.toggleTempoScale(); }));
  // Half, Normal and Double set a fixed scale whatever the present one is, while ToggleTempo
  // leaves the next value to the screen.
  actions.emplace("Half", with([](content::CustomTracksScreen& tracks) { tracks.setTempoScale(0.5f); }));
  actions.emplace("Normal", with([](content::CustomTracksScreen& tracks) { tracks.setTempoScale(1); }));
  actions.emplace("Double", with([](content::CustomTracksScreen& tracks) { tracks.setTempoScale(2); }));
  actions.emplace("Play", with([preview](content::CustomTracksScreen& tracks) {
                    if (content::PreviewPlayer* player = preview()) player->stop();
                    (void)tracks.playCustomTrack();
                  }));
  // The handlers are moved into the menu here, so a new action has to be added above this call.
  frontend::MenuScreen& menu = assembleMenuScreen(scene, services, data->menu, std::move(actions));
  showMusicPanel(scene, services, menu, data->menu.musicPanel);

  platform::Object& previewObject = scene.createObject("Preview");
  previewObject.addComponent<platform::AudioSourceComponent>(services.mixer)
      .source()
      .setOutputGroup(platform::MixerGroup::Music);
  previewObject.addComponent<content::PreviewPlayer>();

  // The screen's object: the track's source, its analyzer, the screen and its view. Built
  // inactive so every piece is in place before the screen starts.
  platform::Object& object = scene.createObject("CustomTracks");
  object.setActive(false);
  object.addComponent<platform::AudioSourceComponent>(services.mixer)
      .source()
      .setOutputGroup(platform::MixerGroup::Music);
  auto& analyzer = object.addComponent<analysis::RhythmAnalyzer>();
  analyzer.setPrecalculate(true);
  analyzer.setCacheFolder(services.folders.persistentData);
  // A copy, because the shared data is const and the screen takes a config of its own. The explain
  // function is added here since it is code and cannot come from the scene's JSON.
  content::CustomTracksConfig config = data->config;
  config.texts.explain = [](const platform::Error& failure) { return frontend::reasonText(failure.reason); };
  auto& tracks = object.addComponent<content::CustomTracksScreen>(
      std::move(config), services.folders.gameData, services.folders.persistentData / "previews");
  // The menu audio is looked up at each click, so without an instance the click is simply silent.
  tracks.playClick = [] {
    if (session::MenuAudio* audio = session::MenuAudio::instance()) audio->playClick();
  };
  // Holds a reference to the source made above, so the Metronome object has to live for as long as
  // the screen may tick.
  tracks.metronomeTick = [&metronome] { metronome.play(); };
  // The view refers to both the screen and the assembled menu, so it can only be added once both
  // exist; the layout is copied into it.
  object.addComponent<CustomTracksView>(tracks, menu, data->layout);
  object.setActive(true);
}

}  // namespace dojo::app
