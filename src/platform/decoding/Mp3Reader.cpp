#include "platform/decoding/Mp3Reader.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/decoding/AudioFileError.h"

namespace dojo::platform {
namespace {

// The in-memory stream behind openMemory: libmpg123 reads and seeks it through these callbacks.
struct MemoryStream {
  std::vector<std::uint8_t> bytes;
  std::size_t position = 0;
};

mpg123_ssize_t readMemory(void* handle, void* buffer, size_t count) {
  auto& stream = *static_cast<MemoryStream*>(handle);
  const std::size_t n = std::min(count, stream.bytes.size() - stream.position);
  if (n > 0) std::memcpy(buffer, stream.bytes.data() + stream.position, n);
  stream.position += n;
  return static_cast<mpg123_ssize_t>(n);
}

off_t seekMemory(void* handle, off_t offset, int whence) {
  auto& stream = *static_cast<MemoryStream*>(handle);
  const auto size = static_cast<off_t>(stream.bytes.size());
  off_t base = 0;
  if (whence == SEEK_CUR)
    base = static_cast<off_t>(stream.position);
  else if (whence == SEEK_END)
    base = size;
  else if (whence != SEEK_SET)
    return -1;
  const off_t target = base + offset;
  if (target < 0 || target > size) return -1;
  stream.position = static_cast<std::size_t>(target);
  return target;
}

void initLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

struct Mp3Reader::Impl {
  std::string name;
  mpg123_handle* handle = nullptr;
  std::unique_ptr<MemoryStream> memory;
  AudioFormat format;
  std::int64_t lengthSamples = 0;

  ~Impl() {
    if (handle != nullptr) {
      mpg123_close(handle);
      mpg123_delete(handle);
    }
  }

  [[noreturn]] void fail(const std::string& what) const {
    throw AudioFileError(name, what + " (" + mpg123_strerror(handle) + ")");
  }

  void create() {
    initLibrary();
    int error = MPG123_OK;
    handle = mpg123_new(nullptr, &error);
    if (handle == nullptr)
      throw AudioFileError(name, std::string("no MP3 decoder: ") + mpg123_plain_strerror(error));
    // Gapless trimming is what makes the decoded length exact for files with an encoder tag.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) {
      mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    }
  }

  void settle() {
    // Without scanning, the length of an untagged or VBR file is only an estimate.
    if (mpg123_scan(handle) != MPG123_OK) fail("not an MP3 stream");
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK) fail("not an MP3 stream");
    if (encoding != MPG123_ENC_FLOAT_32 || rate <= 0 || channels < 1 || channels > 2) {
      throw AudioFileError(name, "unsupported MP3 output format");
    }
    // Pin the output to this format so a stream that changes mid-way is converted, not reinterpreted.
    mpg123_format_none(handle);
    mpg123_format(handle, rate, channels, MPG123_ENC_FLOAT_32);
    format = AudioFormat{32, channels, static_cast<int>(rate)};
    const off_t frames = mpg123_length(handle);
    lengthSamples = frames > 0 ? static_cast<std::int64_t>(frames) * channels : 0;
  }

  std::int64_t read(std::span<float> out) {
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    const std::size_t wanted = out.size() * sizeof(float);
    std::size_t filled = 0;
    int idleReads = 0;
    while (filled < wanted) {
      size_t done = 0;
      const int result = mpg123_read(handle, bytes + filled, wanted - filled, &done);
      filled += done;
      if (result == MPG123_DONE) break;
      if (result == MPG123_NEW_FORMAT) {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        mpg123_getformat(handle, &rate, &channels, &encoding);
        if (rate != format.sampleRate || channels != format.channels || encoding != MPG123_ENC_FLOAT_32)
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
};

Mp3Reader::Mp3Reader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Mp3Reader::~Mp3Reader() = default;

std::unique_ptr<Mp3Reader> Mp3Reader::open(const std::filesystem::path& path) {
  auto impl = std::make_unique<Impl>();
  impl->name = path.string();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) throw AudioFileError(impl->name, "no such file");
  impl->create();
  if (mpg123_open(impl->handle, impl->name.c_str()) != MPG123_OK) impl->fail("cannot open");
  impl->settle();
  return std::unique_ptr<Mp3Reader>(new Mp3Reader(std::move(impl)));
}

std::unique_ptr<Mp3Reader> Mp3Reader::openMemory(std::vector<std::uint8_t> bytes, std::string name) {
  auto impl = std::make_unique<Impl>();
  impl->name = std::move(name);
  impl->memory = std::make_unique<MemoryStream>();
  impl->memory->bytes = std::move(bytes);
  impl->create();
  if (mpg123_replace_reader_handle(impl->handle, readMemory, seekMemory, nullptr) != MPG123_OK ||
      mpg123_open_handle(impl->handle, impl->memory.get()) != MPG123_OK) {
    impl->fail("cannot open");
  }
  impl->settle();
  return std::unique_ptr<Mp3Reader>(new Mp3Reader(std::move(impl)));
}

AudioFormat Mp3Reader::format() const { return impl_->format; }
std::int64_t Mp3Reader::lengthBytes() const { return impl_->lengthSamples * std::int64_t{sizeof(float)}; }
std::int64_t Mp3Reader::read(std::span<float> out) { return impl_->read(out); }
const std::string& Mp3Reader::sourceName() const { return impl_->name; }

Pcm16Stream Mp3Reader::toPcm16() {
  Pcm16Stream pcm;
  pcm.format = AudioFormat{16, impl_->format.channels, impl_->format.sampleRate};
  pcm.bytes.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, impl_->lengthSamples)) * 2);
  std::vector<float> block(8192);
  for (;;) {
    const auto count = impl_->read(block);
    appendPcm16(pcm.bytes, block.data(), static_cast<std::size_t>(count));
    if (count < static_cast<std::int64_t>(block.size())) break;
  }
  return pcm;
}

}  // namespace dojo::platform
