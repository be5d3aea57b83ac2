// The arithmetic of the input delay calibration: where a tap falls against the metronome's
// beats, and the mean and spread of the taps taken. Pure functions; any thread.
#pragma once

#include <optional>
#include <vector>

namespace dojo::combat {

// Whole milliseconds of one beat, rounded up: 500 at 120 bpm. At least 1.
int beatPeriodMs(float bpm);

// A tap `ms` milliseconds after the metronome started, as an offset from the nearest beat
// (negative: early). Taps in the first beat (ms ≤ periodMs) are not counted: nullopt.
std::optional<double> tapOffsetMs(double ms, int periodMs);

// The mean of the samples; 0 for none.
double meanOf(const std::vector<double>& samples);
// The sample standard deviation of the samples after the first (the start sample is not a
// tap); 0 while fewer than two taps are in.
double tapSpreadOf(const std::vector<double>& samples);
// What is stored as the input delay: the mean, never below 0 (a player who taps early has no
// delay to make up for).
double storedDelayOf(const std::vector<double>& samples);

}  // namespace dojo::combat
