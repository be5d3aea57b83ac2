// Runs one level of the game scene from scene start to the results: applies the stored volumes
// and input delay, hands the track to the rhythm analyzer, counts in the start pause, keeps the
// beat clock, the combo and its multiplier, runs the warm-up, and ends the level at the song's
// end or the fighter's death. The scene's instance; main thread (frames and timed sequences).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/AnalysisData.h"
#include "platform/objects/SingletonComponent.h"
#include "platform/sequences/Sequence.h"
#include "platform/sequences/SequenceRunner.h"
#include "session/ActionTiming.h"
#include "session/BeatGate.h"
#include "session/CombatHooks.h"
#include "session/DirectorDisplay.h"
#include "session/LevelSetup.h"
#include "session/ResultsHooks.h"
#include "session/RunSummary.h"
#include "session/SpawnHooks.h"

namespace dojo::platform {
class AudioSource;
class Input;
class Mixer;
class Preferences;
struct AudioClip;
}  // namespace dojo::platform

namespace dojo::analysis {
class RhythmAnalyzer;
class RhythmEventProvider;
struct Beat;
}  // namespace dojo::analysis

namespace dojo::session {

class LevelDirector : public platform::SceneSingleton<LevelDirector> {
 public:
  // Start pause in beats; custom tracks (outside the tutorial) count in twice as long.
  static constexpr int startPauseBeats = 4;
  static constexpr int customStartPauseBeats = 8;
  static constexpr int warmUpHitsNeeded = 6;

  // --- Configuration, set when the scene is assembled ---
  // Services of the run (required: preferences, input; the mixer may be absent headless).
  platform::Preferences* preferences = nullptr;
  platform::Input* input = nullptr;
  platform::Mixer* mixer = nullptr;
  platform::AudioSource* metronome = nullptr;

  // What the level plays with, taken from the game session by the scene assembly; the fight's
  // pieces read it here. Only the director changes it: a test level drops the level data, a
  // custom track's loudness bands go into its enemy set, and an entered custom score names its
  // leaderboard (as it does the session's).
  LevelSetup setup;

  CombatHooks combat;
  SpawnHooks spawner;
  ResultsHooks results;
  DirectorDisplay display;

  // --- Clock and session state ---
  analysis::RhythmAnalyzer* analyzer = nullptr;  // found on this object at scene start
  // The analyzer's detected beats arrive here (custom tracks); found with the analyzer.
  analysis::RhythmEventProvider* eventProvider = nullptr;
  // A custom track's All-band analysis, taken from the setup at scene start (the look-ahead).
  std::optional<analysis::AnalysisData> analysis;
  float musicVolume = 1;  // the music's volume at scene start, restored after a slowdown

  float bpm = 0;
  float beatDuration = 0;  // 60 / bpm
  float songLength = 0;
  float songTime = 0;
  float beatTimer = 0;
  float timeSinceAction = 0;
  int actionsThisBeat = 0;
  float inputDelay = 0;  // seconds
  float beatPulse = 0;
  float longBeatPulse = 0;

  bool timerRunning = false;
  bool introRunning = true;
  bool paused = false;
  bool beatResynced = false;
  int resyncCooldown = 0;
  int syncStreak = 0;        // agreement of detected beats with the clock (custom tracks)
  bool resyncArmed = false;  // the next detected beat snaps the clock
  // Of the run (custom tracks): detected beats weighed, those that agreed, and snaps.
  int detectedBeats = 0;
  int agreeingBeats = 0;
  int resyncs = 0;

  bool warmUpActive = false;
  int warmUpHits = 0;
  // Beat ticks of the start pause that is running (the count-in reads them); 0 at its start.
  int startPauseTicks = 0;

  int combo = 1;
  int multiplierLevel = 1;
  // The combo's way from its multiplier level to the next, 0 … 1 (the combo bar).
  float multiplierProgress = 0;
  int maxCombo = 0;
  int comboHits = 0;
  int kills = 0;
  int misses = 0;
  int beatCount = 0;

  bool blastbeatMode = false;
  // Song time the blastbeat began in this attempt (-1: not yet); a replay's record keeps it.
  float blastbeatTime = -1;
  // In a replay: the recorded attempt's blastbeat start, played where the song time reaches it
  // (the chunks a replay draws never turn it on); -1: never.
  float replayBlastbeatTime = -1;
  bool loopSong = false;

