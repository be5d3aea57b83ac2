// The "Your Music" screen's logic: a picked music file is decoded and analysed off the main
// thread, its tempo, loudness and waveform found, its record and picture kept in the library;
// the tempo can be halved or doubled by ear over a metronome; the stored tracks are listed and
// chosen again; whole folders are imported on workers; and the prepared track starts a custom level. What the
// screen shows is kept in public fields the scene's view reads each frame. Lives on an object with an audio
// source and a RhythmAnalyzer; uses the run's GameSession. Main thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/AnalysisData.h"
#include "content/CustomTrackLibrary.h"
#include "content/CustomTrackListing.h"
#include "content/CustomTrackRecord.h"
#include "content/CustomTracksConfig.h"
#include "content/LibraryImport.h"
#include "platform/drawing/PixelTexture.h"
#include "platform/helpers/Result.h"
#include "platform/objects/Component.h"
#include "session/Difficulty.h"

namespace dojo::platform {
class AudioSource;
struct AudioClip;
}  // namespace dojo::platform

namespace dojo::analysis {
class RhythmAnalyzer;
}

namespace dojo::session {
class GameSession;
}

namespace dojo::content {

class CustomTracksScreen : public platform::Component {
 public:
  // Where the track being prepared stands; a hook run waits for Ready or Failed.
  enum class Phase { Idle, Decoding, Analysing, Ready, Failed };

  // `gameData` holds the library; `scratchFolder` the default track's picture (never the library).
  CustomTracksScreen(CustomTracksConfig config, std::filesystem::path gameData,
                     std::filesystem::path scratchFolder);
  ~CustomTracksScreen() override;

  // Bound by the scene assembly; each may stay empty.
  std::function<void()> playClick;
  std::function<void()> metronomeTick;
  // Decodes a picked file on a worker (throws on an unreadable one); empty: the game's loader.
  std::function<std::shared_ptr<platform::AudioClip>(const std::string&)> decodeFile;
  // Starts the level (enemy set, chunk set); empty: the session's startLevelWithPaths.
  std::function<platform::Status(const std::string&, const std::string&)> startLevel;

  // What the screen shows.
  std::string shownTitle;
  std::string bpmText;
  std::string tempoLabel;
  std::string progressText;  // while a track is read or analysed
  std::string notice;        // the last trouble or confirmation; empty: none
  std::string cover;         // the preview's picture, a full path; empty: none yet
  float previewFill = 0;     // the preview's front layer: analysis progress, then playback
  bool actionsEnabled = false;
  bool listOpen = false;
  CustomTrackListing listing;
  std::optional<std::size_t> selected;
  bool confirmEnabled = false;
  bool listening = false;  // the track and the metronome play over the preview

  // A folder's music being brought into the library; the stored tracks are listed at the end.
  bool importing = false;
  float importProgress = 0;  // share of the files done
  std::string importText;    // while importing

  Phase phase = Phase::Idle;
  int failureExit = 0;  // with Failed: 2 not a readable music file, 1 refused (no beat, not stored)
  std::string failure;
  float tempoScale = 1;  // the player's fix of the found tempo: 0.5, 1 or 2
  // The difficulty selector's choice; the session's when a prepared track is shown again.
  session::Difficulty difficulty = session::Difficulty::Practice;
  // The stored record of the prepared track; none for the default track or before a save.
  std::optional<CustomTrackRecord> record;

  const CustomTracksConfig& config() const { return config_; }
  const CustomTrackLibrary& library() const { return library_; }

  void openCustomTrackScreen();
  // The pick entry point: the file's name becomes the title (no folder, no extension), its path
  // the session's custom track path and the record's source; it is decoded on a worker, then
  // trackReady. Refused at once when it is not a regular file (a folder, a device, a FIFO).
  // A pick while another file is still decoded does not wait for it: the newest pick wins.
  platform::Status pickFile(const std::string& path);
  // Superseded decodes still running.
  std::size_t droppedDecodes() const { return dropped_.size(); }
  void trackReady(std::shared_ptr<const platform::AudioClip> clip);
  void analysisFinished();
  // Halves the tempo, and doubles it back on the next press.
  void toggleTempoScale();
  void setTempoScale(float scale);
  // Refused with the reason (no track prepared, no beat, the sets cannot be read).
  platform::Status playCustomTrack();
  platform::Result<CustomTrackRecord> saveCustomTrack(const CustomTrackRecord& prepared);
  CustomTrackListing loadAllCustomTracks() const;

  void openTrackList();
  void closeTrackList();
  void showTracks(CustomTrackListing tracks);
  void selectTrack(std::size_t index);
  // Prepares the chosen track again from its music file; a missing one stays listed, with a
  // notice offering locateTrack and removeTrack.
  void confirmTrack();
  // The chosen entry's music moved: prepares `path` under the entry's name, and the old entry
  // is replaced once the new one is stored.
  platform::Status locateTrack(const std::string& path);
  // Deletes the chosen entry's record and picture.
  void removeTrack();

  // Imports every music file `findFiles` names (it runs on a worker: a folder's search), `jobs`
  // at once (0: one per core), while the screen goes on; refused while an import runs (or a
  // cancelled one still searches).
  void importFolder(std::function<std::vector<std::string>()> findFiles, std::size_t jobs = 0);
  // Keeps what is stored so far and stores nothing more.
  void cancelImport();

  // Plays the prepared track over the preview with a click on every beat of the shown tempo;
  // again stops it.
  void toggleListening();

  // The preview bars of the band's magnitudes; written as `name` + ".png" to the scratch folder
  // for the default track (the library writes the others with their record).
  platform::PixelTexture drawWaveform(const analysis::AnalysisData& band, float max, float min);
  void showPreview(const std::string& image);

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  struct Decoded {
    std::shared_ptr<platform::AudioClip> clip;
    platform::Error error;
  };
  void beginDecoding(std::function<Decoded()> decode);
  void forgetEndedDecodes();
  void followImport();
  void fail(int exitCode, std::string text);
  void showBpm();
  void stopListening();
  void followListening();
  double firstTick() const;
  session::GameSession& session() const;
  std::string filled(std::string text, const std::string& reason = {}) const;
  std::string explained(const platform::Error& failure) const;
  std::string defaultShownTitle() const;

  CustomTracksConfig config_;
  CustomTrackLibrary library_;
  std::filesystem::path scratchFolder_;
  analysis::RhythmAnalyzer* analyzer_ = nullptr;
  platform::AudioSource* source_ = nullptr;
  std::future<Decoded> decoding_;
  // Decodes a newer pick replaced: never waited for, their results dropped once they end.
  std::vector<std::future<Decoded>> dropped_;
  std::future<std::vector<std::string>> finding_;  // an import's search for its files
  std::size_t importJobs_ = 0;
  std::unique_ptr<LibraryImport> import_;
  int readyHandler_ = 0;
  bool subscribed_ = false;
  bool analysingDefault_ = false;
  std::optional<std::string> sourcePath_;
  std::string replacesStem_;  // a located entry's old record, removed once the new one is stored
  float pendingScale_ = 1;    // a listed track's stored tempo fix, applied when it is analysed
  float foundBpm_ = 0;
  double firstBeatSeconds_ = 0;
  double nextTickSeconds_ = 0;
  platform::PixelTexture waveform_;
};

}  // namespace dojo::content
