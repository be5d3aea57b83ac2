/*
 * Registers the events command with the parser and carries out its list action without a window.
 * The parser fills a shared request, and the callback passes it on and throws the exit code. The
 * action sets the server, runs the menu's loader on a private engine until the download ends, then
 * turns the loaded run into JSON records. Both output forms are built from those records, so they
 * agree.
 */
#include "app/EventsCommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include "app/EventServerChoice.h"
#include "content/EventTime.h"
#include "content/TournamentLoader.h"
#include "content/TournamentRun.h"
#include "platform/helpers/EnumNames.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Preferences.h"
#include "platform/web/OnlineService.h"

namespace dojo::app {

namespace {

// Filled by the parser and read later by the callback. The optional fields tell an option that was
// not given from one given with any value.
struct EventsRequest {
  bool json = false;
  std::string dataDir;
  std::optional<std::string> url;
  std::optional<std::int64_t> now;
};

// Frames until the loader's download has ended, on the wall clock (the waits between finished
// events are real seconds). The loader starts on the first frame, as it does in the menu.
void runToEnd(platform::Engine& engine, const content::TournamentLoader& loader) {
  // The time before each frame is kept, not the time after it, so work done inside a frame counts
  // in the next step: a 1 ms frame and a 2 ms sleep give a step of about 3 ms.
  auto last = std::chrono::steady_clock::now();
  // One frame runs unconditionally, because the loader reports no download before it has started
  // and the loop would otherwise end at once.
  for (bool first = true; first || loader.downloading(); first = false) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto now = std::chrono::steady_clock::now();
    engine.runFrame(std::chrono::duration<double>(now - last).count());
    last = now;
  }
}

// Returns the exit code. Problems go to err alone, so that out holds nothing but the listing,
// which matters to whoever parses the JSON.
int list(const EventsRequest& request, std::ostream& out, std::ostream& err) {
  const platform::DataFolders folders = platform::DataFolders::resolve(request.dataDir);
  if (platform::Status made = folders.create(); !made) {
    err << "downbeat events list: " << made.error() << "\n";
    return 2;
  }
  platform::Preferences preferences(folders.preferencesFile());
  platform::OnlineService service;
  if (request.url) {
    // The address is tried on the service first and stored only when accepted, so a mistyped one
    // leaves the stored server as it was.
    if (!service.setBaseUrl(*request.url)) {
      err << "downbeat events list: \"" << *request.url
          << "\" is not an http or https address without a user\n";
      return 2;
    }
    preferences.setString(kEventServerKey, service.baseUrl());
  } else if (const std::string stored = preferences.getString(kEventServerKey); !stored.empty()) {
    // A bad stored address is reported but does not end the command, since the cache may still
    // give a list.
    if (!service.setBaseUrl(stored))
      err << "downbeat events list: the stored server \"" << stored << "\" is not used\n";
  }
  // Fixed before the first frame, so the loader and the countdowns below work from the same clock.
  if (request.now) service.fixTime(*request.now);

  // The main menu's loader, on a scene of its own.
  content::TournamentRun run;
  // Declared after the run, the service and the preferences, so it is destroyed before them and
  // the loader on its scene never outlives what it works on.
  platform::Engine engine;
  auto& loader = engine.scenes()
                     .activeScene()
                     .createObject("TournamentLoader")
                     .addComponent<content::TournamentLoader>(run, service, preferences,
                                                              folders.gameData / "tournaments");
  runToEnd(engine, loader);
  if (loader.lastFeed() == nullptr ||
      loader.lastFeed()->source == content::TournamentFeedResult::Source::None) {
    err << "downbeat events list: "
        << (service.ready() ? "neither the server nor the cache gave a list" : "no server set (--url)")
        << "\n";
    return 2;
  }
  const content::TournamentFeedResult& feed = *loader.lastFeed();
  const int rank = loader.playerRank();
  // Read once, so the seconds left of all events are measured from the same moment.
  const std::int64_t now = service.serverTime();

  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  const nlohmann::ordered_json banner =
      loader.banner.shown ? nlohmann::ordered_json(loader.banner.eventName) : nlohmann::ordered_json();
  for (const content::TournamentRecord& record : run.tournaments) {
    const content::TournamentInfo& info = record.info;
    const bool eligible = content::isEligible(info, rank);
    const auto end = content::parseEndTime(info.endTime);
    // Negative once the end has passed. An end of 1700003600 at a server time of 1700000000 leaves
    // 3600 seconds. An end time that cannot be parsed counts as 0 for the countdown, while
    // secondsLeft is written as null.
    const std::int64_t left = end ? *end - now : 0;
    const content::CountdownTick tick = content::countdownTick(left, "");
    // The ordered JSON type keeps the keys in the order written here, so the printed object has a
    // steady layout.
    events.push_back({{"name", record.name},
                      {"eventName", info.eventName},
                      {"songName", info.songName},
                      {"bpm", info.bpm},
                      {"trackLength", info.trackLength},
                      {"difficulty", std::string(platform::enumName(info.difficulty))},
                      {"minRank", info.minRank},
                      {"maxRank", info.maxRank},
                      {"eligible", eligible},
                      {"secondsLeft", end ? nlohmann::ordered_json(left) : nlohmann::ordered_json()},
                      {"countdown", tick.over ? nlohmann::ordered_json() : nlohmann::ordered_json(tick.text)},
                      {"over", tick.over},
                      {"trackPath", info.trackPath}});
  }
  nlohmann::ordered_json skipped = nlohmann::ordered_json::array();
  for (const auto& [name, why] : feed.skipped) skipped.push_back({{"name", name}, {"reason", why}});
  const bool fromCache = feed.source == content::TournamentFeedResult::Source::Cache;
  if (request.json) {
    const nlohmann::ordered_json result = {{"source", fromCache ? "cache" : "server"},
                                           {"stale", fromCache},
                                           {"rank", rank},
                                           {"banner", banner},
                                           {"events", events},
                                           {"skipped", skipped},
                                           {"announced", feed.announced}};
    // An indent of -1 keeps the object on one line. Event texts come from outside, and the replace
    // handler substitutes bytes that are not valid UTF-8, where the default would throw.
    out << result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
  }
  out << run.tournaments.size() << " events" << (fromCache ? " (offline, from the cache)" : "") << ", rank "
      << rank << "\n";
  // The strings are fetched with get, because streaming a JSON string would print its quotes and
  // escapes. The countdown is fetched only for an event that is not over, since it is null
  // otherwise and get would throw.
  for (const auto& event : events) {
    out << "  " << event["eventName"].get<std::string>() << ": " << event["songName"].get<std::string>()
        << ", " << event["difficulty"].get<std::string>() << ", ranks " << event["minRank"] << "-"
        << event["maxRank"] << (event["eligible"].get<bool>() ? "" : " (not for this rank)") << ", "
        << (event["over"].get<bool>() ? std::string("over") : event["countdown"].get<std::string>() + " left")
        << "\n";
  }
  for (const auto& [name, why] : feed.skipped) out << "  skipped " << name << ": " << why << "\n";
  return 0;
}

}  // namespace

