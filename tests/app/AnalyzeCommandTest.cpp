// The analyze command end to end: a click track written as WAV, parsed through the command line,
// analysed, printed as JSON; files that cannot be decoded exit with 2 and one line.
#include "app/AnalyzeCommand.h"

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/decoding/PcmStream.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileSystem.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

void writeClickWav(const std::filesystem::path& path, int bpm, int seconds) {
  constexpr int rate = 44100;
  std::vector<float> samples(static_cast<std::size_t>(rate) * seconds * 2, 0.0f);
  for (long start = 0; start < rate * seconds; start += rate * 60 / bpm) {
    for (int i = 0; i < rate * 15 / 1000 && start + i < rate * seconds; ++i) {
      const double t = double(i) / rate;
      samples[2 * (start + i)] = samples[2 * (start + i) + 1] =
          static_cast<float>(0.8 * std::exp(-t * 200) * std::sin(2 * M_PI * 1000 * t));
    }
  }
  platform::Pcm16Stream pcm;
  pcm.format.channels = 2;
  pcm.format.sampleRate = rate;
  pcm.format.bitsPerSample = 16;
  platform::appendPcm16(pcm.bytes, samples.data(), samples.size());
  ASSERT_TRUE(platform::AtomicFile::writeBytes(path, platform::writeWav(pcm)).ok());
}

// Parses the command line with the analyze command added, as the program does.
int run(std::vector<std::string> args, const LaunchOptions& options) {
  CLI::App app;
  std::string dataDir;
  app.add_option("--data-dir", dataDir);
  addAnalyzeCommand(app);
  args.insert(args.begin(), "downbeat");
  if (!options.dataDir.empty()) args.insert(args.begin() + 1, {"--data-dir", options.dataDir});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  try {
    app.parse(int(argv.size()), argv.data());
  } catch (const CLI::RuntimeError& e) {
    return e.get_exit_code();
  }
  return 0;
}

TEST(AnalyzeCommand, PrintsTheAnalysisAsJsonAndKeepsTheCacheInTheDataFolder) {
  platform::test::TempFolder folder;
  const auto wav = folder / "clicks.wav";
  writeClickWav(wav, 120, 45);
  LaunchOptions options;
  options.dataDir = (folder / "data").string();
  for (const bool noCache : {true, false}) {
    SCOPED_TRACE(noCache ? "--no-cache" : "cache");
    testing::internal::CaptureStdout();
    std::vector<std::string> args{"analyze", wav.string(), "--json"};
    if (noCache) args.push_back("--no-cache");
    EXPECT_EQ(run(args, options), 0);
    const nlohmann::json out = nlohmann::json::parse(testing::internal::GetCapturedStdout());
    EXPECT_EQ(out["file"], wav.string());
    EXPECT_EQ(out["sampleRate"], 44100);
    EXPECT_EQ(out["channels"], 2);
    EXPECT_EQ(out["totalFrames"], 45 * 30);
    EXPECT_NEAR(out["frameLength"].get<double>(), 1.0 / 30, 1e-6);
    EXPECT_NEAR(out["bpm"].get<double>(), 120, 1);
    ASSERT_GT(out["beats"].size(), 60u);
    EXPECT_TRUE(out["beats"][0].contains("index") && out["beats"][0].contains("length"));
    for (const char* band : {"low", "mid", "high", "all"})
      EXPECT_TRUE(out["onsets"][band].is_array()) << band;
    EXPECT_GT(out["onsets"]["all"].size(), 60u);
    EXPECT_TRUE(out["changes"].is_array());
    EXPECT_LE(out["magnitude"]["min"].get<double>(), out["magnitude"]["avg"].get<double>());
    EXPECT_LE(out["magnitude"]["avg"].get<double>(), out["magnitude"]["max"].get<double>());
    EXPECT_GE(out["seconds"]["decode"].get<double>(), 0);
    EXPECT_EQ(platform::FileSystem::exists(folder / "data" / "cache" / "clicks.rthm"), !noCache);
  }
}

TEST(AnalyzeCommand, FilesThatCannotBeDecodedExitWithTwoAndOneLine) {
  platform::test::TempFolder folder;
  ASSERT_TRUE(
      platform::AtomicFile::writeBytes(folder / "noise.mp3", std::vector<std::uint8_t>(4000, 0x5a)).ok());
  ASSERT_TRUE(platform::AtomicFile::writeBytes(folder / "empty.wav", {}).ok());
  LaunchOptions options;
  options.dataDir = (folder / "data").string();
  for (const auto& file : {folder / "noise.mp3", folder / "empty.wav", folder / "missing.ogg"}) {
    SCOPED_TRACE(file.string());
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"analyze", file.string()}, options), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string last = err.substr(err.rfind("downbeat analyze:"));
    EXPECT_NE(last.find(file.string()), std::string::npos) << err;
    EXPECT_EQ(std::count(last.begin(), last.end(), '\n'), 1) << err;
  }
}

}  // namespace
}  // namespace dojo::app
