/*
 * Checks the mapping between key names and numeric key codes in both directions. A round trip
 * covers the complete list, a table fixes the numbers of selected names, and unknown names or
 * codes must give an empty result.
 */
#include "platform/input/KeyCode.h"

#include <gtest/gtest.h>

namespace dojo::platform {
namespace {

TEST(KeyCode, EveryNameParsesBackToItsCodeInAscendingOrder) {
  const auto keys = allKeyCodes();
  // Without a lower bound an empty list would pass the loop below unnoticed.
  ASSERT_GT(keys.size(), 150u);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto name = keyCodeName(keys[i]);
    ASSERT_FALSE(name.empty()) << static_cast<int>(keys[i]);
    EXPECT_EQ(keyCodeFromName(name), keys[i]) << name;
    // Strictly ascending order also rules out the same code appearing twice.
    if (i > 0) {
      EXPECT_LT(static_cast<int>(keys[i - 1]), static_cast<int>(keys[i])) << name;
    }
  }
}

TEST(KeyCode, StoredNamesHaveTheEngineCodes) {
  // The numbers are written out because a renumbered enum would still pass the round trip above.
  const std::pair<const char*, int> table[] = {
      {"None", 0},
      {"Backspace", 8},
      {"Tab", 9},
      {"Return", 13},
      {"Escape", 27},
      {"Space", 32},
      {"Alpha0", 48},
      {"Alpha9", 57},
      {"A", 97},
      {"M", 109},
      {"Z", 122},
      {"Delete", 127},
      {"Keypad0", 256},
      {"KeypadEnter", 271},
      {"UpArrow", 273},
      {"DownArrow", 274},
      {"RightArrow", 275},
      {"LeftArrow", 276},
      {"Insert", 277},
      {"PageDown", 281},
      {"F1", 282},
      {"F5", 286},
      {"F12", 293},
      {"RightShift", 303},
      {"LeftShift", 304},
      {"LeftControl", 306},
      {"LeftAlt", 308},
      {"Mouse0", 323},
      {"Mouse6", 329},
      {"JoystickButton0", 330},
      {"JoystickButton19", 349},
  };
  for (const auto& [name, code] : table) {
    EXPECT_EQ(keyCodeFromName(name), static_cast<KeyCode>(code)) << name;
  }
}

TEST(KeyCode, UnknownTextsAndNumbersHaveNoKey) {
  // Names match exactly: case, a trailing space or a number in text form makes them unknown.
  for (const char* text : {"", "m", "leftarrow", "LeftArrow ", "Alpha10", "276", "NONE"}) {
    EXPECT_FALSE(keyCodeFromName(text).has_value()) << '"' << text << '"';
  }
  EXPECT_TRUE(keyCodeName(static_cast<KeyCode>(1)).empty());
  EXPECT_TRUE(keyCodeName(static_cast<KeyCode>(5000)).empty());
}

}  // namespace
}  // namespace dojo::platform
