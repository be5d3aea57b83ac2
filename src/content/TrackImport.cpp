/*
 * Turns one music file into a finished ImportedTrack in a single blocking call. The file is
 * decoded to one channel, a private engine is stepped until its analyzer is ready, and the figures
 * and waveform are copied out before that engine is destroyed. Failures come back as an exit code
 * and text in the result, and the cancel flag is looked at between the steps and on each turn of
 * the wait.
 */
#include "content/TrackImport.h"

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "analysis/AudioFileTrackLoader.h"
#include "analysis/RhythmAnalyzer.h"
#include "analysis/TrackFigures.h"
#include "content/MusicFile.h"
#include "content/Waveform.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/FileReason.h"

namespace dojo::content {

namespace {

namespace fs = std::filesystem;

// Puts the source in front of the reason, so track.source must be set before this is called.
ImportedTrack failed(ImportedTrack track, int exitCode, const std::string& reason) {
  track.exitCode = exitCode;
  track.error = track.source + ": " + reason;
  return track;
}

}  // namespace

// The hash is read from the same loader after the decode, because it describes the samples that
// decode went through.
MonoDecode decodeMono(const std::string& path) {
  analysis::AudioFileTrackLoader loader;
  MonoDecode decoded;
  decoded.clip = loader.DecodeMono(path);
  decoded.fullHash = loader.decodedHash();
  return decoded;
}

ImportedTrack importTrack(const std::string& path, const WaveformStyle& style, const fs::path& cacheFolder,
                          const std::atomic<bool>& cancelled) {
  ImportedTrack track;
  track.source = path;
  track.title = fs::path(path).stem().string();
  if (const std::optional<platform::Error> why = whyNotARegularFile(path))
    return failed(std::move(track), 2, why->message);
  if (cancelled) return failed(std::move(track), ImportedTrack::Cancelled, "cancelled");

  MonoDecode decoded;
  try {
    decoded = decodeMono(path);
    if (!decoded.clip || decoded.clip->frames <= 0) return failed(std::move(track), 2, "it holds no sound");
  } catch (const std::exception& e) {
    // Bypasses failed, which would put the file's name in front a second time.
    track.exitCode = 2;
    track.error = e.what();  // the loader's errors name the file already
    return track;
  }
  if (cancelled) return failed(std::move(track), ImportedTrack::Cancelled, "cancelled");

  const std::shared_ptr<platform::AudioClip> clip = std::move(decoded.clip);
  const std::uint64_t fullHash = decoded.fullHash;
  // Declared before the engine so that it is also destroyed after it on an early exit.
  platform::HeadlessAudioDevice device(clip->sampleRate);  // outlives the engine's audio source
  // The engine and its analyzer register with this thread's rhythm-event registry only.
  auto engine = std::make_unique<platform::Engine>();
  platform::Object& object = engine->scenes().activeScene().createObject("import");
  object.addComponent<platform::AudioSourceComponent>(device.mixer());
  auto* analyzer = &object.addComponent<analysis::RhythmAnalyzer>();
  analyzer->setPrecalculate(true);
  analyzer->setCacheFolder(cacheFolder);
  // Set before NewSong so that the analysis of this clip already has the full clip's hash.
  analyzer->setPremixedMono([fullHash] { return fullHash; });
  analyzer->NewSong(clip);
  // Each turn advances the engine by a thirtieth of a second of its own time but sleeps only half
  // a millisecond, so the wait is not tied to real time.
  while (!analyzer->isReady() && !cancelled) {
    engine->runFrame(1.0 / 30.0);
    // The pass runs on the analyzer's worker; polling it needs little attention.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  // Readiness decides, not the flag: a cancel that arrives once the analysis is done no longer
  // discards the track.
  const bool analysed = analyzer->isReady();
  if (analysed) {
    const analysis::Loudness loudness = analysis::loudnessOf(analyzer->all(), analyzer->totalFrames());
    track.record.avgMagnitude = loudness.avg;
    track.record.minMagnitude = loudness.min;
    track.record.maxMagnitude = loudness.max;
    track.record.bpm = analysis::mostFrequentBpm(analyzer->beats());
    track.record.length = static_cast<float>(clip->lengthSeconds());
    track.record.sourcePath = path;
    track.waveform = Waveform::draw(analyzer->all().magnitude.span(), loudness.max, loudness.min, style);
  }
  // The analyzer and its data go with the engine, so everything needed from them has been copied
  // into track above.
  engine.reset();
  if (!analysed) return failed(std::move(track), ImportedTrack::Cancelled, "cancelled");
  // Without a beat the fight would have no clock: such a track is not kept.
  if (!(track.record.bpm > 0)) return failed(std::move(track), 1, "no beat was found in it");
  return track;
}

}  // namespace dojo::content
