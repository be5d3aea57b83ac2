/*
 * Tests the path from XML files to visible text: parsing a table, choosing a language from the
 * stored code, the system locale or the default, looking up a text with its fallbacks, and telling
 * labels and pictures of a switch. The manager is static, so a LanguageRig sets it up on a
 * temporary folder and clears it in its destructor. Files and preferences must be in place before
 * the manager reads them; a test that changes the settings later calls use again. The last test
 * reads the shipped tables straight from the source folder.
 */
#include "frontend/LocalizationManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frontend/LanguageSettings.h"
#include "frontend/LocalizedAsset.h"
#include "frontend/LocalizedText.h"
#include "frontend/RefreshedText.h"
#include "frontend/TextTable.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/xml/Xml.h"
#include "support/TempFolder.h"

namespace dojo::frontend {
namespace {

namespace fs = std::filesystem;
using platform::test::TempFolder;

void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string table(const std::string& entries) {
  return "<?xml version=\"1.0\"?>\n<table>" + entries + "</table>";
}

// EN is both the first language and the default, so the two fallbacks give the same result here.
// An extra language goes in as raw XML after DE.
std::string settingsXml(bool followSystem, const std::string& extraLanguage = {}) {
  return "<LanguageSettings><sheetTitles><string>Interface</string><string>Levels</string></sheetTitles>"
         "<languages><Language><code>EN</code><title>English</title></Language>"
         "<Language><code>DE</code><title>Deutsch</title></Language>" +
         extraLanguage + "</languages><defaultLanguage>EN</defaultLanguage><useSystemLanguage>" +
         (followSystem ? "true" : "false") + "</useSystemLanguage></LanguageSettings>";
}

// Game data with English and German tables, preferences and a system locale of its own.
struct LanguageRig {
  // Declared first because resources takes its path, and so destroyed last, after the preferences
  // whose file lies inside it.
  TempFolder folder;
  platform::Resources resources{{folder.path()}};
  std::unique_ptr<platform::Preferences> preferences;
  std::string locale = "en_GB.UTF-8";

