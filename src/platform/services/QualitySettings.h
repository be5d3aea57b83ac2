// The graphics quality tier, stored as the "QualityLevel" preference: chosen once at the
// first start from what the machine offers, then read again at every scene change.
// Main thread.
#pragma once

#include <cstdint>

namespace dojo::platform {

class Preferences;

struct MachineInfo {
  unsigned cpuCount = 0;
  std::uint64_t memoryBytes = 0;
};

class QualitySettings {
 public:
  static constexpr const char* key = "QualityLevel";
  static constexpr int defaultLevel = 1;
  static constexpr int lowest = 0;
  static constexpr int highest = 2;

  explicit QualitySettings(Preferences& preferences) : preferences_(preferences) {}

  static MachineInfo probeMachine();
  // 0 for a small machine (at most 2 threads or under 4 GiB), 2 for a large one (at least 8
  // threads and 16 GiB), 1 otherwise; an unknown figure counts as medium.
  static int tierFor(const MachineInfo& machine);

  // At program start: stores the machine's tier when no level is stored yet.
  void chooseAtFirstStart(const MachineInfo& machine);
  // At every scene change: the stored level (default 1), clamped to the known tiers.
  int levelForScene();
  int currentLevel() const { return currentLevel_; }

 private:
  Preferences& preferences_;
  int currentLevel_ = defaultLevel;
};

}  // namespace dojo::platform
