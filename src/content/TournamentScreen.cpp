/*
 * Takes the chosen event's song through a read, a length check and an analysis spread over several
 * frames. checkTrack starts the read on another thread, update picks up the finished result,
 * trackDecoded checks it and hands the clip to the analyzer, and the analyzer's ready event brings
 * songAnalysed. The session holds one clip at a time, so loadedPath_ and analysed_ record which
 * file that is and whether its analysis is in; canPlay compares the event's own path with them.
 * The countdowns advance in the same update, independent of the song.
 */
#include "content/TournamentScreen.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "analysis/RhythmAnalyzer.h"
#include "analysis/TrackFigures.h"
#include "content/EventTime.h"
#include "content/TournamentLevelStart.h"
#include "content/TournamentRun.h"
#include "content/Waveform.h"
#include "platform/audio/AudioClip.h"
#include "platform/drawing/SpriteFiles.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/Random.h"
#include "platform/helpers/TextFill.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Time.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileSystem.h"
#include "platform/web/WebBrowser.h"
#include "platform/xml/XmlValues.h"
#include "session/GameSession.h"
#include "session/MenuAudio.h"

namespace dojo::content {

namespace {

using platform::replaceAll;

using platform::Error;
using platform::Status;
using platform::xml::formatFloat;

// Thousandths, halves to even (the default rounding mode of nearbyint).
double thousandths(double value) { return std::nearbyint(value * 1000.0); }

}  // namespace

// Rounding both sides absorbs the error of a length stored as float: 183.2504 and 183.2496 both
// become 183250 and match, while 183.2506 becomes 183251 and does not. A length that is not finite
// matches nothing.
bool trackLengthsMatch(double length, double expected) {
  if (expected == -1 || !std::isfinite(length) || !std::isfinite(expected)) return false;
  return thousandths(length) == thousandths(expected);
}

TournamentScreen::TournamentScreen(TournamentScreenConfig config, TournamentRun& run, int playerRank,
                                   std::function<std::int64_t()> now, std::filesystem::path scratchFolder)
    : rank(playerRank),
      config_(std::move(config)),
      run_(run),
      now_(std::move(now)),
      scratchFolder_(std::move(scratchFolder)) {}

TournamentScreen::~TournamentScreen() = default;

// Creates the session in this scene when none exists yet, so callers get a usable reference even
// when the screen is opened directly.
session::GameSession& TournamentScreen::session() const {
  if (session::GameSession* game = session::GameSession::instance()) return *game;
  return scene().createObject("GameSession").addComponent<session::GameSession>();
}

void TournamentScreen::start() {
  analyzer_ = object().getComponent<analysis::RhythmAnalyzer>();
  if (analyzer_ == nullptr)
    platform::log::error("The tournament screen has no rhythm analyzer: no song can be prepared");
  openTournamentScreen();
}

// The ready handler captures this, so it has to be removed before the screen goes.
void TournamentScreen::onDestroy() {
  unsubscribe();
  if (decoding_.valid()) decoding_.wait();
}

// subscribed_ makes a repeated call harmless and keeps a stale handler number from being removed.
void TournamentScreen::unsubscribe() {
  if (subscribed_ && analyzer_ != nullptr) analyzer_->onReadyToPlay.remove(readyHandler_);
  subscribed_ = false;
}

// Negative once the end has passed, and nullopt when the end time cannot be parsed. Without a
// clock the current time counts as 0, so the whole Unix end time is returned.
std::optional<std::int64_t> TournamentScreen::secondsLeft(const TournamentInfo& info) const {
  const std::optional<std::int64_t> end = parseEndTime(info.endTime);
  if (!end) {
    platform::log::warning(info.endTime + " is not in the correct format.");
    return std::nullopt;
  }
  platform::log::info(info.endTime + " converts to " + std::to_string(*end) + ".");
  return *end - (now_ ? now_() : 0);
}

void TournamentScreen::openTournamentScreen() {
  if (session::MenuAudio* menu = session::MenuAudio::instance()) menu->resumeMenuMusic();
  if (run_.badges.badges.empty()) run_.badges.badges = config_.badges;
  entries.clear();
  for (std::size_t i = 0; i < run_.tournaments.size(); ++i) {
    const TournamentInfo& info = run_.tournaments[i].info;
    entries.push_back(TournamentListEntry::setUp(i, info, config_.pictures, secondsLeft(info), config_.texts,
                                                 platform::Random::shared()));
  }
  // Back from an event's level the same event is shown again; otherwise the first the rank admits.
  const session::GameSession& game = session();
  // A clip with its analysis still in the session, as after returning from a level, counts as
  // loaded; selectEvent then finds the song prepared and does not read the file again.
  if (!game.customTrackPath.empty() && game.track.clip && game.track.analysis) {
    loadedPath_ = game.customTrackPath;
    analysed_ = true;
  }
  // The remembered index is checked against the current list and rank, since the run's events may
  // have been replaced since it was stored.
  if (run_.selected && *run_.selected < run_.tournaments.size() &&
      isEligible(run_.tournaments[*run_.selected].info, rank)) {
    selectEvent(*run_.selected);
    return;
  }
  for (std::size_t i = 0; i < run_.tournaments.size(); ++i) {
    if (isEligible(run_.tournaments[i].info, rank)) {
      selectEvent(i);
      return;
    }
  }
}

// The rank checks come before any selection state is written, so a refused event leaves the
// previous one selected and its song untouched. A maxRank of 0 or less means no upper limit: with
// minRank 5 and maxRank 0 a rank of 40 is admitted, with maxRank 10 a rank of 11 is refused.
bool TournamentScreen::selectEvent(std::size_t index) {
  if (index >= run_.tournaments.size()) return false;
  TournamentInfo& info = run_.tournaments[index].info;
  failureExit = 0;
  if (rank < info.minRank) {
    popup.showMessage(config_.texts.lowRank);
    failureExit = 1;
    return false;
  }
  if (info.maxRank > 0 && rank > info.maxRank) {
    popup.showMessage(config_.texts.highRank);
    failureExit = 1;
    return false;
  }
  // An unreadable end time becomes 0 seconds, which the countdown step below turns into an event
  // that is over.
  remaining = secondsLeft(info).value_or(0);
  loading = true;
  songReady = false;
  songNeeded = true;
  selected = index;
  run_.selected = index;
  songTitle = info.songName;
  bpmText = formatFloat(info.bpm) + " " + config_.texts.bpmSuffix;
  // Prepared means that the session's clip is this event's file and its analysis has finished. The
  // cover belongs to that same file, so it is dropped in the other cases.
  const bool prepared = !info.trackPath.empty() && info.trackPath == loadedPath_ && analysed_;
  cover = prepared ? cover : std::string();
  if (prepared) {
    songReady = true;
    songNeeded = false;
    phase = Phase::Ready;
  } else if (!info.trackPath.empty()) {
    platform::log::info("Re-loading track at " + info.trackPath);
    (void)checkTrack(info.trackPath, info.trackLength);
  }
  const std::string* ids[] = {&info.badgeFirst, &info.badgeSecond, &info.badgeThird};
  for (std::size_t slot = 0; slot < badges.size(); ++slot) {
    badges[slot] = {};
    if (const Badge* badge = run_.badges.find(*ids[slot])) {
      std::string exp = config_.texts.badgeExp;
      replaceAll(exp, "{exp}", std::to_string(badge->exp));
      badges[slot] = {true, badge->image, exp};
    }
  }
  // Replaces the provisional true set above: the spinner stays when checkTrack has just begun a
  // read or an analysis is still running.
  loading = phase == Phase::Decoding || phase == Phase::Analysing;
  const CountdownTick tick = countdownTick(remaining, config_.texts.eventOver);
  countdownText = tick.text;
  remaining = tick.remaining;
  over = tick.over || tick.remaining <= 0;
  return true;
}

Status TournamentScreen::chooseSongFile(const std::string& path) {
  if (!selected) return Error{"no event is chosen"};
  return checkTrack(path, run_.tournaments[*selected].info.trackLength);
}

// Success means only that the read has begun; the verdict on the file comes later, in
// trackDecoded.
Status TournamentScreen::checkTrack(const std::string& path, float checkLength) {
  if (!selected) return Error{"no event is chosen"};
  failureExit = 0;
  // Checked before any state changes, so a folder or a missing path leaves the current song and
  // phase as they were.
  if (const std::optional<Error> why = whyNotARegularFile(path)) {
    failureExit = 2;
    std::string text = config_.texts.unreadable;
    replaceAll(text, "{name}", path);
    replaceAll(text, "{reason}", config_.texts.explain ? config_.texts.explain(*why) : why->message);
    popup.showMessage(text);
    platform::log::warning(path + ": " + why->message);
    return Error{path + ": " + why->message, why->reason};
  }
  // One file at a time: a read still running finishes first and its result is dropped.
  if (decoding_.valid()) decoding_.wait();
  // Path, length and event are kept with the request because the player may select another event
  // before the read ends.
  checkingPath_ = path;
  checkingLength_ = checkLength;
  checkingIndex_ = *selected;
  // A read that replaces another falls back to Idle if refused, since Decoding would then describe
  // a read that no longer exists.
  phaseBefore_ = phase == Phase::Decoding ? Phase::Idle : phase;
  phase = Phase::Decoding;
  actionsEnabled = false;
  loading = true;
  // The task owns its copy of the path and touches nothing of the screen, so no lock is needed.
  decoding_ = std::async(std::launch::async, [path] { return decodeMusicFile(path); });
  return {};
}

// Works on the event the file was read for, which need not be the selected one. Reloading means
// that the event already had this path, so a failure takes its readiness away instead of restoring
// the earlier phase.
void TournamentScreen::trackDecoded(DecodedMusic decoded) {
  loading = false;
  actionsEnabled = true;
  TournamentInfo& info = run_.tournaments[checkingIndex_].info;
  const bool reloading = info.trackPath == checkingPath_;
  if (!decoded.clip) {
    // The reader's message names the file too: the popup names it once.
    std::string reason = decoded.error.message;
    // With checkingPath_ "a.ogg", the message "a.ogg: bad header" is shortened to "bad header".
    if (const std::string named = checkingPath_ + ": "; reason.starts_with(named))
      reason.erase(0, named.size());
    std::string text = config_.texts.unreadable;
    replaceAll(text, "{name}", checkingPath_);
    replaceAll(text, "{reason}",
               config_.texts.explain && !decoded.error.reason.key.empty()
                   ? config_.texts.explain(decoded.error)
                   : reason);
    popup.showMessage(text);
    failureExit = 2;
    platform::log::warning(checkingPath_ + ": " + reason);
    phase = reloading ? Phase::Idle : phaseBefore_;
    return;
  }
  const double length = decoded.clip->lengthSeconds();
  platform::log::info("checkLength =" + formatFloat(checkingLength_) +
                      "  clip.length = " + formatFloat(static_cast<float>(length)));
  if (!trackLengthsMatch(length, checkingLength_)) {
    popup.showMessage(config_.texts.wrongSong);
    failureExit = 1;
    if (reloading) {
      // The event's file changed since it was chosen: it has to be chosen again.
      songReady = false;
      songNeeded = true;
      phase = Phase::Idle;
    } else {
      phase = phaseBefore_;
    }
    return;
  }
  session::GameSession& game = session();
  // The analyzer lets go of the old clip before the session's selection is replaced.
  if (!loadedPath_.empty() && analyzer_ != nullptr) analyzer_->ClearClip();
  // Starting from an empty selection keeps the previous song's loudness, analysis and cover from
  // staying beside the new clip.
  game.track = session::TrackSelection{};
  info.trackPath = checkingPath_;
  game.track.clip = decoded.clip;
  game.track.bpm = info.bpm;
  game.setCustomTrackPath(checkingPath_);
  loadedPath_ = checkingPath_;
  // Keeps canPlay false until songAnalysed, although the paths already agree.
  analysed_ = false;
  cover.clear();
  if (analyzer_ == nullptr) {
    phase = Phase::Idle;
    return;
  }
  phase = Phase::Analysing;
  loading = true;
  actionsEnabled = false;
  // Any earlier handler goes first so that one analysis brings one call, and the new one is added
  // before NewSong so that the ready event cannot be missed.
  unsubscribe();
  readyHandler_ = analyzer_->onReadyToPlay.add([this] { songAnalysed(); });
  subscribed_ = true;
  analyzer_->NewSong(std::move(decoded.clip));
}

// Stores the figures in the session, where the level can use them after this screen is gone, then
// draws the picture from the same loudness range.
void TournamentScreen::songAnalysed() {
  unsubscribe();
  session::GameSession& game = session();
  const analysis::AnalysisData& all = analyzer_->all();
  const analysis::Loudness loudness = analysis::loudnessOf(all, analyzer_->totalFrames());
  game.track.keepLoudness(loudness);
  game.track.keepAnalysis(all);

  const platform::PixelTexture picture =
      Waveform::draw(all.magnitude.span(), loudness.max, loudness.min, config_.waveform);
  // The name comes from the object, so each new song overwrites the same picture; SpriteFiles is
  // told of the change because the path alone does not show it.
  const std::filesystem::path file = scratchFolder_ / (object().name() + ".png");
  // A failure to create the folder or write the file costs only the picture; the song still
  // becomes ready.
  Status written = platform::FileSystem::createFolders(scratchFolder_);
  if (written) written = platform::AtomicFile::writeBytes(file, picture.encodePng());
  if (written) {
    cover = file.string();
    platform::SpriteFiles::changed(cover);
    game.track.cover = cover;
  } else {
    platform::log::warning("The song's waveform is not shown: " + written.error());
  }
  analysed_ = true;
  loading = false;
  actionsEnabled = true;
  phase = Phase::Ready;
  // If the player moved to another event meanwhile, that event's buttons are left alone.
  if (selected && *selected == checkingIndex_) {
    songReady = true;
    songNeeded = false;
  }
}

// Phase and analysis describe the loaded file, not the event, so the path comparison is what ties
// them to the selection.
bool TournamentScreen::canPlay() const {
  if (!selected || over || phase != Phase::Ready || !analysed_) return false;
  return run_.tournaments[*selected].info.trackPath == loadedPath_ && session().track.clip != nullptr;
}

// The over check precedes canPlay, which also fails for an ended event, so that the popup names
// the real reason.
Status TournamentScreen::playEvent() {
  auto refused = [this](const std::string& reason) -> Status {
    std::string text = config_.texts.notStarted;
    replaceAll(text, "{reason}", reason);
    popup.showMessage(text);
    failureExit = 1;
    platform::log::warning("The event does not start: " + reason);
    return Error{reason};
  };
  if (!selected) return refused("no event is chosen");
  if (over) return refused("the event is over");
  if (!canPlay()) return refused("its song is not ready");
  const TournamentRecord& record = run_.tournaments[*selected];
  Status started = startLevel ? startLevel(record) : startTournamentLevel(session(), record, nullptr);
  if (!started) return refused(started.error());
  return started;
}

// Only a refusal by the browser raises the popup; having no selection is reported through the
// returned status alone.
Status TournamentScreen::openEventLink() {
  if (playClick) playClick();
  if (!selected) return Error{"no event is chosen"};
  Status opened = platform::WebBrowser::open(run_.tournaments[*selected].info.infoUrl);
  if (!opened) {
    std::string text = config_.texts.linkRefused;
    replaceAll(text, "{reason}", opened.error());
    popup.showMessage(text);
  }
  return opened;
}

// Unscaled time keeps the countdowns running when game time is slowed or stopped. A long frame is
// caught up in whole seconds: 0.4 carried over plus 1.7 gives two ticks and leaves 0.1.
void TournamentScreen::tickCountdowns() {
  sinceTick_ += time().unscaledDeltaTime();
  while (sinceTick_ >= 1) {
    sinceTick_ -= 1;
    for (TournamentListEntry& entry : entries) entry.tick(config_.texts.entryOver);
    if (!selected) continue;
    const CountdownTick tick = countdownTick(remaining, config_.texts.eventOver);
    countdownText = tick.text;
    remaining = tick.remaining;
    over = tick.over || tick.remaining <= 0;
  }
}

void TournamentScreen::update() {
  using namespace std::chrono_literals;
  // A zero wait polls without blocking the frame. Taking the result with get leaves the future
  // invalid, so each read is handed over once.
  if (decoding_.valid() && decoding_.wait_for(0s) == std::future_status::ready) trackDecoded(decoding_.get());
  tickCountdowns();
}

}  // namespace dojo::content
