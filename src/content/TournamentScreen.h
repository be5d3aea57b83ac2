// The tournament screen's logic: the run's events listed with their rank windows and countdowns,
// one chosen when the player's rank admits it, the player's copy of its song checked against the
// event's length (to three decimals) and analysed off the main thread, its badges and countdown
// shown, its web page opened, and its level started. What the screen shows is kept in public
// fields the scene's view reads each frame. Lives on an object with a RhythmAnalyzer; uses the
// run's GameSession and TournamentRun. Main thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "content/BadgeSlot.h"
#include "content/MessagePopup.h"
#include "content/MusicFile.h"
#include "content/TournamentListEntry.h"
#include "content/TournamentScreenConfig.h"
#include "platform/helpers/Result.h"
#include "platform/objects/Component.h"

namespace dojo::analysis {
class RhythmAnalyzer;
}

namespace dojo::platform {
class Image;
}

namespace dojo::session {
class GameSession;
}

namespace dojo::content {

struct TournamentRecord;
struct TournamentRun;

// Both lengths rounded to three decimals, halves to even, agree; an expected -1 never does.
bool trackLengthsMatch(double length, double expected);

class TournamentScreen : public platform::Component {
 public:
  // Where the chosen song stands; a hook run waits for Ready or for the popup.
  enum class Phase { Idle, Decoding, Analysing, Ready };

  // `now` gives the server's time (Unix seconds); `rank` is the player's; the waveform picture
  // goes to `scratchFolder`.
  TournamentScreen(TournamentScreenConfig config, TournamentRun& run, int rank,
                   std::function<std::int64_t()> now, std::filesystem::path scratchFolder);
  ~TournamentScreen() override;

  // Bound by the scene assembly; each may stay empty.
  std::function<void()> playClick;
  // Starts the level; empty: startTournamentLevel with the session.
  std::function<platform::Status(const TournamentRecord&)> startLevel;

  // What the screen shows.
  std::vector<TournamentListEntry> entries;
  std::optional<std::size_t> selected;
  std::string songTitle;
  std::string bpmText;
  std::string countdownText;
  std::int64_t remaining = 0;
  bool over = true;  // the selected event has ended or its end cannot be read: Play is off
  std::array<BadgeSlot, 3> badges;
  bool loading = false;
  bool songReady = false;   // the song-ready group (Play)
  bool songNeeded = false;  // the song-needed group (Choose song)
  bool actionsEnabled = true;
  std::string cover;  // the waveform picture, a full path; empty: none
  MessagePopup popup;
  // What the last popup refused, for hooks: 2 a file that cannot be read, 1 anything else (the
  // rank, the song's length, an event that cannot start); 0 none since the last request.
  int failureExit = 0;
  Phase phase = Phase::Idle;
  int rank = 0;

  const TournamentScreenConfig& config() const { return config_; }

  void openTournamentScreen();
  // False when the rank is outside the event's window (the popup says so; nothing else changes).
  bool selectEvent(std::size_t index);
  // Reads the file off the main thread and compares its length with `checkLength`; a file of
  // the right length becomes the event's song and is analysed. Refused at once when it is not a
  // regular file or nothing is selected (the popup says why).
  platform::Status checkTrack(const std::string& path, float checkLength);
  // The file browser's pick: checked against the selected event's length.
  platform::Status chooseSongFile(const std::string& path);
  void songAnalysed();
  platform::Status openEventLink();
  platform::Status playEvent();
  // Whether the selected event can start now.
  bool canPlay() const;

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void trackDecoded(DecodedMusic decoded);
  void tickCountdowns();
  void refuse(const std::string& text);
  void unsubscribe();
  session::GameSession& session() const;
  std::optional<std::int64_t> secondsLeft(const TournamentInfo& info) const;

  TournamentScreenConfig config_;
  TournamentRun& run_;
  std::function<std::int64_t()> now_;
  std::filesystem::path scratchFolder_;
  analysis::RhythmAnalyzer* analyzer_ = nullptr;
  std::future<DecodedMusic> decoding_;
  std::string checkingPath_;  // the file being read
  float checkingLength_ = 0;
  std::size_t checkingIndex_ = 0;    // the event it is read for
  Phase phaseBefore_ = Phase::Idle;  // what a refused file leaves standing
  std::string loadedPath_;           // the file whose clip and analysis the session holds
  bool analysed_ = false;
  int readyHandler_ = 0;
  bool subscribed_ = false;
  double sinceTick_ = 0;
};

}  // namespace dojo::content
