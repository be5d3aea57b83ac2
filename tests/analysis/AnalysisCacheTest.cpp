// The analysis cache through the analyzer: a reload equals the fresh analysis and is ready in
// the frame of LoadClip; files that do not fit the track are ignored and replaced.
#include "analysis/AnalysisCache.h"
#include "analysis/SampleHash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/helpers/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileSystem.h"
#include "support/AnalyzerHarness.h"
#include "support/TempFolder.h"

namespace dojo::analysis {
namespace {

using test::AnalyzerScene;
using test::clickClip;

// Copies a view into a vector so that EXPECT_EQ compares size and elements and can print both
// sides when they differ.
std::vector<float> list(const ListView<float>& view) { return std::vector<float>(view.begin(), view.end()); }

// These overloads turn a value into something with == and a printed form. They stand ahead of
// entries on purpose: for a plain float the template finds only overloads already declared where
// it is defined.
std::tuple<int, float, int> fields(const Onset& o) { return {o.index, o.strength, o.rank}; }
std::tuple<int, float, float> fields(const Beat& b) { return {b.index, b.length, b.bpm}; }
float fields(float value) { return value; }

// The path is derived from both name and source, so a test that sets a clip's source has to do so
// before asking for its file.
std::filesystem::path cacheFile(const std::filesystem::path& folder, const platform::AudioClip& clip) {
  return AnalysisCache::PathFor(folder, clip.name, clip.source);
}

platform::Result<AnalysisCache> readCache(const std::filesystem::path& folder,
                                          const platform::AudioClip& clip) {
  return AnalysisCache::Read(cacheFile(folder, clip), platform::dataFileMaxBytes);
}

// Flattens a map into key and value pairs in iteration order, so one comparison covers the number
// of entries, their keys, their order and their contents.
template <class K, class V>
auto entries(const ReadOnlyMap<K, V>& map) {
  // The element type follows from the overload that is picked: a tuple for Onset and Beat, a plain
  // float for the changes.
  std::vector<std::pair<K, decltype(fields(std::declval<V>()))>> out;
  for (const auto& [key, value] : map) out.emplace_back(key, fields(value));
  return out;
}

TEST(AnalysisCache, ReloadEqualsTheFreshAnalysisAndIsReadyInTheFrameOfLoading) {
  platform::test::TempFolder folder;
  const auto clip = clickClip("song", 120, 20, 2);
  AnalyzerScene fresh(folder.path());
  // The two scenes register different bands on purpose. Here onlyInFile takes the place after
  // extra, in the reloading scene onlyHere does; matching stored bands by position instead of by
  // name would hand onlyHere the onsets of onlyInFile.
  fresh.analyzer.AddAnalysis(100, 200, "extra");
  fresh.analyzer.AddAnalysis(5, 25, "onlyInFile");
  fresh.analyzer.NewSong(clip);
  ASSERT_TRUE(fresh.runUntilReady());
  // Asserted first, because without a file the second scene would run an ordinary pass and the
  // failures further down would not show the cause.
  ASSERT_TRUE(platform::FileSystem::exists(cacheFile(folder.path(), *clip)));
  // Keeps the comparison of the beat maps from passing with two empty maps.
  ASSERT_GT(fresh.analyzer.beats().count(), 0u);

  AnalyzerScene reload(folder.path());
  reload.analyzer.AddAnalysis(100, 200, "extra");
  reload.analyzer.AddAnalysis(0, 10, "onlyHere");
  // -1 tells "never raised" apart from any real frame number. The listener has to be attached
  // before the frame that loads the clip, since the event is expected within that frame.
  int readyFrame = -1;
  reload.analyzer.onReadyToPlay.add(
      [&] { readyFrame = static_cast<int>(reload.engine.time().frameCount()); });
  reload.analyzer.NewSong(clip);
  reload.frame();  // the frame in which the pending track change loads the clip
  EXPECT_EQ(readyFrame, 1);
  EXPECT_TRUE(reload.analyzer.analysisComplete());
  EXPECT_EQ(reload.analyzer.lastAnalyzedFrame(), reload.analyzer.totalFrames());  // no pass ran

  for (const char* name : {"low", "mid", "high", "all", "extra"}) {
    SCOPED_TRACE(name);
    const AnalysisData& a = *fresh.analyzer.GetAnalysis(name);
    const AnalysisData& b = *reload.analyzer.GetAnalysis(name);
    // Equality is exact, with no tolerance: the curves are stored as they were computed, so even a
    // difference in the last bit means that something was lost on the way.
    EXPECT_EQ(list(a.magnitude), list(b.magnitude));
    EXPECT_EQ(list(a.flux), list(b.flux));
    EXPECT_EQ(list(a.magnitudeSmooth), list(b.magnitudeSmooth));
    EXPECT_EQ(list(a.magnitudeAvg), list(b.magnitudeAvg));
    EXPECT_EQ(entries(a.onsets), entries(b.onsets));
  }
  EXPECT_EQ(entries(fresh.analyzer.beats()), entries(reload.analyzer.beats()));
  EXPECT_EQ(entries(fresh.analyzer.changes()), entries(reload.analyzer.changes()));
  // Frame 100 need not be a beat itself, so this goes through the grid query instead of the
  // entries compared above.
  EXPECT_EQ(reload.analyzer.GetBeat(100).bpm, fresh.analyzer.GetBeat(100).bpm);
  // A band only in the analyzer keeps the zeros of its fresh start.
  const AnalysisData& onlyHere = *reload.analyzer.GetAnalysis("onlyHere");
  // The curves cover the whole track although the file holds nothing for this band, so a reader
  // can index them by any frame of the track.
  EXPECT_EQ(onlyHere.magnitude.size(), static_cast<std::size_t>(reload.analyzer.totalFrames()));
  EXPECT_EQ(onlyHere.onsets.count(), 0u);
}

TEST(AnalysisCache, FilesThatDoNotFitTheTrackAreIgnoredAndReplaced) {
  const auto clip = clickClip("song", 120, 12);
  // One analysis frame spans 1470 clip frames, and the integer division drops an incomplete last
  // one. The result has to agree with the length the analyzer stores, which is compared at the end
  // of each case.
  const int frames = static_cast<int>(clip->frames / 1470);
  const std::uint64_t hash = AnalysisCache::HashSamples(clip->samples, clip->channels);
  // Builds a well-formed file with no bands and no beats, so the mismatch cases disagree with the
  // track in nothing but length or hash.
  auto record = [&](int length, std::uint64_t sampleHash) {
    AnalysisCache cache;
    cache.name = "song";
    cache.length = length;
    cache.sampleHash = sampleHash;
    return cache.Encode();
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* logged;  // empty: nothing to log
  };
  const std::vector<std::uint8_t> valid = record(frames, hash);
  // The first three entries are proper encoder output that disagrees with the track; the other
  // four are bytes that must fail to decode. hash ^ 1 flips a single bit, so the nearest possible
  // wrong hash has to be turned down too.
  const std::vector<Case> cases = {
      {"one frame too long", record(frames + 1, hash), ""},
      {"one frame too short", record(frames - 1, hash), ""},
      {"other samples", record(frames, hash ^ 1), "belongs to other samples"},
      {"truncated", std::vector<std::uint8_t>(valid.begin(), valid.begin() + valid.size() / 2),
       "cannot be read"},
      {"garbage", std::vector<std::uint8_t>(300, 0xc1), "cannot be read"},
      {"empty", {}, "cannot be read"},
      {"a list for an object", {0x93, 0x01, 0x02, 0x03}, "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, since the pass at the end of a case leaves a valid file that the
    // next one would load.
    platform::test::TempFolder folder;
    // The file must be in place before the first frame of the scene, because that is when the
    // track change looks for it.
    ASSERT_TRUE(platform::AtomicFile::writeBytes(cacheFile(folder.path(), *clip), c.bytes));
    platform::log::startCapture();
    AnalyzerScene scene(folder.path());
    scene.analyzer.NewSong(clip);
    scene.frame();
    EXPECT_FALSE(scene.analyzer.isReady());  // a pass runs instead
    ASSERT_TRUE(scene.runUntilReady());
    if (*c.logged) {
      EXPECT_TRUE(platform::log::capturedContains(c.logged));
    }
    platform::log::stopCapture();
    EXPECT_GT(scene.analyzer.all().onsets.count(), 0u);
    // Reads the file back from disk, so the checks below see what a later start would load and not
    // what the analyzer holds in memory.
    auto rewritten = readCache(folder.path(), *clip);
    ASSERT_TRUE(rewritten.ok()) << rewritten.error();
    EXPECT_EQ(rewritten->length, frames);
    EXPECT_EQ(rewritten->sampleHash, hash);
    // The planted records hold no bands, so finding low, mid, high and all here shows that the
    // pass has written the file anew.
    EXPECT_EQ(rewritten->analyses.size(), 4u);
  }
}

// A damaged file is refused whole, logged, and replaced by the pass with the same bytes a
// fresh analysis writes: a flipped bit anywhere (header, checksum, names, curves, the grid), a
// file of the old format, and a 1 GiB file, which is refused before it is read.
TEST(AnalysisCache, DamagedFilesAreRefusedLoggedAndRewritten) {
  const auto clip = clickClip("song", 120, 12);
  // Set before the first cacheFile call, as the source is part of what the path is made from. The
  // same clip serves every case below, so they all share one file name.
  clip->source = "/music/song.flac";
  platform::test::TempFolder original;
  AnalyzerScene first(original.path());
  first.analyzer.NewSong(clip);
  ASSERT_TRUE(first.runUntilReady());
  const auto written = platform::AtomicFile::readBytes(cacheFile(original.path(), *clip));
  ASSERT_TRUE(written.ok()) << written.error();
  // The damage functions keep a reference to these bytes, so the vector has to outlive the list of
  // cases.
  const std::vector<std::uint8_t>& good = *written;
  const std::size_t n = good.size();

  struct Case {
    std::string what;
    std::function<void(const std::filesystem::path&)> damage;
    const char* logged;
  };
  std::vector<Case> cases;
  // The old format case below drops 24 bytes as the header, so offsets 0 to 20 hit the header and
  // 24 is the first byte behind it. The offsets computed from n spread over the content up to the
  // last byte. 13 offsets with 2 bits each make 26 cases.
  for (const std::size_t at :
       {std::size_t{0}, std::size_t{5}, std::size_t{9}, std::size_t{20}, std::size_t{24}, std::size_t{40},
        n / 5, n / 3, n / 2, 2 * n / 3, n - 40, n - 9, n - 1}) {
    for (const int bit : {0, 7}) {
      // The offset and the bit are captured by value because both loop variables are gone by the
      // time the case runs.
      cases.push_back({"bit " + std::to_string(bit) + " of byte " + std::to_string(at),
                       [&good, at, bit](const std::filesystem::path& file) {
                         // Works on a copy, as good is also the reference for the rewritten file.
                         std::vector<std::uint8_t> bytes = good;
                         bytes[at] ^= static_cast<std::uint8_t>(1u << bit);
                         ASSERT_TRUE(platform::AtomicFile::writeBytes(file, bytes));
                       },
                       "cannot be read"});
    }
  }
  cases.push_back({"format 2 (no header)",
                   [&good](const std::filesystem::path& file) {
                     // Leaves the content intact and takes away only the header, so the refusal
                     // has to come from the missing header and not from broken data.
                     ASSERT_TRUE(platform::AtomicFile::writeBytes(
                         file, std::vector<std::uint8_t>(good.begin() + 24, good.end())));
                   },
                   "not an analysis cache file"});
  cases.push_back({"1 GiB",
                   [&good](const std::filesystem::path& file) {
                     ASSERT_TRUE(platform::AtomicFile::writeBytes(file, good));
                     // Growing the file keeps the good bytes at its front. The expected message is
                     // about the size, so the limit has to be applied before anything looks at the
                     // content.
                     std::filesystem::resize_file(file, std::uintmax_t{1} << 30);  // sparse
                   },
                   "larger than the limit"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::test::TempFolder folder;
    const auto file = cacheFile(folder.path(), *clip);
    c.damage(file);
    platform::log::startCapture();
    AnalyzerScene scene(folder.path());
    scene.analyzer.NewSong(clip);
    scene.frame();
    EXPECT_FALSE(scene.analyzer.isReady());  // a pass runs instead
    ASSERT_TRUE(scene.runUntilReady());
    EXPECT_TRUE(platform::log::capturedContains(c.logged));
    platform::log::stopCapture();
    // Byte equality asks for a repeatable analysis and a repeatable encoding: anything that
    // changes from run to run, such as a time or an unstable order, must stay out of the file. A
    // failed read turns into an empty vector and fails here.
    EXPECT_EQ(platform::AtomicFile::readBytes(file).valueOr({}), good);
  }
}

// Files whose checksum holds but whose content no analysis makes are refused on decoding.
TEST(AnalysisCache, ImplausibleContentIsRefused) {
  // Returns a small cache that passes all checks. Each case then spoils one thing in a new copy,
  // so a refusal can be traced to that one change.
  const auto plausible = [] {
    AnalysisCache cache;
    cache.name = "song";
    // With a length of 4 the valid frames are 0 to 3, which makes 4 the first index past the end
    // in the onset and change cases.
    cache.length = 4;
    StoredAnalysis& band = cache.analyses.emplace_back();
    band.name = "all";
    band.magnitude = band.flux = band.magnitudeSmooth = band.magnitudeAvg = {0, 1, 2, 3};
    band.onsets.insertOrAssign(1, Onset{1, 0.5f, 1});
    cache.beatIndices = {0, 2};
    // The initializer order is length, bpm, index, so this is a beat at frame 0 that is 2 frames
    // long at 120 BPM. The index repeats the key of the map.
    cache.beats.insertOrAssign(0, Beat{2, 120, 0});
    cache.beats.insertOrAssign(2, Beat{2, 120, 2});
    cache.changeIndices = {3};
    cache.changes.insertOrAssign(3, 0.5f);
    return cache;
  };
  // The control case: if the unspoiled cache were refused as well, the refusals below would prove
  // nothing.
  ASSERT_TRUE(AnalysisCache::Decode(plausible().Encode()).ok());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<std::pair<const char*, std::function<void(AnalysisCache&)>>> cases = {
      {"a NaN magnitude", [&](AnalysisCache& c) { c.analyses[0].magnitude[2] = nan; }},
      {"an infinite flux", [&](AnalysisCache& c) { c.analyses[0].flux[0] = -inf; }},
      {"an onset past the end",
       [](AnalysisCache& c) {
         c.analyses[0].onsets.insertOrAssign(4, Onset{4, 1, 1});
       }},
      {"an onset before the start",
       [](AnalysisCache& c) {
         c.analyses[0].onsets.insertOrAssign(-1, Onset{-1, 1, 1});
       }},
      {"an onset of NaN strength",
       [&](AnalysisCache& c) {
         c.analyses[0].onsets.insertOrAssign(2, Onset{2, nan, 1});
       }},
      {"beat indices out of order",
       [](AnalysisCache& c) {
         // The same two indices as before, only swapped: both are in range, so the order alone has
         // to cause the refusal.
         c.beatIndices = {2, 0};
       }},
      {"a beat index past the end", [](AnalysisCache& c) { c.beatIndices.push_back(7); }},
      {"a beat past the end",
       [](AnalysisCache& c) {
         // Frame 9 goes into the map only, while the case before it touches only the index list.
         // The two hold frames separately, so each needs its own range check.
         c.beats.insertOrAssign(9, Beat{2, 120, 9});
       }},
      {"a tempo of 250 BPM",
       [](AnalysisCache& c) {
         // Overwrites the existing beat at frame 2, so keys and indices stay consistent and the
         // tempo is the only thing wrong.
         c.beats.insertOrAssign(2, Beat{2, 250, 2});
       }},
      {"a negative tempo",
       [](AnalysisCache& c) {
         c.beats.insertOrAssign(2, Beat{2, -1, 2});
       }},
      {"a NaN tempo",
       [&](AnalysisCache& c) {
         c.beats.insertOrAssign(2, Beat{2, nan, 2});
       }},
      {"an infinite beat length",
       [&](AnalysisCache& c) {
         c.beats.insertOrAssign(2, Beat{inf, 120, 2});
       }},
      {"a change past the end", [](AnalysisCache& c) { c.changeIndices.push_back(4); }},
      {"a NaN change", [&](AnalysisCache& c) { c.changes.insertOrAssign(3, nan); }},
  };
  for (const auto& [what, spoil] : cases) {
    SCOPED_TRACE(what);
    AnalysisCache cache = plausible();
    spoil(cache);
    // Going through Encode gives the spoiled content a matching checksum, so Decode gets as far as
    // its checks of the values. This relies on Encode writing what it is given without checking
    // it.
    const auto decoded = AnalysisCache::Decode(cache.Encode());
    EXPECT_FALSE(decoded.ok());
  }
}

// Tracks of one file name from different files, or one name with two extensions, keep a cache
// file each: loading one after the other reloads both without a pass.
TEST(AnalysisCache, SameFileNameFromTwoSourcesDoesNotEvict) {
  platform::test::TempFolder folder;
  const std::vector<std::pair<std::string, std::string>> sources = {{"01 Track", "/music/a/01 Track.mp3"},
                                                                    {"01 Track", "/music/b/01 Track.mp3"},
                                                                    {"x", "/music/x.mp3"},
                                                                    {"x", "/music/x.wav"}};
  std::vector<std::shared_ptr<platform::AudioClip>> clips;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    // The second argument runs through 100, 110, 120 and 130, which gives each clip its own
    // samples. If two clips shared a file, the one written first would then find a hash that is
    // not its own.
    clips.push_back(clickClip(sources[i].first, 100 + 10 * static_cast<double>(i), 6));
    clips.back()->source = sources[i].second;
    AnalyzerScene scene(folder.path());
    scene.analyzer.NewSong(clips.back());
    ASSERT_TRUE(scene.runUntilReady());
  }
  // A separate loop, started once all four files are written: checking each clip right after its
  // own pass would succeed even if the next one overwrote it.
  for (const auto& clip : clips) {
    SCOPED_TRACE(clip->source);
    AnalyzerScene scene(folder.path());
    scene.analyzer.NewSong(clip);
    // One frame is enough for a stored analysis, while a pass is not finished after it, as the
    // tests above check.
    scene.frame();
    EXPECT_TRUE(scene.analyzer.isReady());  // from its own file, with no pass
  }
}

// Any one changed sample, a swap of two samples or one more sample gives another hash; equal
// samples give equal hashes. A stereo clip is hashed as its mix: channels swapped are the same
// analysis and the same hash, a changed channel another.
TEST(AnalysisCache, SampleHashSeesEveryChange) {
  // 43 samples are five groups of eight and three left over, so a hash that works in groups also
  // has to take in an incomplete tail.
  std::vector<float> samples(8 * 5 + 3);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(float(i) * 0.37f);
  const std::uint64_t original = SampleHash::of(samples);
  // A copy lies at another address, so this shows that the hash depends on the values alone.
  EXPECT_EQ(SampleHash::of(std::vector<float>(samples)), original);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The smallest possible step upwards, a flipped sign and silence: one change that barely
    // alters the value and two that alter it a lot.
    for (float changed : {std::nextafter(samples[i], 2.0f), -samples[i], 0.0f}) {
      // Sample 0 is sin(0), so its negation and 0.0f both compare equal to it and are skipped;
      // only the step upwards is tried there.
      if (changed == samples[i]) continue;
      std::vector<float> other = samples;
      other[i] = changed;
      EXPECT_NE(SampleHash::of(other), original) << "sample " << i;
    }
    if (i + 1 < samples.size()) {
      std::vector<float> swapped = samples;
      std::swap(swapped[i], swapped[i + 1]);
      EXPECT_NE(SampleHash::of(swapped), original) << "swap at " << i;
    }
  }
  std::vector<float> longer = samples;
  longer.push_back(0.0f);
  // The added sample is zero, so the length has to enter the hash and not only the sum of the
  // contents.
  EXPECT_NE(SampleHash::of(longer), original);
  std::vector<float> zeros(16, 0.0f);
  EXPECT_NE(SampleHash::of(zeros), SampleHash::of(std::span(zeros).first(8)));

  std::vector<float> stereo(2 * 5000);
  for (std::size_t i = 0; i < stereo.size(); ++i)
    stereo[i] = std::sin(float(i) * 0.013f) * (i % 2 ? 0.5f : 0.9f);
  const std::uint64_t mix = AnalysisCache::HashSamples(stereo, 2);
  std::vector<float> swappedChannels = stereo;
  // Exchanges left and right within each interleaved pair. The two channels have different levels,
  // 0.9 and 0.5, so the buffer really changes.
  for (std::size_t i = 0; i + 1 < stereo.size(); i += 2)
    std::swap(swappedChannels[i], swappedChannels[i + 1]);
  EXPECT_EQ(AnalysisCache::HashSamples(swappedChannels, 2), mix);
  std::vector<float> louderRight = stereo;
  // An odd index is the right channel: 4097 = 2 * 2048 + 1, so this is frame 2048 of the mix.
  louderRight[4097] += 0.25f;  // past the first block of the mix
  EXPECT_NE(AnalysisCache::HashSamples(louderRight, 2), mix);
}

// Parts of a track hashed on their own, in any order and cut anywhere, merge into the hash of
// the whole; silence added by count equals zeros added as samples.
TEST(AnalysisCache, SampleHashOfPartsInAnyOrderIsTheWhole) {
  std::vector<float> samples(1000);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::cos(float(i) * 0.11f);
  // The last 100 samples are zeroed so that the part starting at 900 can be given as a count of
  // silent samples.
  std::fill(samples.begin() + 900, samples.end(), 0.0f);
  const std::uint64_t whole = SampleHash::of(samples);
  // Each row is a list of from and to pairs in the order they are merged. A row covers 0 to 1000
  // without gap or overlap, which the equality with the whole depends on; the third one cuts off a
  // single sample at both ends.
  const std::vector<std::vector<std::size_t>> cutsInOrderAdded = {
      {0, 1000}, {500, 1000, 0, 500}, {999, 1000, 0, 1, 1, 999}, {700, 900, 3, 700, 0, 3, 900, 1000}};
  for (const auto& cuts : cutsInOrderAdded) {
    SampleHash total;
    for (std::size_t k = 0; k + 1 < cuts.size(); k += 2) {
      SampleHash part;
      const std::size_t from = cuts[k], to = cuts[k + 1];
      // The whole was hashed from real zeros, so a match also shows that counted silence leaves
      // the same trace as zeros passed in as samples.
      if (from == 900)
        part.addSilence(900, 100);
      else
        part.add(static_cast<std::int64_t>(from), std::span<const float>(samples).subspan(from, to - from));
      total.merge(part);
    }
    EXPECT_EQ(total.value(), whole) << "cuts from " << cuts[0];
  }
  SampleHash misplaced;
  // The same samples placed one position later: the position belongs to the hash, otherwise parts
  // could be merged in the wrong place unnoticed.
  misplaced.add(1, samples);
  EXPECT_NE(misplaced.value(), whole);
}

TEST(AnalysisCache, EncodingKeepsEveryBitAndTheFileStaysInItsFolder) {
  AnalysisCache cache;
  // A name with path steps has to survive as data and still must not lead the file out of its
  // folder.
  cache.name = "../../escape";
  cache.length = 3;
  StoredAnalysis& band = cache.analyses.emplace_back();
  band.name = "low";
  // Negative zero and a denormal are the values a detour through text or a flush to zero would
  // lose.
  band.magnitude = {-0.0f, 1e-40f, 3.5f};
  band.flux = {0, -1, 2};
  band.magnitudeSmooth = {1, 2, 3};
  band.magnitudeAvg = {0.25f, 0.5f, 0.75f};
  band.onsets.insertOrAssign(2, Onset{2, 0.5f, 3});
  cache.beatIndices = {1, 2};
  cache.beats.insertOrAssign(1, Beat{15.5f, 116, 1});
  cache.changeIndices = {2};
  cache.changes.insertOrAssign(2, -0.4f);

  auto decoded = AnalysisCache::Decode(cache.Encode());
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  // -0.0f compares equal to 0.0f, so only the sign bit can show that it was kept.
  EXPECT_TRUE(std::signbit(decoded->analyses[0].magnitude[0]));
  EXPECT_EQ(decoded->analyses[0].magnitude[1], 1e-40f);
  EXPECT_EQ(decoded->analyses[0].onsets.find(2)->rank, 3);
  EXPECT_EQ(decoded->beats.find(1)->length, 15.5f);
  EXPECT_EQ(decoded->changes.find(2) ? *decoded->changes.find(2) : 0.0f, -0.4f);
  EXPECT_EQ(decoded->name, "../../escape");

  platform::test::TempFolder folder;
  // The cache subfolder is not created by the test, so writing has to work with a folder that is
  // not there yet.
  const auto path = AnalysisCache::PathFor(folder / "cache", cache.name, cache.source);
  EXPECT_EQ(path.parent_path(), folder / "cache");
  ASSERT_TRUE(cache.Write(folder / "cache").ok());
  EXPECT_TRUE(AnalysisCache::Read(path, platform::dataFileMaxBytes).ok());
}

}  // namespace
}  // namespace dojo::analysis
