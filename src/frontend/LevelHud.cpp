#include "frontend/LevelHud.h"

#include <algorithm>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/LevelDirector.h"

namespace dojo::frontend {

namespace {

void setFill(platform::Image* image, float amount) {
  if (image != nullptr) image->fillAmount = amount;
}

void setText(platform::Text* text, std::string content) {
  if (text != nullptr && text->text != content) text->text = std::move(content);
}

}  // namespace

void LevelHud::show(const session::LevelDirector& director) {
  const float length = director.songLength;
  setFill(songProgressBar, length > 0 ? std::clamp(director.songTime / length, 0.0f, 1.0f) : 0);
  if (director.beatCount > 0) setText(beatCounterText, std::to_string(director.beatCount));
  setFill(comboBar, director.multiplierProgress);
  setText(multiplierText, "x" + std::to_string(director.multiplierLevel));
  setFill(warmUpBar, static_cast<float>(director.warmUpHits) / session::LevelDirector::warmUpHitsNeeded);
}

void LevelHud::lateUpdate() {
  if (const session::LevelDirector* director = session::LevelDirector::instance()) show(*director);
}

}  // namespace dojo::frontend
