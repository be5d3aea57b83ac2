/*
 * Downloads the events at menu start, shows one the player may enter as a banner with a running
 * countdown, opens the tournament screen and grants badge experience. One sequence runs the feed
 * while another waits for its two stages: the list brings up the banner, and the finished events
 * follow later. The events and the loaded flag live in the shared run, so a later start can show
 * the banner without downloading again. Sequences that use the download must stop before it is
 * replaced.
 */
#include "content/TournamentLoader.h"

#include <algorithm>

#include "content/CommaNames.h"
#include "content/EventTime.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Engine.h"
#include "platform/objects/SceneManager.h"
#include "platform/storage/Preferences.h"
#include "platform/web/OnlineService.h"
#include "session/ExperienceReading.h"
#include "session/ExperienceStore.h"
#include "session/Rank.h"
#include "session/SceneNames.h"

namespace dojo::content {

TournamentLoader::TournamentLoader(TournamentRun& run, platform::OnlineService& service,
                                   platform::Preferences& preferences, std::filesystem::path cacheFolder)
    : run_(run), service_(service), preferences_(preferences), cacheFolder_(std::move(cacheFolder)) {}

// The sequences hold references into the download: they go first.
TournamentLoader::~TournamentLoader() {
  if (isAwake()) stopAllSequences();
}

void TournamentLoader::onDestroy() { stopAllSequences(); }

void TournamentLoader::start() { startTournamentBanner(); }

std::string TournamentLoader::text(std::string_view key) const {
  return localize ? localize(key) : std::string(key);
}

// Worked out from the stored experience on each call, so experience gained since the last banner
// counts.
int TournamentLoader::playerRank() const {
  return session::playerRank(
      session::readExperience(preferences_.getValue(session::ExperienceStore::preferenceKey)).value);
}

void TournamentLoader::startTournamentBanner() {
  // When the service is not ready and nothing was loaded before, neither branch runs and the
  // banner is left as it is.
  if (service_.ready() && !run_.tournamentsLoaded) {
    downloadTournaments();
    return;
  }
  if (run_.tournamentsLoaded) showBanner();
}

void TournamentLoader::downloadTournaments() {
  // download() replaces download_, which destroys the old object; a feed sequence still running
  // inside it would be left with dangling references.
  stopSequence(downloadSequence_);
  stopSequence(feedSequence_);
  stopSequence(countdownSequence_);
  banner = {};
  // Set before the sequence starts, so that the false written at its end cannot be overwritten
  // here.
  downloading_ = true;
  downloadSequence_ = startSequence(download());
}

platform::Sequence TournamentLoader::download() {
  run_.tournaments.clear();
  run_.offlineSince.reset();
  download_ = std::make_unique<TournamentDownload>(service_, preferences_, cacheFolder_);
  TournamentDownload& feed = *download_;
  feedSequence_ = startSequence(feed.run());
  // Waits only for the list stage, so the banner does not depend on how long the finished events
  // take.
  co_await platform::until([&feed] { return feed.result().listDone; });
  run_.tournaments = feed.result().records;
  if (feed.result().source == TournamentFeedResult::Source::Cache) run_.offlineSince = feed.result().cachedAt;
  showBanner();
  co_await platform::until([&feed] { return feed.result().finishedDone; });
  if (!feed.result().finished.empty()) run_.lastFinished = feed.result().finished.back();
  downloading_ = false;
}

void TournamentLoader::showBanner() {
  // A countdown never ends by itself, and an old one left running would keep writing its own time
  // into the new banner.
  stopSequence(countdownSequence_);
  banner = {};
  const int rank = playerRank();
  // The first match in list order wins, whatever its end time: for rank 5 and windows 7+, 3-9 and
  // 1+, the second event is shown.
  const auto first =
      std::find_if(run_.tournaments.begin(), run_.tournaments.end(),
                   [rank](const TournamentRecord& record) { return isEligible(record.info, rank); });
  if (first == run_.tournaments.end()) return;  // not loaded: the next menu start asks again
  const TournamentInfo& info = first->info;
  const std::optional<std::int64_t> left = secondsUntilEnd(info.endTime, service_.serverTime());
  // An end that cannot be read counts as over: nobody can tell when it is.
  if (!left) platform::log::warning("WRONG FORMAT");
  banner.eventName = info.eventName;
  banner.badgePicture = "Badges/" + info.badgeFirst;
  banner.offlineSince = run_.offlineSince;
  banner.shown = true;
  run_.tournamentsLoaded = true;
  countdownSequence_ = startSequence(countdown(left.value_or(0)));
}

platform::Sequence TournamentLoader::countdown(std::int64_t seconds) {
  for (;;) {
    // The text is looked up on every pass, so a changed translation appears at the next tick.
    const CountdownTick tick = countdownTick(seconds, text(overKey));
    seconds = tick.remaining;
    banner.countdown = tick.text;
    banner.countdownFramed = !tick.over;
    co_await platform::realSeconds(1);
  }
}

void TournamentLoader::openTournaments() {
  if (!run_.tournaments.empty()) {
    engine().scenes().loadScene(session::SceneNames::tournamentMenu);
    return;
  }
  // The order sets which reason wins: a download in progress is reported before a missing server,
  // and "no events" is left for when neither applies.
  const std::string_view why = downloading() ? loadingKey : !service_.ready() ? noServerKey : noEventsKey;
  platform::log::info("The tournament screen does not open: " + std::string(why));
  if (showMessage) showMessage(text(why));
}

// Returns the row in every case; the early returns only skip the grant. The names stored under
// awardedKey make each event's experience count once, however often the row is asked for.
AwardRow TournamentLoader::awardRow(const TournamentInfo& info, int rank) {
  AwardRow row = awardRowFor(info, rank, run_.badges);
  if (!row.badge || row.badge->exp == 0) return row;
  // Commas separate the stored names; an event's own commas must not split it.
  std::string name = info.leaderboardName.empty() ? info.eventName : info.leaderboardName;
  // Done before the lookup so that searched and stored names agree: "Spring, Open" is both looked
  // up and saved as "Spring; Open".
  std::replace(name.begin(), name.end(), ',', ';');
  std::string stored = preferences_.getString(awardedKey);
  const std::vector<std::string> granted = commaNames(stored);
  if (std::find(granted.begin(), granted.end(), name) != granted.end()) return row;
  session::ExperienceStore experience(preferences_);
  // The name is recorded only after the experience was added, so a failed grant can be tried again
  // on a later call.
  if (!experience.addExp(row.badge->exp)) return row;
  // Appends to the stored text: "A,B" becomes "A,B,Cup", and an empty one becomes ",Cup".
  preferences_.setString(awardedKey, stored + "," + name);
  return row;
}

}  // namespace dojo::content
