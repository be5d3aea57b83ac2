#include "analysis/TrackLoader.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/decoding/AudioFileError.h"
#include "platform/helpers/Log.h"

namespace dojo::analysis {
namespace {

constexpr double kRetireSeconds = 2.0;

// The base routine has nothing to decode: it waits one frame and ends.
class IdleRoutine final : public TrackLoader::Routine {
 public:
  bool step() override { return true; }
};

}  // namespace

TrackLoader::TrackLoader() = default;
TrackLoader::~TrackLoader() = default;

ClipPtr TrackLoader::Load(const std::string& path) { return Decode(path); }

void TrackLoader::BeginLoad(const std::string& path, int initialLength) {
  initialLength_ = initialLength >= 2 ? initialLength : 1;
  routine_.reset();
  if (clip_) retired_.push_back({std::move(clip_), kRetireSeconds});
  clip_.reset();
  decodedFrames_ = 0;
  routine_ = LoadRoutine(path);
  run(&Routine::begin);
}

void TrackLoader::update(double deltaSeconds) {
  for (auto& entry : retired_) entry.secondsLeft -= deltaSeconds;
  std::erase_if(retired_, [](const RetiredClip& entry) { return entry.secondsLeft <= 0.0; });
  run(&Routine::step);
}

void TrackLoader::run(bool (Routine::*phase)()) {
  if (!routine_) return;
  // Held aside while it runs: an onClipReady handler may start the next load from inside.
  auto active = std::move(routine_);
  bool finished = false;
  try {
    finished = ((*active).*phase)();
  } catch (const platform::AudioFileError& error) {
    if (routine_) return;
    // The half-built clip is unusable; nobody has been handed it yet.
    clip_.reset();
    platform::log::error(error.what());
    onLoadFailed.raise(error.what());
    return;
  }
  if (!finished && !routine_) routine_ = std::move(active);
}

void TrackLoader::NotifyClipReady() {
  if (onClipReady.hasSubscribers()) onClipReady.raise(clip_);
}

ClipPtr TrackLoader::Decode(const std::string&) { return nullptr; }

std::unique_ptr<TrackLoader::Routine> TrackLoader::LoadRoutine(const std::string&) {
  return std::make_unique<IdleRoutine>();
}

}  // namespace dojo::analysis
