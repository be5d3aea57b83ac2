// The track player and the owner of a track's analysis. Given a clip it makes the track ready
// (a whole-track pass on a worker thread, a cache reload, or a short pass with analysis ahead
// of playback), plays it through the audio source on its object, turns the audio position into
// the frame clock (frames of 1,470 samples), and relays the analysed events to the registered
// RhythmEventProviders. Main thread only; the worker pass touches nothing the main thread reads
// until it has ended (isReady stays false meanwhile).
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/AnalysisData.h"
#include "analysis/Beat.h"
#include "analysis/BeatTracker.h"
#include "analysis/OnsetType.h"
#include "analysis/ReadOnlyMap.h"
#include "analysis/RhythmEvent.h"
#include "analysis/Segmenter.h"
#include "platform/audio/FftWindow.h"
#include "platform/helpers/WorkerThread.h"
#include "platform/objects/Component.h"
#include "platform/sequences/SequenceRunner.h"

namespace dojo::platform {
struct AudioClip;
class AudioSource;
}  // namespace dojo::platform

namespace dojo::analysis {

class FrameSpectrum;
class OnsetAnalysis;
class StreamedBands;
class RhythmEventProvider;

class RhythmAnalyzer : public platform::Component {
 public:
  static constexpr int frameSize = 1470;      // samples per analysis frame (1/30 s at 44.1 kHz)
  static constexpr int fftWindowSize = 2048;  // samples per spectrum window
  static constexpr int minimumLead = 300;     // frames

  RhythmAnalyzer();
  ~RhythmAnalyzer() override;

  // --- Settings. precalculate, trackBeat and storeAnalyses change only while
  // analysisComplete() == isReady() (not while a ready track is still analysed ahead).
  bool precalculate() const { return precalculate_; }
  void setPrecalculate(bool on);
  bool trackBeat() const { return trackBeat_; }
  void setTrackBeat(bool on);
  bool storeAnalyses() const { return storeAnalyses_; }
  void setStoreAnalyses(bool on);
  // Frames analysed ahead of playback; never below 300.
  int lead() const { return lead_; }
  void setLead(int frames);
  // When set, reaching the end of the track does nothing (and skips that frame's work).
  bool suppressEndOfSong = false;
  // Where ".rthm" cache files live; empty (the default) means the persistent data folder of
  // platform::DataFolders::current().
  void setCacheFolder(std::filesystem::path folder) { cacheFolder_ = std::move(folder); }
  // For an analysis-only clip of one channel mixed as the analysis mixes
  // (ReaderTrackLoader::DecodeMono), with the hash of the samples the full clip would hold (asked once all
  // frames are final): the same analysis and cache as the full clip.
  void setPremixedMono(std::function<std::uint64_t()> fullClipHash) {
    fullClipHash_ = std::move(fullClipHash);
  }
  std::filesystem::path cacheFolder() const;
  // For a clip that holds no samples, whose bands' sums are computed while it is decoded: the
  // whole-track pass feeds those once they are final. `bands` is made with standardBands(),
  // outlives the pass, and bands added by AddAnalysis are not analysed for such a track. With
  // the cache on, the samples' hash is the bands' (StreamedBands::sampleHash): a track with a
  // cache file waits for the decode to end before the file is checked.
  void setStreamedBands(const StreamedBands* bands) { streamed_ = bands; }
  // The bands every track is analysed in, in the order of low(), mid(), high(), all().
  static std::vector<OnsetBand> standardBands();
  // Threads a whole-track pass computes its spectra on (0: one per hardware thread).
  void setThreads(std::size_t threads) { threads_ = threads; }

  // --- Playback.
  // Starts using a new track; ready is signalled in a later frame (onReadyToPlay).
  void NewSong(std::shared_ptr<const platform::AudioClip> clip);
  void Play();  // only when ready: from the start of the track
  void Pause();
  void UnPause();
  void Stop();       // only when ready
  void ClearClip();  // detaches the clip from the audio source
  bool isPlaying() const;
  float volume() const;
  void setVolume(float volume);
  float pitch() const;
  void setPitch(float pitch);

