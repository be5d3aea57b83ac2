/*
 * Builds the calibration scene in two stages: the scene file is read and parsed first, and only
 * then is anything added to the scene, so a failed load leaves it untouched. One object then
 * carries the metronome's audio source, the calibration that works with that source, and the view
 * drawn from the calibration. The calibration keeps plain pointers to the source, the preferences
 * and the touch controls, so these have to outlive it.
 */
#include "app/CalibrationScene.h"

#include <memory>

#include "app/CalibrationSceneData.h"
#include "app/GameServices.h"
#include "combat/Calibration.h"
#include "frontend/CalibrationView.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MixerGroup.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Resources.h"
#include "session/GameSession.h"
#include "session/KeyBindings.h"
#include "session/SceneNames.h"
#include "synth/MetronomeClick.h"

namespace dojo::app {

platform::Status buildCalibration(platform::Scene& scene, GameServices& services) {
  const std::string path = "scenes/" + std::string(session::SceneNames::calibration);
  auto text = platform::Resources::shared().loadText(path);
  if (!text) {
    platform::log::error("The calibration cannot be built: " + text.error());
    return text.failed();
  }
  auto data = parseCalibrationSceneData(*text);
  if (!data) {
    platform::log::error("The calibration cannot be built: " + data.error());
    // Unlike a failed read, which passes its own error on, a parse failure is given a reason here
    // that carries the path.
    return platform::Error{data.error(), platform::Reason{"reason_game_data_damaged", {{"path", path}}}};
  }

  // The taps come from the player's own keys.
  session::GameSession* game = session::GameSession::instance();
  if (game == nullptr) game = &scene.createObject("GameSession").addComponent<session::GameSession>();
  // The stored bindings go into the session first, because the next call takes them from there.
  session::loadKeyBindings(services.preferences, *game);
  session::applyKeyBindings(*game, services.touchControls);

  platform::Object& object = scene.createObject("Calibration");
  platform::AudioSource& metronome =
      object.addComponent<platform::AudioSourceComponent>(services.mixer).source();
  // The beat is rendered at the mixer's own sample rate and from the same bpm the calibration gets
  // below; the two must stay equal for taps to be measured against the beat that is heard.
  metronome.setClip(std::make_shared<const platform::AudioClip>(synth::metronomeBeat(
      data->metronomeFrequency, data->metronomeSeconds, data->bpm, services.mixer.sampleRate())));
  metronome.setOutputGroup(platform::MixerGroup::Effects);
  metronome.setVolume(data->metronomeVolume);

  auto& calibration = object.addComponent<combat::Calibration>();
  calibration.bpm = data->bpm;
  calibration.metronome = &metronome;
  calibration.preferences = &services.preferences;
  calibration.touchControls = &services.touchControls;
  calibration.amplitudeA = data->amplitudeA;
  calibration.amplitudeB = data->amplitudeB;
  auto& view = object.addComponent<frontend::CalibrationView>(calibration, data->layout);
  view.drawOrder = 5;
  return {};
}

}  // namespace dojo::app
