// The score and factor rules of the results: every factor and product is a single-precision
// float rounded up to an integer at each step, so 1.2 × 720 gives 865 where doubles give 864.
// Pure functions, any thread.
#pragma once

#include <string>
#include <string_view>

#include "session/Difficulty.h"

namespace dojo::session {

// Rounds up and saturates: NaN gives 0, values beyond int give its limits.
int roundUp(float value);
// ceil(factor × value), the product taken in single precision.
int roundUpProduct(float factor, int value);

// f(d): 1 for Practice and Normal, 1.5 for Hard, 2 for Expert.
float difficultyFactor(Difficulty difficulty);
// g(t) of the seconds fought: 1.8 above 300 s, 1.6 above 240, 1.4 above 180, 1.2 above 120,
// 1 above 60, otherwise 0.
float lengthFactor(float songTime);

// A catalogue level's final score: ceil(f(d) × score).
int finalScore(int score, Difficulty difficulty);
// A custom track's score per minute: p = ceil(score / t × 60), q = ceil(f(d) × p),
// ceil(g(t) × q). A fight of 60 s or less scores 0.
int customScore(int score, float songTime, Difficulty difficulty);

// The tempo band of a custom track's leaderboard: "100-bpm" up to 100 bpm, "101-110bpm" above
// 100, ... "191-200bpm" above 190, "201+bpm" above 200. The names are leaderboard identifiers
// and stay as they are, "171-1800bpm" included.
std::string_view tempoBand(float bpm);
// "CustomLeaderboard_" + the tempo band.
std::string customLeaderboardName(float bpm);

}  // namespace dojo::session