  // Owner notifications. With no handler at the moment one fires, the message "OnReadyToPlay"
  // or "OnEndOfSong" goes to the owning object instead.
  RhythmEvent<> onReadyToPlay;
  RhythmEvent<> onEndOfSong;

  // --- Track and clock.
  const std::shared_ptr<const platform::AudioClip>& clip() const { return clip_; }
  const std::string& clipName() const;
  bool hasAudioSource() const { return audioSource_ != nullptr; }
  int channels() const { return channels_; }
  int totalFrames() const { return totalFrames_; }
  float frameLength() const { return frameLength_; }  // seconds per frame
  double samplePosition() const { return samplePosition_; }
  int currentFrame() const { return currentFrame_; }
  float interpolation() const { return interpolation_; }
  bool isReady() const { return isReady_; }
  float TimeOfFrame(int index) const { return frameLength_ * static_cast<float>(index); }
  float CurrentTime() const { return TimeOfFrame(currentFrame_); }
  // The audio source's live spectrum; false without a source.
  bool GetSpectrum(std::span<float> samples, int channel, platform::FftWindow window);

  // --- Analysis state. During an initial pass lastAnalyzedFrame() is the worker's progress.
  int lastAnalyzedFrame() const { return lastAnalyzedFrame_.load(std::memory_order_relaxed); }
  bool analysisComplete() const { return analysisComplete_; }
  // The whole-track pass's worker is still at work; the frame after it ends sees it done.
  bool passRunning() const { return worker_.isAlive(); }
  // Tempo and length (frames) of the beat at or after currentFrame.
  float bpm() const { return bpm_; }
  float beatLength() const { return beatLength_; }
  const AnalysisData& low() const;
  const AnalysisData& mid() const;
  const AnalysisData& high() const;
  const AnalysisData& all() const;
  ReadOnlyMap<int, Beat> beats() const { return beatTracker_.beats(); }
  ReadOnlyMap<int, float> changes() const { return segmenter_->changes(); }
  const BeatTracker& beatTracker() const { return beatTracker_; }
  const Segmenter& segmenter() const { return *segmenter_; }

  // --- Forwarded queries (beat tracker, segmenter); they never fail.
  Beat GetBeat(int index) const { return beatTracker_.GetBeat(index); }
  Beat GetPreviousBeat(int index) const { return beatTracker_.GetPreviousBeat(index); }
  int NextBeatIndex(int index) const { return beatTracker_.NextBeatIndex(index); }
  int NextBeatIndex() const { return NextBeatIndex(currentFrame_); }
  int PrevBeatIndex(int index) const { return beatTracker_.PrevBeatIndex(index); }
  int PrevBeatIndex() const { return PrevBeatIndex(currentFrame_); }
  float BeatPhase(float x) const { return beatTracker_.BeatPhase(x); }
  float BeatPhase() const { return BeatPhase(static_cast<float>(currentFrame_) + interpolation_); }
  int BeatType(int index, float min = 0) const { return beatTracker_.BeatType(index, min); }
  bool IsChange(int index) const { return segmenter_->IsChange(index); }
  int NextChangeIndex(int index) const { return segmenter_->NextChangeIndex(index); }
  int PrevChangeIndex(int index) const { return segmenter_->PrevChangeIndex(index); }
  float NextChangeValue(int index) const { return segmenter_->NextChangeValue(index); }
  float PrevChangeValue(int index) const { return segmenter_->PrevChangeValue(index); }

  // --- Named analyses. A duplicate or unknown name logs a warning and gives null. A band added
  // while an initial pass runs is analysed over the passed frames once the pass has ended.
  const AnalysisData* AddAnalysis(int start, int end, const std::string& name);
  const AnalysisData* GetAnalysis(std::string_view name) const;

