// One detected onset of a band: the frame, its flux and its rank among the neighbouring onsets.
// Onsets compare by strength; a missing onset is std::nullopt, and std::optional's comparisons
// then give the order the consumers rely on (none < any onset, none < every number).
#pragma once

#include <optional>

namespace dojo::analysis {

struct Onset {
  int index = 0;       // frame
  float strength = 0;  // flux at that frame
  int rank = 0;        // 1 ... 5 for a dominant or isolated onset, else the count up to the newest

  friend bool operator<(const Onset& a, const Onset& b) { return a.strength < b.strength; }
  friend bool operator>(const Onset& a, const Onset& b) { return a.strength > b.strength; }
  friend bool operator<(const Onset& a, float b) { return a.strength < b; }
  friend bool operator>(const Onset& a, float b) { return a.strength > b; }
};

// An onset as a number: its strength, or 0 for none.
inline float strengthOf(const std::optional<Onset>& onset) { return onset ? onset->strength : 0.0f; }

}  // namespace dojo::analysis
