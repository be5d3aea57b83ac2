/*
 * Runs one level from loading the song to showing the results. start hands the clip to the
 * analyzer, whose ready event leads through prepareLevel to playback, the start pause and the
 * warm-up. From then on update drives two clocks: songTime decides when the song ends, and
 * beatTimer produces the ticks that move the fighter, abilities and spawner. On custom tracks
 * detected beats can pull beatTimer back into step. Both kinds of ending meet in finishLevel, and
 * restartLevel resets the shared state and starts the clocks again without reloading the clip.
 */
#include "session/LevelDirector.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "analysis/Beat.h"
#include "analysis/RhythmAnalyzer.h"
#include "analysis/RhythmEventProvider.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/helpers/Log.h"
#include "platform/input/Input.h"
#include "platform/objects/Time.h"
#include "platform/services/Advertising.h"
#include "platform/storage/Preferences.h"
#include "platform/xml/XmlValues.h"
#include "session/BeatOffset.h"
#include "session/DifficultyRules.h"
#include "session/MenuAudio.h"
#include "session/OffsetStats.h"
#include "session/Volume.h"

namespace dojo::session {
namespace {

using platform::log::info;
using platform::xml::formatFloat;

constexpr float tickAt = 0.98f;  // of a beat: the tick fires slightly early
constexpr double prepareWaitSeconds = 0.5;
constexpr double closingWaitSeconds = 2.5;
constexpr double restartChunkWaitSeconds = 1.0;
// Fifty steps of 0.04 s make the death slowdown last about two seconds.
constexpr int slowdownSteps = 50;
constexpr double slowdownStepSeconds = 0.04;
constexpr float metronomeVolume = 0.8f;
constexpr float songEndSpawnStopSeconds = 4;
// Custom tracks: a detected beat this near a beat of the clock (either side, in beats) agrees.
constexpr float agreementWindow = 0.2f;
// With +1 against −3, the streak grows in the long run only if more than three in four beats
// agree. From 0 it takes eight agreeing beats in a row to pass trustedStreak.
constexpr int agreeGain = 1;
constexpr int disagreeLoss = 3;
// A streak above this leaves the clock alone; at or below it a resynchronisation is armed.
constexpr int trustedStreak = 7;
// Counted down once per tick, so after a snap the tenth tick is the first that can arm another.
constexpr int resyncCooldownBeats = 10;
constexpr int lookAheadFrames = 30;
// The animation plays at its designed pace at this tempo.
constexpr float animationBpm = 125;

// An empty display hook is a part the scene does not have.
template <class Hook, class... Args>
void call(const Hook& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

// Falls from 1 to 0 over the first `fall` of the period p, then rises back to 1.
float pulse(float phase, float p, float fall) {
  if (phase < fall * p) return 1 - std::clamp(phase / (fall * p), 0.0f, 1.0f);
  return std::clamp((phase - fall * p) / ((1 - fall) * p), 0.0f, 1.0f);
}

bool gamepadStored(const platform::Preferences* preferences) {
  return preferences && preferences->getString("Gamepad") == "true";
}

}  // namespace

bool LevelDirector::isCustomTrack() const { return setup.isCustomTrack; }

// Holds back the song time and the beat hooks until startPause clears the flag.
void LevelDirector::awakeInstance() { introRunning = true; }

void LevelDirector::start() {
  if (MenuAudio* menu = MenuAudio::instance()) menu->pauseMenuMusic();
  applyStoredVolumes();
  checkController();

  // Changes the setup before the branches below read it, so a test level takes the manual path
  // with empty sets.
  if (setup.testLevel) {
    setup.isCustomTrack = false;
    setup.enemySet = EnemySet{};
    setup.chunkSet = ChunkSet{};
    info("TEST level loading");
  }

  analyzer = object().getComponent<analysis::RhythmAnalyzer>();
  if (!analyzer) {
    platform::log::error("The level cannot run: the director's object has no rhythm analyzer");
    return;
  }
  eventProvider = object().getComponent<analysis::RhythmEventProvider>();
  // The undisturbed volume, kept because the death slowdown lowers the analyzer's volume and
  // restoreMusic needs a value to return to.
  musicVolume = analyzer->volume();
  introRunning = true;

  // A custom track gets its tempo only in prepareLevel, after the analyzer reports ready; the
  // manual branch sets it right away.
  if (setup.isCustomTrack) {
    info("Custom level loading");
    info("Loading custom music");
    analysis = setup.analysis;
    loadClip(setup.clip);
  } else {
    info("Manual level loading");
    bpm = setup.bpm;
    // At 120 bpm a beat lasts 0.5 s. A duration of 0 means no tempo, and the beat clock, the
    // pulses and the agreement check all return early on it.
    beatDuration = bpm > 0 ? 60 / bpm : 0;
    if (combat.setFighterAnimationSpeed) combat.setFighterAnimationSpeed(bpm / animationBpm);
    loadClip(setup.clip);
  }

  if (setup.isReplay) call(display.showReplayPanel);
  kills = 0;
  misses = 0;

  if (preferences && preferences->hasKey("InputDelay")) {
    const float milliseconds = preferences->getFloat("InputDelay");
    info("Input delay value: " + formatFloat(milliseconds));
    // Stored in milliseconds and used in seconds: 80 becomes 0.08.
    inputDelay = milliseconds / 1000;
  }
}

void LevelDirector::applyStoredVolumes() {
  if (!preferences || !mixer) return;
  for (VolumeKind kind : {VolumeKind::Sound, VolumeKind::Music}) {
    const std::string_view key = volumePreferenceKey(kind);
    // Without a stored value the mixer keeps its own setting.
    if (!preferences->hasKey(key)) continue;
    mixer->setFloat(volumeMixerParameter(kind), volumeToDecibels(kind, preferences->getFloat(key)));
  }
}

// Acts only if the gamepad option is stored as on. When no controller is reported, the option is
// switched off in the preferences, so finishLevel will not show the gamepad hint either.
void LevelDirector::checkController() {
  if (!preferences || !gamepadStored(preferences)) return;
  const std::vector<std::string> none;
  const std::vector<std::string>& names = input ? input->controllerNames() : none;
  if (names.empty() || names.front().empty()) {
    preferences->setString("Gamepad", "false");
    return;
  }
  for (const std::string& name : names) info("Controller: " + name);
  call(display.showGamepadControls);
  if (input) input->setPointerVisible(false);
}

void LevelDirector::loadClip(std::shared_ptr<const platform::AudioClip> clip) {
  if (!analyzer) return;
  songLength = clip ? static_cast<float>(clip->lengthSeconds()) : 0;
  analyzer->NewSong(std::move(clip));
  if (combat.prepareAbilities) combat.prepareAbilities();
  info("Song length: " + formatFloat(songLength) + " seconds");
  // Removes the handler of an earlier load, since two registrations would start the level twice on
  // one ready event.
  analyzer->onReadyToPlay.remove(readyHandler_);
  readyHandler_ = analyzer->onReadyToPlay.add([this] { onReadyToPlay(); });
}

void LevelDirector::onReadyToPlay() { startSequence(prepareLevel()); }

// Sets up everything the clocks depend on before playback starts: the tempo of a custom track, its
// loudness bands and first chunk, and the beat listeners. The bands are written before the chunk
// is chosen by magnitude.
platform::Sequence LevelDirector::prepareLevel() {
  co_await platform::seconds(prepareWaitSeconds);
  call(display.showCover, setup.cover);
  if (setup.isCustomTrack) {
    bpm = setup.bpm;
    beatDuration = bpm > 0 ? 60 / bpm : 0;
    if (combat.setFighterAnimationSpeed) combat.setFighterAnimationSpeed(bpm / animationBpm);
    if (setup.isTournament) {
      if (spawner.nextSequenceChunk) spawner.nextSequenceChunk();
    } else {
      computeLoudnessBands();
      if (spawner.chooseChunkByMagnitude) spawner.chooseChunkByMagnitude();
    }
  }
  if (setup.tutorial) analyzer->suppressEndOfSong = true;
  songTime = 0;
  if (isCustomTrack()) listenForBeats();
  analyzer->Play();
  startSequence(startPause());
  startMainTimer();
}

// Splits the range from a to the maximum into five equal bands, with the average in the middle of
// the third. For an average of 6 and a maximum of 10, a is 2 and the step 1.6, so the bands end at
// 3.6, 5.2, 6.8, 8.4 and 10. The first band starts at 0 instead of a, so that quieter passages
// still fall into it.
void LevelDirector::computeLoudnessBands() {
  if (!setup.enemySet || setup.enemySet->mobLevels.size() < 5) return;
  const float avg = setup.avgMagnitude;
  const float max = setup.maxMagnitude;
  const float a = max - (max - avg) * 2;
  const float step = (max - a) / 5;
  for (int i = 0; i < 5; ++i) {
    MobLevel& level = setup.enemySet->mobLevels[static_cast<std::size_t>(i)];
    level.minMagnitude = i == 0 ? 0 : a + step * static_cast<float>(i);
    level.maxMagnitude = a + step * static_cast<float>(i + 1);
    info("Difficulty \u2116" + std::to_string(i) + " interval: " + formatFloat(level.minMagnitude) + " - " +
         formatFloat(level.maxMagnitude));
  }
}

// Clears the event before adding the agreement check, which keeps that handler single and also
// removes a pending resynchronisation.
void LevelDirector::listenForBeats() {
  resyncArmed = false;
  beatsSinceSnap_ = 0;
  if (!eventProvider) return;
  eventProvider->onBeat.clear();
  eventProvider->onBeat.add([this](analysis::Beat beat) { checkBeatAgreement(beat); });
}

// Counts every detection, so it must be called once per beat. With the clock at 80 bpm and
// detections at 160 the ratio is 2, and only the detections with index 0, 2, 4 and so on belong to
// the clock.
bool LevelDirector::isClockBeat(const analysis::Beat& beat) {
  const int index = beatsSinceSnap_++;
  // The player halved the detected tempo: the detections come twice per beat of the clock.
  const bool halved = bpm > 0 && std::abs(beat.bpm / bpm - 2) < 0.1f;
  return !halved || index % 2 == 0;
}

void LevelDirector::checkBeatAgreement(const analysis::Beat& beat) {
  lastBeatOnClock_ = isClockBeat(beat);
  const float d = beatDuration;
  if (!lastBeatOnClock_ || d <= 0) return;
  ++detectedBeats;
  // With a 0.5 s beat the timer agrees below 0.1 s or above 0.4 s. The small negative values left
  // by an early tick count as near too.
  if (beatTimer < agreementWindow * d || beatTimer > (1 - agreementWindow) * d) {
    ++agreeingBeats;
    syncStreak += agreeGain;
  } else {
    syncStreak = std::max(0, syncStreak - disagreeLoss);
  }
}

// Called on each beat after the intro; resyncArmed prevents a second snap handler while one is
// waiting.
void LevelDirector::armResync() {
  if (!eventProvider || syncStreak > trustedStreak || resyncArmed || resyncCooldown != 0) return;
  resyncArmed = true;
  eventProvider->onBeat.add([this](analysis::Beat beat) { resyncToBeat(beat); });
}

// Restarts the beat at this detection. It relies on lastBeatOnClock_, which checkBeatAgreement
// sets from its own handler, so that a detection between two clock beats cannot become the new
// start.
void LevelDirector::resyncToBeat(const analysis::Beat& beat) {
  if (!resyncArmed || !lastBeatOnClock_) return;
  const float d = beatDuration;
  info("====Beat Sync Moment: " + formatFloat(beatTimer) + " (beatDur: " + formatFloat(d * 1000) +
       ") BPM: " + formatFloat(beat.bpm));
  // Tells the next tick not to break the combo: the snap cut the current beat short and zeroed its
  // action count.
  beatResynced = true;
  beatTimer = 0;
  if (metronome) metronome->play();
  actionsThisBeat = 0;
  ++resyncs;
  // Drops this handler too: the next snap waits for the next arming.
  listenForBeats();
  beatsSinceSnap_ = 1;  // this beat was the first of the new count
  resyncCooldown = resyncCooldownBeats;
}

// Averages the smoothed magnitudes from the current frame up to, but not including, `to`. At frame
// 100 of 1000 these are frames 100 to 129; at frame 990 the range shrinks to 990 to 998. The
// result is empty without an analysis or when no frame is left, which also rules out a division by
// zero.
std::optional<float> LevelDirector::averageMagnitudeAhead() const {
  if (!analyzer) return std::nullopt;
  const int total = analyzer->totalFrames();
  const int from = analyzer->currentFrame();
  const int to = std::min(from + lookAheadFrames, total - 1);
  info("Analyzing volume data from " + std::to_string(from) + " to " + std::to_string(to) +
       " frame... (total " + std::to_string(total) + ")");
  if (!analysis) return std::nullopt;
  const auto& values = analysis->magnitudeSmooth;
  const int end = std::min(to, static_cast<int>(values.size()));
  if (from < 0 || from >= end) return std::nullopt;
  float sum = 0;
  for (int i = from; i < end; ++i) sum += values[static_cast<std::size_t>(i)];
  return sum / static_cast<float>(end - from);
}

int LevelDirector::startPauseLength() const {
  return isCustomTrack() && !setup.tutorial ? customStartPauseBeats : startPauseBeats;
}

// Waits in seconds, not in ticks: eight beats of 0.5 s would take 4 s. The beat clock already runs
// meanwhile, but beatTick only plays the metronome and counts until the flag falls.
platform::Sequence LevelDirector::startPause() {
  info("INIT!!! Start pause = " + formatFloat(beatDuration * startPauseBeats));
  const int beats = startPauseLength();
  co_await platform::seconds(static_cast<double>(beatDuration) * beats);
  introRunning = false;
  info("INITEND!!!");
}

void LevelDirector::startMainTimer() {
  info("Starting main timer");
  beatTimer = 0;
  startPauseTicks = 0;
  timerRunning = true;
  if (!setup.tutorial) startSequence(beginWarmUp());
}

// The wait until the end of the frame matters on a restart: restartLevel switches the spawn state
// off after startMainTimer, and the warm-up's own setting has to come later than that.
platform::Sequence LevelDirector::beginWarmUp() {
  co_await platform::endOfFrame();
  warmUpHits = 0;
  info("Enabling player sync");
  call(display.showWarmUpPanel);
  if (spawner.setSpawnState) spawner.setSpawnState(true, false);
  warmUpActive = true;
  if (combat.setUpDownLocked) combat.setUpDownLocked(true);
}

void LevelDirector::addWarmUpHit() {
  if (!warmUpActive) return;
  ++warmUpHits;
  if (warmUpHits >= warmUpHitsNeeded) endWarmUp();
}

void LevelDirector::endWarmUp() {
  warmUpActive = false;
  if (spawner.setSpawnState) spawner.setSpawnState(false, false);
  if (combat.setUpDownLocked) combat.setUpDownLocked(false);
  call(display.hideWarmUpPanel);
}

// breakCombo calls this, so the needed warm-up hits must come without a combo break in between.
void LevelDirector::resetWarmUpProgress() {
  if (!warmUpActive) return;
  warmUpHits = 0;
}

BeatGateInput LevelDirector::beatGateInput() const {
  return {.timeSinceAction = timeSinceAction,
          .actionsThisBeat = actionsThisBeat,
          .beatDuration = beatDuration,
          .beatTimer = beatTimer,
          .inputDelay = inputDelay,
          .blastbeatMode = blastbeatMode,
          .customTrack = setup.isCustomTrack,
          .syncStreak = syncStreak,
          .lenient = rulesOf(setup.difficulty).lenientGate};
}

// Records refused actions as well as accepted ones; the offset statistics of the run are taken
// from this list.
void LevelDirector::noteActionTiming(ActionKind kind, bool accepted) {
  actionTimings.push_back({.songTime = songTime,
                           .kind = kind,
                           .accepted = accepted,
                           .offsetSeconds = offsetFromNearestBeat(beatTimer, beatDuration, inputDelay)});
}

// Takes the snapshot before changing the counters, so the gate judges the time since the previous
// action and the number of actions before this one. A refused action still counts for the next.
bool LevelDirector::isActionOnBeat() {
  const BeatGateInput gate = beatGateInput();
  timeSinceAction = 0;
  ++actionsThisBeat;
  return acceptsAction(gate);
}

void LevelDirector::addComboHit() {
  ++combo;
  maxCombo = std::max(maxCombo, combo);
  ++comboHits;
  if (results.reportStat) results.reportStat(StatKind::ComboReached, combo);
  updateMultiplier();
}

void LevelDirector::breakCombo(bool showPopup) {
  // A combo of one is no combo: losing it is not worth a popup.
  if (showPopup && combo >= 2 && !warmUpActive && analyzer && analyzer->isPlaying())
    call(display.showComboLost);
  combo = 1;
  updateMultiplier();
  resetWarmUpProgress();
}

void LevelDirector::updateMultiplier() {
  struct Step {
    int below;
    int from;
  };
  // Combo n below `below` is level i + 1 with the bar filled (n − from) / (below − from).
  static constexpr Step steps[] = {{10, 0}, {25, 10}, {50, 25}, {100, 50}, {200, 100}};
  // These values stand for a combo of 200 or more. A combo of 30 stops at the third step instead:
  // level 3 with the bar at (30 − 25) / 25 = 0.2.
  float bar = 1;
  multiplierLevel = 6;
  for (int i = 0; i < 5; ++i) {
    if (combo < steps[i].below) {
      multiplierLevel = i + 1;
      bar = static_cast<float>(combo - steps[i].from) / static_cast<float>(steps[i].below - steps[i].from);
      break;
    }
  }
  multiplierProgress = bar;
}

void LevelDirector::enableBlastbeat() {
  call(display.showBlastbeatBanner);
  // A negative time means not enabled yet, so a repeated call keeps the first moment.
  if (blastbeatTime < 0) blastbeatTime = songTime;
  blastbeatMode = true;
}

// Returning early while paused freezes the song time and the beat clock together. The song
// progress comes first because the end of the song clears timerRunning, which prevents another
// tick in the same frame.
void LevelDirector::update() {
  if (paused || !analyzer) return;
  const float dt = static_cast<float>(time().deltaTime());
  updateMultiplier();
  if (metronome && input && !isCustomTrack() && input->keyDown(platform::KeyCode::M)) {
    metronome->setVolume(metronome->volume() == 0 ? metronomeVolume : 0);
  }
  updateSongProgress(dt);
  if (setup.isReplay && !blastbeatMode && !introRunning && replayBlastbeatTime >= 0 &&
      songTime >= replayBlastbeatTime)
    enableBlastbeat();
  if (timerRunning) advanceBeatClock(dt);
}

// Ticks at 98 % of the beat but subtracts the whole duration, so the early tick does not speed up
// the tempo. With 0.5 s a beat the first tick comes just after 0.49 s, the timer falls to about
// −0.01, and the next tick follows 0.5 s later. At most one tick happens per frame.
void LevelDirector::advanceBeatClock(float dt) {
  timeSinceAction += dt;
  beatTimer += dt;
  updatePulses();
  const float d = beatDuration;
  if (d <= 0 || beatTimer <= tickAt * d) return;
  if (beatResynced) {
    beatResynced = false;
  } else if (actionsThisBeat == 0 && timeSinceAction - inputDelay > d) {
    breakCombo(true);
  }
  actionsThisBeat = 0;
  beatTick();
  beatTimer -= d;
}

// Outside blastbeat mode the phase is moved back by the input delay and wrapped into one beat.
// With a 0.5 s beat, a delay of 0.1 and the timer at 0.05, the phase is 0.45 and beatPulse has
// risen to about 0.33. Blastbeat mode pulses twice per beat.
void LevelDirector::updatePulses() {
  const float d = beatDuration;
  if (d <= 0) return;
  if (blastbeatMode) {
    const float h = 0.5f * d;
    const float e = beatTimer < h ? beatTimer : beatTimer - h;
    beatPulse = pulse(e, h, 0.7f);
    return;
  }
  const float x = beatTimer - inputDelay + d;
  const float phase = std::clamp(x - d * std::floor(x / d), 0.0f, d);
  beatPulse = pulse(phase, d, 0.85f);
  longBeatPulse = pulse(phase, d, 0.55f);
}

// The cooldown falls before armResync reads it, so the tick that brings it to 0 can already arm.
void LevelDirector::beatTick() {
  if (metronome) metronome->play();
  resyncCooldown = std::max(0, resyncCooldown - 1);
  if (introRunning) {
    ++startPauseTicks;
    return;
  }
  if (isCustomTrack()) armResync();
  ++beatCount;
  if (combat.strikeRangeBeat) combat.strikeRangeBeat();
  if (combat.fighterBeat) combat.fighterBeat();
  if (combat.abilitiesBeat) combat.abilitiesBeat();
  if (spawner.beatStep) spawner.beatStep();
}

bool LevelDirector::endPanelShown() const { return finishing_ || resultsShown || gameOverShown; }

// In a 180 s song the closing spawn state is sent on every frame from 176 s on. A looping song
// returns to 0 instead of ending.
void LevelDirector::updateSongProgress(float dt) {
  if (endPanelShown() || introRunning) return;
  songTime += dt;
  if (songTime >= songLength - songEndSpawnStopSeconds && spawner.setSpawnState)
    spawner.setSpawnState(true, true);
  if (songTime < songLength) return;
  if (loopSong) {
    songTime = 0;
    analyzer->Play();
    return;
  }
  endOfSong();
}

void LevelDirector::endOfSong() {
  if (results.reportStat) {
    results.reportStat(StatKind::SongCompleted, 1);
    results.reportStat(StatKind::FinalScore, combat.fighterScore ? combat.fighterScore() : 0);
    if (combat.reportWeaponKills) combat.reportWeaponKills();
  }
  timerRunning = false;
  if (spawner.clearField) spawner.clearField();
  // A song that ends during the warm-up returns here, so it does not unlock the next level.
  if (warmUpActive) {
    startFinish(RunEndReason::WarmUpNotPassed);
    return;
  }
  startFinish(RunEndReason::SongCompleted);
  if (!setup.nextLevelKey.empty() && preferences && !preferences->hasKey(setup.nextLevelKey)) {
    preferences->setString(setup.nextLevelKey, "true");
  }
}

void LevelDirector::finishDefeat() { startFinish(RunEndReason::HealthLost); }

// The flag is set before the sequence starts, so endPanelShown is true at once and the song clock
// cannot reach endOfSong a second time.
void LevelDirector::startFinish(RunEndReason reason) {
  finishing_ = true;
  startSequence(finishLevel(reason));
}

RunSummary LevelDirector::summarizeRun(RunEndReason reason) const {
  RunSummary run;
  run.difficulty = setup.difficulty;
  run.isCustomTrack = setup.isCustomTrack;
  run.isTournament = setup.isTournament;
  run.isReplay = setup.isReplay;
  run.levelName = setup.levelName;
  run.levelTitle = setup.levelTitle;
  run.leaderboardName = setup.leaderboardName;
  run.trackTitle = setup.trackTitle;
  run.expReward = setup.expReward;
  run.victory = isVictory(reason);
  run.endReason = reason;
  takeFightNumbers(run);
  return run;
}

// Kept apart from summarizeRun so that finishLevel can refresh these numbers without touching the
// end reason or the victory. A missing score or damage hook counts as 0.
void LevelDirector::takeFightNumbers(RunSummary& run) const {
  run.bpm = bpm;
  run.songTime = songTime;
  run.score = combat.fighterScore ? combat.fighterScore() : 0;
  run.kills = kills;
  run.misses = misses;
  run.beatsPlayed = beatCount;
  run.damage = combat.damageTaken ? combat.damageTaken() : 0;
  run.maxCombo = maxCombo;
  const OffsetStats offsets = offsetStatsOf(actionTimings);
  run.timedActions = offsets.count;
  run.offsetMeanMs = offsets.meanMs;
  run.offsetSpreadMs = offsets.spreadMs;
}

// Experience is granted before the closing wait, from the first summary, and its value before and
// after decides whether a rank-up is shown. The score is submitted after the wait, with the
// refreshed numbers.
platform::Sequence LevelDirector::finishLevel(RunEndReason reason) {
  if (isVictory(reason) && combat.playVictory) combat.playVictory();
  gameOverShown = true;
  call(display.showGameOver, reason);
  RunSummary run = summarizeRun(reason);
  const int expBefore = results.currentExp ? results.currentExp() : 0;
  if (results.rewardExperience) results.rewardExperience(run);
  const int expAfter = results.currentExp ? results.currentExp() : 0;

  co_await platform::seconds(closingWaitSeconds);

  // The fighter still acts under the banner and its presses count (a miss, a combo step), so
  // the results take the fight's numbers as they are now.
  takeFightNumbers(run);
  if (setup.isCustomTrack) {
    if (results.submitCustomScore) {
      const CustomScoreSubmission entry = results.submitCustomScore(run);
      // Written to the setup as well, so that a summary made after a restart carries the same
      // leaderboard.
      if (entry.sessionLeaderboardName)
        setup.leaderboardName = run.leaderboardName = *entry.sessionLeaderboardName;
      scoreEntry_ = entry;
    }
  } else if (!setup.isReplay && rulesOf(setup.difficulty).earnsRewards && !setup.leaderboardName.empty()) {
    call(display.showNameEntry);
  }
  if (results.reportStat) results.reportStat(StatKind::ComboHits, comboHits);
  gameOverShown = false;
  call(display.hideGameOver);
  resultsShown = true;
  call(display.showResults);
  if (gamepadStored(preferences)) call(display.showGamepadResultsHint);
  runSummary_ = std::move(run);
  if (results.fillResults) results.fillResults(*runSummary_);
  if (expBefore < expAfter && results.startRankUp) results.startRankUp(expBefore, expAfter);
  platform::Advertising::shared().showAdvertisement("end of level");
}

void LevelDirector::startDeathSlowdown() {
  // Two slowdowns at once would both write the pitch and the volume, so the earlier one is
  // stopped.
  stopSequence(slowdownSequence);
  slowdownSequence = startSequence(deathSlowdown());
}

// Lowers the pitch by 0.02 and the volume by 0.01 per step, ending at pitch 0 and 0.5 below the
// normal volume. At step 11 the pitch is 0.78, so the distortion is already growing by 0.05 a
// step. Playback stops before the normal values return, so the jump is not heard.
platform::Sequence LevelDirector::deathSlowdown() {
  if (!analyzer) co_return;
  analyzer->setPitch(1);
  timerRunning = false;
  setDistortion(0);
  analyzer->setVolume(musicVolume);
  // Counted in steps so that float rounding cannot add a 51st.
  for (int step = 0; step < slowdownSteps; ++step) {
    const float pitch = 1 - static_cast<float>(step) / slowdownSteps;
    if (pitch < 0.8f) setDistortion(distortion + 0.05f);
    analyzer->setPitch(1 - static_cast<float>(step + 1) / slowdownSteps);
    analyzer->setVolume(musicVolume - 0.01f * static_cast<float>(step + 1));
    co_await platform::seconds(slowdownStepSeconds);
  }
  analyzer->Stop();
  restoreMusic();
}

void LevelDirector::restoreMusic() {
  if (analyzer) {
    analyzer->setPitch(1);
    analyzer->setVolume(musicVolume);
  }
  setDistortion(0);
}

void LevelDirector::setDistortion(float strength) {
  distortion = strength;
  call(display.setDistortion, distortion);
}

void LevelDirector::setPaused(bool p) {
  if (analyzer) p ? analyzer->Pause() : analyzer->UnPause();
  paused = p;
}

// Follows the menu's own state, not `paused`: opening the menu over a level paused by the button
// keeps it paused, and closing it resumes play.
void LevelDirector::togglePauseMenu() {
  const bool shown = pauseMenuShown;
  setPaused(!shown);
  setPauseMenuShown(!shown);
}

void LevelDirector::setPauseMenuShown(bool shown) {
  pauseMenuShown = shown;
  call(shown ? display.showPauseMenu : display.hidePauseMenu);
}

void LevelDirector::togglePauseButton() {
  setPaused(!paused);
  call(display.togglePauseButton, paused);
  if (paused && combat.returnToIdle) combat.returnToIdle();
}

void LevelDirector::openPauseMenu() {
  togglePauseMenu();
  platform::Advertising::shared().showAdvertisement("pause menu");
}

void LevelDirector::submitLocalScore() {
  if (results.submitLocalScore) results.submitLocalScore();
}

// Old sequences are stopped before new ones start; a leftover finishLevel or startPause would
// otherwise act on the new attempt. The counters and panels are reset next, and only then do
// playback, the start pause and the beat timer begin again.
void LevelDirector::restartLevel() {
  paused = false;
  setPauseMenuShown(false);
  stopAllSequences();
  slowdownSequence = {};
  if (eventProvider) eventProvider->onBeat.clear();
  if (isCustomTrack()) listenForBeats();
  syncStreak = 0;
  detectedBeats = agreeingBeats = resyncs = 0;
  finishing_ = false;
  runSummary_.reset();
  scoreEntry_.reset();
  resultsShown = false;
  call(display.hideResults);
  breakCombo(false);  // a restart is no combo lost
  introRunning = true;
  call(display.hideGamepadResultsHint);
  gameOverShown = false;
  call(display.hideGameOver);
  // A slowdown stopped halfway leaves the pitch, volume and distortion altered, so they are put
  // back before the song plays again.
  restoreMusic();
  misses = 0;
  kills = 0;
  maxCombo = 0;
  if (results.reportStat) results.reportStat(StatKind::ComboHits, comboHits);
  comboHits = 0;
  beatCount = 0;
  songTime = 0;
  // The mode outlives a restart: the new attempt has it from its start.
  blastbeatTime = blastbeatMode ? 0.0f : -1.0f;
  actionTimings.clear();
  if (!analyzer) return;
  analyzer->Play();
  startSequence(startPause());
  startMainTimer();
  if (setup.tutorial) analyzer->suppressEndOfSong = true;
  if (spawner.setSpawnState) spawner.setSpawnState(false, false);
  if (combat.resetAbilities) combat.resetAbilities();
  if (isCustomTrack()) {
    startSequence(chooseChunkAfterRestart());
  } else if (spawner.nextSequenceChunk) {
    spawner.nextSequenceChunk();
  }
}

// Chooses the chunk one second after the song was started again. Another restart within that
// second stops this sequence, so only the latest attempt gets a choice.
platform::Sequence LevelDirector::chooseChunkAfterRestart() {
  co_await platform::seconds(restartChunkWaitSeconds);
  info("Init vastrel. Cur frame: " + std::to_string(analyzer->currentFrame()));
  if (spawner.chooseChunkByMagnitude) spawner.chooseChunkByMagnitude();
}

}  // namespace dojo::session
