// The main menu's part in tournament events: at menu start it downloads the event server's feed
// once per run (a sequence of the menu scene, stopped when the scene unloads) into the run's
// TournamentRun, shows a banner for the first event the player's rank admits with a countdown
// that ticks once per unscaled second, opens the tournament screen, and grants a finished event's
// award once. What the banner shows is kept in `banner` for the view. Main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "content/AwardRow.h"
#include "content/TournamentBanner.h"
#include "content/TournamentDownload.h"
#include "content/TournamentRun.h"
#include "platform/objects/Component.h"

namespace dojo::platform {
class OnlineService;
class Preferences;
}  // namespace dojo::platform

namespace dojo::content {

class TournamentLoader : public platform::Component {
 public:
  static constexpr std::string_view overKey = "tournament_event_over";
  // Why the tournament screen does not open, by key.
  static constexpr std::string_view loadingKey = "tournament_loading";
  static constexpr std::string_view noServerKey = "tournament_no_server";
  static constexpr std::string_view noEventsKey = "tournament_no_events";
  // The events whose award was granted, each preceded by ",".
  static constexpr std::string_view awardedKey = "tournamentAwards";

  // All must outlive the loader; `cacheFolder` keeps the last good feed.
  TournamentLoader(TournamentRun& run, platform::OnlineService& service, platform::Preferences& preferences,
                   std::filesystem::path cacheFolder);
  ~TournamentLoader() override;

  // Texts by key (bound to the player's language); empty: the key stands.
  std::function<std::string(std::string_view key)> localize;
  // Says why the tournament screen did not open; empty: only logged.
  std::function<void(const std::string& text)> showMessage;

  // Runs at the loader's start: downloads when the service is ready and no eligible event was
  // loaded this run, otherwise redraws the banner from what the run holds.
  void startTournamentBanner();
  // The whole feed, then the banner; replaces the run's events.
  void downloadTournaments();
  bool downloading() const { return downloading_; }
  // Opens the tournament screen whenever the run holds events, else says why.
  void openTournaments();
  // The award row of a finished event at the player's place in it; its badge's experience is
  // added once per event.
  AwardRow awardRow(const TournamentInfo& info, int rank);
  int playerRank() const;

  TournamentBanner banner;
  // The last download's outcome (what was refused, announced, where the list came from); null
  // before one ran.
  const TournamentFeedResult* lastFeed() const { return download_ ? &download_->result() : nullptr; }

 protected:
  void start() override;
  void onDestroy() override;

 private:
  platform::Sequence download();
  platform::Sequence countdown(std::int64_t seconds);
  void showBanner();
  std::string text(std::string_view key) const;

  TournamentRun& run_;
  platform::OnlineService& service_;
  platform::Preferences& preferences_;
  std::filesystem::path cacheFolder_;
  std::unique_ptr<TournamentDownload> download_;
  platform::SequenceHandle downloadSequence_;
  platform::SequenceHandle feedSequence_;
  platform::SequenceHandle countdownSequence_;
  bool downloading_ = false;
};

}  // namespace dojo::content
