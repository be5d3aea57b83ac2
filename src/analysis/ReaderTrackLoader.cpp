/*
 * Turns an audio file into a clip of float samples at one fixed rate, through whichever reader a
 * subclass supplies. Each way in goes through openTrack, which opens, checks, resamples and
 * measures the track, and then makeClip, which shapes the clip. From there the routes differ:
 * decode whole, mix to mono piece by piece, hand the pieces to the caller, or fill the clip chunk
 * by chunk. OpenForPieces parks the opened track in opened_, and DecodeOpenedInto takes it from
 * there, so those two are called in that order.
 */
#include "analysis/ReaderTrackLoader.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <vector>

#include "analysis/SampleHash.h"
#include "analysis/SignalUtil.h"
#include "platform/audio/AudioClip.h"
#include "platform/decoding/AudioFileError.h"
#include "platform/decoding/AudioReader.h"
#include "platform/decoding/ResamplingReader.h"
#include "platform/helpers/Log.h"

namespace dojo::analysis {

// An opened reader with the format it now delivers. lengthSamples counts single floats over all
// channels, so 100 stereo frames are 200.
struct ReaderTrackLoader::OpenedTrack {
  std::unique_ptr<platform::AudioReader> reader;
  platform::AudioFormat format;
  std::int64_t lengthSamples = 0;

  // A channels value of 0 keeps the track's own count.
  ClipPtr makeClip(const std::string& path, int channels = 0, bool withSamples = true) const {
    const std::filesystem::path file(path);
    const std::int64_t frames = lengthSamples / format.channels;
    auto clip =
        std::make_shared<platform::AudioClip>(file.stem().string(), withSamples ? frames : 0,
                                              channels > 0 ? channels : format.channels, format.sampleRate);
    // Set apart from the constructor argument, which is 0 when no samples are wanted; the clip
    // still has to report the track's real length.
    clip->frames = frames;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    // The analysis cache compares this path, so different spellings of one file must come out
    // alike. If no absolute path can be formed, the path as given is normalised instead.
    clip->source = (error ? file : absolute).lexically_normal().string();
    return clip;
  }
};

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// OpenedTrack, which the header only declares.
ReaderTrackLoader::ReaderTrackLoader() = default;
ReaderTrackLoader::~ReaderTrackLoader() = default;

ReaderTrackLoader::OpenedTrack ReaderTrackLoader::openTrack(const std::string& path) {
  OpenedTrack track;
  track.reader = OpenReader(path);
  fileFormat_ = track.reader->fileFormat();
  const platform::AudioFormat decoded = track.reader->format();
  // Everything below reads the stream as 32-bit floats and divides by the channel count, so other
  // widths and a count of zero must stop here.
  if (decoded.channels < 1 || decoded.channels > 2 || decoded.sampleRate <= 0 ||
      decoded.bitsPerSample != 32) {
    throw platform::AudioFileError(path, "no channels, more than two or no sample rate");
  }
  // The format is read again after wrapping, since the length and the limit below count frames at
  // kTrackRate and not at the file's own rate.
  track.reader = platform::ResamplingReader::wrap(std::move(track.reader), kTrackRate);
  track.format = track.reader->format();
  // Checked before anything is allocated: at most two channels of maxTrackSeconds at kTrackRate.
  const std::int64_t frames =
      track.reader->lengthBytes() / std::int64_t{sizeof(float)} / track.format.channels;
  // With the default 3,600 seconds the limit is 158,760,000 frames; a track of exactly that length
  // still passes.
  if (static_cast<double>(frames) > maxTrackSeconds_ * kTrackRate) {
    throw platform::AudioFileError(
        path, "the track is longer than " + std::to_string(int(maxTrackSeconds_ / 60)) + " minutes",
        "reason_track_too_long");
  }
  track.lengthSamples = frames * track.format.channels;
  return track;
}

ClipPtr ReaderTrackLoader::Decode(const std::string& path) {
  const OpenedTrack track = openTrack(path);
  if (track.lengthSamples <= 0) return nullptr;
  platform::log::info("Samples length: " + std::to_string(track.lengthSamples));
  ClipPtr clip = track.makeClip(path);
  // Decoded straight into the clip: one copy of the track in memory, not two.
  track.reader->read(clip->samples);
  return clip;
}

ClipPtr ReaderTrackLoader::DecodeMono(const std::string& path) {
  OpenedTrack track = openTrack(path);
  if (track.lengthSamples <= 0) return nullptr;
  platform::log::info("Samples length: " + std::to_string(track.lengthSamples));
  decodedChannels_ = track.format.channels;
  const ClipPtr clip = track.makeClip(path, 1);
  // Positions given to the callback are frames, while its samples are interleaved. The copy is cut
  // to the clip's end, so a stream that runs longer than its stated length cannot write past the
  // buffer.
  const int channels = track.format.channels;
  platform::AudioPieces pieces;
  // Pieces decoded again later (a segment that did not join) overwrite what came before; what
  // the stream does not hold stays silent, as in a clip decoded whole.
  pieces.decoded = [&](std::size_t, std::int64_t at, std::span<const float> samples) {
    const std::int64_t frames = std::min<std::int64_t>(std::ssize(samples) / channels, clip->frames - at);
    if (at < 0 || frames <= 0) return;
    SignalUtil::ToMono(samples.first(static_cast<std::size_t>(frames * channels)),
                       std::span<float>(clip->samples)
                           .subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(frames)),
                       channels);
  };
  track.reader->readRest(pieces);
  decodedHash_ = SampleHash::of(clip->samples);
  return clip;
}

