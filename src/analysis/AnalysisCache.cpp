/*
 * Turns a track's finished analysis (curves, onsets, beats and loudness changes) into a
 * checksummed binary file and back, so it can be kept between runs. The constructor copies live
 * results into plain vectors and maps, Encode packs these as MessagePack behind a fixed header,
 * and Write stores the bytes at the path that PathFor derives. Read goes the other way through
 * Decode, which checks header, checksum, member types and value ranges in that order. The helpers
 * that read throw, and Decode turns each exception into a failed Result. Encode and Decode must
 * change together, along with the format number.
 */
#include "analysis/AnalysisCache.h"

#include <xxhash.h>
#include <msgpack.hpp>

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>

#include "analysis/BeatTracker.h"
#include "analysis/SampleHash.h"
#include "analysis/Segmenter.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileSystem.h"

namespace dojo::analysis {

namespace {

using Packer = msgpack::packer<msgpack::sbuffer>;

// 2: the sample hash takes eight bytes at a time in four lanes (files of format 1 hold the
// older hash and are analysed again).
// 3: a header with the payload's checksum, the source file, plausibility checks on reading;
// files of format 2 have no header and are analysed again.
constexpr int kFormat = 3;
// Compared as four raw bytes; there is no terminating NUL, so it must not be used as a C string.
constexpr char kMagic[4] = {'D', 'D', 'A', 'C'};
// 4 + 4 + 8 + 8 = 24, which puts the fields at offsets 0, 4, 8 and 16, where Decode reads them.
constexpr std::size_t kHeaderBytes = 24;  // magic, format (u32), payload length (u64), XXH64 (u64)

// Appends the low byte first, whatever the host's byte order: value 3 in 4 bytes becomes 03 00 00
// 00. At most 8 bytes, since a wider shift of a 64-bit value is undefined.
void putLittle(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int b = 0; b < bytes; ++b) out.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
}

// Inverse of putLittle. It does no bounds check, so the caller must know that at + count lies
// inside bytes; Decode checks the file size first. Each byte is widened to 64 bits before the
// shift, which reaches 56 for the last of eight.
std::uint64_t getLittle(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
  std::uint64_t value = 0;
  for (int b = 0; b < count; ++b) value |= std::uint64_t{bytes[at + b]} << (8 * b);
  return value;
}

// Keeps the exact bit pattern, so a float comes back from the file unchanged, with no rounding
// through text or conversion.
template <class T>
std::uint32_t bitsOf(T value) {
  static_assert(sizeof(T) == 4);
  return std::bit_cast<std::uint32_t>(value);
}

// Writes a whole sequence as one binary member of 4 little-endian bytes per value, so the int 258
// is stored as 02 01 00 00. An empty sequence gives a member of length 0, which blob reads back as
// an empty vector.
template <class T>
void packBlob(Packer& packer, std::span<const T> values) {
  std::vector<char> bytes(values.size() * 4);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::uint32_t bits = bitsOf(values[i]);
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<char>((bits >> (8 * b)) & 0xff);
  }
  // The length must equal the body that follows, or the reader would take later members for data.
  // It is a 32-bit count, so a sequence has to stay below 2^30 values.
  packer.pack_bin(static_cast<std::uint32_t>(bytes.size()));
  packer.pack_bin_body(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

void packKey(Packer& packer, std::string_view key) {
  packer.pack_str(static_cast<std::uint32_t>(key.size()));
  packer.pack_str_body(key.data(), static_cast<std::uint32_t>(key.size()));
}

// Opens a map whose first entry is its type name. The caller passes the number of its own members,
// without the type, and must then pack exactly that many key and value pairs; a wrong count shifts
// everything after it.
void packType(Packer& packer, std::size_t members, std::string_view type) {
  packer.pack_map(static_cast<std::uint32_t>(members + 1));
  packKey(packer, "type");
  packKey(packer, type);
}

// Reading: every failure throws, and Decode turns it into an error text.
class Format : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Scans the map in order, so the first of two equal keys wins and the order of members in the file
// does not matter. The returned reference points into the unpacked tree and is valid only as long
// as that tree.
const msgpack::object& member(const msgpack::object& map, std::string_view key) {
  if (map.type != msgpack::type::MAP) throw Format("expected an object holding \"" + std::string(key) + "\"");
  for (const auto& entry : std::span(map.via.map.ptr, map.via.map.size)) {
    // The key's type is tested first because via is a union: its str part means something only for
    // a string.
    if (entry.key.type == msgpack::type::STR &&
        std::string_view(entry.key.via.str.ptr, entry.key.via.str.size) == key) {
      return entry.val;
    }
  }
  throw Format("member \"" + std::string(key) + "\" missing");
}

// Copies the values out, so the result does not depend on the file's bytes. Putting each value
// together from single bytes also avoids any need for the data to be aligned; 24 bytes give 6
// values.
template <class T>
std::vector<T> blob(const msgpack::object& object, std::string_view key) {
  const msgpack::object& value = member(object, key);
  if (value.type != msgpack::type::BIN || value.via.bin.size % 4 != 0) {
    throw Format("member \"" + std::string(key) + "\" is not a sequence of 32-bit values");
  }
  std::vector<T> out(value.via.bin.size / 4);
  const auto* bytes = reinterpret_cast<const unsigned char*>(value.via.bin.ptr);
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::uint32_t bits = 0;
    for (int b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(bytes[4 * i + b]) << (8 * b);
    out[i] = std::bit_cast<T>(bits);
  }
  return out;
}

// A member that is not text makes as() throw msgpack's type_error, which Decode catches as
// std::bad_cast.
std::string text(const msgpack::object& object, std::string_view key) {
  return member(object, key).as<std::string>();
}

void expectType(const msgpack::object& object, std::string_view type) {
  if (text(object, "type") != type) throw Format("expected an object of type " + std::string(type));
}

void requireSize(std::size_t size, std::size_t expected, std::string_view what) {
  if (size != expected) throw Format(std::string(what) + " has the wrong length");
}

// Returning true tells msgpack to let strings and binary members point into the input buffer and
// not copy them. The file's bytes must therefore outlive the unpacked objects, which holds within
// Decode because text and blob copy what they return.
bool referenceBuffer(msgpack::type::object_type, std::size_t, void*) { return true; }

void requireFinite(std::span<const float> values, std::string_view what) {
  for (float v : values) {
    if (!std::isfinite(v)) throw Format(std::string(what) + " holds a value that is not finite");
  }
}

// Frames of the track: 0 <= frame < length.
void requireFrames(std::span<const int> frames, int length, bool ascending, std::string_view what) {
  // With a length of 0 only an empty list passes, as no frame can be below 0 and not below the
  // length at once.
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i] < 0 || frames[i] >= length) throw Format(std::string(what) + " lie outside the track");
    // Strictly ascending: 3, 7, 9 passes and 3, 3 is refused. Frames used as map keys are thus
    // unique, and no entry replaces an earlier one.
    if (ascending && i > 0 && frames[i] <= frames[i - 1])
      throw Format(std::string(what) + " are out of order");
  }
}

}  // namespace

