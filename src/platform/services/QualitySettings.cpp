/*
 * Turns the machine's thread count and physical memory into a quality tier and keeps that tier in
 * the preferences. An existing preference wins over the probe, and reads are clamped.
 */
#include "platform/services/QualitySettings.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

#include "platform/helpers/Log.h"
#include "platform/storage/Preferences.h"

namespace dojo::platform {

MachineInfo QualitySettings::probeMachine() {
  MachineInfo machine;
  // hardware_concurrency returns 0 when the count cannot be determined, which tierFor takes as
  // unknown.
  machine.cpuCount = std::thread::hardware_concurrency();
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  // sysconf returns -1 on failure; memoryBytes then stays 0, meaning unknown.
  if (pages > 0 && pageSize > 0) {
    machine.memoryBytes = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
  }
  return machine;
}

int QualitySettings::tierFor(const MachineInfo& machine) {
  constexpr std::uint64_t gib = 1ULL << 30;
  const bool cpuKnown = machine.cpuCount > 0;
  const bool memoryKnown = machine.memoryBytes > 0;
  // One small figure is enough for the lowest tier, while the highest needs both: 16 threads with
  // 3 GiB give 0, and 16 threads with unknown memory give 1.
  if ((cpuKnown && machine.cpuCount <= 2) || (memoryKnown && machine.memoryBytes < 4 * gib)) return lowest;
  if (cpuKnown && memoryKnown && machine.cpuCount >= 8 && machine.memoryBytes >= 16 * gib) return highest;
  return defaultLevel;
}

void QualitySettings::chooseAtFirstStart(const MachineInfo& machine) {
  if (preferences_.hasKey(key)) return;
  const int tier = tierFor(machine);
  log::info("Quality level " + std::to_string(tier) + " chosen for " + std::to_string(machine.cpuCount) +
            " threads and " + std::to_string(machine.memoryBytes >> 20) + " MiB");
  preferences_.setInt(key, tier);
}

int QualitySettings::levelForScene() {
  currentLevel_ = std::clamp(preferences_.getInt(key, defaultLevel), lowest, highest);
  return currentLevel_;
}

}  // namespace dojo::platform
