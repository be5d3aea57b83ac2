/*
 * Turns setting texts into stored preferences and back, refusing values the settings screen could
 * not have produced. Reading and writing both sort a key by kind first: binding slots and volumes
 * through lookups, the rest by name. Each write checks its value before storing, so a refused edit
 * leaves the preferences as they were. A key binding is the one edit that touches other entries,
 * since taking a key clears it from the slots that had it. Resets delete entries instead of
 * writing defaults, so later reads find nothing stored.
 */
#include "frontend/PlayerSettings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "frontend/BindingSlot.h"
#include "frontend/Resolution.h"
#include "platform/helpers/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/xml/XmlValues.h"
#include "session/KeyBindings.h"

namespace dojo::frontend {

namespace {

using Keys = PlayerSettingKeys;
using session::VolumeKind;

// The spelled-out names must equal what volumePreferenceKey and bindingPreferenceKey return. A
// name here that no lookup knows would read as plain text and be refused on every write.
constexpr std::array<std::string_view, 13> keys{
    "SoundVolume", "MusicVolume", Keys::resolution, Keys::fullscreen, Keys::language,
    Keys::gamepad, "leftKey",     "rightKey",       "upKey",          "downKey",
    "pauseKey",    "restartKey",  Keys::inputDelay};

std::optional<BindingSlot> slotOfKey(std::string_view key) {
  for (BindingSlot slot : allBindingSlots)
    if (bindingPreferenceKey(slot) == key) return slot;
  return std::nullopt;
}

std::optional<VolumeKind> volumeOfKey(std::string_view key) {
  for (VolumeKind kind : {VolumeKind::Sound, VolumeKind::Music})
    if (session::volumePreferenceKey(kind) == key) return kind;
  return std::nullopt;
}

// The whole text has to be the number: "0.5" passes, "0.5x", " 0.5" and an empty text do not.
// from_chars also accepts "inf" and "nan", which is why the finite check is there.
std::optional<float> number(std::string_view text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

platform::Error refused(std::string_view key, std::string_view value, const std::string& why) {
  return platform::Error{"\"" + std::string(value) + "\" is not a value of " + std::string(key) + ": " + why};
}

bool isFlag(std::string_view value) { return value == "true" || value == "false"; }

// Moves a key to `slot`. The name is checked before anything is stored, so a bad name cannot clear
// another slot.
platform::Status writeKey(platform::Preferences& preferences, BindingSlot slot, std::string_view value) {
  const auto code = platform::keyCodeFromName(value);
  if (!code || !isKeyboardKey(*code))
    return refused(bindingPreferenceKey(slot), value, "not a keyboard key's name");
  for (BindingSlot other : allBindingSlots) {
    if (other == slot) continue;
    const std::string_view otherKey = bindingPreferenceKey(other);
    // Compares the binding in force, default included. A slot that was never stored but whose
    // default is this key therefore gets an explicit None; otherwise its default would still claim
    // the key.
    if (session::readKeyBinding(preferences, otherKey, defaultBinding(other)) == *code)
      preferences.setString(otherKey, platform::keyCodeName(platform::KeyCode::None));
  }
  preferences.setString(bindingPreferenceKey(slot), value);
  return {};
}

}  // namespace

std::span<const std::string_view> settingKeys() { return keys; }

SettingEntry readSetting(const platform::Preferences& preferences, std::string_view key) {
  // `stored` tells whether the entry exists, not whether its value was usable: a volume stored as
  // text gives "1" here with `stored` true.
  SettingEntry entry{std::string(key), {}, preferences.hasKey(key)};
  if (const auto slot = slotOfKey(key)) {
    entry.value = platform::keyCodeName(session::readKeyBinding(preferences, key, defaultBinding(*slot)));
  } else if (const auto kind = volumeOfKey(key)) {
    entry.value = platform::xml::formatFloat(storedVolume(preferences, *kind).value_or(1.0f));
  } else if (key == Keys::inputDelay) {
    // The delay has no default to show, so an absent one gives an empty text instead of a 0 that
    // looks measured.
    entry.value = entry.stored ? platform::xml::formatFloat(preferences.getFloat(key)) : "";
  } else if (key == Keys::fullscreen || key == Keys::gamepad) {
    // Anything other than the exact text "true" counts as false, an absent entry included.
    entry.value = preferences.getString(key) == "true" ? "true" : "false";
  } else {
    entry.value = preferences.getString(key);
  }
  return entry;
}

// Sorts the key by kind, checks the value against that kind's rule and stores it. A key of no
// known kind falls through to the error at the end.
platform::Status writeSetting(platform::Preferences& preferences, std::string_view key,
                              std::string_view value, std::span<const std::string> languages) {
  if (const auto slot = slotOfKey(key)) return writeKey(preferences, *slot, value);
  if (volumeOfKey(key) || key == Keys::inputDelay) {
    // The upper bound depends on the key: "1.5" is refused for a volume but accepted as an input
    // delay.
    const float high = key == Keys::inputDelay ? 1000.0f : 1.0f;
    const auto parsed = number(value);
    if (!parsed || *parsed < 0 || *parsed > high)
      return refused(key, value, "a number from 0 to " + platform::xml::formatFloat(high) + " is wanted");
    preferences.setFloat(key, *parsed);
    return {};
  }
  if (key == Keys::fullscreen || key == Keys::gamepad) {
    if (!isFlag(value)) return refused(key, value, "\"true\" or \"false\" is wanted");
    preferences.setString(key, value);
    return {};
  }
  if (key == Keys::resolution) {
    // The list follows the stored fullscreen flag, so a caller changing both must write the flag
    // first: "1920 x 1080" is refused while the flag is not "true".
    const bool fullscreen = preferences.getString(Keys::fullscreen) == "true";
    const auto listed = resolutionTexts(fullscreen);
    if (std::find(listed.begin(), listed.end(), value) == listed.end())
      return refused(key, value,
                     std::string("not in the ") + (fullscreen ? "fullscreen" : "windowed") + " list");
    preferences.setString(key, value);
    return {};
  }
  if (key == Keys::language) {
    if (!isPlainLanguageName(value) ||
        std::find(languages.begin(), languages.end(), value) == languages.end())
      return refused(key, value, "not an offered language");
    preferences.setString(key, value);
    return {};
  }
  return platform::Error{"\"" + std::string(key) + "\" is not a setting"};
}

void resetSoundAndScreen(platform::Preferences& preferences) {
  for (std::string_view key : {std::string_view("SoundVolume"), std::string_view("MusicVolume"),
                               Keys::resolution, Keys::fullscreen, Keys::language})
    preferences.deleteKey(key);
}

void resetKeyPage(platform::Preferences& preferences) {
  for (BindingSlot slot : allBindingSlots) preferences.deleteKey(bindingPreferenceKey(slot));
  preferences.deleteKey(Keys::gamepad);
}

void resetSettings(platform::Preferences& preferences) {
  resetSoundAndScreen(preferences);
  resetKeyPage(preferences);
}

// Tells an absent volume (silent) from one of the wrong type (logged); both give nothing, so the
// caller picks the fallback.
std::optional<float> storedVolume(const platform::Preferences& preferences, session::VolumeKind kind) {
  const std::string_view key = session::volumePreferenceKey(kind);
  const auto value = preferences.getValue(key);
  if (!value) return std::nullopt;
  using Type = platform::PreferenceValue::Type;
  if (value->type != Type::Real && value->type != Type::Integer) {
    platform::log::warning("The stored " + std::string(key) + " is " + value->describe() +
                           ", not a number; the volume is left as it is");
    return std::nullopt;
  }
  // Whole numbers are accepted as well as reals. Clamping happens before narrowing to float, so a
  // stored integer 3 becomes 1.0 and -2 becomes 0.0.
  const double stored = value->type == Type::Real ? value->real : static_cast<double>(value->integer);
  return static_cast<float>(std::clamp(stored, 0.0, 1.0));
}

// Relies on the enum's order, with the accepted codes all below Mouse0. A code without a name is
// refused too, because bindings are stored by name.
bool isKeyboardKey(platform::KeyCode key) {
  const int code = static_cast<int>(key);
  return key != platform::KeyCode::None && code < static_cast<int>(platform::KeyCode::Mouse0) &&
         !platform::keyCodeName(key).empty();
}

bool isPlainLanguageName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  // The cast to unsigned keeps bytes from 0x80 up, as in UTF-8 names, from turning negative where
  // char is signed and being taken for control characters.
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20;
  });
}

std::optional<std::string> storedLanguage(const platform::Preferences& preferences,
                                          std::span<const std::string> languages) {
  // Absence is the ordinary case and returns before the warning; an unusable stored name is
  // reported but not overwritten.
  if (!preferences.hasKey(Keys::language)) return std::nullopt;
  const std::string name = preferences.getString(Keys::language);
  if (isPlainLanguageName(name) && std::find(languages.begin(), languages.end(), name) != languages.end())
    return name;
  platform::log::warning("The stored language \"" + name + "\" is not offered; it is left alone");
  return std::nullopt;
}

}  // namespace dojo::frontend
