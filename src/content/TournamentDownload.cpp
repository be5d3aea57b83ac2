/*
 * Fetches the list of tournaments and each event's three files, checks them and fills result_ for
 * its readers. run() handles the current events first, falling back to the disk cache when the
 * list cannot be had, and then looks for finished ones to announce. Transfers are polled from
 * coroutines, while parsing and cache writing go to a small worker pool. Workers touch only a
 * shared job or their own copies, not this object, and an atomic flag tells the coroutine when
 * they are done.
 */
#include "content/TournamentDownload.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

#include "content/CommaNames.h"
#include "content/TournamentFeed.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/WorkerPool.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Preferences.h"
#include "platform/web/OnlineService.h"
#include "platform/web/WebClient.h"
#include "session/LevelSetCheck.h"
#include "session/LevelSets.h"

namespace dojo::content {

namespace {

// Appended to an event's name both for the download and for the cache file. The order is fixed:
// recordOf takes the texts at 0, 1 and 2 as enemies, chunks and info.
const char* const kParts[] = {"_enemy_set.xml", "_chunk_set.xml", "_info.xml"};

// Events whose files are asked for at once, ahead of the one checked next.
constexpr std::size_t kEventsAhead = 8;

}  // namespace

// One event on its way: its three transfers, then their texts, then (from a worker) its record
// or why it is refused. Shared with the worker, so a download dropped meanwhile leaves it whole.
struct TournamentDownload::EventJob {
  std::string name;
  std::shared_ptr<platform::WebClient> clients[3];
  std::string texts[3];
  // One failed transfer of the three turns this off, and the worker then refuses the event without
  // parsing.
  bool fetched = true;
  std::string why;
  std::optional<TournamentRecord> record;
  // Set last by the worker: once the coroutine reads true, the record, the reason and the texts
  // are its own to use.
  std::atomic<bool> checked = false;
};

namespace {

// All three transfers have ended (and their texts are not taken yet).
bool arrived(const TournamentDownload::EventJob& job) {
  // check() resets the clients when it takes the texts, so the test of the first one keeps a job
  // from being handed to the workers twice.
  return job.clients[0] && std::all_of(std::begin(job.clients), std::end(job.clients),
                                       [](const auto& client) { return client->done(); });
}

}  // namespace

// What fetch() leaves for the coroutine that awaits it; the awaiting coroutine owns it.
struct TournamentDownload::Fetched {
  bool ok = false;
  std::string body;
  std::string error;
};

TournamentDownload::TournamentDownload(platform::OnlineService& service, platform::Preferences& preferences,
                                       std::filesystem::path cacheFolder)
    : service_(service), preferences_(preferences), cacheFolder_(std::move(cacheFolder)) {}

// The name is taken by value because callers pass temporaries and the coroutine needs it after
// suspending. The reference must stay valid until the fetch ends.
platform::Sequence TournamentDownload::fetch(std::string name, Fetched& into) {
  const std::shared_ptr<platform::WebClient> client = platform::WebClient::start(service_.address(name));
  co_await platform::until([&client] { return client->done(); });
  const platform::WebResponse response = client->response();
  // Noted for failed responses as well: an error reply can still carry the server's date.
  if (response.serverDate) service_.noteServerDate(*response.serverDate);
  into.ok = response.ok();
  into.body = response.body;
  into.error = response.error;
  if (!into.ok) platform::log::warning("Error .. " + name + ": " + response.error);
}

// Builds a record only when all three texts pass; otherwise returns nothing and puts the first
// cause in why. It runs on workers as well as for the cache, so it works from its arguments alone.
std::optional<TournamentRecord> TournamentDownload::recordOf(const std::string& name,
                                                             const std::string& enemyText,
                                                             const std::string& chunkText,
                                                             const std::string& infoText, std::string& why) {
  TournamentRecord record;
  record.name = name;
  auto info = parseTournamentInfo(infoText);
  if (!info) {
    why = "info: " + info.error();
    return std::nullopt;
  }
  record.info = std::move(info.value());
  // Size is tested before parsing, so an oversized level set costs no parsing time.
  for (const std::string* text : {&enemyText, &chunkText}) {
    if (text->size() > kTournamentFileMaxBytes) {
      why = "a level set is larger than 1 MiB";
      return std::nullopt;
    }
  }
  auto enemySet = session::parseEnemySet(enemyText);
  if (!enemySet) {
    why = "enemy set: " + enemySet.error();
    return std::nullopt;
  }
  auto chunkSet = session::parseChunkSet(chunkText);
  if (!chunkSet) {
    why = "chunk set: " + chunkSet.error();
    return std::nullopt;
  }
  std::vector<session::LevelSetProblem> problems = session::checkEnemySet(*enemySet);
  // Chunks are checked against the enemy set, so that one has to be parsed first. Its problems
  // also come first in the list, and only the first problem is reported.
  const auto chunkProblems = session::checkChunkSet(*chunkSet, *enemySet);
  problems.insert(problems.end(), chunkProblems.begin(), chunkProblems.end());
  if (!problems.empty()) {
    why = "level sets: " + problems.front().text();
    return std::nullopt;
  }
  record.enemySet = std::move(enemySet.value());
  record.chunkSet = std::move(chunkSet.value());
  return record;
}

// Both flags are set whether the fetch succeeded or not: they say that the step is over, not that
// it brought anything.
platform::Sequence TournamentDownload::run() {
  co_await fetchEvents();
  result_.listDone = true;
  co_await fetchFinished();
  result_.finishedDone = true;
}

platform::Sequence TournamentDownload::fetchEvents() {
  result_.records.clear();
  result_.skipped.clear();
  Fetched list;
  co_await fetch(listName, list);
  std::optional<CheckedTournamentList> names;
  if (list.ok) {
    auto parsed = parseTournamentList(list.body);
    if (parsed)
      names = std::move(parsed.value());
    else
      platform::log::warning("Tournament list refused: " + parsed.error());
  }
  // A failed transfer and a refused list both end here; the cached events then take the place of
  // the server's.
  if (!names) {
    readCache();
    co_return;
  }
  result_.skipped = names->skipped;
  for (const auto& [name, why] : names->skipped)
    platform::log::warning("Tournament \"" + name + "\" skipped: " + why);
  // The files of a few events are in flight at once and each event is checked on a worker, so
  // the frames go on while texts arrive and are parsed; events are kept in the list's order.
  const std::vector<std::string>& wanted = names->names;
  // One slot per listed event: empty before it is asked for and again once it is taken.
  std::vector<std::shared_ptr<EventJob>> jobs(wanted.size());
  std::vector<std::pair<std::string, std::string>> files;
  std::size_t next = 0;
  while (next < wanted.size()) {
    const std::size_t end = std::min(wanted.size(), next + kEventsAhead);
    for (std::size_t i = next; i < end; ++i) {
      if (jobs[i] && arrived(*jobs[i])) check(jobs[i]);
    }
    // Takes events only from the front. If event 1 is checked before event 0, it waits in its
    // slot; when both are ready, next becomes 2 and events 8 and 9 can be asked for.
    for (; next < wanted.size() && jobs[next] && jobs[next]->checked; ++next) {
      EventJob& job = *jobs[next];
      if (!job.record) {
        platform::log::warning("Tournament \"" + job.name + "\" skipped: " + job.why);
        result_.skipped.emplace_back(job.name, job.why);
      } else {
        result_.records.push_back(std::move(*job.record));
        // Only accepted events pass their texts on to the cache. The worker has finished with
        // them, so they can be moved.
        for (int k = 0; k < 3; ++k) files.emplace_back(job.name + kParts[k], std::move(job.texts[k]));
      }
      jobs[next].reset();
    }
    // The window moved on: the next events are asked for in the same frame.
    for (std::size_t i = next; i < std::min(wanted.size(), next + kEventsAhead); ++i) {
      if (jobs[i]) continue;
      jobs[i] = std::make_shared<EventJob>();
      jobs[i]->name = wanted[i];
      for (int k = 0; k < 3; ++k)
        jobs[i]->clients[k] = platform::WebClient::start(service_.address(wanted[i] + kParts[k]));
    }
    // After the last event there is nothing to wait for, so no frame is spent.
    if (next < wanted.size()) co_await platform::nextFrame();
  }
  result_.source = TournamentFeedResult::Source::Server;
  // Written on a worker too: the list last, once every event's files are on disk.
  auto written = std::make_shared<std::atomic<bool>>(false);
  // The folder, the texts and the flag are captured by value, so the task stays valid if this
  // object goes away while it runs.
  workers().submit([folder = cacheFolder_, files = std::move(files), listText = list.body, written] {
    writeCache(folder, files, listText);
    *written = true;
  });
  // By reference: g++ 12 destroys a by-value capture of a co_await temporary twice.
  co_await platform::until([&written] { return written->load(); });
}

// Call once per job, after all its transfers have ended. The texts are taken on the calling
// thread, which also notes the server's dates, and only the parsing moves to a worker.
void TournamentDownload::check(const std::shared_ptr<EventJob>& job) {
  for (int k = 0; k < 3; ++k) {
    platform::WebResponse response = job->clients[k]->response();
    // Releases the transfer and marks the job as taken for arrived().
    job->clients[k].reset();
    if (response.serverDate) service_.noteServerDate(*response.serverDate);
    if (!response.ok()) {
      platform::log::warning("Error .. " + job->name + kParts[k] + ": " + response.error);
      job->fetched = false;
    }
    job->texts[k] = std::move(response.body);
  }
  // The captured shared pointer keeps the job alive even when the download has dropped its own.
  workers().submit([job] {
    if (job->fetched)
      job->record = recordOf(job->name, job->texts[0], job->texts[1], job->texts[2], job->why);
    else
      job->why = "a file could not be downloaded";
    job->checked = true;
  });
}

// The pool is made on first use and without a lock, so call this only from the thread that runs
// the download.
platform::WorkerPool& TournamentDownload::workers() {
  if (!workers_) workers_ = std::make_unique<platform::WorkerPool>(2);
  return *workers_;
}

// Jobs not yet started are dropped; a running one is waited for (one event's check).
TournamentDownload::~TournamentDownload() {
  if (workers_) workers_->cancelPending();
}

void TournamentDownload::writeCache(const std::filesystem::path& cacheFolder,
                                    const std::vector<std::pair<std::string, std::string>>& files,
                                    const std::string& listText) {
  std::error_code error;
  // An error here is not reported by itself; writing into a missing folder fails below and is
  // logged there.
  std::filesystem::create_directories(cacheFolder, error);
  for (const auto& [name, text] : files) {
    if (auto written = platform::AtomicFile::writeText(cacheFolder / name, text); !written) {
      platform::log::warning("Tournament cache not written: " + written.error());
      // Stopping before the list is written leaves the previous list in place.
      return;
    }
  }
  // The list last: a cache is whole once its list names only files written before it.
  if (auto written = platform::AtomicFile::writeText(cacheFolder / listName, listText); !written)
    platform::log::warning("Tournament cache not written: " + written.error());
}

// Adds the cached events to result_, whose records fetchEvents has already cleared. A missing or
// unreadable list returns early and leaves the source unchanged.
void TournamentDownload::readCache() {
  const std::filesystem::path listPath = cacheFolder_ / listName;
  if (!platform::FileSystem::exists(listPath)) return;
  auto listText = platform::AtomicFile::readText(listPath, kTournamentListMaxBytes);
  auto names = listText ? parseTournamentList(*listText)
                        : platform::Result<CheckedTournamentList>::failure(listText.error());
  if (!names) {
    platform::log::warning("Tournament cache unreadable: " + names.error());
    return;
  }
  for (const std::string& name : names->names) {
    std::string texts[3];
    std::string why;
    bool read = true;
    // Stops at the first file that cannot be read, so why keeps that file's error.
    for (int i = 0; i < 3 && read; ++i) {
      auto text = platform::AtomicFile::readText(cacheFolder_ / (name + kParts[i]), kTournamentFileMaxBytes);
      read = text.ok();
      if (read)
        texts[i] = std::move(text.value());
      else
        why = text.error();
    }
    std::optional<TournamentRecord> record;
    // Cached texts pass the same checks as downloaded ones, since files on disk may have changed.
    // One bad event is logged and left out while the others are kept.
    if (read) record = recordOf(name, texts[0], texts[1], texts[2], why);
    if (!record) {
      platform::log::warning("Cached tournament \"" + name + "\" skipped: " + why);
      continue;
    }
    result_.records.push_back(std::move(*record));
  }
  std::error_code error;
  // The list is the last file written, so its time stands for the whole cache. Without a readable
  // time, cachedAt is left alone.
  const auto written = std::filesystem::last_write_time(listPath, error);
  if (!error) {
    result_.cachedAt = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::file_clock::to_sys(written).time_since_epoch())
                           .count();
  }
  result_.source = TournamentFeedResult::Source::Cache;
}