  // The relay's side: initialises a provider enabled after the track became ready.
  void OnProviderAdded(RhythmEventProvider& provider);

 protected:
  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  platform::Sequence loadRoutine(std::shared_ptr<const platform::AudioClip> clip);
  platform::Sequence analysisRoutine(int frames);
  void LoadClip(std::shared_ptr<const platform::AudioClip> clip);
  void PrepareTrack();
  bool LoadFromCache();
  bool hasCacheFile() const;
  // Returns once `frames` frames of the clip are final (at once for a whole clip).
  // The cache's hash of the track's samples, once they are all final.
  // None for a streamed track whose samples' hash is not known, or when the track changes.
  std::optional<std::uint64_t> hashSamples() const;
  void AnalyzeSamples(int frames, std::span<OnsetAnalysis* const> bands);
  void FeedStreamed(int frames, std::span<OnsetAnalysis* const> bands);
  void AnalyzeFrame(std::span<const float> samples, int f, std::span<OnsetAnalysis* const> bands);
  // One frame's spectrum through the bands, the beat tracker and the segmenter, in frame order.
  void FeedFrame(std::span<const float> magnitudes, int f, std::span<OnsetAnalysis* const> bands);
  // The same from the bands' sums of the frame's magnitudes (OnsetAnalysis::BandSum).
  void FeedSums(std::span<const float> bandSums, int f, std::span<OnsetAnalysis* const> bands);
  // The beat tracker and the segmenter after the bands have taken frame f.
  void FeedTrackers(int f, std::span<OnsetAnalysis* const> bands);
  void AnalyzeAhead();
  void CompleteAnalysis();
  void CatchUpLateBands();
  void SignalReady();
  void UpdatePosition();
  void EndOfSong();
  void DispatchEvents();
  void SubBeats(RhythmEventProvider& provider, float x);
  void FrameEvents(RhythmEventProvider& provider, int i);
  void InitializeProvider(RhythmEventProvider& provider);
  void notifyOwner(RhythmEvent<>& event, const char* message);
  std::span<const float> clipSamples() const;

  // Settings.
  bool precalculate_ = true;
  bool trackBeat_ = true;
  bool storeAnalyses_ = true;
  int lead_ = minimumLead;
  std::filesystem::path cacheFolder_;

  // Playback.
  platform::AudioSource* audioSource_ = nullptr;
  std::shared_ptr<const platform::AudioClip> clip_;
  int channels_ = 0;
  int totalFrames_ = 0;
  float frameLength_ = 0;
  int sampleRate_ = 0;
  double samplePosition_ = 0;
  int currentFrame_ = 0;
  float interpolation_ = 0;
  bool isReady_ = false;
  platform::SequenceHandle loadRoutine_;
  int lastDispatchedFrame_ = 0;

  // Analysis.
  std::vector<std::unique_ptr<OnsetAnalysis>> analyses_;
  std::vector<OnsetAnalysis*> bands_;  // analyses_ as plain pointers, for the per-frame work
  std::vector<RhythmEventProvider*> dispatchList_;
  BeatTracker beatTracker_;
  std::unique_ptr<Segmenter> segmenter_;
  std::unique_ptr<FrameSpectrum> spectrum_;  // the main thread's buffers for analysing ahead
  platform::SequenceHandle analysisRoutine_;
  platform::WorkerThread worker_;
  std::size_t passBands_ = 0;  // bands the running (or last) initial pass analyses
  std::atomic<bool> trackChangePending_{false};
  std::atomic<int> lastAnalyzedFrame_{0};
  bool analysisComplete_ = false;
  float bpm_ = 0;
  float beatLength_ = 0;
  std::optional<std::uint64_t> sampleHash_;
  std::function<std::uint64_t()> fullClipHash_;  // set: the clip is premixed mono
  std::uint64_t providerAddedId_ = 0;
  std::size_t threads_ = 0;
  const StreamedBands* streamed_ = nullptr;
};

}  // namespace dojo::analysis