// Offers a stored band in the same AnalysisData form that the constructor takes its live bands in.
AnalysisData StoredAnalysis::data() const {
  return AnalysisData{name,
                      ListView<float>(magnitude),
                      ListView<float>(flux),
                      ListView<float>(magnitudeSmooth),
                      ListView<float>(magnitudeAvg),
                      ReadOnlyMap<int, Onset>(onsets)};
}

// Takes a snapshot: bands keep the order of live, whose pointers must not be null. The hash is
// stored as given and is not computed or compared here.
AnalysisCache::AnalysisCache(std::span<const AnalysisData* const> live, std::string clipName,
                             std::string sourceFile, int frames, const BeatTracker& beatTracker,
                             const Segmenter& segmenter, std::uint64_t hash)
    : name(std::move(clipName)), source(std::move(sourceFile)), length(frames), sampleHash(hash) {
  for (const AnalysisData* data : live) {
    StoredAnalysis& stored = analyses.emplace_back();
    stored.name = data->name;
    stored.magnitude.assign(data->magnitude.begin(), data->magnitude.end());
    stored.flux.assign(data->flux.begin(), data->flux.end());
    stored.magnitudeSmooth.assign(data->magnitudeSmooth.begin(), data->magnitudeSmooth.end());
    stored.magnitudeAvg.assign(data->magnitudeAvg.begin(), data->magnitudeAvg.end());
    stored.onsets.reserve(data->onsets.count());
    for (const auto& [index, onset] : data->onsets) stored.onsets.insertOrAssign(index, onset);
  }
  beatIndices.assign(beatTracker.beatIndicesView().begin(), beatTracker.beatIndicesView().end());
  for (const auto& [index, beat] : beatTracker.beats()) beats.insertOrAssign(index, beat);
  changeIndices.assign(segmenter.changeIndicesView().begin(), segmenter.changeIndicesView().end());
  for (const auto& [index, value] : segmenter.changes()) changes.insertOrAssign(index, value);
}

