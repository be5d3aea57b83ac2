// The event server's feed fetched into the run's TournamentRun, for a tournament screen opened
// before the main menu downloaded anything (opened directly, or by a hook): the same download
// the menu runs, its list taken as soon as it is in, the finished events announced meanwhile.
// Leaving the scene stops the download. Main thread.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/objects/Component.h"

namespace dojo::platform {
class OnlineService;
class Preferences;
}  // namespace dojo::platform

namespace dojo::content {
class TournamentDownload;
struct TournamentFeedResult;
struct TournamentRun;
}  // namespace dojo::content

namespace dojo::app {

// The feed's events (and, from the cache, since when) into the run.
void takeFeed(content::TournamentRun& run, const content::TournamentFeedResult& feed);

class TournamentFetch : public platform::Component {
 public:
  TournamentFetch(platform::OnlineService& service, platform::Preferences& preferences,
                  std::filesystem::path cacheFolder, content::TournamentRun& run);
  ~TournamentFetch() override;

  // Once the list is in (or could be had neither from the server nor the cache).
  std::function<void()> onListed;
  bool listed() const { return listed_; }
  const content::TournamentFeedResult& result() const;

 protected:
  void start() override;
  void update() override;

 private:
  std::unique_ptr<content::TournamentDownload> download_;
  content::TournamentRun& run_;
  platform::SequenceHandle handle_;
  bool listed_ = false;
};

}  // namespace dojo::app
