#include "analysis/StreamedBands.h"

#include <algorithm>

#include "analysis/FrameSpectrum.h"
#include "analysis/SignalUtil.h"
#include "platform/helpers/Log.h"

namespace dojo::analysis {

namespace {

constexpr std::int64_t kWindow = FrameSpectrum::kFftWindowSize;

// The first analysis frame whose spectrum window starts at or after sample frame `at`.
int firstFrameFrom(std::int64_t at) {
  if (at <= 0) return 0;
  return static_cast<int>((at + kWindow + FrameSpectrum::kFrameSize - 1) / FrameSpectrum::kFrameSize);
}

}  // namespace

// The samples one part handed on in one go, front to back: its first window of mono samples
// and, past those, the latest ones a window still needs.
struct StreamedBands::Run {
  std::size_t part = 0;
  std::int64_t start = 0;
  std::int64_t end = 0;  // one past the last sample frame taken
  std::vector<float> head;
  std::vector<float> recent;  // mono samples from recentStart to end
  std::int64_t recentStart = 0;
  int nextFrame = 0;  // the first frame it has not reduced
};

StreamedBands::StreamedBands(std::int64_t sampleFrames, int channels, std::vector<OnsetBand> bands)
    : sampleFrames_(std::max<std::int64_t>(sampleFrames, 0)),
      channels_(std::max(channels, 1)),
      bands_(std::move(bands)),
      frames_(static_cast<int>(sampleFrames_ / FrameSpectrum::kFrameSize)),
      sums_(static_cast<std::size_t>(frames_) * bands_.size()) {}

StreamedBands::~StreamedBands() = default;

platform::AudioPieces StreamedBands::pieces(std::size_t threads) {
  platform::AudioPieces pieces;
  pieces.threads = threads;
  pieces.decoded = [this](std::size_t part, std::int64_t at, std::span<const float> samples) {
    take(part, at, samples);
  };
  return pieces;
}

std::span<const float> StreamedBands::sums(int frame) const {
  return std::span<const float>(sums_).subspan(static_cast<std::size_t>(frame) * bands_.size(),
                                               bands_.size());
}

void StreamedBands::take(std::size_t part, std::int64_t at, std::span<const float> samples) {
  const std::int64_t count =
      std::min<std::int64_t>(std::ssize(samples) / channels_, sampleFrames_ - std::max<std::int64_t>(at, 0));
  if (at < 0 || count <= 0) return;
  Run* run = nullptr;
  std::size_t piece = 0;
  {
    const std::lock_guard lock(mutex_);
    // A piece that goes on where its part's latest run ends continues it; any other begins a run.
    const auto latest =
        std::find_if(runs_.rbegin(), runs_.rend(), [&](const auto& r) { return r->part == part; });
    if (latest != runs_.rend() && (*latest)->end == at) run = latest->get();
    if (run == nullptr) {
      runs_.push_back(std::make_unique<Run>());
      run = runs_.back().get();
      run->part = part;
      run->start = run->end = run->recentStart = at;
      run->nextFrame = firstFrameFrom(at);
    }
    pieces_.push_back({at, at + count, run});
    piece = pieces_.size() - 1;
    run->end = at + count;
  }
  // Only this part's thread touches the run from here on.
  const std::size_t had = run->recent.size();
  run->recent.resize(had + static_cast<std::size_t>(count));
  const std::span<float> mono = std::span<float>(run->recent).subspan(had);
  SignalUtil::ToMono(samples.first(static_cast<std::size_t>(count * channels_)), mono, channels_);
  SampleHash hash;
  hash.add(at, mono);
  {
    const std::lock_guard lock(mutex_);  // pieces_ may grow meanwhile
    pieces_[piece].hash = hash;
  }
  if (std::ssize(run->head) < kWindow) {
    const auto more = std::min<std::size_t>(static_cast<std::size_t>(kWindow) - run->head.size(),
                                            static_cast<std::size_t>(count));
    const auto from = run->recent.begin() + static_cast<std::ptrdiff_t>(had);
    run->head.insert(run->head.end(), from, from + static_cast<std::ptrdiff_t>(more));
  }
  reduce(*run);
}

double StreamedBands::progress() const {
  if (finished()) return 1.0;
  return frames_ > 0 ? std::min(1.0, static_cast<double>(reduced_.load(std::memory_order_relaxed)) / frames_)
                     : 0.0;
}

void StreamedBands::reduce(Run& run) {
  const int first = run.nextFrame;
  for (; run.nextFrame < frames_; ++run.nextFrame) {
    const std::int64_t from = FrameSpectrum::WindowStart(run.nextFrame);
    if (from + kWindow > run.end) break;
    reduceFrame(run.nextFrame, std::span<const float>(run.recent)
                                   .subspan(static_cast<std::size_t>(from - run.recentStart),
                                            static_cast<std::size_t>(kWindow)));
  }
  reduced_.fetch_add(run.nextFrame - first, std::memory_order_relaxed);
  // Keep what the next window reads and at least the last window's worth, for the joins.
  const std::int64_t keep =
      std::max(run.start, std::min<std::int64_t>(FrameSpectrum::WindowStart(std::min(run.nextFrame, frames_)),
                                                 run.end - kWindow));
  if (keep > run.recentStart) {
    run.recent.erase(run.recent.begin(),
                     run.recent.begin() + static_cast<std::ptrdiff_t>(keep - run.recentStart));
    run.recentStart = keep;
  }
}

void StreamedBands::reduceFrame(int frame, std::span<const float> mono) {
  // One transform a thread: parts run on several at once.
  static thread_local FrameSpectrum spectrum{1, /*premixed=*/true};
  const std::span<const float> magnitudes = spectrum.ComputeWindow(mono);
  float* into = sums_.data() + static_cast<std::size_t>(frame) * bands_.size();
  for (const OnsetBand& band : bands_) {
    const int last = static_cast<int>(magnitudes.size());
    *into++ = SignalUtil::Sum(magnitudes, std::clamp(band.start, 0, last), std::clamp(band.end, 0, last));
  }
}

std::vector<StreamedBands::Span> StreamedBands::finalSpans() const {
  // Later pieces win: paint every piece over the ones before it.
  std::vector<Span> spans;
  for (const Piece& piece : pieces_) {
    std::vector<Span> painted;
    for (const Span& span : spans) {
      if (span.end <= piece.at || span.start >= piece.end) {
        painted.push_back(span);
        continue;
      }
      if (span.start < piece.at) painted.push_back({span.start, piece.at, span.run});
      if (span.end > piece.end) painted.push_back({piece.end, span.end, span.run});
    }
    painted.push_back({piece.at, piece.end, piece.run});
    std::sort(painted.begin(), painted.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    // Neighbours of one run are one span.
    spans.clear();
    for (const Span& span : painted) {
      if (!spans.empty() && spans.back().run == span.run && spans.back().end == span.start)
        spans.back().end = span.end;
      else
        spans.push_back(span);
    }
  }
  return spans;
}

float StreamedBands::sampleAt(const std::vector<Span>& spans, std::int64_t at) const {
  if (at < 0 || at >= decodedFrames_) return 0.0f;
  const auto span = std::upper_bound(spans.begin(), spans.end(), at,
                                     [](std::int64_t value, const Span& s) { return value < s.start; });
  if (span == spans.begin() || at >= std::prev(span)->end) return 0.0f;
  const Run& run = *std::prev(span)->run;
  if (at - run.start < std::ssize(run.head)) return run.head[static_cast<std::size_t>(at - run.start)];
  if (at >= run.recentStart && at < run.end)
    return run.recent[static_cast<std::size_t>(at - run.recentStart)];
  platform::log::warning("StreamedBands: sample " + std::to_string(at) + " was not kept");
  return 0.0f;
}

void StreamedBands::finish(std::int64_t decodedFrames) {
  decodedFrames_ = std::clamp<std::int64_t>(decodedFrames, 0, sampleFrames_);
  const std::vector<Span> spans = finalSpans();
  // A frame was reduced right by the run it belongs to when its window lies inside one final
  // span and inside what was decoded; every other is reduced here from the samples kept.
  const auto inOneSpan = [&](int frame) {
    const std::int64_t from = FrameSpectrum::WindowStart(frame);
    if (from + kWindow > decodedFrames_) return false;
    const auto span = std::upper_bound(spans.begin(), spans.end(), from,
                                       [](std::int64_t value, const Span& s) { return value < s.start; });
    return span != spans.begin() && from + kWindow <= std::prev(span)->end;
  };
  std::vector<float> window(static_cast<std::size_t>(kWindow));
  for (int frame = 0; frame < frames_; ++frame) {
    if (inOneSpan(frame)) continue;
    const std::int64_t from = FrameSpectrum::WindowStart(frame);
    for (std::int64_t i = 0; i < kWindow; ++i)
      window[static_cast<std::size_t>(i)] = sampleAt(spans, from + i);
    reduceFrame(frame, window);
  }
  sampleHash_ = finalHash(spans);
  abandon();
}

std::optional<std::uint64_t> StreamedBands::finalHash(const std::vector<Span>& spans) const {
  // A run's pieces follow each other without overlap, so when each piece lies wholly inside one
  // of its run's final spans or outside all of them, the final samples are those of the pieces
  // seen whole; the places no span holds are silent.
  SampleHash hash;
  for (const Piece& piece : pieces_) {
    bool inside = false;
    bool touched = false;
    for (const Span& span : spans) {
      if (span.run != piece.run || span.start >= piece.end || span.end <= piece.at) continue;
      touched = true;
      inside = span.start <= piece.at && piece.end <= span.end;
    }
    if (inside && piece.end <= decodedFrames_) {
      hash.merge(piece.hash);
    } else if (touched) {
      platform::log::warning("StreamedBands: samples " + std::to_string(piece.at) + " to " +
                             std::to_string(piece.end) + " were partly decoded again; the track has no hash");
      return std::nullopt;
    }
  }
  std::int64_t silentFrom = 0;
  for (const Span& span : spans) {
    hash.addSilence(silentFrom, span.start - silentFrom);
    silentFrom = span.end;
  }
  hash.addSilence(silentFrom, sampleFrames_ - silentFrom);
  return hash.value();
}

void StreamedBands::abandon() {
  {
    const std::lock_guard lock(finishMutex_);
    finished_.store(true, std::memory_order_release);
  }
  finishedChanged_.notify_all();
}

bool StreamedBands::waitFinished(std::chrono::milliseconds most) const {
  std::unique_lock lock(finishMutex_);
  return finishedChanged_.wait_for(lock, most, [this] { return finished(); });
}

}  // namespace dojo::analysis
