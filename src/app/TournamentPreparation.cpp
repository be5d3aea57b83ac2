/*
 * Takes a headless engine from a request to a running tournament level in one blocking call. The
 * event list is fetched into the caller's run, the named event is looked up there, and a
 * tournament screen built over the same run then takes the event, the song and Play in that order.
 * Between these steps waitFor runs the engine's frames, since nothing in the scene moves on
 * without them. A step that fails ends the call at once with its exit code and message.
 */
#include "app/TournamentPreparation.h"

#include <chrono>
#include <memory>
#include <thread>

#include "analysis/RhythmAnalyzer.h"
#include "app/TournamentFetch.h"
#include "app/TournamentMenuSceneData.h"
#include "content/TournamentDownload.h"
#include "content/TournamentRun.h"
#include "content/TournamentScreen.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/web/OnlineService.h"
#include "session/ExperienceReading.h"
#include "session/ExperienceStore.h"
#include "session/GameSession.h"
#include "session/Rank.h"

namespace dojo::app {

namespace {

// An accepted address from a request is stored under this key, and a request without one reads it
// back.
constexpr const char* serverKey = "tournamentServer";
// Wall time the feed and then the song may take before the hook gives up.
constexpr std::chrono::minutes preparationWait{5};

// The condition is tested before the first frame, so one that already holds runs none. The limit
// is wall time, checked between frames, and starts afresh with each call: the feed and the song
// get five minutes each.
bool waitFor(platform::Engine& engine, double frameSeconds, const std::function<bool()>& done) {
  const auto start = std::chrono::steady_clock::now();
  while (!done()) {
    if (std::chrono::steady_clock::now() - start > preparationWait) return false;
    engine.runFrame(frameSeconds);
    // The transfers, the decoding and the analysis run on workers: polling them needs little.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace

TournamentPreparation prepareTournamentLevel(platform::Engine& engine, platform::Preferences& preferences,
                                             const platform::DataFolders& folders,
                                             content::TournamentRun& run, const TournamentRequest& request,
                                             double frameSeconds) {
  auto data = loadTournamentMenuSceneData();
  if (!data) return {1, "the tournament screen's data cannot be read: " + data.error()};
  // The service lives with the scene's objects: the download reads it to the end.
  auto service = std::make_shared<platform::OnlineService>();
  if (request.url) {
    // A refused address returns here, before the stored one is overwritten.
    if (!service->setBaseUrl(*request.url))
      return {2, "\"" + *request.url + "\" is not an http or https address without a user"};
    preferences.setString(serverKey, service->baseUrl());
  } else if (!service->setBaseUrl(preferences.getString(serverKey))) {
    return {2, "no event server is set (--url)"};
  }
  if (request.now) service->fixTime(*request.now);

  platform::Scene& scene = engine.scenes().activeScene();
  platform::Object& feedObject = scene.createObject("TournamentFetch");
  auto& fetch =
      feedObject.addComponent<TournamentFetch>(*service, preferences, folders.gameData / "tournaments", run);
  // The callback is empty but its capture matters: the component was given the service itself, not
  // the shared pointer, so this copy keeps a share of it for as long as the callback is kept.
  fetch.onListed = [service] {};  // the finished events are still fetched through the service
  if (!waitFor(engine, frameSeconds, [&fetch] { return fetch.listed(); }))
    return {2, "the event server's list did not arrive in time"};
  // Being listed only means that the fetch has finished; it may still have found no source.
  if (fetch.result().source == content::TournamentFeedResult::Source::None)
    return {2, "neither the event server nor the cache gave a list of events"};
  std::optional<std::size_t> index;
  std::string held;
  // The loop runs to the end even after a match, because the error text needs all the names, as in
  // "A, B". If two events share a name, the later one is taken.
  for (std::size_t i = 0; i < run.tournaments.size(); ++i) {
    if (run.tournaments[i].name == request.event) index = i;
    held += (held.empty() ? "" : ", ") + run.tournaments[i].name;
  }
  if (!index)
    return {2, "there is no event \"" + request.event +
                   "\" (the feed holds: " + (held.empty() ? "none" : held) + ")"};

  const int rank =
      session::rankOf(
          session::readExperience(preferences.getValue(session::ExperienceStore::preferenceKey)).value)
          .rank;
  platform::Object& object = scene.createObject("TournamentScreen");
  // The object stays inactive until the analyzer is set up and the screen has been added beside
  // it.
  object.setActive(false);
  auto& analyzer = object.addComponent<analysis::RhythmAnalyzer>();
  analyzer.setPrecalculate(true);
  analyzer.setCacheFolder(folders.persistentData);
  auto& screen = object.addComponent<content::TournamentScreen>(
      data->config, run, rank, [service] { return service->serverTime(); },
      folders.persistentData / "previews");
  object.setActive(true);
  engine.runFrame(frameSeconds);  // the screen opens

  // The screen's own exit code wins when it is not 0, otherwise the step's fallback is used. The
  // message is the popup's text, so this is called while the popup still holds the refusal.
  auto refused = [&screen](int fallback) -> TournamentPreparation {
    return {screen.failureExit != 0 ? screen.failureExit : fallback, screen.popup.text};
  };
  if (!screen.selectEvent(*index)) return refused(1);
  if (!screen.chooseSongFile(request.song)) return refused(2);
  using Phase = content::TournamentScreen::Phase;
  // Any phase but these two ends the wait, whether the song succeeded or not; the popup check that
  // follows tells a refusal apart before Play is tried.
  if (!waitFor(engine, frameSeconds,
               [&screen] { return screen.phase != Phase::Decoding && screen.phase != Phase::Analysing; }))
    return {1, request.song + ": the song was not ready in time"};
  if (screen.popup.shown) return refused(1);
  if (!screen.playEvent()) return refused(1);
  return {0, {}, run.tournaments[*index].info.leaderboardName};
}

}  // namespace dojo::app
