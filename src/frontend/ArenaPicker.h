// The Arena screen's logic: selecting a choice shows its marker alone, names it as the
// selection and the title, previews it behind the menu (when asked to) and hands it on as the
// session's arena; the Random toggle makes every choice unusable with no marker, the title
// "random" (as the scene data spells it) and a uniformly drawn arena, and turned off selects the
// first choice again. Plain logic; the screen's buttons show its state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frontend/ArenaChoice.h"

namespace dojo::platform {
class Random;
}

namespace dojo::frontend {

class ArenaPicker {
 public:
  std::vector<ArenaChoice> choices;
  std::string selectedPath;  // empty while Random is on
  std::string titleText;
  std::string randomTitle = "random";
  bool previewInMenu = true;
  bool random() const { return random_; }

  // Told the arena the next fight plays in (a path; with Random on, the drawn one).
  std::function<void(const std::string& path)> setArenaName;
  // Told the choice to show behind the menu, when previewInMenu.
  std::function<void(const std::string& path)> preview;

  // The screen opens: choice `index` (the first when it is out of range) selected.
  void start(std::size_t index = 0);
  // A choice's button was used; out of range, or while Random is on, nothing happens.
  void select(std::size_t index);
  void setRandom(bool on, platform::Random& random);

 private:
  bool random_ = false;
};

}  // namespace dojo::frontend
