// The ability shop panel's designer values: one entry per ability button (its name, title and
// picture), the texts the player reads, and where the grid, the bar and the dialog go.
#pragma once

#include <string>
#include <vector>

namespace dojo::frontend {

struct AbilityShopEntry {
  std::string name;     // the ability's name
  std::string title;    // shown under its picture
  std::string picture;  // an AbilityIcon picture name
};

struct AbilityShopTexts {
  std::string title;
  std::string points;     // followed by the points
  std::string activeBar;  // the bar's label
  std::string cost;       // "{cost}" becomes the ability's cost
  std::string unlock;
  std::string cancel;
  std::string reset;
  std::string back;
  std::string notEnough;   // the dialog's line when the points do not reach
  std::string tooMany;     // "{max}" becomes how many may be on at once
  std::string unreadable;  // "{reason}" becomes why the stored list cannot be read
};

struct AbilityShopLayout {
  std::vector<AbilityShopEntry> entries;
  AbilityShopTexts texts;
  int columns = 4;
  float buttonWidth = 220;
  float buttonHeight = 150;
  float spacing = 18;
  float gridY = 130;
  float titleSize = 20;
  float textSize = 22;
  float headingSize = 44;
  float barScale = 0.8f;  // the bar's copies, against the grid's buttons
  float dialogWidth = 620;
  float dialogHeight = 380;
};

}  // namespace dojo::frontend
