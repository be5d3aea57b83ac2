/*
 * Runs the custom-track screen: it takes a chosen music file or the built-in song, has it decoded
 * and analysed, stores the result in the library and starts the level with it. Slow work runs in
 * futures that update() polls, so a clip goes from beginDecoding through update and trackReady to
 * the analyzer, whose ready event calls analysisFinished. There the tempo, loudness and waveform
 * are put into the session and, except for the built-in song, saved as a record. The session's
 * track is the shared state: tempo changes, the metronome preview and the level start work on it,
 * and they are refused until actionsEnabled is set. A folder import runs beside this, with a
 * search future followed by a LibraryImport that update() also polls.
 */
#include "content/CustomTracksScreen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <optional>
#include <system_error>
#include <utility>

#include "analysis/RhythmAnalyzer.h"
#include "analysis/TrackFigures.h"
#include "content/MusicFile.h"
#include "content/Waveform.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/decoding/AudioFileError.h"
#include "platform/drawing/SpriteFiles.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/TextFill.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileReason.h"
#include "platform/storage/FileSystem.h"
#include "platform/xml/XmlValues.h"
#include "session/GameSession.h"
#include "session/MenuAudio.h"
#include "session/SceneNames.h"
#include "synth/SongSynthesizer.h"

namespace dojo::content {

namespace {

using platform::replaceAll;

namespace fs = std::filesystem;
using platform::Error;
using platform::Status;
using platform::xml::formatFloat;

}  // namespace

// An empty scratchFolder is allowed: drawWaveform then writes no picture file for the default
// track.
CustomTracksScreen::CustomTracksScreen(CustomTracksConfig config, fs::path gameData, fs::path scratchFolder)
    : config_(std::move(config)), library_(gameData), scratchFolder_(std::move(scratchFolder)) {}

CustomTracksScreen::~CustomTracksScreen() = default;

// Creates the session object in the current scene when there is none yet, so callers always get a
// usable reference, and even this const method can add an object to the scene.
session::GameSession& CustomTracksScreen::session() const {
  if (session::GameSession* game = session::GameSession::instance()) return *game;
  return scene().createObject("GameSession").addComponent<session::GameSession>();
}

// Puts the shown title in for {name}. Callers that want a path or a record's file name there
// replace the placeholders themselves.
std::string CustomTracksScreen::filled(std::string text, const std::string& reason) const {
  replaceAll(text, "{name}", shownTitle);
  replaceAll(text, "{reason}", reason);
  return text;
}

// An empty defaultShownTitle falls back to defaultTitle; either one is cut to the library's 40
// characters.
std::string CustomTracksScreen::defaultShownTitle() const {
  const CustomTracksTexts& texts = config_.texts;
  return CustomTrackLibrary::shownName(texts.defaultShownTitle.empty() ? texts.defaultTitle
                                                                       : texts.defaultShownTitle);
}

// The optional explain hook turns an error into the player's wording; without it the raw message
// is shown.
std::string CustomTracksScreen::explained(const Error& failure) const {
  return config_.texts.explain ? config_.texts.explain(failure) : failure.message;
}

// Both components are optional. Without an audio source toggleListening does nothing, and without
// an analyzer trackReady fails a decoded clip.
void CustomTracksScreen::start() {
  analyzer_ = object().getComponent<analysis::RhythmAnalyzer>();
  if (auto* audio = object().getComponent<platform::AudioSourceComponent>()) source_ = &audio->source();
  if (analyzer_ == nullptr)
    platform::log::error("The custom-track screen has no rhythm analyzer: nothing is analysed");
  openCustomTrackScreen();
}

void CustomTracksScreen::onDestroy() {
  // What still runs ends here: the import stops at its next check (a file's decode at most
  // finishes), and a dropped decode or a folder's search is waited for.
  if (import_) import_->cancel();
  import_.reset();
  if (finding_.valid()) finding_.wait();
  dropped_.clear();
  stopListening();
  // The handler captures this, so it has to be gone before the screen is.
  if (subscribed_ && analyzer_ != nullptr) analyzer_->onReadyToPlay.remove(readyHandler_);
  subscribed_ = false;
}

// Sets the screen up from the session. The default track is rendered and analysed anew; otherwise
// the session's track is shown with its stored tempo. The list is read from disk in both cases.
void CustomTracksScreen::openCustomTrackScreen() {
  if (session::MenuAudio* menu = session::MenuAudio::instance()) menu->resumeMenuMusic();
  session::GameSession& game = session();
  showTracks(loadAllCustomTracks());
  tempoLabel = config_.texts.halveLabel;
  if (game.defaultCustomTrack) {
    game.trackTitle = config_.texts.defaultTitle;
    shownTitle = defaultShownTitle();
    game.setCustomTrackPath({});
    sourcePath_.reset();
    // Read later by drawWaveform, which then writes the picture to the scratch folder, and by
    // analysisFinished, which then skips the library. It has to stay set until the analysis ends.
    analysingDefault_ = true;
    synth::SongRecipe recipe;
    recipe.name = config_.texts.defaultTitle;
    recipe.bpm = config_.defaultTrackBpm;
    recipe.bars = config_.defaultTrackBars;
    recipe.seed = config_.defaultTrackSeed;
    // The rendered song takes the same way as a decoded file, so update() treats both alike. The
    // recipe is captured by value because the work runs on another thread.
    beginDecoding([recipe] {
      return Decoded{std::make_shared<platform::AudioClip>(synth::renderSong(recipe)), {}};
    });
    return;
  }
  // A track prepared before: shown as it was, without a new analysis.
  shownTitle = game.defaultCustomTrack ? defaultShownTitle() : CustomTrackLibrary::shownName(game.trackTitle);
  showPreview(game.track.cover);
  // The session's tempo already includes the player's fix. A matching record below replaces it
  // with the unscaled one: with a record of 140 at scale 0.5 the session holds 70, and foundBpm_
  // becomes 140 again.
  foundBpm_ = game.track.bpm;
  // Matches by music file, not by title. Finding the record also lets setTempoScale write a later
  // change back to disk. If several records name the same file, the last in the list wins.
  for (const CustomTrackEntry& entry : listing.tracks) {
    if (!game.customTrackPath.empty() && entry.record.sourcePath == game.customTrackPath) {
      record = entry.record;
      foundBpm_ = entry.record.bpm;
      tempoScale = entry.record.tempoScale;
      tempoLabel = tempoScale < 1 ? config_.texts.doubleLabel : config_.texts.halveLabel;
    }
  }
  if (!game.customTrackPath.empty()) sourcePath_ = game.customTrackPath;
  difficulty = game.difficulty;
  showBpm();
  // A session without a clip leaves the screen idle, with the actions off until a file is picked.
  actionsEnabled = game.track.clip != nullptr;
  phase = actionsEnabled ? Phase::Ready : Phase::Idle;
  previewFill = 1;
}

// Makes a file the current track and starts decoding it. Success means only that decoding has
// begun; a file that cannot be decoded is reported later by update(). The caller gets the plain
// error while the notice shows the explained text.
Status CustomTracksScreen::pickFile(const std::string& path) {
  stopListening();
  notice.clear();
  session::GameSession& game = session();
  const std::string title = fs::path(path).stem().string();
  // Checked before the session is touched, so a refused path leaves its title and music path as
  // they were.
  if (const std::optional<Error> why = whyNotARegularFile(path)) {
    std::string text = config_.texts.notPlayable;
    replaceAll(text, "{name}", path);
    replaceAll(text, "{reason}", explained(*why));
    fail(2, text);
    return Error{path + ": " + why->message, why->reason};
  }
  // The file is the track now, even while the default track is still being analysed.
  game.defaultCustomTrack = false;
  analysingDefault_ = false;
  // Forgets any tempo fix meant for another pick. Callers that want to carry one over must
  // therefore set pendingScale_ after this method returns.
  pendingScale_ = 1;
  game.trackTitle = title;
  shownTitle = CustomTrackLibrary::shownName(title);
  game.setCustomTrackPath(path);
  sourcePath_ = path;
  // Path and decoder are copied into the task, which may outlive this call and later picks.
  beginDecoding([path, decode = decodeFile] {
    if (!decode) {
      DecodedMusic decoded = decodeMusicFile(path);
      return Decoded{std::move(decoded.clip), std::move(decoded.error)};
    }
    // A standard exception from the decoder becomes an error value here; left alone, it would be
    // rethrown by decoding_.get() in update().
    try {
      std::shared_ptr<platform::AudioClip> clip = decode(path);
      if (!clip || clip->frames <= 0)
        return Decoded{nullptr, Error{"it holds no sound", platform::fileReason("reason_no_sound", path)}};
      return Decoded{std::move(clip), {}};
    } catch (const std::exception& e) {
      return Decoded{nullptr, Error{e.what(), {}}};
    }
  });
  return {};
}

// Clears what belonged to the previous track and starts the new work. A running future is moved to
// dropped_ and not overwritten, because assigning over a future from std::async waits for its task
// and would freeze the screen. The analyzer handler is removed too, so the end of an older
// analysis is not taken for this track's.
void CustomTracksScreen::beginDecoding(std::function<Decoded()> decode) {
  // A decode still running goes on unwatched; only the newest pick's clip is taken.
  if (decoding_.valid()) dropped_.push_back(std::move(decoding_));
  if (subscribed_ && analyzer_ != nullptr) analyzer_->onReadyToPlay.remove(readyHandler_);
  subscribed_ = false;
  phase = Phase::Decoding;
  failure.clear();
  failureExit = 0;
  record.reset();
  actionsEnabled = false;
  cover.clear();
  previewFill = 0;
  progressText = filled(config_.texts.decoding);
  decoding_ = std::async(std::launch::async, std::move(decode));
}

// Erases only futures that are ready, since destroying an unfinished one from std::async would
// block. The zero timeout merely asks for the state.
void CustomTracksScreen::forgetEndedDecodes() {
  using namespace std::chrono_literals;
  std::erase_if(dropped_,
                [](const std::future<Decoded>& f) { return f.wait_for(0s) == std::future_status::ready; });
}

// Ends the preparation with the actions off. The callers pass exit code 2 when the file cannot be
// opened or decoded, and 1 when there is no analyzer, no beat or no stored record. The text is
// copied to failure before it is moved into notice, which is why the log line uses failure.
void CustomTracksScreen::fail(int exitCode, std::string text) {
  phase = Phase::Failed;
  failureExit = exitCode;
  failure = text;
  notice = std::move(text);
  progressText.clear();
  actionsEnabled = false;
  platform::log::warning(failure);
}

void CustomTracksScreen::trackReady(std::shared_ptr<const platform::AudioClip> clip) {
  platform::log::info("On song loaded");
  progressText.clear();
  session::GameSession& game = session();
  // Starts from an empty selection so that no tempo, cover or loudness of the previous track
  // survives beside the new clip.
  game.track = session::TrackSelection{};
  game.track.clip = clip;
  if (analyzer_ == nullptr) {
    fail(1, filled(config_.texts.notPlayable, explained(Error{"there is no analyzer", {}})));
    return;
  }
  phase = Phase::Analysing;
  progressText = filled(config_.texts.analysing);
  replaceAll(progressText, "{percent}", "0");
  // Added before NewSong, so the end of the analysis cannot come before there is a handler for it.
  readyHandler_ = analyzer_->onReadyToPlay.add([this] { analysisFinished(); });
  subscribed_ = true;
  analyzer_->NewSong(std::move(clip));
}

// Polls without waiting. A clip taken here can move the phase to Analysing, and its progress is
// then shown in the same call.
void CustomTracksScreen::update() {
  using namespace std::chrono_literals;
  forgetEndedDecodes();
  if (decoding_.valid() && decoding_.wait_for(0s) == std::future_status::ready) {
    Decoded decoded = decoding_.get();
    if (decoded.clip) {
      trackReady(std::move(decoded.clip));
    } else {
      // Filled by hand because {name} should be the file's path here. The default track has no
      // path, so its shown title stands in.
      std::string text = config_.texts.notPlayable;
      replaceAll(text, "{name}", sourcePath_.value_or(shownTitle));
      replaceAll(text, "{reason}", explained(decoded.error));
      fail(2, text);
    }
  }
  // The frame total must be above zero, as it is the divisor below. The percentage is cut, not
  // rounded: 125 of 1000 frames gives 0.125 and shows as 12.
  if (phase == Phase::Analysing && analyzer_ != nullptr && analyzer_->totalFrames() > 0) {
    const float done = std::clamp(
        static_cast<float>(analyzer_->lastAnalyzedFrame()) / static_cast<float>(analyzer_->totalFrames()),
        0.0f, 1.0f);
    previewFill = done;
    progressText = filled(config_.texts.analysing);
    replaceAll(progressText, "{percent}", std::to_string(static_cast<int>(done * 100)));
  }
  if (listening) followListening();
  followImport();
}

// Starts the search for files; followImport starts the import itself once the search ends. A call
// is ignored while a cancelled search is still finishing, because assigning to finding_ would wait
// for it.
void CustomTracksScreen::importFolder(std::function<std::vector<std::string>()> findFiles, std::size_t jobs) {
  if (importing || finding_.valid() || !findFiles) return;
  importing = true;
  importProgress = 0;
  importText = config_.texts.importing;
  replaceAll(importText, "{done}", "0");
  replaceAll(importText, "{total}", "…");
  importJobs_ = jobs;
  finding_ = std::async(std::launch::async, std::move(findFiles));
}

// Has two cases. A running import is only asked to stop, and followImport reports its counts once
// it has finished; until then importing stays true. During the search there is nothing to stop, so
// the state is reset at once.
void CustomTracksScreen::cancelImport() {
  if (!importing) return;
  if (playClick) playClick();
  if (import_) {
    import_->cancel();
  } else {
    // Still searching: nothing is imported from what it finds (followImport drops it).
    importing = false;
    importText.clear();
    notice = config_.texts.importCancelled;
    replaceAll(notice, "{stored}", "0");
  }
}

// Turns a finished search into a LibraryImport, then passes on its progress until it ends. get()
// empties finding_, so the search result is taken once.
void CustomTracksScreen::followImport() {
  using namespace std::chrono_literals;
  if (finding_.valid() && finding_.wait_for(0s) == std::future_status::ready) {
    std::vector<std::string> files = finding_.get();
    if (!importing) return;  // cancelled while searching
    if (files.empty()) {
      importing = false;
      importText.clear();
      notice = config_.texts.importEmpty;
      return;
    }
    // The import uses the analyzer's cache folder, or the scratch folder when the screen has no
    // analyzer.
    const std::filesystem::path cache = analyzer_ != nullptr ? analyzer_->cacheFolder() : scratchFolder_;
    import_ =
        std::make_unique<LibraryImport>(std::move(files), config_.waveform, cache, library_, importJobs_);
  }
  if (!import_) return;
  for (const ImportOutcome& outcome : import_->collect())
    if (!outcome.stored) platform::log::warning("Not imported: " + outcome.error);
  importProgress = import_->progress();
  importText = config_.texts.importing;
  // Turns the fraction back into a count of files. Adding 0.5 rounds it: a product of 2.9999998
  // for three files would be cut to 2 without it, but 3.4999998 gives 3.
  replaceAll(
      importText, "{done}",
      std::to_string(static_cast<std::size_t>(importProgress * static_cast<float>(import_->total()) + 0.5f)));
  replaceAll(importText, "{total}", std::to_string(import_->total()));
  // From here on the import is over, cancelled or not. Its counts go into the notice before
  // reset() destroys it, and the list is read again to show the new records.
  if (!import_->finished()) return;
  notice = import_->cancelled() ? config_.texts.importCancelled : config_.texts.imported;
  replaceAll(notice, "{stored}", std::to_string(import_->stored()));
  replaceAll(notice, "{failed}", std::to_string(import_->failed()));
  import_.reset();
  importing = false;
  importText.clear();
  showTracks(loadAllCustomTracks());
}

// Returns the picture, which analysisFinished keeps for the library save. For the default track it
// is also written to the scratch folder and becomes the cover. If that write fails, only a warning
// is logged and the cover stays empty.
platform::PixelTexture CustomTracksScreen::drawWaveform(const analysis::AnalysisData& band, float max,
                                                        float min) {
  const WaveformStyle& style = config_.waveform;
  platform::log::info("WidthOne = " + std::to_string(Waveform::barWidth(style.width, style.bars)) +
                      "  Height= " + std::to_string(style.height) +
                      " ImgWidth=" + std::to_string(style.width));
  platform::PixelTexture picture = Waveform::draw(band.magnitude.span(), max, min, style);
  if (analysingDefault_ && !scratchFolder_.empty()) {
    // The default track's picture is the screen's own: never a file of the library.
    const fs::path file = scratchFolder_ / (CustomTrackLibrary::fileNameFor(session().trackTitle) + ".png");
    Status written = platform::FileSystem::createFolders(scratchFolder_);
    if (written) written = platform::AtomicFile::writeBytes(file, picture.encodePng());
    if (written) {
      cover = file.string();
      // Announced after the write, because the path can be the same as last time while the picture
      // in it is new.
      platform::SpriteFiles::changed(cover);
    } else {
      platform::log::warning("The default track's preview is not shown: " + written.error());
    }
  }
  return picture;
}

void CustomTracksScreen::showPreview(const std::string& image) { cover = image; }

// Called by the analyzer's ready event. Fills the session's track, builds the record and, unless
// this is the default track, stores it. The actions are turned on last, so a track without a beat
// or one that could not be saved cannot be played.
void CustomTracksScreen::analysisFinished() {
  if (subscribed_) analyzer_->onReadyToPlay.remove(readyHandler_);
  subscribed_ = false;
  session::GameSession& game = session();
  foundBpm_ = analysis::mostFrequentBpm(analyzer_->beats());
  platform::log::info("Track info: \n Avg BPM: " + formatFloat(foundBpm_));
  const analysis::AnalysisData& all = analyzer_->all();
  const analysis::Loudness loudness = analysis::loudnessOf(all, analyzer_->totalFrames());
  const std::string fileName = CustomTrackLibrary::fileNameFor(game.trackTitle);
  // Has to run while analysingDefault_ is still set, since that flag decides where the picture
  // goes.
  waveform_ = drawWaveform(all, loudness.max, loudness.min);
  game.track.keepLoudness(loudness);
  game.track.keepAnalysis(all);
  const auto firstBeat = analyzer_->beats().begin();
  // The beats are keyed by frame, so the first key is the earliest beat. Its time anchors the
  // metronome grid in firstTick.
  firstBeatSeconds_ = firstBeat != analyzer_->beats().end() ? analyzer_->TimeOfFrame(firstBeat->first) : 0.0;

  // The carried-over fix applies to this analysis alone and is then set back to 1.
  tempoScale = pendingScale_;
  pendingScale_ = 1;
  // Only the session gets the scaled tempo. The record keeps the detected one and the scale apart:
  // 140 with a scale of 0.5 plays at 70 but is stored as 140 and 0.5.
  game.track.bpm = foundBpm_ * tempoScale;
  tempoLabel = tempoScale < 1 ? config_.texts.doubleLabel : config_.texts.halveLabel;
  showBpm();
  progressText.clear();
  previewFill = 1;

  CustomTrackRecord prepared;
  prepared.avgMagnitude = loudness.avg;
  prepared.minMagnitude = loudness.min;
  prepared.maxMagnitude = loudness.max;
  prepared.bpm = foundBpm_;
  prepared.length = game.track.clip ? static_cast<float>(game.track.clip->lengthSeconds()) : 0;
  // A first proposal: saving can choose another file name when this one belongs to a different
  // music file. The code after the save therefore uses the returned record.
  prepared.imagePath = (library_.folder() / (fileName + ".png")).string();
  prepared.sourcePath = sourcePath_;
  prepared.fileName = fileName;
  prepared.tempoScale = tempoScale;

  // Remembered because the flag is cleared before the decision whether to save.
  const bool wasDefault = analysingDefault_;
  analysingDefault_ = false;
  game.defaultCustomTrack = false;
  // Written as a negation so that a tempo that is not a number is refused as well as zero.
  if (!(foundBpm_ > 0)) {
    // Without a beat the fight would have no clock: such a track is neither kept nor played.
    replacesStem_.clear();
    fail(1, filled(config_.texts.noBeat));
    return;
  }
  if (!wasDefault) {
    platform::Result<CustomTrackRecord> saved = saveCustomTrack(prepared);
    if (!saved) {
      replacesStem_.clear();
      fail(1, filled(config_.texts.notSaved, explained(saved.failed())));
      return;
    }
    // Holding the stored record lets setTempoScale update it. The default track leaves record
    // empty, so its tempo changes stay in the session.
    record = *saved;
    showPreview(saved->imagePath);
    platform::SpriteFiles::changed(saved->imagePath);
    showTracks(loadAllCustomTracks());
  }
  // Taken only now because cover has its final value here: the scratch picture for the default
  // track, the library's picture for others.
  game.track.cover = cover;
  actionsEnabled = true;
  phase = Phase::Ready;
}

// The name to take over is used up by this one save, whether it succeeds or not, so it cannot
// apply to a later track.
platform::Result<CustomTrackRecord> CustomTracksScreen::saveCustomTrack(const CustomTrackRecord& prepared) {
  const std::string replacing = std::exchange(replacesStem_, {});
  return library_.saveCustomTrack(session().trackTitle, prepared, waveform_, replacing);
}

CustomTrackListing CustomTracksScreen::loadAllCustomTracks() const { return library_.loadAllCustomTracks(); }

// Reads the session's tempo, so callers set that first. It is rounded to two decimals for display
// only: 93.456 shows as 93.46.
void CustomTracksScreen::showBpm() {
  const float bpm = session().track.bpm;
  bpmText = formatFloat(std::round(bpm * 100) / 100) + " " + config_.texts.bpmSuffix;
}

// Scales of 1 and above are halved and those below 1 doubled, so 1 and 0.5 alternate, while 2 goes
// to 1 first.
void CustomTracksScreen::toggleTempoScale() {
  if (playClick) playClick();
  setTempoScale(tempoScale < 1 ? tempoScale * 2 : tempoScale * 0.5f);
}

// Accepts exactly 0.5, 1 and 2, which a float holds exactly. The tempo is always computed from
// foundBpm_, so repeated changes do not add up.
void CustomTracksScreen::setTempoScale(float scale) {
  if (scale != 0.5f && scale != 1.0f && scale != 2.0f) return;
  if (!actionsEnabled) return;
  tempoScale = scale;
  session().track.bpm = foundBpm_ * scale;
  tempoLabel = scale < 1 ? config_.texts.doubleLabel : config_.texts.halveLabel;
  showBpm();
  // The tick spacing has changed, so the grid starts over from the track's beginning;
  // followListening then moves it up to the playing position.
  if (listening) nextTickSeconds_ = firstTick();
  if (!record) return;
  record->tempoScale = scale;
  // If the write fails, the new tempo still holds in the session and the notice tells the player
  // it was not saved.
  if (Status stored = library_.updateRecord(*record); !stored)
    notice = filled(config_.texts.notSaved, explained(stored.failed()));
}

// Passes the prepared track to the level start. A refusal is shown as a notice, logged and
// returned, and leaves the phase unchanged.
Status CustomTracksScreen::playCustomTrack() {
  session::GameSession& game = session();
  auto refused = [this](const std::string& text) -> Status {
    notice = text;
    platform::log::warning(text);
    return Error{text};
  };
  if (!actionsEnabled || !game.track.clip)
    return refused(
        filled(config_.texts.notStarted, explained(Error{"no track is prepared", {"reason_no_track", {}}})));
  if (!(game.track.bpm > 0)) return refused(filled(config_.texts.noBeat));
  if (playClick) playClick();
  // Ends the preview before the level starts, which also stops the metronome.
  stopListening();
  // The default track's level keeps its system name whatever the language (its leaderboard is named after
  // it).
  game.levelName = CustomTrackLibrary::shownName(game.defaultCustomTrack ? game.trackTitle : shownTitle);
  game.isCustomTrack = true;
  game.isTournament = false;
  game.isReplay = false;
  game.expReward = 0;
  game.difficulty = difficulty;
  game.startedFrom = std::string(session::SceneNames::customTracksMenu);
  // Hard and Expert take the hard enemy set, any other difficulty the normal one; the chunk set is
  // the same for both.
  const bool hard = difficulty == session::Difficulty::Hard || difficulty == session::Difficulty::Expert;
  const std::string& enemies = hard ? config_.hardEnemySetPath : config_.enemySetPath;
  // The startLevel hook, when set, takes the place of the session's own start.
  Status started = startLevel ? startLevel(enemies, config_.chunkSetPath)
                              : game.startLevelWithPaths(enemies, config_.chunkSetPath, nullptr);
  if (!started) return refused(filled(config_.texts.notStarted, explained(started.failed())));
  return started;
}

void CustomTracksScreen::openTrackList() {
  if (playClick) playClick();
  showTracks(loadAllCustomTracks());
  listOpen = true;
}

void CustomTracksScreen::closeTrackList() { listOpen = false; }

// The selection is an index into the old list and could point at another track in the new one, so
// it is dropped whenever the list is replaced.
void CustomTracksScreen::showTracks(CustomTrackListing tracks) {
  listing = std::move(tracks);
  selected.reset();
  confirmEnabled = false;
}

// An index outside the list is ignored and keeps the earlier selection.
void CustomTracksScreen::selectTrack(std::size_t index) {
  if (index >= listing.tracks.size()) return;
  selected = index;
  confirmEnabled = true;
}

// Loads the chosen entry by picking its music file again, so it is decoded and analysed anew. An
// entry whose music is gone only gives a notice.
void CustomTracksScreen::confirmTrack() {
  if (!selected || *selected >= listing.tracks.size()) return;
  const CustomTrackEntry& entry = listing.tracks[*selected];
  if (entry.missing || !entry.record.sourcePath) {
    notice = config_.texts.missing;
    replaceAll(notice, "{name}", entry.record.fileName);
    return;
  }
  const float scale = entry.record.tempoScale;
  // The scale is set after pickFile, which resets it to 1. If the pick fails, the list stays open.
  if (pickFile(*entry.record.sourcePath)) {
    pendingScale_ = scale;
    closeTrackList();
  }
}

// Gives a listed track a new music file. The title, the name to take over and the scale are set
// after pickFile, which sets title and scale itself; that is in time, because the result is
// handled in a later update().
Status CustomTracksScreen::locateTrack(const std::string& path) {
  if (!selected || *selected >= listing.tracks.size()) return Error{"no track is chosen"};
  const CustomTrackEntry entry = listing.tracks[*selected];
  Status picked = pickFile(path);
  if (!picked) return picked;
  // The entry keeps its name and its tempo fix; its old files give way once the new are stored.
  session().trackTitle = entry.record.fileName;
  shownTitle = CustomTrackLibrary::shownName(entry.record.fileName);
  // Taken from the record file on disk and not from the record's fileName, as the two can differ.
  replacesStem_ = entry.recordFile.stem().string();
  pendingScale_ = entry.record.tempoScale;
  closeTrackList();
  return {};
}

void CustomTracksScreen::removeTrack() {
  if (!selected || *selected >= listing.tracks.size()) return;
  // A copy, because erasing the entry from the list would destroy it while its name is still
  // needed for the notice.
  const CustomTrackEntry entry = listing.tracks[*selected];
  std::string text = config_.texts.removed;
  if (Status gone = library_.removeCustomTrack(entry.recordFile.stem().string()); !gone) {
    text = config_.texts.notRemoved;
    replaceAll(text, "{reason}", explained(gone.failed()));
  } else {
    // Only the entry is erased, without reading the folder again. If the files could not be
    // removed, entry and selection stay.
    listing.tracks.erase(listing.tracks.begin() + static_cast<std::ptrdiff_t>(*selected));
    selected.reset();
    confirmEnabled = false;
  }
  replaceAll(text, "{name}", entry.record.fileName);
  notice = text;
}

// Starts or stops the preview with metronome. A tempo above zero is required because the tick
// spacing divides by it.
void CustomTracksScreen::toggleListening() {
  if (listening) {
    stopListening();
    return;
  }
  const session::GameSession& game = session();
  if (!actionsEnabled || !game.track.clip || source_ == nullptr || !(game.track.bpm > 0)) return;
  if (session::MenuAudio* menu = session::MenuAudio::instance()) menu->pauseMenuMusic();
  source_->setClip(game.track.clip);
  source_->play();
  listening = true;
  nextTickSeconds_ = firstTick();
}

double CustomTracksScreen::firstTick() const {
  // The detected grid, carried back to the start of the track.
  const float bpm = session().track.bpm;
  // The remainder gives the earliest grid point: a first beat at 1.3 s and 120 BPM, so 0.5 s
  // apart, puts the first tick at 0.3 s.
  return bpm > 0 ? std::fmod(firstBeatSeconds_, 60.0 / bpm) : 0.0;
}

// Moves the preview bar and sounds the metronome from the source's own position, so ticks follow
// the music and not the frame rate. A source that no longer plays ends the preview.
void CustomTracksScreen::followListening() {
  const session::GameSession& game = session();
  if (source_ == nullptr || !game.track.clip || !source_->isPlaying()) {
    stopListening();
    return;
  }
  const double rate = game.track.clip->sampleRate;
  const double at = rate > 0 ? static_cast<double>(source_->timeSamples()) / rate : 0;
  const double length = game.track.clip->lengthSeconds();
  previewFill = length > 0 ? static_cast<float>(std::clamp(at / length, 0.0, 1.0)) : 1;
  const double period = 60.0 / game.track.bpm;
  bool due = false;
  // Passes all ticks that are due but sounds one: with the next at 0.3 s, a spacing of 0.5 s and
  // the music at 1.4 s, it skips to 1.8 s and ticks once.
  while (at >= nextTickSeconds_) {
    due = true;
    nextTickSeconds_ += period;
  }
  if (due && metronomeTick) metronomeTick();
}

// Can be called at any time. The early return keeps the menu music from being resumed when no
// preview was running.
void CustomTracksScreen::stopListening() {
  if (!listening) return;
  listening = false;
  if (source_ != nullptr) source_->stop();
  previewFill = 1;
  if (session::MenuAudio* menu = session::MenuAudio::instance()) menu->resumeMenuMusic();
}

}  // namespace dojo::content
