// The local leaderboard in the results panel: a heading and one line per place (place, name,
// score), highest first, the run's new entry on a lit plate. Filled through the results
// panel's leaderboard hook. Main thread.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/UiElement.h"
#include "session/LeaderboardPlace.h"

namespace dojo::platform {
class Image;
class Text;
}  // namespace dojo::platform

namespace dojo::frontend {

struct LeaderboardListLook {
  std::string heading;
  std::string emptyText;  // shown while there are no rows
  std::string unnamed;    // stands for an empty name
  float font = 18;
  float lineHeight = 26;
  platform::Color text;
  platform::Color mutedText;
  platform::Color newRow;       // the new entry's text
  platform::Color newRowPlate;  // and the plate behind it
};

class LeaderboardList : public platform::UiElement {
 public:
  // Room for `lines` places under the heading.
  LeaderboardList(platform::Rect rectInParent, LeaderboardListLook look, int lines);

  std::size_t lineCount() const { return lines_.size(); }
  // Lines beyond the room are left out.
  void show(const std::vector<session::LeaderboardPlace>& places);
  // The lines' texts as shown: "place. name score", empty for an unused line.
  std::vector<std::string> shownLines() const;
  // The line on the lit plate; -1 for none.
  int markedLine() const;

 private:
  struct Line {
    platform::Image* plate = nullptr;
    platform::Text* place = nullptr;
    platform::Text* name = nullptr;
    platform::Text* score = nullptr;
  };

  LeaderboardListLook look_;
  platform::Text* empty_ = nullptr;
  std::vector<Line> lines_;
};

}  // namespace dojo::frontend
