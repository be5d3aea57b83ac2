/*
 * Wraps one libmpg123 handle that decodes a file, or bytes shared in memory, to interleaved
 * floats. After construction a stream takes one of two routes: settle scans everything to learn
 * format and length, or adoptIndex takes over those results and seekToFrame picks the start. Then
 * read pulls samples from wherever the handle stands. The position lives in the handle, so the
 * order of calls matters, and decoder failures in settle and read surface as AudioFileError.
 */
#include "platform/decoding/Mp3Stream.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

#include "platform/decoding/AudioFileError.h"

namespace dojo::platform {

namespace {

// Several streams may be constructed at once; call_once runs the library setup a single time and
// makes the others wait for it.
void initLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

// May return fewer bytes than asked, so callers check the size: 4 bytes at offset 8 of a 10-byte
// buffer give 2. A negative offset, or one at or past the end, gives none.
std::vector<std::uint8_t> Mp3Source::readAt(std::int64_t offset, std::size_t count,
                                            std::ifstream* file) const {
  std::vector<std::uint8_t> out;
  if (offset < 0) return out;
  if (bytes) {
    const auto size = static_cast<std::int64_t>(bytes->size());
    if (offset >= size) return out;
    const auto n =
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(count), size - offset));
    out.assign(bytes->begin() + offset, bytes->begin() + offset + static_cast<std::ptrdiff_t>(n));
    return out;
  }
  std::ifstream opened;
  // A caller's stream is reused and stays open; without one, the local stream is opened here and
  // closes on return.
  std::ifstream& in = file != nullptr ? *file : (opened.open(path, std::ios::binary), opened);
  in.clear();  // a read that met the end before leaves the stream failed
  if (!in.seekg(offset)) return out;
  out.resize(count);
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count));
  out.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  return out;
}

// An in-memory stream read and sought by libmpg123 through these callbacks; each stream keeps
// its own position over the shared bytes.
struct Mp3Stream::MemoryCursor {
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  std::size_t position = 0;

  static mpg123_ssize_t read(void* self, void* buffer, size_t count) {
    auto& cursor = *static_cast<MemoryCursor*>(self);
    // The position never exceeds the size, since seek rejects such targets, so this unsigned
    // subtraction cannot wrap. At the end n is 0, which tells the library that the data is over.
    const std::size_t n = std::min(count, cursor.bytes->size() - cursor.position);
    if (n > 0) std::memcpy(buffer, cursor.bytes->data() + cursor.position, n);
    cursor.position += n;
    return static_cast<mpg123_ssize_t>(n);
  }

  static off_t seek(void* self, off_t offset, int whence) {
    auto& cursor = *static_cast<MemoryCursor*>(self);
    const auto size = static_cast<off_t>(cursor.bytes->size());
    off_t base = 0;
    if (whence == SEEK_CUR)
      base = static_cast<off_t>(cursor.position);
    else if (whence == SEEK_END)
      base = size;
    else if (whence != SEEK_SET)
      return -1;
    const off_t target = base + offset;
    if (target < 0 || target > size) return -1;
    cursor.position = static_cast<std::size_t>(target);
    return target;
  }
};

Mp3Stream::Mp3Stream(const Mp3Source& source) : name_(source.name) {
  initLibrary();
  int error = MPG123_OK;
  handle_ = mpg123_new(nullptr, &error);
  if (handle_ == nullptr)
    throw AudioFileError(name_, std::string("no MP3 decoder: ") + mpg123_plain_strerror(error));
  // Gapless trimming is what makes the decoded length exact for files with an encoder tag; an
  // index of every frame lets segments of the stream start anywhere.
  mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
  // A negative size lets the index grow in steps of 1024 entries instead of thinning itself out
  // when full. frameOffsets depends on this, as it accepts only an index with an entry for every
  // frame.
  mpg123_param(handle_, MPG123_INDEX_SIZE, -1024, 0);
  mpg123_format_none(handle_);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i)
    mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);

  int opened = MPG123_ERR;
  if (source.bytes) {
    // The library keeps this raw pointer as its reader handle, so the cursor must stay at one
    // address for as long as the handle is open. No cleanup callback is passed, because memory_
    // owns it.
    memory_ = std::make_unique<MemoryCursor>();
    memory_->bytes = source.bytes;
    if (mpg123_replace_reader_handle(handle_, &MemoryCursor::read, &MemoryCursor::seek, nullptr) == MPG123_OK)
      opened = mpg123_open_handle(handle_, memory_.get());
  } else {
    opened = mpg123_open(handle_, source.path.c_str());
  }
  if (opened != MPG123_OK) fail("cannot open");
}

// The handle is closed in the body, before the members go, so the cursor still exists if the
// library touches it while closing.
Mp3Stream::~Mp3Stream() {
  mpg123_close(handle_);
  mpg123_delete(handle_);
}

// The message includes the handle's latest error, so call this straight after the failing call,
// before another one replaces it.
void Mp3Stream::fail(const std::string& what) const {
  throw AudioFileError(name_, what + " (" + mpg123_strerror(handle_) + ")");
}

