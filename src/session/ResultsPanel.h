// The panel shown when a level ends: the run's numbers, the victory or defeat outline, the
// catalogue or custom-track score group, the rank progress with its rank-up animation, and
// the name entry that enters the run into the level's local leaderboard. Built on the
// platform's interface controls, which the scene makes and hands over. Main thread.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/drawing/Animator.h"
#include "platform/drawing/DrawList.h"
#include "platform/objects/Component.h"
#include "session/TimingTexts.h"

namespace dojo::platform {
class Image;
class InputField;
class Preferences;
class Text;
class UiElement;
}  // namespace dojo::platform

namespace dojo::session {

// The controls the panel writes to, set by the scene; an absent one is skipped.
struct ResultsPanelView {
  platform::UiElement* panel = nullptr;
  platform::Image* outline = nullptr;
  platform::Text* scoreText = nullptr;
  platform::Text* killsText = nullptr;
  platform::Text* missesText = nullptr;
  platform::Text* beatsText = nullptr;
  platform::Text* damageText = nullptr;
  platform::Text* maxComboText = nullptr;
  platform::Text* timingText = nullptr;  // the mean and spread of the offsets from the beat
  platform::Text* tempoText = nullptr;
  platform::Text* levelNameText = nullptr;
  platform::Text* difficultyText = nullptr;
  platform::Text* titleText = nullptr;
  platform::Text* difficultyFactorText = nullptr;
  platform::Text* finalScoreText = nullptr;
  platform::Text* lengthFactorText = nullptr;
  platform::UiElement* catalogGroup = nullptr;
  platform::UiElement* customGroup = nullptr;
  platform::UiElement* saveReplayButton = nullptr;
  platform::Image* rankFill = nullptr;
  platform::Text* rankLabel = nullptr;
  platform::Text* rankProgress = nullptr;
  platform::UiElement* nameEntryPanel = nullptr;
  platform::InputField* nameInput = nullptr;
};

class ResultsPanel : public platform::Component {
 public:
  static constexpr std::string_view rankUpState = "rankUpFlick";
  static constexpr float rankUpSeconds = 1.5f;

  // The preferences hold the local leaderboards and must outlive the panel.
  explicit ResultsPanel(platform::Preferences& preferences) : preferences_(preferences) {}

  ResultsPanelView view;
  platform::Color victoryColor;
  platform::Color defeatColor;
  TimingTexts timingTexts;
  // The player's words for the rank ("{rank}" its number) and for each difficulty, by value.
  std::string rankText = "Rank {rank}";
  std::array<std::string, 4> difficultyNames{"Practice", "Normal", "Hard", "Expert"};
  // Carries the state "rankUpFlick"; advanced by the panel every frame.
  platform::Animator animator;
  // Shows a level's local leaderboard in the panel's leaderboard view, when the scene has one;
  // after a stored entry with that row's index in the stored list, to mark it.
  std::function<void(const std::string& levelName, std::optional<std::size_t> newRow)> showLocalLeaderboard;

  void show();
  // Also stops a running rank-up.
  void hide();
  bool isShown() const { return shown_; }

  // Writes the run into the texts and groups: a catalogue level's title is the level's own
  // (its name when it has none). Read after submitCustomScore, so that a custom track's title
  // shows the band's leaderboard name.
  void fillResults(const RunSummary& run);

  // Counts the rank display up from startExp to endExp over 1.5 s, playing "rankUpFlick";
  // a running count-up is replaced.
  void startRankUp(int startExp, int endExp);
  bool isRankingUp();
  // The rank label, fill and progress text of exp. Beyond the last threshold, where rankOf
  // gives rank 0 of 0, it shows the top rank full.
  void showRank(int exp);

  // Opens the name entry for a catalogue run that enters the local leaderboard (not a
  // replay, not Practice, a leaderboard name set); false when the run enters none.
  bool openNameEntry(const RunSummary& run);
  bool isNameEntryOpen() const { return pending_.has_value(); }
  // The name entry's confirm: stores ceil(f(d) × score) under the typed name, closes the entry
  // and refreshes the leaderboard view. A stored leaderboard that cannot be read fails (logged):
  // nothing is stored and the entry stays open. False when nothing was stored.
  bool submitLocalScore();

 protected:
  void update() override;

 private:
  struct PendingEntry {
    std::string levelName;
    int score = 0;
  };

  std::string rankLabelText(int rank) const;
  platform::Sequence rankUp(int startExp, int endExp);

  platform::Preferences& preferences_;
  platform::SequenceHandle rankUp_;
  std::optional<PendingEntry> pending_;
  bool shown_ = false;
};

}  // namespace dojo::session