// Announces the finished events this device has not announced yet, one after another: the next
// name is taken only after the wait and the info fetch of the one before.
platform::Sequence TournamentDownload::fetchFinished() {
  Fetched list;
  co_await fetch(finishedListName, list);
  if (!list.ok) co_return;
  auto names = parseTournamentList(list.body);
  if (!names) {
    platform::log::warning("Finished tournament list refused: " + names.error());
    co_return;
  }
  std::string stored = preferences_.getString(announcedKey);
  std::vector<std::string> known = commaNames(stored);
  for (const std::string& name : names->names) {
    if (std::find(known.begin(), known.end(), name) != known.end()) continue;
    stored += "," + name;
    // Also keeps a name that the list holds twice from being announced twice.
    known.push_back(name);
    // Stored before its info is fetched: a finished event is announced once per device.
    preferences_.setString(announcedKey, stored);
    result_.announced.push_back(name);
    // Every announced event gets a slot, which stays empty when its info cannot be had.
    finishedSlots_.emplace_back();
    co_await platform::realSeconds(1.5);
    co_await fetchFinishedInfo(name, finishedSlots_.size() - 1);
  }
}

// The slot is passed as an index because the vector may move its elements as it grows.
platform::Sequence TournamentDownload::fetchFinishedInfo(std::string name, std::size_t slot) {
  Fetched info;
  co_await fetch(name + "_info.xml", info);
  if (!info.ok) co_return;
  auto parsed = parseTournamentInfo(info.body);
  if (!parsed) {
    platform::log::warning("Finished tournament \"" + name + "\" info refused: " + parsed.error());
    co_return;
  }
  finishedSlots_[slot] = std::move(parsed.value());
  // Rebuilt from the filled slots each time, so the finished events stay in the order they were
  // announced and those without info are left out.
  result_.finished.clear();
  for (const auto& kept : finishedSlots_)
    if (kept) result_.finished.push_back(*kept);
}

}  // namespace dojo::content