void addEventsCommand(CLI::App& app) { addEventsCommand(app, std::cout, std::cerr); }

// The streams are held by reference in the callback, so they must live until the parser has run.
void addEventsCommand(CLI::App& app, std::ostream& out, std::ostream& err) {
  CLI::App* events = app.add_subcommand("events", "Tournament events from the event server");
  events->require_subcommand(1);
  // Shared with the callback, because the parser writes into these fields after this function has
  // returned.
  auto request = std::make_shared<EventsRequest>();
  CLI::App* lister = events->add_subcommand("list", "Download and list the events as the main menu does");
  lister->add_flag("--json", request->json, "Print one JSON object");
  lister->add_option("--url", request->url, "Store this event server address (http or https) and use it");
  lister->add_option("--now", request->now, "The server time, Unix seconds");
  CLI::Option* ownDataDir = lister->add_option("--data-dir", request->dataDir, "The game's data folder");
  lister->callback([request, ownDataDir, lister, &out, &err] {
    takeDataDir(*lister, *ownDataDir, request->dataDir);
    // The exit code leaves the parser as an exception, even when it is 0, so the code that parses
    // must catch it.
    throw CLI::RuntimeError(list(*request, out, err));
  });
}

CommandOutcome runEventsCommand(const std::vector<std::string>& args) {
  // The cast picks the overload that takes the two streams; the bare name would be ambiguous.
  return runSubcommand(static_cast<SubcommandRegistrationTo>(addEventsCommand), args);
}

}  // namespace dojo::app
