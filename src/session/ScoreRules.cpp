/*
 * Turns a run's score, fight time and tempo into the numbers and the leaderboard name the results
 * use. finalScore applies the difficulty factor once, while customScore chains three rounded
 * steps, each fed by the integer before it. Both convert to int through roundUp, so its limits
 * hold for them.
 */
#include "session/ScoreRules.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "session/DifficultyRules.h"

namespace dojo::session {

int roundUp(float value) {
  if (std::isnan(value)) return 0;
  const float up = std::ceil(value);
  // 2^31 is exactly representable; int's largest value is not, so compare against the power.
  constexpr float limit = 2147483648.0f;
  // Casting a float outside int's range is undefined, so both ends are caught before the cast.
  if (up >= limit) return std::numeric_limits<int>::max();
  if (up < -limit) return std::numeric_limits<int>::min();
  return static_cast<int>(up);
}

int roundUpProduct(float factor, int value) {
  // An int above 2^24 may lose its last digits here, even with factor 1: 16777217 becomes
  // 16777216.
  const float product = factor * static_cast<float>(value);
  return roundUp(product);
}

float difficultyFactor(Difficulty difficulty) { return rulesOf(difficulty).scoreFactor; }

float lengthFactor(float songTime) {
  if (songTime > 300) return 1.8f;
  if (songTime > 240) return 1.6f;
  if (songTime > 180) return 1.4f;
  if (songTime > 120) return 1.2f;
  if (songTime > 60) return 1.0f;
  return 0.0f;
}

int finalScore(int score, Difficulty difficulty) {
  return roundUpProduct(difficultyFactor(difficulty), score);
}

int customScore(int score, float songTime, Difficulty difficulty) {
  const float length = lengthFactor(songTime);
  // g(t) is 0 for these, and checking first keeps a zero fight time from dividing by zero.
  if (length == 0.0f) return 0;
  // 1000 points in 90 s on Hard: 666.67 becomes 667, × 1.5 is 1000.5 and becomes 1001, × 1.0 stays
  // 1001.
  const int perMinute = roundUp(static_cast<float>(score) / songTime * 60.0f);
  const int weighted = roundUpProduct(difficultyFactor(difficulty), perMinute);
  return roundUpProduct(length, weighted);
}

std::string_view tempoBand(float bpm) {
  static constexpr std::array<std::pair<float, std::string_view>, 11> bands{{
      {200, "201+bpm"},
      {190, "191-200bpm"},
      {180, "181-190bpm"},
      {170, "171-1800bpm"},
      {160, "161-170bpm"},
      {150, "151-160bpm"},
      {140, "141-150bpm"},
      {130, "131-140bpm"},
      {120, "121-130bpm"},
      {110, "111-120bpm"},
      {100, "101-110bpm"},
  }};
  // The first limit below bpm wins, so the table must stay in descending order; exactly 200 falls
  // through to "191-200bpm".
  for (const auto& [above, name] : bands) {
    if (bpm > above) return name;
  }
  return "100-bpm";
}

std::string customLeaderboardName(float bpm) { return "CustomLeaderboard_" + std::string(tempoBand(bpm)); }

}  // namespace dojo::session