// The hash is taken from the source path, or from the clip name when there is no path, so clips
// with the same name from different folders normally get different files. The key is hashed before
// safeFileName alters anything.
std::filesystem::path AnalysisCache::PathFor(const std::filesystem::path& folder, std::string_view clipName,
                                             std::string_view sourceFile) {
  const std::string_view key = sourceFile.empty() ? clipName : sourceFile;
  char digits[9];
  // The cast keeps the low 32 bits of the hash, which are exactly 8 hex digits; digits has a ninth
  // place for the NUL.
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(XXH64(key.data(), key.size(), 0)));
  return folder / (platform::FileSystem::safeFileName(clipName) + "-" + digits + ".rthm");
}

std::uint64_t AnalysisCache::MaxFileBytes(int frames, std::size_t bands) {
  // For 2 bands this is 32 + 24 + 16 = 72 bytes per frame.
  const std::uint64_t perFrame = 4 * 4 * bands + 12 * bands + 16;  // curves, onsets, beats and changes
  // The factor 8 and the fixed 4096 leave generous room over the estimate: 1000 frames and 2 bands
  // allow 8 * (72000 + 4096) = 608768 bytes. A negative frame count is treated as 0 before the
  // cast, which would otherwise make it enormous.
  return 8 * (perFrame * static_cast<std::uint64_t>(std::max(frames, 0)) + 4096);
}

std::vector<std::uint8_t> AnalysisCache::Encode() const {
  msgpack::sbuffer buffer;
  Packer packer(buffer);
  // The 8 members are format, analyses, beatTracker, segmenter, name, source, length and
  // sampleHash. Adding or dropping one means changing this count too.
  packType(packer, 8, "AnalysisCache");
  packKey(packer, "format");
  packer.pack(kFormat);

  packKey(packer, "analyses");
  packer.pack_array(static_cast<std::uint32_t>(analyses.size()));
  for (const StoredAnalysis& band : analyses) {
    packType(packer, 6, "AnalysisData");
    packKey(packer, "name");
    packer.pack(band.name);
    // The list holds pointers so that the curves themselves are not copied into it.
    for (const auto& [key, curve] : {std::pair{"magnitude", &band.magnitude}, std::pair{"flux", &band.flux},
                                     std::pair{"magnitudeSmooth", &band.magnitudeSmooth},
                                     std::pair{"magnitudeAvg", &band.magnitudeAvg}}) {
      packKey(packer, key);
      packBlob<float>(packer, *curve);
    }
    // Onsets are stored as parallel columns, where position i of each belongs to the same onset.
    // The map key and onset.index go into separate columns, since Decode does not require them to
    // be equal.
    std::vector<int> index, rank;
    std::vector<float> strength;
    for (const auto& [frame, onset] : band.onsets) {
      index.push_back(onset.index);
      strength.push_back(onset.strength);
      rank.push_back(onset.rank);
    }
    packKey(packer, "onsets");
    packType(packer, 4, "Onsets");
    packKey(packer, "frame");
    std::vector<int> frames;
    // The second pass over the unchanged map yields the same order, so frames lines up with the
    // three columns above. Decode demands these frames in ascending order.
    for (const auto& entry : band.onsets) frames.push_back(entry.first);
    packBlob<int>(packer, frames);
    packKey(packer, "index");
    packBlob<int>(packer, index);
    packKey(packer, "strength");
    packBlob<float>(packer, strength);
    packKey(packer, "rank");
    packBlob<int>(packer, rank);
  }

  std::vector<int> beatFrames, beatIndex;
  std::vector<float> beatLength, beatBpm;
  for (const auto& [frame, beat] : beats) {
    beatFrames.push_back(frame);
    beatIndex.push_back(beat.index);
    beatLength.push_back(beat.length);
    beatBpm.push_back(beat.bpm);
  }
  packKey(packer, "beatTracker");
  packType(packer, 2, "BeatTracker");
  packKey(packer, "beatIndices");
  packBlob<int>(packer, beatIndices);
  packKey(packer, "beats");
  packType(packer, 4, "Beats");
  packKey(packer, "frame");
  packBlob<int>(packer, beatFrames);
  packKey(packer, "index");
  packBlob<int>(packer, beatIndex);
  packKey(packer, "length");
  packBlob<float>(packer, beatLength);
  packKey(packer, "bpm");
  packBlob<float>(packer, beatBpm);

  std::vector<int> changeFrames;
  std::vector<float> changeValues;
  for (const auto& [frame, value] : changes) {
    changeFrames.push_back(frame);
    changeValues.push_back(value);
  }
  packKey(packer, "segmenter");
  packType(packer, 2, "Segmenter");
  packKey(packer, "changeIndices");
  packBlob<int>(packer, changeIndices);
  packKey(packer, "changes");
  packType(packer, 2, "Changes");
  packKey(packer, "frame");
  packBlob<int>(packer, changeFrames);
  packKey(packer, "value");
  packBlob<float>(packer, changeValues);

  packKey(packer, "name");
  packer.pack(name);
  packKey(packer, "source");
  packer.pack(source);
  packKey(packer, "length");
  packer.pack(length);
  packKey(packer, "sampleHash");
  packer.pack(sampleHash);

  // The header comes last in time though first in the file, because it needs the length and
  // checksum of the finished payload.
  std::vector<std::uint8_t> bytes(kMagic, kMagic + 4);
  putLittle(bytes, kFormat, 4);
  putLittle(bytes, buffer.size(), 8);
  // The checksum covers the payload only, and its seed 0 must match the one in Decode.
  putLittle(bytes, XXH64(buffer.data(), buffer.size(), 0), 8);
  const auto* begin = reinterpret_cast<const std::uint8_t*>(buffer.data());
  bytes.insert(bytes.end(), begin, begin + buffer.size());
  return bytes;
}

