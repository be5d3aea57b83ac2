/*
 * Fills the results view from a finished run, animates the experience gain and takes the name for
 * a local leaderboard entry. The view's elements are optional: each pointer is tested before use.
 * The rank-up is a sequence that redraws the rank every frame, and at most one is kept, in
 * rankUp_. A name entry takes two steps: openNameEntry leaves a pending entry, and
 * submitLocalScore stores it and clears it.
 */
#include "session/ResultsPanel.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/helpers/EnumNames.h"
#include "platform/objects/Time.h"
#include "platform/sequences/Sequence.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiElement.h"
#include "session/LocalLeaderboard.h"
#include "session/NumberText.h"
#include "session/Rank.h"
#include "session/RunSummary.h"
#include "session/ScoreRules.h"

namespace dojo::session {
namespace {

void setText(platform::Text* text, std::string content) {
  if (text != nullptr) text->text = std::move(content);
}

void setVisible(platform::UiElement* element, bool visible) {
  if (element != nullptr) element->visible = visible;
}

}  // namespace

void ResultsPanel::show() {
  shown_ = true;
  setVisible(view.panel, true);
}

void ResultsPanel::hide() {
  shown_ = false;
  setVisible(view.panel, false);
  // Without this the rank-up would go on writing to the hidden panel.
  stopSequence(rankUp_);
}

void ResultsPanel::fillResults(const RunSummary& run) {
  if (view.outline != nullptr) view.outline->color = run.victory ? victoryColor : defeatColor;

  setText(view.scoreText, std::to_string(run.score));
  setText(view.killsText, std::to_string(run.kills));
  setText(view.missesText, std::to_string(run.misses));
  setText(view.beatsText, std::to_string(run.beatsPlayed));
  setText(view.damageText, std::to_string(run.damage));
  setText(view.maxComboText, std::to_string(run.maxCombo));
  setText(view.timingText, timingSummaryText(run, timingTexts));
  setText(view.tempoText, numberText(run.bpm));
  setText(view.levelNameText, run.levelName);
  // A negative value turns into a huge index here, so it also fails the size check and falls back
  // to the enum's name.
  const auto difficulty = static_cast<std::size_t>(run.difficulty);
  setText(view.difficultyText, difficulty < difficultyNames.size()
                                   ? difficultyNames[difficulty]
                                   : std::string(platform::enumName(run.difficulty)));

  setVisible(view.catalogGroup, !run.isCustomTrack);
  setVisible(view.customGroup, run.isCustomTrack);
  // Only a catalogue run played live offers to save a replay.
  setVisible(view.saveReplayButton, !run.isCustomTrack && !run.isReplay);
  if (run.isCustomTrack) {
    setText(view.lengthFactorText, numberText(lengthFactor(run.songTime)));
    setText(view.titleText, run.leaderboardName);
    setText(view.finalScoreText, std::to_string(finalScoreOf(run)) + "/min");
  } else {
    // No row is marked as new at this point; submitLocalScore shows the board again with the index
    // of the stored row.
    if (!run.leaderboardName.empty() && showLocalLeaderboard)
      showLocalLeaderboard(run.levelName, std::nullopt);
    setText(view.titleText, run.levelTitle.empty() ? run.levelName : run.levelTitle);
    setText(view.finalScoreText, std::to_string(finalScoreOf(run)));
  }
  setText(view.difficultyFactorText, numberText(difficultyFactor(run.difficulty)));
}

std::string ResultsPanel::rankLabelText(int rank) const {
  std::string text = rankText;
  // 6 is the length of "{rank}". Only the first placeholder is replaced, and a text without one
  // comes back unchanged.
  if (const auto at = text.find("{rank}"); at != std::string::npos) text.replace(at, 6, std::to_string(rank));
  return text;
}

void ResultsPanel::startRankUp(int startExp, int endExp) {
  // Two rank-ups running at once would overwrite each other's label and bar, so the old one ends
  // first.
  stopSequence(rankUp_);
  animator.play(rankUpState);
  rankUp_ = startSequence(rankUp(startExp, endExp));
}

bool ResultsPanel::isRankingUp() { return rankUp_ && sequences().isRunning(rankUp_); }

// Progress comes from the elapsed time and not from a frame count, so the animation lasts
// rankUpSeconds at any frame rate. Crossing a rank needs no step of its own, since showRank works
// out the rank afresh: from 40 to 140, halfway is 90, which shows rank 2 with 40/60.
platform::Sequence ResultsPanel::rankUp(int startExp, int endExp) {
  const double begin = time().time();
  // Subtracts in 64 bits, as the difference of two ints may not fit in an int.
  const auto gain = static_cast<float>(std::int64_t{endExp} - startExp);
  for (;;) {
    const float progress = std::clamp(static_cast<float>(time().time() - begin) / rankUpSeconds, 0.0f, 1.0f);
    if (progress >= 1.0f) break;
    showRank(roundUp(static_cast<float>(startExp) + progress * gain));
    co_await platform::nextFrame();
  }
  // Ends on the exact integer, because a float cannot hold every large experience value.
  showRank(endExp);
}

void ResultsPanel::showRank(int exp) {
  const RankProgress progress = rankOf(exp);
  // rankOf gives 0 here only at or past the last threshold. Returning early also keeps the
  // division below from dividing by zero.
  if (progress.expForRank == 0) {
    setText(view.rankLabel, rankLabelText(topRank));
    if (view.rankFill != nullptr) view.rankFill->fillAmount = 1;
    setText(view.rankProgress, "");
    return;
  }
  setText(view.rankLabel, rankLabelText(progress.rank));
  if (view.rankFill != nullptr) {
    const float fill = static_cast<float>(progress.expInRank) / static_cast<float>(progress.expForRank);
    view.rankFill->fillAmount = std::clamp(fill, 0.0f, 1.0f);
  }
  setText(view.rankProgress, std::to_string(progress.expInRank) + "/" + std::to_string(progress.expForRank));
}

bool ResultsPanel::openNameEntry(const RunSummary& run) {
  if (run.isCustomTrack || !countsForRewards(run) || run.leaderboardName.empty()) return false;
  // Copies the level name and computes the score now, so that submitLocalScore can run later
  // without the run.
  pending_ = PendingEntry{run.levelName, finalScore(run.score, run.difficulty)};
  setVisible(view.nameEntryPanel, true);
  return true;
}

bool ResultsPanel::submitLocalScore() {
  if (!pending_) return false;
  std::string name = view.nameInput != nullptr ? view.nameInput->text() : std::string();
  const auto stored = storeLocalScore(preferences_, pending_->levelName, pending_->score, std::move(name));
  // The pending entry and the panel stay as they are on a failure, so the player can confirm
  // again.
  if (!stored) return false;
  // Moved out before the reset, which destroys the entry while the leaderboard call below still
  // needs the name.
  const std::string levelName = std::move(pending_->levelName);
  pending_.reset();
  setVisible(view.nameEntryPanel, false);
  if (showLocalLeaderboard) showLocalLeaderboard(levelName, *stored);
  return true;
}

void ResultsPanel::update() { animator.update(static_cast<float>(time().deltaTime())); }

}  // namespace dojo::session