  // Every action of the run as the gate judged it, oldest first (cleared by a restart).
  std::vector<ActionTiming> actionTimings;

  // What the director has on screen (through its display).
  bool pauseMenuShown = false;
  bool gameOverShown = false;
  bool resultsShown = false;
  float distortion = 0;  // the screen distortion's strength

  // --- Operations (on instance(), main thread) ---
  // The action gate: whether an action now falls on the beat. Counts the check.
  bool isActionOnBeat();
  // What the gate would read of an action made now; asking acceptsAction with it counts nothing.
  BeatGateInput beatGateInput() const;
  // Keeps the player's action just judged by isActionOnBeat, with its distance from the beat.
  void noteActionTiming(ActionKind kind, bool accepted);
  void addComboHit();
  void breakCombo(bool showPopup);
  void addWarmUpHit();
  void countKill() { ++kills; }
  void resetKills() { kills = 0; }
  void enableBlastbeat();
  void startDeathSlowdown();
  void finishDefeat();
  void restartLevel();
  void setPaused(bool p);
  void togglePauseMenu();
  void togglePauseButton();
  void openPauseMenu();
  void submitLocalScore();

  void loadClip(std::shared_ptr<const platform::AudioClip> clip);

  // Custom tracks: weighs a detected beat against the clock (the streak), and snaps the clock to
  // the first detected beat after a resynchronisation was armed. At half the detected tempo only
  // every second detected beat, counted from the last snap, is a beat of the clock.
  void checkBeatAgreement(const analysis::Beat& beat);
  void resyncToBeat(const analysis::Beat& beat);
  // Mean smoothed loudness of the next 30 analysis frames (fewer near the end); none when no
  // frame is left ahead or there is no analysis.
  std::optional<float> averageMagnitudeAhead() const;
  void updateMultiplier();
  // Beats of this level's start pause: custom tracks outside the tutorial count in longer.
  int startPauseLength() const;

  // The finished run, built by the closing sequence when the results show; none until then and
  // again after a restart.
  const std::optional<RunSummary>& runSummary() const { return runSummary_; }
  // A custom track's entry into its leaderboard, made as the results show; none before or for
  // a catalogue level.
  const std::optional<CustomScoreSubmission>& scoreEntry() const { return scoreEntry_; }

 protected:
  void awakeInstance() override;
  void start() override;
  void update() override;

 private:
  bool isCustomTrack() const;
  void applyStoredVolumes();
  void checkController();
  void onReadyToPlay();
  platform::Sequence prepareLevel();
  platform::Sequence startPause();
  void startMainTimer();
  platform::Sequence beginWarmUp();
  void endWarmUp();
  void resetWarmUpProgress();
  void advanceBeatClock(float dt);
  void updatePulses();
  void beatTick();
  void updateSongProgress(float dt);
  void endOfSong();
  platform::Sequence finishLevel(RunEndReason reason);
  platform::Sequence deathSlowdown();
  platform::Sequence chooseChunkAfterRestart();
  void restoreMusic();
  void setDistortion(float strength);
  void setPauseMenuShown(bool shown);
  void startFinish(RunEndReason reason);
  void computeLoudnessBands();
  void listenForBeats();
  void armResync();
  // Whether this detected beat falls on a beat of the clock (not so every second one when the
  // clock runs at half the detected tempo); counts it.
  bool isClockBeat(const analysis::Beat& beat);
  bool endPanelShown() const;
  RunSummary summarizeRun(RunEndReason reason) const;
  void takeFightNumbers(RunSummary& run) const;

  platform::SequenceHandle slowdownSequence;
  std::uint64_t readyHandler_ = 0;
  // Detected beats since the last snap (or the clock's start), the snap's own beat being 0.
  int beatsSinceSnap_ = 0;
  // Whether the beat checkBeatAgreement last weighed was one of the clock; resyncToBeat, added
  // after it, reads it for the same beat.
  bool lastBeatOnClock_ = true;
  bool finishing_ = false;  // from the closing sequence's start until a restart
  std::optional<RunSummary> runSummary_;
  std::optional<CustomScoreSubmission> scoreEntry_;
};

}  // namespace dojo::session
