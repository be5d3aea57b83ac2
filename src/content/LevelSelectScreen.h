// The level select: the rank header, the catalogue levels that unlock by rank, the chosen
// level's leaderboard and replays, the difficulty, and the start of a level or of a replay
// through the game session. What it shows goes through its view hooks. A component of the
// "LevelSelect" scene; main thread (frames, timed sequences and interface callbacks).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/LevelSelectView.h"
#include "content/ReplayEntry.h"
#include "platform/helpers/Result.h"
#include "platform/objects/Component.h"
#include "session/LevelCatalog.h"

namespace dojo::platform {
class Image;
class Input;
class Preferences;
struct AudioClip;
}  // namespace dojo::platform

namespace dojo::content {

class LevelSelectScreen : public platform::Component {
 public:
  static constexpr double selectionCooldownSeconds = 1;
  static constexpr double firstSelectionSeconds = 0.05;
  static constexpr double difficultySeconds = 0.3;

  LevelSelectScreen(platform::Preferences& preferences, std::filesystem::path gameDataFolder,
                    std::vector<session::CatalogLevel> levels);

  LevelSelectView view;
  // The player's experience (the rank header and the locks).
  std::function<int()> experience;
  // A catalogue level's song, rendered or reused.
  std::function<std::shared_ptr<const platform::AudioClip>(const session::CatalogLevel&)> songFor;
  // The words a catalogue text key stands for in the player's language (the level's title for
  // the fight's HUD and results); unset: the key itself.
  std::function<std::string(const std::string&)> levelText;
  const platform::Input* input = nullptr;    // the pad check; may be absent
  platform::Image* progressImage = nullptr;  // the loading bar; may be absent

  // The steps of the screen's start (also run by start()): the first selection and rank
  // header after 0.05 s, the difficulty after 0.3 s, the pad check and the replays read once.
  void openLevelSelect();
  // A level button: ignored while locked (unless told) and within 1 s of the last selection.
  // False when ignored.
  bool selectLevel(std::size_t level, bool ignoreLock = false);
  // Starts the chosen level at the selector's difficulty (a replay at its own) as a live run.
  platform::Status playLevel();
  void openReplayList();
  void chooseReplay(std::size_t index);
  // The chosen replay of the list; false when there is none or it cannot be read (said why).
  platform::Status playChosenReplay();
  // Plays a replay of the chosen level: its own difficulty, whatever the selector shows.
  platform::Status startReplay(const ReplayEntry& entry);
  void showTab(int page);
  // The custom-track tab: opens the custom-track screen ("CustomTracksMenu") where one is.
  void pickCustomFile();
  void refreshRankHeader();

  // --- State, as shown ---
  const std::vector<session::CatalogLevel>& levels() const { return levels_; }
  int rank() const { return rank_; }
  int exp() const { return exp_; }
  bool isLocked(std::size_t level) const;
  std::optional<std::size_t> selected() const { return selected_; }
  const std::vector<ReplayEntry>& allReplays() const { return replays_; }
  int unreadableReplays() const { return unreadable_; }
  // The replays of the chosen level, as the list shows them.
  const std::vector<ReplayEntry>& listedReplays() const { return listed_; }
  // The chosen level's leaderboard, highest first; none without a leaderboard name.
  const std::optional<std::vector<session::LeaderboardPlace>>& leaderboard() const { return leaderboard_; }
  int tab() const { return tab_; }
  bool replayListShown() const { return replayListShown_; }

 protected:
  void start() override;

 private:
  platform::Sequence firstSelection();
  platform::Sequence restoreDifficulty();
  void selectRemembered();
  void checkGamepad();
  void fillLeaderboard();

  platform::Preferences& preferences_;
  std::filesystem::path gameData_;
  std::vector<session::CatalogLevel> levels_;
  int rank_ = 0;
  int exp_ = 0;
  std::optional<std::size_t> selected_;
  double cooldownUntil_ = -1;
  std::vector<ReplayEntry> replays_;
  int unreadable_ = 0;
  std::vector<ReplayEntry> listed_;
  std::optional<std::size_t> chosenReplay_;
  bool replayListShown_ = false;
  std::optional<std::vector<session::LeaderboardPlace>> leaderboard_;
  int tab_ = 1;
};

}  // namespace dojo::content
