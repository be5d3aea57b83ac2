// Time of the front end's language work: switching the language on the main menu with the
// settings panel open (every label told), and loading a sheet of 10,000 texts from its file. The budget of
// both is a frame at 60 Hz (16.7 ms), the switch's 5 % of it (0.83 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "frontend/LocalizationManager.h"
#include "frontend/SettingsMenu.h"
#include "frontend/TextTable.h"
#include "platform/helpers/Log.h"
#include "platform/input/InputSource.h"
#include "platform/objects/Engine.h"
#include "platform/storage/Resources.h"

namespace {

namespace fs = std::filesystem;
using dojo::frontend::LocalizationManager;

fs::path benchFolder(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("dojo-frontend-bench-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void BM_SetLanguageWithMainMenu(benchmark::State& state) {
  dojo::platform::log::setEcho(false);
  dojo::app::LaunchOptions options;
  options.dataDir = benchFolder("menu").string();
  options.headless = true;
  options.vsync = false;
  options.startScene = "MainMenu";  // not the first start's calibration
  std::unique_ptr<dojo::app::Game> game = dojo::app::Game::start(options);
  if (!game) {
    state.SkipWithError("the game does not start headless");
    return;
  }
  game->host().engine().runHeadless(1.0 / 60, 2);
  dojo::frontend::SettingsMenu* settings = dojo::frontend::SettingsMenu::current();
  if (settings == nullptr) {
    state.SkipWithError("the main menu has no settings panel");
    return;
  }
  settings->openSettings();
  game->host().engine().runHeadless(1.0 / 60, 1);
  bool german = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LocalizationManager::setLanguage(german ? "DE" : "EN"));
    german = !german;
  }
}
BENCHMARK(BM_SetLanguageWithMainMenu)->Unit(benchmark::kMicrosecond);

// The Interface sheet of a language made of 10,000 entries, each with a line break and an entity.
void BM_LoadSheetOf10000Texts(benchmark::State& state) {
  dojo::platform::log::setEcho(false);
  const fs::path folder = benchFolder("sheet");
  fs::create_directories(folder / "Languages");
  std::ofstream(folder / "Languages/LanguageSettings.xml")
      << "<LanguageSettings><sheetTitles><string>Interface</string></sheetTitles><languages>"
         "<Language><code>EN</code><title>English</title></Language></languages>"
         "<defaultLanguage>EN</defaultLanguage><useSystemLanguage>false</useSystemLanguage></"
         "LanguageSettings>";
  {
    std::ofstream sheet(folder / "Languages/EN_Interface.xml");
    sheet << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<texts>\n";
    for (int i = 0; i < 10000; ++i)
      sheet << "  <entry key=\"text_" << i << "\">Line " << i
            << " of the sheet\\nand &amp;lt;more&amp;gt;</entry>\n";
    sheet << "</texts>\n";
  }
  const dojo::platform::Resources resources({folder});
  LocalizationManager::setup({&resources, nullptr, nullptr, {}});
  for (auto _ : state) benchmark::DoNotOptimize(LocalizationManager::setLanguage("EN"));
  if (LocalizationManager::getText("text_9999") != "Line 9999 of the sheet\nand &lt;more&gt;")
    state.SkipWithError("the sheet did not load");
  LocalizationManager::setup({});
}
BENCHMARK(BM_LoadSheetOf10000Texts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
