// The chosen level's local leaderboard on the level select: the level's title over its stored
// rows, highest first, numbered from 1, or the empty-state line. Main thread.
#pragma once

#include <string>
#include <vector>

#include "frontend/LeaderboardList.h"
#include "platform/ui/UiElement.h"

namespace dojo::platform {
class Text;
}

namespace dojo::frontend {

class LocalLeaderboardPanel : public platform::UiElement {
 public:
  LocalLeaderboardPanel(platform::Rect rectInParent, LeaderboardListLook look);

  void show(const std::string& title, const std::vector<session::LeaderboardPlace>& places);
  const std::string& title() const;
  std::vector<std::string> shownLines() const { return list_->shownLines(); }

 private:
  platform::Text* title_ = nullptr;
  LeaderboardList* list_ = nullptr;
};

}  // namespace dojo::frontend
