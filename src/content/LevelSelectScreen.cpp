/*
 * Runs the level select from its opening to the start of a fight, keeping the choice in selected_
 * and copying it into the game session. Opening loads the replays at once and leaves the first
 * selection and the difficulty to timed sequences. Choosing a level refreshes the leaderboard and
 * an open replay list; a replay start loads the recorded run into the session, then takes the same
 * path as a live start. The session's isReplay tells the two apart.
 */
#include "content/LevelSelectScreen.h"

#include <utility>

#include "content/ReplayStore.h"
#include "platform/helpers/Log.h"
#include "platform/input/Input.h"
#include "platform/objects/Engine.h"
#include "platform/objects/SceneManager.h"
#include "platform/objects/Time.h"
#include "platform/storage/Preferences.h"
#include "session/GameSession.h"
#include "session/LocalLeaderboard.h"
#include "session/MenuAudio.h"
#include "session/SceneNames.h"

namespace dojo::content {

namespace {

// Room for every stored row: the panel scrolls through what it cannot show.
constexpr std::size_t leaderboardRows = 100;

template <class F, class... Args>
void call(const F& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace

LevelSelectScreen::LevelSelectScreen(platform::Preferences& preferences, std::filesystem::path gameDataFolder,
                                     std::vector<session::CatalogLevel> levels)
    : preferences_(preferences), gameData_(std::move(gameDataFolder)), levels_(std::move(levels)) {}

void LevelSelectScreen::start() { openLevelSelect(); }

void LevelSelectScreen::openLevelSelect() {
  if (auto* audio = session::MenuAudio::instance()) audio->resumeMenuMusic();
  startSequence(firstSelection());
  // Left set, the flag would make playLevel keep the old replay and its difficulty.
  if (auto* game = session::GameSession::instance()) game->isReplay = false;
  startSequence(restoreDifficulty());
  checkGamepad();
  const ReplayListing listing = ReplayStore(gameData_).loadAllReplays();
  replays_ = listing.replays;
  unreadable_ = listing.unreadable;
  call(view.showTab, tab_);
}

platform::Sequence LevelSelectScreen::firstSelection() {
  co_await platform::seconds(firstSelectionSeconds);
  // Before the selection, because isLocked compares against rank_, which is 0 until this first
  // runs.
  refreshRankHeader();
  selectRemembered();
}

void LevelSelectScreen::selectRemembered() {
  const session::GameSession* game = session::GameSession::instance();
  // After a level, the one last played is chosen again.
  if (game != nullptr && game->enemySet && !game->leaderboardName.empty()) {
    for (std::size_t i = 0; i < levels_.size(); ++i) {
      if (levels_[i].leaderboardName == game->leaderboardName && !isLocked(i)) {
        selectLevel(i);
        return;
      }
    }
  }
  // Reached too when the remembered level is locked or not in the list; level 0 must still pass
  // its own lock.
  if (!levels_.empty()) selectLevel(0);
}

platform::Sequence LevelSelectScreen::restoreDifficulty() {
  co_await platform::seconds(difficultySeconds);
  if (const auto* game = session::GameSession::instance()) call(view.setDifficulty, game->difficulty);
}

void LevelSelectScreen::checkGamepad() {
  // The setting is only ever switched off here, when no pad is connected or no input is bound.
  if (preferences_.getString("Gamepad") != "true") return;
  const bool connected = input != nullptr && !input->controllerNames().empty();
  if (!connected) preferences_.setString("Gamepad", "false");
}

void LevelSelectScreen::refreshRankHeader() {
  // Without the hook the player counts as having no experience. The locks are sent again since
  // they depend on the new rank.
  exp_ = experience ? experience() : 0;
  rank_ = session::playerRank(exp_);
  call(view.showRank, rank_, session::rankOf(exp_));
  for (std::size_t i = 0; i < levels_.size(); ++i) call(view.showLocked, i, isLocked(i));
}

bool LevelSelectScreen::isLocked(std::size_t level) const {
  return level >= levels_.size() || levels_[level].requiredRank > rank_;
}

bool LevelSelectScreen::selectLevel(std::size_t level, bool ignoreLock) {
  if (level >= levels_.size() || (!ignoreLock && isLocked(level))) return false;
  // ignoreLock does not lift the cooldown. Unscaled time keeps it running at any game speed: a
  // choice at 10.0 blocks others until 11.0, and a refused one does not extend it.
  const double now = time().unscaledTime();
  if (now < cooldownUntil_) return false;
  cooldownUntil_ = now + selectionCooldownSeconds;
  selected_ = level;
  const session::CatalogLevel& chosen = levels_[level];
  if (auto* game = session::GameSession::instance()) {
    // The stable catalogue name: replays and leaderboards outlive a change of language.
    game->levelName = chosen.levelName;
    game->levelDescription = levelText ? levelText(chosen.title) : chosen.title;
    game->leaderboardName = chosen.leaderboardName;
    game->expReward = chosen.expReward;
    // Stored with "true" on a victory: the level after this one unlocks.
    game->nextLevelKey = level + 1 < levels_.size() ? levels_[level + 1].leaderboardName : std::string();
  }
  call(view.showSelected, level, chosen);
  fillLeaderboard();
  // openReplayList does nothing while the flag is set, so it is cleared first; the reopened list
  // then holds the new level's replays and no choice.
  if (replayListShown_) {
    replayListShown_ = false;
    openReplayList();
  }
  return true;
}

void LevelSelectScreen::fillLeaderboard() {
  // Three states reach the view: no value for a level without a leaderboard, an empty list when
  // the rows cannot be read, and the places otherwise.
  leaderboard_.reset();
  if (!selected_ || levels_[*selected_].leaderboardName.empty()) {
    call(view.showLeaderboard, leaderboard_);
    return;
  }
  auto rows = session::readLocalLeaderboard(preferences_, levels_[*selected_].levelName);
  if (!rows) {
    // Shown empty; the stored text stays as it is.
    platform::log::error("The local leaderboard of " + levels_[*selected_].levelName +
                         " cannot be read: " + rows.error());
  }
  leaderboard_ = rows ? session::leaderboardPlaces(*rows, std::nullopt, leaderboardRows)
                      : std::vector<session::LeaderboardPlace>{};
  call(view.showLeaderboard, leaderboard_);
}

platform::Status LevelSelectScreen::playLevel() {
  if (!selected_) return platform::Error{"no level is chosen"};
  session::GameSession* game = session::GameSession::instance();
  if (game == nullptr) return platform::Error{"there is no game session"};
  if (auto* audio = session::MenuAudio::instance()) audio->playClick();
  const session::CatalogLevel& level = levels_[*selected_];
  game->isCustomTrack = false;
  game->isTournament = false;
  // A replay keeps the difficulty it was recorded at, whatever the selector shows.
  if (!game->isReplay) game->difficulty = view.difficulty ? view.difficulty() : game->difficulty;
  // A live run drops the recording a former replay left in the session.
  if (!game->isReplay) game->replayToPlay.reset();
  game->startedFrom = std::string(session::SceneNames::levelSelect);
  game->arenaName = level.arenaName;  // each level fights in its own arena
  game->selectCatalogTrack(songFor ? songFor(level) : nullptr, level.bpm);
  call(view.showLoading);
  // The enemy set depends on the session's difficulty, so that is settled above.
  platform::Status started =
      game->startLevel(level.leaderboardName, levelText ? levelText(level.title) : level.title,
                       level.enemySetFileFor(game->difficulty), level.chunkSetFile, progressImage);
  if (!started) {
    // Otherwise the next press of play would count as a replay again.
    game->isReplay = false;
    call(view.showProblem, started.reason());
  }
  return started;
}

void LevelSelectScreen::openReplayList() {
  if (replayListShown_) return;
  replayListShown_ = true;
  // A copy for the chosen level only, so chosenReplay_ indexes listed_ and not replays_; it is
  // reset because an old index could point to another entry.
  listed_ = selected_ ? replaysForLevel(replays_, levels_[*selected_].levelName) : std::vector<ReplayEntry>{};
  chosenReplay_.reset();
  call(view.showReplays, listed_, chosenReplay_);
}

void LevelSelectScreen::chooseReplay(std::size_t index) {
  if (index >= listed_.size()) return;
  chosenReplay_ = index;
  call(view.showReplays, listed_, chosenReplay_);
}

platform::Status LevelSelectScreen::playChosenReplay() {
  if (!chosenReplay_) return platform::Error{"no replay is chosen"};
  // The index is in range: chooseReplay checks it, and listed_ changes only where the choice is
  // reset.
  return startReplay(listed_[*chosenReplay_]);
}

platform::Status LevelSelectScreen::startReplay(const ReplayEntry& entry) {
  session::GameSession* game = session::GameSession::instance();
  if (game == nullptr) return platform::Error{"there is no game session"};
  // Read whole again: the list keeps only what it shows.
  auto record = ReplayStore::readReplay(entry.file);
  if (!record) {
    platform::log::error("REPLAY READ FAILD: " + record.error() + "\nFILE: " + entry.file.string());
    call(view.showProblem, record.reason());
    return record.failed();
  }
  // playLevel depends on these three, so they are set first: with isReplay true it keeps both the
  // difficulty and the run. It starts the selected level, so the entry must belong to that one.
  game->difficulty = record->difficulty;
  game->replayToPlay = std::make_shared<const session::RecordedRun>(std::move(record->run));
  game->isReplay = true;
  return playLevel();
}

void LevelSelectScreen::showTab(int page) {
  if (page < 1 || page > 3) return;
  tab_ = page;
  call(view.showTab, page);
  if (page == 3) openReplayList();
}

void LevelSelectScreen::pickCustomFile() {
  platform::SceneManager& scenes = engine().scenes();
  // Without that scene the player gets a reason and the level select stays open.
  if (!scenes.hasScene(session::SceneNames::customTracksMenu)) {
    call(view.showProblem, platform::Reason{"reason_screen_missing", {}});
    return;
  }
  scenes.loadScene(session::SceneNames::customTracksMenu);
}

}  // namespace dojo::content