AudioFormat Mp3Stream::settle() {
  // Without scanning, the length of an untagged or VBR file is only an estimate.
  if (mpg123_scan(handle_) != MPG123_OK) fail("not an MP3 stream");
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK) fail("not an MP3 stream");
  if (encoding != MPG123_ENC_FLOAT_32 || rate <= 0 || channels < 1 || channels > 2)
    throw AudioFileError(name_, "unsupported MP3 output format");
  // Pin the output to this format so a stream that changes mid-way is converted, not reinterpreted.
  mpg123_format_none(handle_);
  mpg123_format(handle_, rate, channels, MPG123_ENC_FLOAT_32);
  format_ = AudioFormat{32, channels, static_cast<int>(rate)};
  // Counted in sample frames, not in floats. A negative result means the length is unknown and is
  // stored as 0.
  const off_t frames = mpg123_length(handle_);
  lengthFrames_ = frames > 0 ? static_cast<std::int64_t>(frames) : 0;
  return format_;
}

std::int64_t Mp3Stream::lengthFrames() const { return lengthFrames_; }

// Loops because one library call may fill only part of the buffer. The result counts floats over
// all channels, so 2304 means 1152 stereo sample frames. Fewer than asked means the stream ended,
// changed format or stopped delivering; a decoder error throws instead.
std::int64_t Mp3Stream::read(std::span<float> out) {
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  const std::size_t wanted = out.size() * sizeof(float);
  std::size_t filled = 0;
  int idleReads = 0;
  while (filled < wanted) {
    size_t done = 0;
    const int result = mpg123_read(handle_, bytes + filled, wanted - filled, &done);
    // Counted before the result is examined, because the call that reports the end or a new format
    // can also have delivered bytes.
    filled += done;
    if (result == MPG123_DONE) break;
    if (result == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0;
      int encoding = 0;
      mpg123_getformat(handle_, &rate, &channels, &encoding);
      // A stream opened only to decode a segment meets its format here for the first time.
      if (format_.channels == 0) format_ = AudioFormat{32, channels, static_cast<int>(rate)};
      if (rate != format_.sampleRate || channels != format_.channels || encoding != MPG123_ENC_FLOAT_32)
        break;
      continue;
    }
    if (result != MPG123_OK) fail("MP3 decoding failed");
    // A reader that neither delivers nor ends would spin forever on hostile data.
    idleReads = done == 0 ? idleReads + 1 : 0;
    if (idleReads > 64) break;
  }
  return static_cast<std::int64_t>(filled / sizeof(float));
}

// Stands in for settle's scan on a stream that decodes one segment. Call it before seekToFrame, so
// that the seek can use the known offsets. The step of 1 says that consecutive entries are
// consecutive frames.
void Mp3Stream::adoptIndex(const std::vector<std::int64_t>& frameOffsets, AudioFormat format,
                           std::int64_t lengthFrames) {
  std::vector<off_t> offsets(frameOffsets.begin(), frameOffsets.end());
  mpg123_set_index(handle_, offsets.data(), 1, offsets.size());
  format_ = format;
  mpg123_format_none(handle_);
  mpg123_format(handle_, format_.sampleRate, format_.channels, MPG123_ENC_FLOAT_32);
  lengthFrames_ = lengthFrames;
}

std::int64_t Mp3Stream::seekToFrame(std::int64_t frame, int warmUp) {
  // Set before the seek, which is what uses the warm-up count.
  mpg123_param(handle_, MPG123_PREFRAMES, warmUp, 0);
  if (mpg123_seek_frame(handle_, static_cast<off_t>(frame), SEEK_SET) < 0) return -1;
  // The argument is an MPEG frame but the result is a sample frame, or -1 on failure. It is asked
  // of the decoder rather than computed as frame times samples per frame, since gapless trimming
  // shifts positions.
  const off_t at = mpg123_tell(handle_);
  return at < 0 ? -1 : static_cast<std::int64_t>(at);
}

std::int64_t Mp3Stream::currentFrame() const { return static_cast<std::int64_t>(mpg123_tellframe(handle_)); }

std::vector<std::int64_t> Mp3Stream::frameOffsets() const {
  off_t* offsets = nullptr;
  off_t step = 0;
  size_t fill = 0;
  // With a step of 2, entry 5 would be frame 10, so such an index is reported as empty, which
  // makes planMp3Split refuse to cut.
  if (mpg123_index(handle_, &offsets, &step, &fill) != MPG123_OK || step != 1) return {};
  return {offsets, offsets + fill};
}

int Mp3Stream::samplesPerFrame() const { return mpg123_spf(handle_); }

int Mp3Stream::layer() const {
  mpg123_frameinfo info{};
  // 0 is no real layer, so a failed query makes the reader decode in one piece.
  if (mpg123_info(handle_, &info) != MPG123_OK) return 0;
  return info.layer;
}

}  // namespace dojo::platform
