/*
 * Checks the names shown for keys against the shipped language tables, first for chosen keys in
 * English and German, then for every key in every offered language. Both tests build a Shipped on
 * the stack, which points the static localization manager at the source data folder and clears it
 * at the end. A language has to be set before a name is asked for, since the name comes from the
 * language in use.
 */
#include "frontend/KeyNameText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/LocalizationManager.h"
#include "platform/storage/Resources.h"

namespace dojo::frontend {
namespace {

using platform::KeyCode;

// The destructor body runs before resources is destroyed, so the manager lets go of its pointer
// while the object still lives. This also holds when a failed ASSERT leaves the test early.
struct Shipped {
  platform::Resources resources{{std::filesystem::path(DOJO_SOURCE_DATA_DIR)}};
  Shipped() {
    LocalizationManager::setup({&resources, nullptr, nullptr, [] { return std::string("C"); }});
  }
  ~Shipped() { LocalizationManager::setup({}); }
};

TEST(KeyNameText, KeysReadAsTheyAreLabelledInThePlayersLanguage) {
  Shipped shipped;
  struct Case {
    KeyCode key;
    const char* english;
    const char* german;
  };
  const Case cases[] = {
      {KeyCode::RightArrow, "Right Arrow", "Pfeil rechts"},
      {KeyCode::Return, "Return", "Eingabe"},
      {KeyCode::Space, "Space", "Leertaste"},
      {KeyCode::A, "A", "A"},
      {KeyCode::Alpha1, "1", "1"},
      {KeyCode::Comma, ",", ","},
      {KeyCode::F5, "F5", "F5"},
      {KeyCode::Keypad5, "Keypad 5", "Ziffernblock 5"},
      {KeyCode::KeypadMinus, "Keypad -", "Ziffernblock -"},
      {KeyCode::LeftControl, "Left Ctrl", "Strg links"},
      {KeyCode::Mouse1, "Mouse Button 1", "Maustaste 1"},
      {KeyCode::JoystickButton3, "Pad Button 3", "Pad-Taste 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(platform::keyCodeName(c.key)));
    ASSERT_TRUE(LocalizationManager::setLanguage("EN"));
    EXPECT_EQ(keyDisplayName(c.key), c.english);
    ASSERT_TRUE(LocalizationManager::setLanguage("DE"));
    EXPECT_EQ(keyDisplayName(c.key), c.german);
  }
}

// No key falls through to the missing-text marker or an empty name in any shipped language.
TEST(KeyNameText, EveryKeyHasANameInEveryLanguage) {
  Shipped shipped;
  for (const LanguageInfo& language : LocalizationManager::availableLanguages()) {
    ASSERT_TRUE(LocalizationManager::setLanguage(language.code));
    for (KeyCode key : platform::allKeyCodes()) {
      const std::string shown = keyDisplayName(key);
      EXPECT_FALSE(shown.empty()) << language.code << " " << platform::keyCodeName(key);
      EXPECT_EQ(shown.find("#!#"), std::string::npos) << language.code << " " << shown;
    }
  }
}

}  // namespace
}  // namespace dojo::frontend
