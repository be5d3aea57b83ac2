// Fetching the event server's feed: the list of events and, for each, its enemy set, chunk set
// and info, every text checked before it is used; then the finished events not yet announced.
// A sequence run by the owner, which cancels it by stopping it (the transfers in flight are
// dropped with it): the list first; then the files of a few events at once, each event checked
// on a worker and kept in the list's order; then the finished events one by one. An event with a part
// that fails to download or to pass its checks is left out and logged; the last good feed is
// kept in the data folder ("tournaments/", the list written last) and shown when the list
// cannot be fetched or read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/TournamentRecord.h"
#include "platform/sequences/Sequence.h"

namespace dojo::platform {
class OnlineService;
class Preferences;
class WorkerPool;
}  // namespace dojo::platform

namespace dojo::content {

struct TournamentFeedResult {
  enum class Source { None, Server, Cache };
  Source source = Source::None;
  std::vector<TournamentRecord> records;                     // in list order
  std::vector<std::pair<std::string, std::string>> skipped;  // name, why
  std::optional<std::int64_t> cachedAt;                      // Unix seconds the cache was written (Cache)
  std::vector<std::string> announced;                        // finished events newly told about, in order
  std::vector<TournamentInfo> finished;                      // their infos, in that order, as they arrive
  bool listDone = false;
  bool finishedDone = false;
};

class TournamentDownload {
 public:
  TournamentDownload(platform::OnlineService& service, platform::Preferences& preferences,
                     std::filesystem::path cacheFolder);
  ~TournamentDownload();
  TournamentDownload(const TournamentDownload&) = delete;
  TournamentDownload& operator=(const TournamentDownload&) = delete;

  // The whole download; `result` fills as it goes.
  platform::Sequence run();
  const TournamentFeedResult& result() const { return result_; }

  static constexpr const char* listName = "tournaments.xml";
  static constexpr const char* finishedListName = "finished_tournaments.xml";
  static constexpr const char* announcedKey = "techSTR";

  struct EventJob;

 private:
  struct Fetched;
  platform::Sequence fetch(std::string name, Fetched& into);
  platform::Sequence fetchEvents();
  platform::Sequence fetchFinished();
  platform::Sequence fetchFinishedInfo(std::string name, std::size_t slot);
  // Touch nothing of the download: they run on its workers.
  static std::optional<TournamentRecord> recordOf(const std::string& name, const std::string& enemyText,
                                                  const std::string& chunkText, const std::string& infoText,
                                                  std::string& why);
  static void writeCache(const std::filesystem::path& cacheFolder,
                         const std::vector<std::pair<std::string, std::string>>& files,
                         const std::string& listText);
  // Takes an arrived event's texts and hands its check to a worker.
  void check(const std::shared_ptr<EventJob>& job);
  platform::WorkerPool& workers();
  void readCache();

  platform::OnlineService& service_;
  platform::Preferences& preferences_;
  std::filesystem::path cacheFolder_;
  TournamentFeedResult result_;
  std::vector<std::optional<TournamentInfo>> finishedSlots_;
  std::unique_ptr<platform::WorkerPool> workers_;  // checks events and writes the cache
};

}  // namespace dojo::content