  explicit LanguageRig(bool followSystem = true, const std::string& extraLanguage = {}) {
    write(folder / "Languages/LanguageSettings.xml", settingsXml(followSystem, extraLanguage));
    // only_en has no German entry, which lets a test see the fallback to English.
    write(folder / "Languages/EN_Interface.xml",
          table("<entry name=\"play\">Play</entry><entry name=\"only_en\">English only</entry>"));
    write(folder / "Languages/DE_Interface.xml", table("<entry name=\"play\">Spielen</entry>"));
    write(folder / "Languages/EN_Levels.xml", table("<entry name=\"Level1\">Paper Lanterns</entry>"));
    write(folder / "Languages/DE_Levels.xml", table("<entry name=\"Level1\">Papierlaternen</entry>"));
    preferences = std::make_unique<platform::Preferences>(folder / "preferences.db");
    use(nullptr);
  }
  // The manager holds raw pointers to the members and a function that captures this, so it is
  // cleared before they go.
  ~LanguageRig() { LocalizationManager::setup({}); }
  LanguageRig(const LanguageRig&) = delete;
  LanguageRig& operator=(const LanguageRig&) = delete;
  // Setting up again makes the manager start afresh. The locale is read through this when it is
  // asked for, so a change to the field before then still counts.
  void use(platform::SceneManager* scenes) {
    LocalizationManager::setup({&resources, preferences.get(), scenes, [this] { return locale; }});
  }
};

struct CaptureLog {
  CaptureLog() { platform::log::startCapture(); }
  ~CaptureLog() { platform::log::stopCapture(); }
};

TEST(TextTable, DecodesEachEntryOnceInOrder) {
  struct Case {
    std::string raw;
    std::string shown;
  };
  // Escapes are decoded one time, so an escaped ampersand followed by lt; stays as text and does
  // not become a less-than sign. A backslash followed by n becomes a line break, outer blanks are
  // trimmed, and a byte that is not valid UTF-8 turns into the replacement character. The last
  // literal is split because the e would otherwise be read as another hex digit of the escape.
  const std::vector<Case> cases{
      {"two\\nlines", "two\nlines"},
      {"&amp;lt;", "&lt;"},
      {"  \n padded \t ", "padded"},
      {"&apos;&quot;&gt;&lt;&amp;", "'\"><&"},
      {"bad \xff byte", "bad \xEF\xBF\xBD byte"},
      {"Stra\xC3\x9F"
       "e",
       "Stra\xC3\x9F"
       "e"},
  };
  for (const Case& c : cases) {
    const TextTable parsed = parseTextTable(table("<entry key=\"k\">" + c.raw + "</entry>"), "test");
    ASSERT_EQ(parsed.count("k"), 1u) << c.raw;
    EXPECT_EQ(parsed.at("k"), c.shown) << c.raw;
  }
}

TEST(TextTable, BadEntriesAreLeftOutAndLogged) {
  CaptureLog log;
  struct Case {
    std::string xml;
    std::set<std::string> keys;
    std::string logged;
  };
  // The key attribute is called id or k here and name or key elsewhere, and all four are accepted.
  // Malformed XML gives an empty table, while a bad entry costs just itself; entries inside a
  // group are found too.
  const std::vector<Case> cases{
      {"", {}, "cannot be read"},
      {"<table><entry a=\"x\">1</entry", {}, "cannot be read"},
      {table("<entry>no key</entry><entry id=\"a\">A</entry>"), {"a"}, "without a key attribute"},
      {table("<entry k=\"a\">first</entry><entry k=\"a\">second</entry>"),
       {"a"},
       "first text of each stands"},
      {table("<group><entry k=\"deep\">D</entry></group>"), {"deep"}, ""},
  };
  for (const Case& c : cases) {
    const TextTable parsed = parseTextTable(c.xml, "case");
    std::set<std::string> keys;
    for (const auto& [key, text] : parsed) keys.insert(key);
    EXPECT_EQ(keys, c.keys) << c.xml;
    if (!c.logged.empty()) {
      EXPECT_TRUE(platform::log::capturedContains(c.logged)) << c.xml;
    }
  }
  // The key sets above cannot show which duplicate won, so the text itself is checked here.
  EXPECT_EQ(parseTextTable(table("<entry k=\"a\">first</entry><entry k=\"a\">second</entry>"), "t").at("a"),
            "first");
}

TEST(LocalizationManager, FirstUsePicksStoredThenSystemThenDefault) {
  struct Case {
    std::string stored;
    std::string locale;
    bool followSystem;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"", "pt_PT.UTF-8", true, "EN"},    // Portuguese is not offered
      {"", "de_AT.UTF-8", true, "DE"},    //
      {"", "de_DE.UTF-8", false, "EN"},   // the settings do not follow the system
      {"DE", "en_US.UTF-8", true, "DE"},  // stored beats system
      {"EN", "de_DE.UTF-8", true, "EN"},  //
      {"../DE", "de_DE", true, "DE"},     // path characters are no language
      {"XX", "C", true, "EN"},            //
  };
  for (const Case& c : cases) {
    LanguageRig rig(c.followSystem);
    rig.locale = c.locale;
    if (!c.stored.empty()) rig.preferences->setString("Language", c.stored);
    // The rig's constructor has already set up once, with an empty store and an English locale.
    // The rows that expect DE from the locale hold because setup alone chooses nothing; the choice
    // falls at the first use, after these changes.
    rig.use(nullptr);
    EXPECT_EQ(LocalizationManager::currentLanguage(), c.expected) << c.stored << " / " << c.locale;
    EXPECT_EQ(rig.preferences->getString("Language"), c.expected) << "the choice is stored";
  }
}

TEST(LocalizationManager, BootUsesTheSystemOnlyWhenNothingIsStored) {
  CaptureLog log;
  struct Case {
    std::string stored;
    std::string locale;
    std::string expected;
  };
  // pt_BR becomes EN in bootCode, while FR passes bootCode and fails at the switch, which is what
  // logs the two lines checked below.
  const std::vector<Case> cases{
      {"", "de_CH.UTF-8", "DE"},
      {"EN", "de_DE.UTF-8", "EN"},  // a stored choice survives every start
      {"", "pt_BR.UTF-8", "EN"},
      {"", "fr_FR.UTF-8", "EN"},  // mapped to FR, which is not offered: the first language
  };
  for (const Case& c : cases) {
    LanguageRig rig;
    rig.locale = c.locale;
    if (!c.stored.empty()) rig.preferences->setString("Language", c.stored);
    rig.use(nullptr);
    LocalizationManager::bootLanguage();
    EXPECT_EQ(LocalizationManager::currentLanguage(), c.expected) << c.locale;
  }
  // The two spaces are right: no language was in use yet, so its code is empty.
  EXPECT_TRUE(platform::log::capturedContains("Could not switch from language  to FR"));
  EXPECT_TRUE(platform::log::capturedContains("Switched to EN instead"));
}

TEST(LocalizationManager, LocaleAndBootMappings) {
  // The first two letters count, in capitals; C, POSIX and a single letter name no language.
  const std::vector<std::pair<std::string, std::string>> locales{
      {"de_DE.UTF-8", "DE"}, {"fr", "FR"}, {"C", ""}, {"POSIX", ""}, {"", ""}, {"e", ""},
      {"es_ES@euro", "ES"}};
  for (const auto& [locale, code] : locales)
    EXPECT_EQ(LocalizationManager::languageOfLocale(locale), code) << locale;
  // bootCode does not ask what is offered: IT passes through, while PT and an empty code become
  // EN.
  const std::vector<std::pair<std::string, std::string>> boots{
      {"FR", "FR"}, {"DE", "DE"}, {"IT", "IT"}, {"RU", "RU"}, {"ES", "ES"}, {"PT", "EN"}, {"", "EN"}};
  for (const auto& [system, code] : boots) EXPECT_EQ(LocalizationManager::bootCode(system), code) << system;
}

TEST(LocalizationManager, MissingTextFallsBackToTheDefaultThenTheMarker) {
  CaptureLog log;
  LanguageRig rig;
  ASSERT_TRUE(LocalizationManager::setLanguage("DE"));
  EXPECT_EQ(LocalizationManager::getText("play"), "Spielen");
  EXPECT_EQ(LocalizationManager::getText("Level1", "Levels"), "Papierlaternen");
  EXPECT_EQ(LocalizationManager::getText("only_en"), "English only");
  // Asked twice so that the count below can show the missing entry is logged one time.
  EXPECT_EQ(LocalizationManager::getText("only_en"), "English only");
  EXPECT_EQ(LocalizationManager::getText("nowhere"), "#!#nowhere#!#");
  // An unknown sheet gives empty text, not the marker that an unknown key gets.
  EXPECT_EQ(LocalizationManager::getText("play", "Shop"), "");
  std::size_t fallbackLines = 0;
  for (const platform::LogLine& line : platform::log::captured())
    fallbackLines += line.text.find("only_en missing in DE_Interface") != std::string::npos;
  EXPECT_EQ(fallbackLines, 1u);
  EXPECT_TRUE(platform::log::capturedContains("Text sheet Shop is not loaded"));
}

TEST(LocalizationManager, UnavailableLanguagesAreRefused) {
  CaptureLog log;
  LanguageRig rig(true, "<Language><code>../EN</code><title>x</title></Language>");
  // The code ../EN leads to Languages/../EN_Interface.xml, which is this file beside the Languages
  // folder. It exists and parses, so the refusal must come from the code itself and not from a
  // missing file.
  write(rig.folder / "EN_Interface.xml", table("<entry k=\"play\">outside</entry>"));
  ASSERT_TRUE(LocalizationManager::setLanguage("EN"));
  for (const std::string code : {"XX", "../EN", "de", "EN/../DE", ""}) {
    EXPECT_FALSE(LocalizationManager::setLanguage(code)) << code;
    EXPECT_EQ(LocalizationManager::currentLanguage(), "EN");
  }
  EXPECT_EQ(LocalizationManager::getText("play"), "Play");
  EXPECT_EQ(rig.preferences->getString("Language"), "EN");
  EXPECT_TRUE(platform::log::capturedContains("Could not switch from language EN to XX"));
  std::vector<std::string> offered;
  for (const LanguageInfo& language : LocalizationManager::availableLanguages())
    offered.push_back(language.code);
  EXPECT_EQ(offered, (std::vector<std::string>{"EN", "DE"}));
}

TEST(LocalizationManager, BrokenTablesLeaveTheirSheetEmpty) {
  CaptureLog log;
  LanguageRig rig;
  fs::remove(rig.folder / "Languages/DE_Levels.xml");
  // One byte over the limit, so the table counts as missing. The switch still succeeds, and the
  // lost texts come from the default language one by one.
  write(rig.folder / "Languages/DE_Interface.xml", std::string(textTableMaxBytes + 1, ' '));
  ASSERT_TRUE(LocalizationManager::setLanguage("DE"));
  EXPECT_EQ(LocalizationManager::getText("play"), "Play");  // the default language stands in
  EXPECT_EQ(LocalizationManager::getText("Level1", "Levels"), "Paper Lanterns");
  EXPECT_TRUE(platform::log::capturedContains("Languages/DE_Levels missing"));
  EXPECT_TRUE(platform::log::capturedContains("Languages/DE_Interface missing"));

  fs::remove(rig.folder / "Languages/LanguageSettings.xml");
  // The settings were already read, so their removal shows only after a new setup. With no sheet
  // known, the lookup gives empty text instead of the marker.
  rig.use(nullptr);
  EXPECT_EQ(LocalizationManager::getText("play"), "");
  EXPECT_FALSE(LocalizationManager::setLanguage("EN"));
  EXPECT_TRUE(
      platform::log::capturedContains("Please verify that you have the file: Resources/Languages/EN"));
}

TEST(LocalizationManager, SwitchingTellsEveryLabelAndPicture) {
  LanguageRig rig;
  platform::Engine engine;
  rig.use(&engine.scenes());
  platform::Object& object = engine.scenes().activeScene().createObject("Labels");
  platform::Text play;
  platform::Text level;
  platform::Text refreshed;
  platform::Image picture(platform::Rect{}, "banner/victory");
  platform::Text notAPicture;
  // The last part of the sprite name, victory, is looked up under Languages/Assets/DE, so the file
  // must exist before the switch. It holds no image data: being found is enough.
  write(rig.folder / "Languages/Assets/DE/victory.png", "png");
  auto& playLabel = object.addComponent<LocalizedText>(play, "play");
  object.addComponent<LocalizedText>(level, "Level1", "Levels");
  auto& game = object.addComponent<RefreshedText>(refreshed, "play");
  object.addComponent<LocalizedAsset>(&picture);
  // The first frame fills the labels from their keys, before any call to setLanguage.
  engine.runFrame(1.0 / 60);
  EXPECT_EQ(play.text, "Play");
  EXPECT_EQ(level.text, "Paper Lanterns");
  EXPECT_EQ(refreshed.text, "Play");
  EXPECT_EQ(picture.sprite, "banner/victory");

  ASSERT_TRUE(LocalizationManager::setLanguage("DE"));
  EXPECT_EQ(play.text, "Spielen");
  EXPECT_EQ(level.text, "Papierlaternen");
  EXPECT_EQ(refreshed.text, "Play") << "the game's variant waits to be asked";
  EXPECT_EQ(picture.sprite, "Languages/Assets/DE/victory");
  game.refresh();
  EXPECT_EQ(refreshed.text, "Spielen");

  ASSERT_TRUE(LocalizationManager::setLanguage("EN"));
  // There is no English variant, so the picture goes back to the sprite it had at first.
  EXPECT_EQ(picture.sprite, "banner/victory");
  playLabel.key.clear();
  playLabel.apply();
  EXPECT_EQ(play.text, "");

  CaptureLog log;
  object.addComponent<LocalizedAsset>(&notAPicture);
  object.addComponent<LocalizedAsset>(nullptr);
  engine.runFrame(1.0 / 60);
  EXPECT_TRUE(platform::log::capturedContains("Could not localize this object type: dojo::platform::Text"));
  EXPECT_TRUE(platform::log::capturedContains("LocalizedAsset target is null"));
}

// The shipped tables: every sheet of every language holds the keys of the default language.
TEST(LocalizationManager, EveryShippedKeyIsInEveryLanguage) {
  const fs::path folder = fs::path(DOJO_SOURCE_DATA_DIR) / "Languages";
  std::ifstream settingsFile(folder / "LanguageSettings.xml");
  const std::string settingsText((std::istreambuf_iterator<char>(settingsFile)), {});
  const auto settings = platform::fromXml<LanguageSettings>(settingsText);
  ASSERT_TRUE(settings) << settings.error();
  ASSERT_GE(settings->languages.size(), 2u);
  for (const std::string& sheet : settings->sheetTitles) {
    // Uses EXPECT because ASSERT needs a function that returns void. A missing file is reported
    // and then gives an empty key set.
    auto keysOf = [&](const std::string& code) {
      std::ifstream file(folder / (code + "_" + sheet + ".xml"));
      EXPECT_TRUE(file) << code << "_" << sheet;
      const TextTable parsed = parseTextTable(std::string((std::istreambuf_iterator<char>(file)), {}), sheet);
      std::set<std::string> keys;
      for (const auto& [key, text] : parsed) {
        EXPECT_FALSE(text.empty()) << code << "_" << sheet << ": " << key;
        keys.insert(key);
      }
      return keys;
    };
    const std::set<std::string> defaults = keysOf(settings->defaultLanguage);
    // The sets must be equal, so a key that the default language lacks fails as well as a missing
    // one.
    for (const LanguageInfo& language : settings->languages)
      EXPECT_EQ(keysOf(language.code), defaults) << language.code << "_" << sheet;
  }
}

}  // namespace
}  // namespace dojo::frontend
