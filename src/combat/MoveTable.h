// The fighter's moves as the animator knows them: the values of the integer parameter
// "animationNumber" (mirrored by the fighter's currentAnimation) and the state each one plays.
#pragma once

#include <array>
#include <string_view>

namespace dojo::combat {

inline constexpr std::string_view animationParameter = "animationNumber";
// The animator clip that the carried weapon's idle clip replaces.
inline constexpr std::string_view idleClipName = "[character_animation]_Timeline_rootTimeline_idle";

namespace move {
inline constexpr int idle = -1;
inline constexpr int handComboFirst = 0;  // 0, 1, 2
inline constexpr int handComboLast = 2;
inline constexpr int katanaCombo = 3;
inline constexpr int discCombo = 4;
inline constexpr int scytheCombo = 5;
inline constexpr int handPowerFirst = 16;  // 16 … 21
inline constexpr int handPowerLast = 21;
inline constexpr int katanaPowerFirst = 22;  // 22, 23
inline constexpr int katanaPowerLast = 23;
inline constexpr int scythePower = 24;
inline constexpr int reachFirst = -22;  // -22 … -20
inline constexpr int reachLast = -20;
inline constexpr int chargeFirst = -42;  // -42 … -40
inline constexpr int chargeLast = -40;
inline constexpr int hurt = -30;
inline constexpr int death = -90;
// currentAnimation only: "animationNumber" is set to death's value meanwhile.
inline constexpr int victory = -100;

constexpr bool isCombo(int value) { return value >= handComboFirst && value <= scytheCombo; }
constexpr bool isReach(int value) { return value >= reachFirst && value <= reachLast; }
constexpr bool isCharge(int value) { return value >= chargeFirst && value <= chargeLast; }
}  // namespace move

struct MoveEntry {
  int value;
  std::string_view state;
};

inline constexpr std::array<MoveEntry, 25> moveTable{{
    {move::idle, "idle"},
    {0, "combo_6_1"},
    {1, "slash_1"},
    {2, "slash_2_1"},
    {3, "sword_combo1"},
    {4, "disc_combo1"},
    {5, "scythe_combo1"},
    {16, "power_attack_8"},
    {17, "power_attack_9"},
    {18, "power_attack_6"},
    {19, "power_attack_7"},
    {20, "power_attack_punch"},
    {21, "power_attack_kick"},
    {22, "power_attack_sword1"},
    {23, "power_attack_sword2"},
    {24, "power_attack_scythe"},
    {-20, "boost_range"},
    {-21, "boost_range2"},
    {-22, "boost_range3"},
    {-40, "force_attack"},
    {-41, "force_attack1"},
    {-42, "force_attack2"},
    {move::hurt, "damage"},
    {move::death, "death"},
    {move::victory, "victory"},
}};

// The weapon pick-up states, played by equipWeapon.
inline constexpr std::array<std::string_view, 3> obtainStates{"katana_obtain", "disc_obtain",
                                                              "scythe_obtain"};

// The state a move value plays; empty for a value outside the table.
constexpr std::string_view moveState(int value) {
  for (const MoveEntry& entry : moveTable) {
    if (entry.value == value) return entry.state;
  }
  return {};
}

}  // namespace dojo::combat
