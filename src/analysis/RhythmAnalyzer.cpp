/*
 * Analyses a clip frame by frame into onset bands, beats and segment changes, and raises the
 * matching events while the song plays. LoadClip resets the state and PrepareTrack either restores
 * a cached analysis or starts a pass on a worker thread, after which SignalReady opens playback.
 * From then on update follows the audio position, analyses further ahead if the pass did not cover
 * the track, and dispatches events to the registered providers. trackChangePending_ is the shared
 * stop signal: the worker and the waits poll it, and a new clip is loaded only once the running
 * pass has ended.
 */
#include "analysis/RhythmAnalyzer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <thread>

#include "analysis/AnalysisCache.h"
#include "analysis/FrameSpectrum.h"
#include "analysis/OnsetAnalysis.h"
#include "analysis/OnsetType.h"
#include "analysis/RhythmEventProvider.h"
#include "analysis/RhythmEventProviders.h"
#include "analysis/StreamedBands.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/ParallelFor.h"
#include "platform/objects/Messages.h"
#include "platform/objects/Object.h"
#include "platform/objects/Time.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"

namespace dojo::analysis {

namespace {

// In the order of the enum values, because the constructor fills analyses_ from this list and
// other code indexes analyses_ by OnsetType.
constexpr OnsetType kStandardBands[] = {OnsetType::Low, OnsetType::Mid, OnsetType::High, OnsetType::All};
constexpr int kHalfFrame = RhythmAnalyzer::frameSize / 2;  // 735

// The analyzer's own spectrum buffers serve its frame-by-frame work on the main thread and the
// late bands' catch-up; they take turns per frame.
std::mutex& spectrumLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

// The segmenter reads the All band's data, so the bands must be built first. bands_ holds plain
// pointers to the objects that analyses_ owns.
RhythmAnalyzer::RhythmAnalyzer() {
  for (OnsetType type : kStandardBands) {
    const OnsetBand band = onsetBand(type);
    analyses_.push_back(std::make_unique<OnsetAnalysis>(band.start, band.end, std::string(band.name)));
    bands_.push_back(analyses_.back().get());
  }
  segmenter_ = std::make_unique<Segmenter>(analyses_[static_cast<int>(OnsetType::All)]->analysis());
}

RhythmAnalyzer::~RhythmAnalyzer() {
  // Raised before the join so that the worker leaves its loops early; it uses this object's
  // members and must have ended before they go.
  trackChangePending_ = true;
  worker_.join();
  if (providerAddedId_ != 0) RhythmEventProviders::onProviderAdded().remove(providerAddedId_);
}

// --- Settings -----------------------------------------------------------------------------

void RhythmAnalyzer::setPrecalculate(bool on) {
  // Ignored while the two flags differ, as when a playable song is still being analysed ahead, so
  // that the analysis does not change mode halfway.
  if (analysisComplete_ == isReady_) precalculate_ = on;
}

void RhythmAnalyzer::setTrackBeat(bool on) {
  if (analysisComplete_ == isReady_) trackBeat_ = on;
}

void RhythmAnalyzer::setStoreAnalyses(bool on) {
  if (analysisComplete_ == isReady_) storeAnalyses_ = on;
}

// The lead is how many frames the analysis runs ahead of playback; smaller requests are raised to
// the minimum.
void RhythmAnalyzer::setLead(int frames) { lead_ = std::max(frames, minimumLead); }

std::filesystem::path RhythmAnalyzer::cacheFolder() const {
  return cacheFolder_.empty() ? platform::DataFolders::current().persistentData : cacheFolder_;
}

// --- Lifecycle ----------------------------------------------------------------------------

void RhythmAnalyzer::awake() {
  if (auto* source = object().getComponent<platform::AudioSourceComponent>())
    audioSource_ = &source->source();
  providerAddedId_ = RhythmEventProviders::onProviderAdded().add(
      [this](RhythmEventProvider& provider) { OnProviderAdded(provider); });
}

void RhythmAnalyzer::onDestroy() {
  trackChangePending_ = true;
  worker_.join();
  RhythmEventProviders::onProviderAdded().remove(providerAddedId_);
  // Zero tells the destructor that the handler is already removed.
  providerAddedId_ = 0;
}

// --- Playback -----------------------------------------------------------------------------

void RhythmAnalyzer::NewSong(std::shared_ptr<const platform::AudioClip> clip) {
  // A load still waiting is replaced, so of several quick calls only the last clip is loaded. A
  // running analysis is asked to stop, and loadRoutine waits for it.
  if (loadRoutine_) stopSequence(loadRoutine_);
  if (sequences().isRunning(analysisRoutine_)) trackChangePending_ = true;
  loadRoutine_ = startSequence(loadRoutine(std::move(clip)));
}

platform::Sequence RhythmAnalyzer::loadRoutine(std::shared_ptr<const platform::AudioClip> clip) {
  co_await platform::nextFrame();
  while (sequences().isRunning(analysisRoutine_)) co_await platform::nextFrame();
  // Cleared before loading, because a cache hit signals ready inside LoadClip, and a handler that
  // calls NewSong there must not stop the sequence it is running in.
  loadRoutine_ = {};
  LoadClip(std::move(clip));
}

void RhythmAnalyzer::LoadClip(std::shared_ptr<const platform::AudioClip> clip) {
  if (audioSource_) {
    audioSource_->stop();
    audioSource_->setClip(clip);
  }
  clip_ = std::move(clip);
  channels_ = clip_ ? std::max(clip_->channels, 1) : 0;
  sampleRate_ = clip_ ? clip_->sampleRate : 0;
  // A last partial frame is dropped: 1,000,000 sample frames give 680 analysis frames and leave
  // 400 unused.
  totalFrames_ = clip_ ? static_cast<int>(clip_->frames / frameSize) : 0;
  // Seconds per analysis frame: 44,100 / 1,470 is 30 frames a second, so about 0.0333.
  frameLength_ = sampleRate_ > 0 ? 1.0f / (static_cast<float>(sampleRate_) / frameSize) : 0.0f;
  currentFrame_ = 0;
  interpolation_ = 0;
  samplePosition_ = 0;
  lastDispatchedFrame_ = 0;
  isReady_ = false;
  // May be lowered only here, after the previous pass has ended; any earlier and that pass would
  // miss its stop signal.
  trackChangePending_ = false;
  if (!clip_) {
    platform::log::warning("RhythmAnalyzer: no clip to load");
    return;
  }
  PrepareTrack();
}

void RhythmAnalyzer::Play() {
  if (!isReady_) return;
  currentFrame_ = 0;
  lastDispatchedFrame_ = 0;
  samplePosition_ = 0;
  if (audioSource_) {
    // Read after starting: a source that was playing restarts from its beginning.
    audioSource_->play();
    samplePosition_ = static_cast<double>(audioSource_->timeSamples());
  }
}

void RhythmAnalyzer::Stop() {
  if (!isReady_) return;
  samplePosition_ = 0;
  if (audioSource_) audioSource_->stop();
}

void RhythmAnalyzer::Pause() {
  if (audioSource_) audioSource_->pause();
}

void RhythmAnalyzer::UnPause() {
  if (audioSource_) audioSource_->unpause();
}

void RhythmAnalyzer::ClearClip() {
  if (audioSource_ && audioSource_->clip()) audioSource_->setClip(nullptr);
}

bool RhythmAnalyzer::isPlaying() const { return audioSource_ && audioSource_->isPlaying(); }

float RhythmAnalyzer::volume() const { return audioSource_ ? audioSource_->volume() : 0.0f; }

void RhythmAnalyzer::setVolume(float volume) {
  if (audioSource_) audioSource_->setVolume(volume);
}

float RhythmAnalyzer::pitch() const { return audioSource_ ? audioSource_->pitch() : 1.0f; }

void RhythmAnalyzer::setPitch(float pitch) {
  if (audioSource_) audioSource_->setPitch(pitch);
}

bool RhythmAnalyzer::GetSpectrum(std::span<float> samples, int channel, platform::FftWindow window) {
  return audioSource_ && audioSource_->getSpectrumData(samples, channel, window);
}

const std::string& RhythmAnalyzer::clipName() const {
  static const std::string none;
  return clip_ ? clip_->name : none;
}

// The message to the object is a fallback, sent only when no handler is attached to the event.
void RhythmAnalyzer::notifyOwner(RhythmEvent<>& event, const char* message) {
  if (event.handlerCount() > 0) {
    event.raise();
  } else {
    platform::sendMessage(object(), message);
  }
}

void RhythmAnalyzer::SignalReady() {
  // Set before anyone is told, since Play does nothing until it is true and a ready handler may
  // call Play. The provider list is copied because handlers may register or remove providers
  // during the loop.
  isReady_ = true;
  for (RhythmEventProvider* provider :
       std::vector(RhythmEventProviders::providers().begin(), RhythmEventProviders::providers().end())) {
    InitializeProvider(*provider);
  }
  notifyOwner(onReadyToPlay, "OnReadyToPlay");
}

// The order matters: the position decides the current frame, the analysis then moves ahead of it,
// and only then are events raised from the analysed data. With 680 frames the song ends on
// reaching frame 679.
void RhythmAnalyzer::update() {
  if (!isReady_ || !clip_) return;
  UpdatePosition();
  if (currentFrame_ >= totalFrames_ - 1) {
    EndOfSong();
    return;
  }
  const Beat beat = GetBeat(currentFrame_);
  bpm_ = beat.bpm;
  beatLength_ = beat.length;
  AnalyzeAhead();
  DispatchEvents();
}

void RhythmAnalyzer::UpdatePosition() {
  if (audioSource_ && audioSource_->isPlaying()) {
    // Elapsed time moves the position smoothly between reports from the audio source, and the
    // clamp keeps it within half a frame of what is heard. From 44,100, a 0.02 s step at pitch 1
    // gives 44,982; if the source reports 46,000, the position is pulled up to 45,265. That is
    // frame 30 with an interpolation of about 0.79.
    samplePosition_ += time().unscaledDeltaTime() * sampleRate_ * audioSource_->pitch();
    const auto heard = static_cast<double>(audioSource_->timeSamples());
    samplePosition_ = std::clamp(samplePosition_, heard - kHalfFrame, heard + kHalfFrame);
  }
  const double x = samplePosition_ / frameSize;
  currentFrame_ = static_cast<int>(x);
  interpolation_ = static_cast<float>(x - currentFrame_);
}

void RhythmAnalyzer::EndOfSong() {
  if (suppressEndOfSong) return;
  // Stop puts the position back to 0, so in a track of more than one frame the next update no
  // longer finds itself at the end.
  Stop();
  notifyOwner(onEndOfSong, "OnEndOfSong");
  for (RhythmEventProvider* provider :
       std::vector(RhythmEventProviders::providers().begin(), RhythmEventProviders::providers().end())) {
    provider->onEndOfSong.raise();
  }
}

// --- Analysis -----------------------------------------------------------------------------

const AnalysisData& RhythmAnalyzer::low() const { return analyses_[0]->analysis(); }
const AnalysisData& RhythmAnalyzer::mid() const { return analyses_[1]->analysis(); }
const AnalysisData& RhythmAnalyzer::high() const { return analyses_[2]->analysis(); }
const AnalysisData& RhythmAnalyzer::all() const { return analyses_[3]->analysis(); }

std::span<const float> RhythmAnalyzer::clipSamples() const {
  if (!clip_) return {};
  const std::size_t count = static_cast<std::size_t>(clip_->frames) * static_cast<std::size_t>(channels_);
  // A clip opened for pieces states its length but holds no samples, so the span is cut to what is
  // really there and may be empty.
  return std::span<const float>(clip_->samples).first(std::min(count, clip_->samples.size()));
}

// Clears the results of the previous track, then chooses between the cache and a new pass. A cache
// hit signals ready before this returns; otherwise ready comes later, from analysisRoutine.
void RhythmAnalyzer::PrepareTrack() {
  for (auto& analysis : analyses_) analysis->Init(totalFrames_);
  beatTracker_.Init(frameLength_);
  segmenter_->Init();
  spectrum_ = std::make_unique<FrameSpectrum>(channels_, static_cast<bool>(fullClipHash_));
  lastAnalyzedFrame_ = 0;
  analysisComplete_ = false;
  sampleHash_.reset();

  int frames = 0;
  if (precalculate_) {
    // AnalyzeAhead may have raised the lead on an earlier track, so it starts again from the
    // minimum.
    lead_ = minimumLead;
    // A streamed track's hash is known once it is decoded: it waits only to check a cache file.
    if (storeAnalyses_ && (streamed_ == nullptr || hasCacheFile())) {
      sampleHash_ = hashSamples();
      if (sampleHash_ && LoadFromCache()) {
        SignalReady();
        return;
      }
    }
    frames = totalFrames_;
  } else {
    // Covers the same range AnalyzeAhead wants at frame 0, so the first update after the pass has
    // nothing left to catch up.
    frames = lead_ + 300;
    storeAnalyses_ = false;
  }
  analysisRoutine_ = startSequence(analysisRoutine(frames));
}

// For a streamed track this blocks until decoding has finished, looking for a track change every 5
// ms. It returns nothing when such a change cuts the wait short.
std::optional<std::uint64_t> RhythmAnalyzer::hashSamples() const {
  if (streamed_ != nullptr) {
    while (!streamed_->waitFinished(std::chrono::milliseconds(5))) {
      if (trackChangePending_.load(std::memory_order_relaxed)) return std::nullopt;
    }
    return streamed_->sampleHash();
  }
  return fullClipHash_ ? fullClipHash_() : AnalysisCache::HashSamples(clipSamples(), channels_);
}

bool RhythmAnalyzer::hasCacheFile() const {
  return platform::FileSystem::exists(AnalysisCache::PathFor(cacheFolder(), clipName(), clip_->source));
}

// Needs sampleHash_ to be set. A record is accepted only if its frame count, source path and
// sample hash all match; every refusal returns false before any state is touched, so the caller
// can go on to a full pass.
bool RhythmAnalyzer::LoadFromCache() {
  const std::filesystem::path folder = cacheFolder();
  const std::filesystem::path path = AnalysisCache::PathFor(folder, clipName(), clip_->source);
  if (!platform::FileSystem::exists(path)) return false;
  auto record = AnalysisCache::Read(path, AnalysisCache::MaxFileBytes(totalFrames_, analyses_.size()));
  if (!record) {
    // The pass that follows writes a sound file over it.
    platform::log::warning("Analysis cache " + path.string() + " cannot be read (" + record.error() +
                           "); analysing the track");
    return false;
  }
  if (record->length != totalFrames_) return false;
  if (record->source != clip_->source) {
    platform::log::info("Analysis cache " + path.string() + " belongs to another file; analysing the track");
    return false;
  }
  if (record->sampleHash != *sampleHash_) {
    platform::log::info("Analysis cache " + path.string() + " belongs to other samples; analysing the track");
    return false;
  }
  lastAnalyzedFrame_ = totalFrames_;
  analysisComplete_ = true;
  // Bands are matched by name, so a stored band with no counterpart here is passed over.
  for (const StoredAnalysis& stored : record->analyses) {
    for (auto& analysis : analyses_) {
      if (analysis->name() == stored.name) analysis->Init(stored.data());
    }
  }
  beatTracker_.Init(record->beatIndices, ReadOnlyMap<int, Beat>(record->beats));
  segmenter_->Init(record->changeIndices, ReadOnlyMap<int, float>(record->changes));
  return true;
}

platform::Sequence RhythmAnalyzer::analysisRoutine(int frames) {
  frames = std::clamp(frames, 0, totalFrames_);
  // Remembers how many bands the pass covers; those added while it runs lie beyond this index and
  // are handled by CatchUpLateBands.
  passBands_ = analyses_.size();
  // The worker gets its own copy of the list, because AddAnalysis may grow bands_ on the main
  // thread in the meantime.
  std::vector<OnsetAnalysis*> bands = bands_;
  // The clip is immutable and shared: the pass reads its samples where they are instead of
  // copying the frames it covers.
  worker_.start([this, frames, bands = std::move(bands), clip = clip_] {
    (void)clip;  // keeps the samples alive for the pass
    AnalyzeSamples(frames, bands);
  });
  while (worker_.isAlive()) co_await platform::nextFrame();
  worker_.join();
  // After a track change the partial results are dropped and ready is not signalled; ending here
  // lets the waiting loadRoutine go on.
  if (trackChangePending_) {
    analysisRoutine_ = {};
    co_return;
  }
  // Must come before CompleteAnalysis, which writes all bands to the cache.
  CatchUpLateBands();
  if (trackBeat_) beatTracker_.FillStart();
  if (lastAnalyzedFrame() >= totalFrames_ - 1) CompleteAnalysis();
  // Dropped before ready is signalled, so a handler that calls NewSong does not take this pass for
  // one still running.
  analysisRoutine_ = {};
  SignalReady();
}

std::vector<OnsetBand> RhythmAnalyzer::standardBands() {
  std::vector<OnsetBand> bands;
  for (OnsetType type : kStandardBands) bands.push_back(onsetBand(type));
  return bands;
}

// Waits until the whole track is decoded, then feeds its stored band sums in frame order. A track
// change ends either stage.
void RhythmAnalyzer::FeedStreamed(int frames, std::span<OnsetAnalysis* const> bands) {
  while (!streamed_->waitFinished(std::chrono::milliseconds(5))) {
    if (trackChangePending_.load(std::memory_order_relaxed)) return;
  }
  if (bands.size() > streamed_->bandCount())
    platform::log::warning("RhythmAnalyzer: bands added to a streamed track are not analysed");
  // Sums exist only for the bands the stream was set up with, so further bands are left out. With
  // beat tracking on, the All band must be among them, since FeedTrackers indexes it.
  const std::span<OnsetAnalysis* const> streamed =
      bands.first(std::min(bands.size(), streamed_->bandCount()));
  for (int f = 0; f < frames; ++f) {
    FeedSums(streamed_->sums(f), f, streamed);
    if (trackChangePending_.load(std::memory_order_relaxed)) return;
  }
}

void RhythmAnalyzer::AnalyzeSamples(int frames, std::span<OnsetAnalysis* const> bands) {
  if (streamed_ != nullptr) {
    FeedStreamed(frames, bands);
    return;
  }
  const std::span<const float> samples = clipSamples();
  // The spectra, most of a frame's cost and independent of each other, are computed a block at a
  // time on all cores and reduced to the bands' sums; the bands, the beat tracker and the
  // segmenter take those in order, one block while the next block's are computed, so the
  // results are those of a frame-by-frame pass.
  constexpr int kBlockFrames = 512;
  // A thread setting of zero means one per core, and at least one, because hardware_concurrency
  // may return 0. With 8 threads, 7 compute and 1 feeds.
  const std::size_t threads = threads_ > 0 ? threads_ : std::max(1u, std::thread::hardware_concurrency());
  // One thread feeds, the others compute (on one thread it does both, one after the other).
  const std::size_t computing = std::max<std::size_t>(threads - 1, 1);
  std::vector<std::unique_ptr<FrameSpectrum>> spectra(computing);
  for (auto& spectrum : spectra)
    spectrum = std::make_unique<FrameSpectrum>(channels_, static_cast<bool>(fullClipHash_));
  const std::size_t bandCount = bands.size();
  // Two buffers in turn: block n uses buffer n % 2, so feeding block 4 reads buffer 0 while block
  // 5 is written to buffer 1.
  std::array<std::vector<float>, 2> sums;
  for (auto& block : sums) block.resize(static_cast<std::size_t>(kBlockFrames) * bandCount);
  // Rounded up: 1,300 frames make 3 blocks, the last holding 276 frames.
  const int blockCount = (frames + kBlockFrames - 1) / kBlockFrames;
  const auto countOf = [&](int block) { return std::min(kBlockFrames, frames - block * kBlockFrames); };
  const auto compute = [&](int block, std::size_t slice) {
    const int first = block * kBlockFrames;
    std::vector<float>& into = sums[static_cast<std::size_t>(block % 2)];
    // Slices interleave: with 7 of them, slice 2 takes frames 2, 9, 16 and so on. Each frame is
    // written by exactly one slice, and each slice has its own FrameSpectrum, so no lock is
    // needed.
    for (int i = static_cast<int>(slice); i < countOf(block); i += static_cast<int>(computing)) {
      const std::span<const float> magnitudes = spectra[slice]->Compute(samples, first + i);
      for (std::size_t b = 0; b < bandCount; ++b)
        into[static_cast<std::size_t>(i) * bandCount + b] = bands[b]->BandSum(magnitudes);
    }
  };
  std::atomic<bool> stopped{false};
  const auto feed = [&](int block) {
    const std::vector<float>& from = sums[static_cast<std::size_t>(block % 2)];
    // Feeding stays on one slice and in frame order, because the bands and trackers build on the
    // frames before.
    for (int i = 0; i < countOf(block) && !stopped; ++i) {
      FeedSums(std::span<const float>(from).subspan(static_cast<std::size_t>(i) * bandCount, bandCount),
               block * kBlockFrames + i, bands);
      if (trackChangePending_.load(std::memory_order_relaxed)) stopped = true;
    }
  };
  if (blockCount == 0) return;
  // Block 0 is computed on its own, so that the loop below can begin by feeding it.
  platform::parallelFor(computing, computing, [&](std::size_t slice) { compute(0, slice); });
  for (int block = 0; block < blockCount && !stopped; ++block) {
    const bool next = block + 1 < blockCount;
    // Slice 0 feeds this block and the others compute the next, hence the shift by one. The last
    // block has no successor and needs only the feeding slice.
    platform::parallelFor(next ? computing + 1 : 1, threads, [&](std::size_t slice) {
      if (slice == 0)
        feed(block);
      else
        compute(block + 1, slice - 1);
    });
  }
}

void RhythmAnalyzer::AnalyzeFrame(std::span<const float> samples, int f,
                                  std::span<OnsetAnalysis* const> bands) {
  std::lock_guard lock(spectrumLock());
  FeedFrame(spectrum_->Compute(samples, f), f, bands);
}

void RhythmAnalyzer::FeedFrame(std::span<const float> magnitudes, int f,
                               std::span<OnsetAnalysis* const> bands) {
  for (OnsetAnalysis* band : bands) band->Analyze(magnitudes, f);
  FeedTrackers(f, bands);
}

// Takes one ready sum per band, in the order of bands, where FeedFrame starts from the magnitudes.
// The bands go first because the trackers read their results.
void RhythmAnalyzer::FeedSums(std::span<const float> bandSums, int f, std::span<OnsetAnalysis* const> bands) {
  for (std::size_t b = 0; b < bands.size(); ++b) bands[b]->AnalyzeSum(bandSums[b], f);
  FeedTrackers(f, bands);
}

void RhythmAnalyzer::FeedTrackers(int f, std::span<OnsetAnalysis* const> bands) {
  // Through `bands`, not analyses_: the main thread may append to analyses_ during a pass.
  if (trackBeat_ && f >= 10)
    beatTracker_.FeedFlux(bands[static_cast<int>(OnsetType::All)]->analysis().flux[f - 10]);
  // The trackers run behind the bands: at frame 400 the beat tracker takes the flux of frame 390
  // and the segmenter steps at 50. For the first 350 frames Step is given a negative index.
  segmenter_->Step(f - 350);
  lastAnalyzedFrame_.store(f, std::memory_order_relaxed);
}

// Brings bands added during the pass up to the last analysed frame. Only those bands are fed,
// since the trackers have already seen these frames. A streamed track is skipped because its sums
// cover only the bands it was set up with.
void RhythmAnalyzer::CatchUpLateBands() {
  if (passBands_ >= analyses_.size() || streamed_ != nullptr) return;
  std::vector<OnsetAnalysis*> late;
  for (std::size_t i = passBands_; i < analyses_.size(); ++i) late.push_back(analyses_[i].get());
  const std::span<const float> samples = clipSamples();
  std::lock_guard lock(spectrumLock());
  for (int f = 0; f <= lastAnalyzedFrame(); ++f) {
    const std::span<const float> magnitudes = spectrum_->Compute(samples, f);
    for (OnsetAnalysis* band : late) band->Analyze(magnitudes, f);
  }
  passBands_ = analyses_.size();
}

void RhythmAnalyzer::AnalyzeAhead() {
  if (analysisComplete_) return;
  // With precalculation on, each update widens the range by another 300 frames until the track is
  // complete.
  if (precalculate_) lead_ += 300;
  lead_ = std::max(lead_, minimumLead);
  int f = lastAnalyzedFrame() + 1;
  // With a lead of 1,000 and playback at frame 200 the limit is 1,500, so frames up to 1,499 are
  // analysed. Later updates add only about as many frames as playback has moved.
  const int until = currentFrame_ + lead_ + 300;
  if (f >= until) return;
  const std::span<const float> samples = clipSamples();
  while (f < totalFrames_) {
    AnalyzeFrame(samples, f, bands_);
    ++f;
    if (f >= until) break;
  }
  if (f >= totalFrames_) CompleteAnalysis();
}

void RhythmAnalyzer::CompleteAnalysis() {
  // Runs before the cache is written, so the stored beats include what it fills in.
  if (trackBeat_) beatTracker_.FillEnd();
  if (precalculate_ && storeAnalyses_) {
    // A clip analysed while it was decoded is hashed now, whole.
    if (!sampleHash_) sampleHash_ = hashSamples();
    // The hash is still missing if a track change cut the wait short; a record without it could
    // not be checked when read back, so none is written.
    if (!sampleHash_) {
      platform::log::info("Analysis cache for " + clipName() + " not saved: its samples' hash is not known");
    } else {
      std::vector<const AnalysisData*> data;
      for (auto& analysis : analyses_) data.push_back(&analysis->analysis());
      const AnalysisCache cache(data, clipName(), clip_->source, totalFrames_, beatTracker_, *segmenter_,
                                *sampleHash_);
      // A failed write is only logged; the analysis in memory stays usable and still counts as
      // complete.
      if (platform::Status saved = cache.Write(cacheFolder()); !saved) {
        platform::log::warning("Analysis cache for " + clipName() + " not saved: " + saved.error());
      }
    }
  }
  analysisComplete_ = true;
}

// Names must be unique, because GetAnalysis and the cache find bands by name; a duplicate returns
// null. The returned pointer stays valid when more bands are added, since each analysis is
// allocated separately.
const AnalysisData* RhythmAnalyzer::AddAnalysis(int start, int end, const std::string& name) {
  for (auto& analysis : analyses_) {
    if (analysis->name() == name) {
      platform::log::warning("Analysis with name " + name + " already exists");
      return nullptr;
    }
  }
  auto& added = analyses_.emplace_back(std::make_unique<OnsetAnalysis>(start, end, name));
  added->Init(totalFrames_);
  bands_.push_back(added.get());
  return &added->analysis();
}

const AnalysisData* RhythmAnalyzer::GetAnalysis(std::string_view name) const {
  for (const auto& analysis : analyses_) {
    if (analysis->name() == name) return &analysis->analysis();
  }
  platform::log::warning("Analysis with name " + std::string(name) + " was not found");
  return nullptr;
}

// --- Event relay --------------------------------------------------------------------------

void RhythmAnalyzer::InitializeProvider(RhythmEventProvider& provider) {
  // Starting from 0 makes the next dispatch walk through the frames between the playback position
  // and the provider's offset.
  provider.currentOffset = 0;
  if (audioSource_) provider.onSongLoaded.raise(clipName(), totalFrames_);
  provider.totalFrames = totalFrames_;
}

void RhythmAnalyzer::OnProviderAdded(RhythmEventProvider& provider) {
  // Providers that register before the track is ready are set up by SignalReady instead.
  if (isReady_) InitializeProvider(provider);
}

// Each provider hears about frames its own offset ahead of playback. The first loop settles offset
// changes and raises the sub-beats and timing; the second raises the events of the frames newly
// reached.
void RhythmAnalyzer::DispatchEvents() {
  // A handler may enable or disable providers; this frame goes to those registered at its start.
  std::vector<RhythmEventProvider*>& providers = dispatchList_;
  providers.assign(RhythmEventProviders::providers().begin(), RhythmEventProviders::providers().end());
  const float frame = static_cast<float>(currentFrame_);
  for (RhythmEventProvider* p : providers) {
    // Keeps the look-ahead 25 frames short of the lead.
    p->offset = std::clamp(p->offset, 0, lead_ - 25);
    p->currentFrame = currentFrame_;
    p->interpolation = interpolation_;
    if (p->currentOffset == p->offset) {
      SubBeats(*p, interpolation_ + static_cast<float>(p->offset) + frame);
    } else if (p->currentOffset < p->offset) {
      // A larger offset opens a gap that is filled at once. Going from 0 to 3 at frame 100 raises
      // frames 100, 101 and 102 here, and the loop below carries on with 103.
      for (int a = p->currentOffset; a < p->offset; ++a) {
        SubBeats(*p, interpolation_ + static_cast<float>(a) + frame);
        FrameEvents(*p, currentFrame_ + a);
      }
      p->currentOffset = p->offset;
    } else {
      // A smaller offset raises nothing here, and frames already announced come again as playback
      // nears them. Going from 5 to 2 at frame 100 repeats 102 to 104.
      p->currentOffset = p->offset;
    }
    if (p->onTimingUpdate.hasListeners()) {
      const int ahead = currentFrame_ + p->currentOffset;
      p->onTimingUpdate.raise(ahead, interpolation_, GetBeat(ahead).length,
                              BeatPhase(interpolation_ + static_cast<float>(p->currentOffset) + frame));
    }
  }
  // Covers every frame since the last dispatch, so a slow update loses none: moving from 100 to
  // 103 handles 101, 102 and 103.
  for (int j = lastDispatchedFrame_ + 1; j <= currentFrame_; ++j) {
    for (RhythmEventProvider* p : providers) {
      FrameEvents(*p, j + p->currentOffset);
      p->currentOffset = p->offset;
    }
    lastDispatchedFrame_ = j;
  }
}

void RhythmAnalyzer::SubBeats(RhythmEventProvider& provider, float x) {
  const float phase = BeatPhase(x);
  const Beat beat = GetPreviousBeat(static_cast<int>(std::ceil(x)));
  const float last = provider.lastBeatPhase;
  // A falling phase means a new beat has begun: 0.95 to 0.02 raises sub-beat 0. The other quarters
  // are raised on crossing their mark, so 0.2 to 0.3 raises sub-beat 1.
  if (phase < last) provider.onSubBeat.raise(beat, 0);
  if (phase >= 0.5f && last < 0.5f) provider.onSubBeat.raise(beat, 2);
  if (phase >= 0.25f && last < 0.25f) provider.onSubBeat.raise(beat, 1);
  if (phase >= 0.75f && last < 0.75f) provider.onSubBeat.raise(beat, 3);
  provider.lastBeatPhase = phase;
}

void RhythmAnalyzer::FrameEvents(RhythmEventProvider& provider, int i) {
  provider.onFrameChanged.raise(i, lastAnalyzedFrame());
  // The listener checks spare the lookups when nobody is subscribed. An onset is raised only with
  // a strength above zero, so one frame can raise up to four, one per standard band.
  if (provider.onOnset.hasListeners()) {
    for (OnsetType type : kStandardBands) {
      const std::optional<Onset> onset = analyses_[static_cast<int>(type)]->GetOnset(i);
      if (onset && onset->strength > 0) provider.onOnset.raise(type, *onset);
    }
  }
  if (provider.onBeat.hasListeners() && BeatType(i, 0) == 1) provider.onBeat.raise(GetBeat(i));
  if (provider.onChange.hasListeners() && IsChange(i)) provider.onChange.raise(i, NextChangeValue(i));
}

}  // namespace dojo::analysis