ClipPtr ReaderTrackLoader::OpenForPieces(const std::string& path) {
  auto track = std::make_unique<OpenedTrack>(openTrack(path));
  if (track->lengthSamples <= 0) return nullptr;
  platform::log::info("Samples length: " + std::to_string(track->lengthSamples));
  decodedChannels_ = track->format.channels;
  // No samples are kept on this route, so there is nothing to hash, and the value of an earlier
  // DecodeMono must not linger.
  decodedHash_ = 0;
  ClipPtr clip = track->makeClip(path, 0, /*withSamples=*/false);
  opened_ = std::move(track);
  return clip;
}

std::int64_t ReaderTrackLoader::DecodeOpenedInto(const platform::AudioPieces& pieces) {
  if (!opened_) return 0;
  // Ownership moves out first, so an opened track is decoded once and its reader is released even
  // if decoding throws. A second call returns 0.
  const std::unique_ptr<OpenedTrack> track = std::move(opened_);
  return track->reader->readRest(pieces) / track->format.channels;
}

// The progressive routine: an initial block of chunks, then one 4,410-frame chunk per frame.
class ReaderTrackLoader::ChunkedLoad final : public TrackLoader::Routine {
 public:
  ChunkedLoad(ReaderTrackLoader& loader, std::string path) : loader_(loader), path_(std::move(path)) {}

  bool begin() override {
    track_ = loader_.openTrack(path_);
    if (track_.lengthSamples <= 0) throw platform::AudioFileError(path_, "no decodable samples");
    clip_ = track_.makeClip(path_);
    bufferSize_ = std::int64_t{track_.format.channels} * kChunkFrames;
    // Whole chunks only. A stereo track of 100,000 frames has 200,000 samples and chunks of 8,820,
    // which gives 22 chunks and leaves 5,960 samples for finish.
    chunkCount_ = track_.lengthSamples / bufferSize_;
    if (chunkCount_ == 0) throw platform::AudioFileError(path_, "shorter than one 0.1 s chunk");
    // The loader gets the full-length clip before any of it is decoded; setDecodedFrames then
    // tells how much of it is filled.
    loader_.setClip(clip_);
    std::int64_t initialChunks =
        std::min<std::int64_t>(std::int64_t{loader_.initialLength()} * 10, chunkCount_);
    // Ten chunks make one second, so an initial length of 3 asks for 30 chunks. A length of zero
    // or less still decodes one chunk.
    if (initialChunks < 2) initialChunks = 1;
    readInto(0, initialChunks * bufferSize_);
    i_ = initialChunks;
    loader_.setDecodedFrames(i_ * kChunkFrames);
    return i_ < chunkCount_ ? false : finish();
  }

  bool step() override {
    // The step that decodes the last chunk still returns false; the one after it finishes.
    if (i_ >= chunkCount_) return finish();
    readInto(i_ * bufferSize_, bufferSize_);
    ++i_;
    loader_.setDecodedFrames(i_ * kChunkFrames);
    return false;
  }

 private:
  // The reader delivers its stream in sequence, and start only says where the samples land. Calls
  // must therefore follow each other without gaps. Both bounds are clamped to the clip, so a range
  // past its end becomes empty.
  void readInto(std::int64_t start, std::int64_t count) {
    auto& samples = clip_->samples;
    const auto first = static_cast<std::size_t>(std::min<std::int64_t>(start, std::ssize(samples)));
    const auto size =
        static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, std::ssize(samples) - first));
    track_.reader->read(std::span<float>(samples).subspan(first, size));
  }

  bool finish() {
    // The part after the last whole chunk is decoded too, so the clip matches a full Load.
    readInto(chunkCount_ * bufferSize_, std::ssize(clip_->samples) - chunkCount_ * bufferSize_);
    // The reader is released and the full length reported before listeners hear that the clip is
    // ready.
    track_.reader.reset();
    loader_.setDecodedFrames(clip_->frames);
    loader_.NotifyClipReady();
    return true;
  }

  ReaderTrackLoader& loader_;
  std::string path_;
  OpenedTrack track_;
  ClipPtr clip_;
  std::int64_t bufferSize_ = 0;
  std::int64_t chunkCount_ = 0;
  std::int64_t i_ = 0;
};

std::unique_ptr<TrackLoader::Routine> ReaderTrackLoader::LoadRoutine(const std::string& path) {
  return std::make_unique<ChunkedLoad>(*this, path);
}

}  // namespace dojo::analysis
