// The bands' sums reduced from pieces as a reader in parts hands them on equal those of the
// spectra of the whole mixed track, however the parts fall and whatever was handed on twice; so
// does the samples' hash, unless a piece was only partly handed on again.
#include "analysis/StreamedBands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "analysis/FrameSpectrum.h"
#include "analysis/OnsetAnalysis.h"
#include "analysis/RhythmAnalyzer.h"
#include "analysis/SampleHash.h"
#include "analysis/SignalUtil.h"

namespace dojo::analysis {
namespace {

constexpr int kChannels = 2;

std::vector<float> noisyStereo(std::int64_t frames, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
  std::vector<float> samples(static_cast<std::size_t>(frames * kChannels));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = noise(random) + 0.5f * static_cast<float>(std::sin(0.01 * static_cast<double>(i / 2)));
  return samples;
}

// What the analysis of a whole decoded track sums: the first `decoded` frames, silence after.
std::vector<float> expectedSums(std::vector<float> stereo, std::int64_t decoded) {
  std::fill(stereo.begin() + decoded * kChannels, stereo.end(), 0.0f);
  std::vector<float> mono(stereo.size() / kChannels);
  SignalUtil::ToMono(stereo, mono, kChannels);
  FrameSpectrum spectrum(1, /*premixed=*/true);
  std::vector<float> sums;
  const auto bands = RhythmAnalyzer::standardBands();
  for (int f = 0; f < static_cast<int>(mono.size() / FrameSpectrum::kFrameSize); ++f) {
    const auto magnitudes = spectrum.Compute(mono, f);
    for (const OnsetBand& band : bands)
      sums.push_back(OnsetAnalysis(band.start, band.end, "").BandSum(magnitudes));
  }
  return sums;
}

// One piece: part, first sample frame, frames; `wrong` hands on other samples there.
struct Piece {
  std::size_t part;
  std::int64_t at;
  std::int64_t frames;
  bool wrong = false;
};

struct Case {
  const char* name;
  std::int64_t frames;   // of the track
  std::int64_t decoded;  // what the read decoded
  std::vector<Piece> pieces;
  bool hashKnown = true;
  // A part handed on again from inside a piece is not what a reader does (it starts again from
  // the part's start): the windows across that start are not kept, only the hash is checked.
  bool sumsChecked = true;
};

// Pieces of `length` frames from `from` to `to` for `part`.
std::vector<Piece> run(std::size_t part, std::int64_t from, std::int64_t to, std::int64_t length,
                       bool wrong = false) {
  std::vector<Piece> pieces;
  for (std::int64_t at = from; at < to; at += length)
    pieces.push_back({part, at, std::min(length, to - at), wrong});
  return pieces;
}

std::vector<Piece> joined(std::vector<std::vector<Piece>> runs) {
  std::vector<Piece> all;
  for (auto& r : runs) all.insert(all.end(), r.begin(), r.end());
  return all;
}

// Three parts decoded at once: their pieces interleaved as threads would hand them on.
std::vector<Piece> interleaved(std::int64_t a, std::int64_t b, std::int64_t end, std::int64_t length) {
  const auto first = run(0, 0, a, length), second = run(1, a, b, length), third = run(2, b, end, length);
  std::vector<Piece> all;
  for (std::size_t i = 0; i < std::max({first.size(), second.size(), third.size()}); ++i) {
    for (const auto* part : {&third, &first, &second})
      if (i < part->size()) all.push_back((*part)[i]);
  }
  return all;
}

TEST(StreamedBands, SumsEqualThoseOfTheWholeTrackWhereverThePartsFall) {
  const Case cases[] = {
      {"one part in pieces", 200000, 200000, run(0, 0, 200000, 7000)},
      {"three parts at once", 300000, 300000, interleaved(100003, 211111, 300000, 9000)},
      {"a part handed on wrongly, then again from its start", 300000, 300000,
       joined({run(0, 0, 100000, 8000), run(1, 100000, 200000, 8000, true), run(2, 200000, 300000, 8000),
               run(1, 100000, 200000, 5000)})},
      {"the first part's decoder going on alone after a join failed", 300000, 300000,
       joined({run(0, 0, 100000, 8000), run(1, 100000, 200000, 8000, true),
               run(2, 200000, 300000, 8000, true), run(1, 100000, 300000, 6000)})},
      {"parts shorter than a spectrum window", 30000, 30000,
       joined({run(0, 0, 1000, 1000), run(1, 1000, 1700, 700), run(2, 1700, 2500, 800),
               run(3, 2500, 30000, 4000)})},
      {"a read that ended early", 200000, 150000, run(0, 0, 150000, 10000)},
      {"a track shorter than one window", 1500, 1500, run(0, 0, 1500, 1000)},
      {"a piece handed on again only in part", 200000, 200000,
       joined({run(0, 0, 200000, 8000), run(1, 105000, 200000, 8000)}), /*hashKnown=*/false,
       /*sumsChecked=*/false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> stereo = noisyStereo(c.frames, 5);
    const std::vector<float> other = noisyStereo(c.frames, 9);
    StreamedBands bands(c.frames, kChannels, RhythmAnalyzer::standardBands());
    const platform::AudioPieces pieces = bands.pieces(0);
    double progress = 0;
    bool fell = false;
    for (const Piece& p : c.pieces) {
      const auto& from = p.wrong ? other : stereo;
      pieces.decoded(p.part, p.at,
                     std::span<const float>(from).subspan(static_cast<std::size_t>(p.at * kChannels),
                                                          static_cast<std::size_t>(p.frames * kChannels)));
      fell = fell || bands.progress() < progress;
      progress = bands.progress();
    }
    EXPECT_FALSE(fell);
    EXPECT_FALSE(bands.finished());
    bands.finish(c.decoded);
    ASSERT_TRUE(bands.finished());
    EXPECT_EQ(bands.progress(), 1.0);
    std::vector<float> clip = stereo;
    std::fill(clip.begin() + c.decoded * kChannels, clip.end(), 0.0f);
    if (c.hashKnown)
      EXPECT_EQ(bands.sampleHash(), SampleHash::ofMix(clip, kChannels));
    else
      EXPECT_FALSE(bands.sampleHash().has_value());
    if (!c.sumsChecked) continue;
    const std::vector<float> expected = expectedSums(stereo, c.decoded);
    ASSERT_EQ(static_cast<std::size_t>(bands.frames()) * bands.bandCount(), expected.size());
    int differing = 0;
    for (int f = 0; f < bands.frames(); ++f) {
      const auto got = bands.sums(f);
      if (std::memcmp(got.data(), expected.data() + static_cast<std::size_t>(f) * bands.bandCount(),
                      got.size_bytes()) != 0)
        ++differing;
    }
    EXPECT_EQ(differing, 0) << "of " << bands.frames() << " frames";
  }
}

}  // namespace
}  // namespace dojo::analysis