platform::Result<AnalysisCache> AnalysisCache::Decode(std::span<const std::uint8_t> file) {
  try {
    // The size test has to come first: memcmp and the getLittle calls below read the header
    // without checking bounds.
    if (file.size() < kHeaderBytes || std::memcmp(file.data(), kMagic, 4) != 0)
      throw Format("not an analysis cache file");
    if (getLittle(file, 4, 4) != kFormat) throw Format("unknown format");
    const std::span<const std::uint8_t> bytes = file.subspan(kHeaderBytes);
    // The length must match exactly, so a file of 100 bytes has to state 76.
    if (getLittle(file, 8, 8) != bytes.size()) throw Format("truncated or extended");
    if (getLittle(file, 16, 8) != XXH64(bytes.data(), bytes.size(), 0)) throw Format("checksum mismatch");
    // Small limits on containers keep a hostile header from asking for a huge allocation.
    const msgpack::unpack_limit limit(/*array*/ 4096, /*map*/ 64, /*str*/ 1 << 16,
                                      /*bin*/ 0xffffffff, /*ext*/ 0, /*depth*/ 8);
    // The root and all objects under it belong to handle, which must stay alive until the last
    // member is read. The binary limit can be left wide since those members only refer to bytes
    // already in memory.
    msgpack::object_handle handle = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                                                    referenceBuffer, nullptr, limit);
    const msgpack::object& root = handle.get();
    expectType(root, "AnalysisCache");
    if (member(root, "format").as<int>() != kFormat) throw Format("unknown format");

    AnalysisCache cache;
    cache.name = text(root, "name");
    cache.source = text(root, "source");
    cache.length = member(root, "length").as<int>();
    cache.sampleHash = member(root, "sampleHash").as<std::uint64_t>();
    // This has to precede the cast: -1 as a size_t would be a huge expected length.
    if (cache.length < 0) throw Format("negative length");
    const auto length = static_cast<std::size_t>(cache.length);

    const msgpack::object& bands = member(root, "analyses");
    if (bands.type != msgpack::type::ARRAY) throw Format("\"analyses\" is not a list");
    for (const msgpack::object& band : std::span(bands.via.array.ptr, bands.via.array.size)) {
      expectType(band, "AnalysisData");
      StoredAnalysis& stored = cache.analyses.emplace_back();
      stored.name = text(band, "name");
      stored.magnitude = blob<float>(band, "magnitude");
      stored.flux = blob<float>(band, "flux");
      stored.magnitudeSmooth = blob<float>(band, "magnitudeSmooth");
      stored.magnitudeAvg = blob<float>(band, "magnitudeAvg");
      // Each curve holds one value per frame, so a track of 6 frames needs exactly 6 values, or 24
      // bytes, in all four.
      for (const auto* curve :
           {&stored.magnitude, &stored.flux, &stored.magnitudeSmooth, &stored.magnitudeAvg}) {
        requireSize(curve->size(), length, "a curve of " + stored.name);
        requireFinite(*curve, "a curve of " + stored.name);
      }
      const msgpack::object& onsets = member(band, "onsets");
      expectType(onsets, "Onsets");
      const auto frames = blob<int>(onsets, "frame");
      const auto index = blob<int>(onsets, "index");
      const auto strength = blob<float>(onsets, "strength");
      const auto rank = blob<int>(onsets, "rank");
      // Equal column lengths are established before the loop below indexes all of them by the same
      // i.
      for (std::size_t n : {index.size(), strength.size(), rank.size()})
        requireSize(n, frames.size(), "onsets");
      requireFrames(frames, cache.length, true, "onsets of " + stored.name);
      // Unlike the frames that serve as keys, these may repeat or come in any order; they only
      // have to lie in the track.
      requireFrames(index, cache.length, false, "onsets of " + stored.name);
      requireFinite(strength, "onsets of " + stored.name);
      stored.onsets.reserve(frames.size());
      for (std::size_t i = 0; i < frames.size(); ++i) {
        stored.onsets.insertOrAssign(frames[i], Onset{index[i], strength[i], rank[i]});
      }
    }

    const msgpack::object& tracker = member(root, "beatTracker");
    expectType(tracker, "BeatTracker");
    cache.beatIndices = blob<int>(tracker, "beatIndices");
    const msgpack::object& beats = member(tracker, "beats");
    expectType(beats, "Beats");
    const auto beatFrames = blob<int>(beats, "frame");
    const auto beatIndex = blob<int>(beats, "index");
    const auto beatLength = blob<float>(beats, "length");
    const auto beatBpm = blob<float>(beats, "bpm");
    for (std::size_t n : {beatIndex.size(), beatLength.size(), beatBpm.size()}) {
      requireSize(n, beatFrames.size(), "beats");
    }
    requireFrames(cache.beatIndices, cache.length, true, "beat indices");
    requireFrames(beatFrames, cache.length, true, "beats");
    requireFrames(beatIndex, cache.length, false, "beats");
    requireFinite(beatLength, "beat lengths");
    for (float bpm : beatBpm) {
      // Written as a negated range so that NaN, for which both comparisons are false, is refused
      // as well. Both 0 and 199 pass.
      if (!(bpm >= 0 && bpm <= 199)) throw Format("a beat's tempo is outside 0 to 199 BPM");
    }
    for (std::size_t i = 0; i < beatFrames.size(); ++i) {
      cache.beats.insertOrAssign(beatFrames[i], Beat{beatLength[i], beatBpm[i], beatIndex[i]});
    }

    const msgpack::object& segmenter = member(root, "segmenter");
    expectType(segmenter, "Segmenter");
    cache.changeIndices = blob<int>(segmenter, "changeIndices");
    const msgpack::object& changes = member(segmenter, "changes");
    expectType(changes, "Changes");
    const auto changeFrames = blob<int>(changes, "frame");
    const auto changeValues = blob<float>(changes, "value");
    requireSize(changeValues.size(), changeFrames.size(), "changes");
    // Order is not required here, while the frames that key the changes map must ascend.
    requireFrames(cache.changeIndices, cache.length, false, "loudness changes");
    requireFrames(changeFrames, cache.length, true, "loudness changes");
    requireFinite(changeValues, "loudness changes");
    for (std::size_t i = 0; i < changeFrames.size(); ++i)
      cache.changes.insertOrAssign(changeFrames[i], changeValues[i]);
    return cache;
  } catch (const std::bad_cast&) {  // msgpack::type_error: a member of the wrong type
    // This handler must stand before the one for std::exception, the base of std::bad_cast, or it
    // would not be reached.
    return platform::Result<AnalysisCache>::failure("a member has the wrong type");
  } catch (const std::exception& e) {  // insufficient bytes, parse errors, limits, Format
    return platform::Result<AnalysisCache>::failure(e.what());
  }
}

// The folder is made first, and a failure there is returned before anything is encoded. Writing
// again with the same name and source targets the same path.
platform::Status AnalysisCache::Write(const std::filesystem::path& folder) const {
  if (platform::Status made = platform::FileSystem::createFolders(folder); !made) return made;
  const std::vector<std::uint8_t> bytes = Encode();
  return platform::AtomicFile::writeBytes(PathFor(folder, name, source), bytes);
}

// The size limit is handed to the file reader, ahead of any decoding. A read error is passed on
// with its own text, and a decoding error comes from Decode.
platform::Result<AnalysisCache> AnalysisCache::Read(const std::filesystem::path& file,
                                                    std::uint64_t maxBytes) {
  auto bytes = platform::AtomicFile::readBytes(file, maxBytes);
  if (!bytes) return platform::Error{bytes.error()};
  return Decode(*bytes);
}

// Neither Read nor Decode compares the stored sampleHash with any audio, so telling whether a
// cache still fits its samples is left to the caller.
std::uint64_t AnalysisCache::HashSamples(std::span<const float> samples, int channels) {
  return SampleHash::ofMix(samples, channels);
}

}  // namespace dojo::analysis
