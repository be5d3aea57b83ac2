/*
 * Copies the director's and the bars' current values into a plain record, and turns such a record
 * into rounded JSON numbers.
 */
#include "app/AutoplayMusicMoment.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "frontend/SpectrumBars.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "session/LevelDirector.h"

namespace dojo::app {

AutoplayMusicMoment musicMomentOf(const platform::Scene& scene) {
  AutoplayMusicMoment music;
  if (const session::LevelDirector* director = session::LevelDirector::instance())
    music.beatPulse = director->beatPulse;
  const platform::Object* object = scene.find("StageBars");
  const auto* bars = object != nullptr ? object->getComponent<frontend::SpectrumBars>() : nullptr;
  // The pulse is already set, so a scene without bars still reports it, with no heights and zero
  // counts.
  if (bars == nullptr) return music;
  for (const frontend::SoundBar& bar : bars->bars()) music.bars.push_back(bar.height);
  music.bassHits = bars->bassHits();
  music.particles = bars->particleCount();
  return music;
}

void addMusicKeys(nlohmann::ordered_json& moment, const AutoplayMusicMoment& music) {
  // Dividing as a double keeps the printed number short: 0.1f becomes 10, then 0.1, not
  // 0.10000000149.
  auto rounded = [](float value) { return std::round(static_cast<double>(value) * 100) / 100; };
  moment["beatPulse"] = rounded(music.beatPulse);
  // Made an array up front so that no bars prints [] rather than null.
  nlohmann::ordered_json heights = nlohmann::ordered_json::array();
  for (float height : music.bars) heights.push_back(rounded(height));
  moment["bars"] = std::move(heights);
  moment["bassHits"] = music.bassHits;
  moment["particles"] = music.particles;
}

}  // namespace dojo::app
