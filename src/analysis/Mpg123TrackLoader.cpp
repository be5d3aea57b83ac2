/*
 * Decodes a whole MP3 file into one float clip through libmpg123. Decode checks the file, opens a
 * handle, pins the output to signed 16-bit at the stream's own rate and channel count, then reads
 * block after block until the library returns something other than data or a format notice. Each
 * block passes through BytesToFloats, which chains the other two converters, and is appended to
 * the vector that fills the clip.
 */
#include "analysis/Mpg123TrackLoader.h"

#include <mpg123.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/decoding/AudioFileError.h"
#include "platform/helpers/Log.h"

namespace dojo::analysis {
namespace {

constexpr int kSigned16 = 208;  // MPG123_ENC_SIGNED_16
// No MP3 stream yields more sample frames per byte of file than this; a header claiming more lies.
constexpr std::int64_t kMaxFramesPerByte = 32;

// Releases the handle on every way out of Decode, including the exceptions thrown by fail.
struct HandleCloser {
  void operator()(mpg123_handle* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
  }
};
using Handle = std::unique_ptr<mpg123_handle, HandleCloser>;

}  // namespace

ClipPtr Mpg123TrackLoader::Decode(const std::string& mPath) {
  std::error_code fileError;
  if (!std::filesystem::is_regular_file(mPath, fileError))
    throw platform::AudioFileError(mPath, "no such file");
  const auto fileBytes = static_cast<std::int64_t>(std::filesystem::file_size(mPath, fileError));

  mpg123_init();
  int error = MPG123_OK;
  Handle handle(mpg123_new(nullptr, &error));
  if (!handle) throw platform::AudioFileError(mPath, mpg123_plain_strerror(error));
  // Always throws, so the code after a failed check never runs. The message takes the handle's own
  // last error text, so the handle must still be open here.
  const auto fail = [&](const char* what) {
    throw platform::AudioFileError(mPath, std::string(what) + " (" + mpg123_strerror(handle.get()) + ")");
  };
  if (mpg123_open(handle.get(), mPath.c_str()) != MPG123_OK) fail("cannot open");
  long rateOut = 0;
  int channelsOut = 0;
  int encodingOut = 0;
  if (mpg123_getformat(handle.get(), &rateOut, &channelsOut, &encodingOut) != MPG123_OK)
    fail("not an MP3 stream");
  const int rate = static_cast<int>(rateOut);
  const int channels = channelsOut;
  mpg123_id3v1* v1 = nullptr;
  mpg123_id3v2* v2 = nullptr;
  mpg123_id3(handle.get(), &v1, &v2);
  // Clearing the accepted formats first leaves the one set next as the only choice, so all blocks
  // share one sample type, rate and channel count.
  mpg123_format_none(handle.get());
  if (channels < 1 || rate <= 0 || mpg123_format(handle.get(), rateOut, channels, kSigned16) != MPG123_OK) {
    fail("unsupported MP3 format");
  }
  // At least one 16-bit sample must fit.
  const std::size_t blockSize = std::max<std::size_t>(mpg123_outblock(handle.get()), 2);
  std::vector<std::uint8_t> buffer(blockSize);

  // Without a scan the length is only an estimate: it sizes the reservation, and the clip takes
  // exactly what was decoded, so neither a short estimate nor a lying header cuts or bloats it.
  const std::int64_t estimate = std::max<std::int64_t>(0, mpg123_length(handle.get()));
  std::vector<float> samples;
  // Both limits count sample frames, hence the factor for channels: a 1,000-byte stereo file
  // reserves at most 32,000 x 2 floats.
  samples.reserve(static_cast<std::size_t>(std::min(estimate, fileBytes * kMaxFramesPerByte) * channels));
  int idleReads = 0;
  for (;;) {
    size_t done = 0;
    const int result = mpg123_read(handle.get(), buffer.data(), blockSize, &done);
    // Only the bytes the library wrote are samples, and the last ones arrive with the end result.
    if (done > 0) {
      // Rounding down to an even count keeps half a sample away from BytesToShorts, whose error
      // result would add a stray zero.
      const auto floats = BytesToFloats(std::span(buffer).first(std::min(done, blockSize) & ~std::size_t{1}));
      samples.insert(samples.end(), floats.begin(), floats.end());
    }
    // A new-format result only announces the format, so reading goes on after it.
    if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
    idleReads = done == 0 ? idleReads + 1 : 0;
    // Ends the loop at the 65th empty read in a row; a read that brings data starts the count
    // again.
    if (idleReads > 64) break;
  }
  auto clip = std::make_shared<platform::AudioClip>("myClip", std::ssize(samples) / channels, channels, rate);
  clip->setData(samples, 0);
  return clip;
}

std::vector<std::int16_t> Mpg123TrackLoader::BytesToShorts(std::span<const std::uint8_t> buffer) {
  if (buffer.size() % 2 != 0) {
    platform::log::error("error");
    return {0};
  }
  std::vector<std::int16_t> shorts(buffer.size() / 2);
  for (std::size_t i = 0; i < shorts.size(); ++i) {
    // The second byte is the high one: 0x00, 0x80 joins to 0x8000, which becomes -32768 as a
    // signed value.
    shorts[i] =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(buffer[2 * i] | (buffer[2 * i + 1] << 8)));
  }
  return shorts;
}

std::vector<float> Mpg123TrackLoader::ShortsToFloats(std::span<const std::int16_t> from) {
  std::vector<float> floats(from.size());
  // Maps -32768 to -1.0 and 16384 to 0.5; the largest input, 32767, stays just below 1.0.
  std::transform(from.begin(), from.end(), floats.begin(),
                 [](std::int16_t value) { return static_cast<float>(value) * (1.0f / 32768.0f); });
  return floats;
}

std::vector<float> Mpg123TrackLoader::BytesToFloats(std::span<const std::uint8_t> bArray) {
  return ShortsToFloats(BytesToShorts(bArray));
}

}  // namespace dojo::analysis
