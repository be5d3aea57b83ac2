// The analyze command end to end: a click track written as WAV, parsed through the command line,
// analysed, printed as JSON; files that cannot be decoded exit with 2 and one line.
#include "app/AnalyzeCommand.h"

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/AudioFileTrackLoader.h"
#include "app/CommandLine.h"
#include "platform/audio/AudioClip.h"
#include "platform/decoding/SoundFileWriter.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"
#include "support/AnalyzerHarness.h"
#include "support/Mp3Encoding.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

// Clicks (15 ms of a decaying 1 kHz tone) at every beat, the same on every channel.
platform::AudioClip clickClip(int bpm, int seconds, int rate, int channels) {
  // Widened to 64 bits before the product, so a long clip at a high rate does not overflow int.
  const std::int64_t frames = std::int64_t{rate} * seconds;
  platform::AudioClip clip("clicks", frames, channels, rate);
  // Kept as a fraction of a frame, so the beat does not drift: 128 BPM at 44.1 kHz is 20671.875
  // frames, and only each click's first frame is rounded down.
  const double beat = rate * 60.0 / bpm;
  for (double start = 0; start < static_cast<double>(frames); start += beat) {
    const auto first = static_cast<std::int64_t>(start);
    // At 44.1 kHz a click is 661 frames long; the second condition cuts off a click that would run
    // past the clip's end.
    for (std::int64_t i = 0; i < rate * 15 / 1000 && first + i < frames; ++i) {
      const double t = double(i) / rate;
      // The tone starts at zero and has faded to about 5 % (e to the power of -3) after 15 ms, so
      // ending it there leaves only a small step.
      const auto v = static_cast<float>(0.8 * std::exp(-t * 200) * std::sin(2 * M_PI * 1000 * t));
      // Samples are interleaved: frame 10 on channel 1 of two channels is sample 21.
      for (int c = 0; c < channels; ++c)
        clip.samples[static_cast<std::size_t>((first + i) * channels + c)] = v;
    }
  }
  return clip;
}

void writeClickWav(const std::filesystem::path& path, int bpm, int seconds) {
  platform::writeSoundFile(path, clickClip(bpm, seconds, 44100, 2), platform::SoundFileType::Wav16);
}

// Parses the command line with the analyze command added, as the program does.
int run(std::vector<std::string> args, const LaunchOptions& options) {
  CLI::App app;
  std::string dataDir;
  app.add_option("--data-dir", dataDir);
  addAnalyzeCommand(app);
  args.insert(args.begin(), "downbeat");
  // --data-dir belongs to the main app, so it goes between the program's name and the subcommand.
  if (!options.dataDir.empty()) args.insert(args.begin() + 1, {"--data-dir", options.dataDir});
  // argv points into the strings of args, so args must stay as it is until parse has returned.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  try {
    // A non-zero exit code comes out of parse as CLI::RuntimeError; a normal return means 0. Other
    // CLI11 errors, such as an unknown option, pass through and fail the test.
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
  // The run without a cache has to come first: both use one data folder, and the check at the end
  // wants the cache folder absent or empty after it.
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
    // 45 s at 120 BPM hold 90 clicks; 60 leaves room for some that the analysis does not count.
    ASSERT_GT(out["beats"].size(), 60u);
    EXPECT_TRUE(out["beats"][0].contains("index") && out["beats"][0].contains("length"));
    for (const char* band : {"low", "mid", "high", "all"})
      EXPECT_TRUE(out["onsets"][band].is_array()) << band;
    EXPECT_GT(out["onsets"]["all"].size(), 60u);
    EXPECT_TRUE(out["changes"].is_array());
    EXPECT_LE(out["magnitude"]["min"].get<double>(), out["magnitude"]["avg"].get<double>());
    EXPECT_LE(out["magnitude"]["avg"].get<double>(), out["magnitude"]["max"].get<double>());
    EXPECT_GE(out["seconds"]["decode"].get<double>(), 0);
    const auto cache = folder / "data" / "cache";
    // The folder is looked for first, because is_empty throws on a path that does not exist.
    EXPECT_EQ(platform::FileSystem::exists(cache) && !std::filesystem::is_empty(cache), !noCache);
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
    // Other text may stand ahead of the command's own line, so only the part from the last prefix
    // on is checked. If the prefix is not there, rfind gives npos and substr throws, which fails
    // the test.
    const std::string last = err.substr(err.rfind("downbeat analyze:"));
    EXPECT_NE(last.find(file.string()), std::string::npos) << err;
    EXPECT_EQ(std::count(last.begin(), last.end(), '\n'), 1) << err;
  }
}

// Runs analyze --json --no-cache on `file`: the exit code, the parsed output (null when none) and
// what went to stderr.
struct Analysed {
  int exitCode = 0;
  nlohmann::json out;
  std::string err;
};

// --no-cache makes each call a new analysis, so a result stored by an earlier run cannot be
// mistaken for this one.
Analysed analyse(const std::filesystem::path& file, const std::filesystem::path& dataDir) {
  LaunchOptions options;
  options.dataDir = dataDir.string();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Analysed result;
  result.exitCode = run({"analyze", file.string(), "--json", "--no-cache"}, options);
  const std::string out = testing::internal::GetCapturedStdout();
  result.err = testing::internal::GetCapturedStderr();
  if (!out.empty()) result.out = nlohmann::json::parse(out);
  return result;
}

// The samples are reduced and hashed as they are decoded, in parts on several cores, and never
// kept: the analysis is the same with the cache or without, and the cache file it writes is the
// one the game reloads, with no pass, for the same file decoded whole in stereo.
TEST(AnalyzeCommand, TheCacheItWritesIsTheOneTheGameReloads) {
  platform::test::TempFolder folder;
  const auto wav = folder / "clicks.wav";
  writeClickWav(wav, 128, 20);
  const auto mp3 = folder / "tones.mp3";
  ASSERT_TRUE(platform::AtomicFile::writeBytes(mp3, test::encodeMp3({44100, 2, false, 128, 30})).ok());
  const auto data = folder / "data";
  for (const auto& file : {wav, mp3}) {
    SCOPED_TRACE(file.string());
    nlohmann::json cached;
    {
      // Done without analyse(), which would add --no-cache: this pass has to write the cache file
      // that the game's analyzer reads further down.
      LaunchOptions options;
      options.dataDir = data.string();
      testing::internal::CaptureStdout();
      ASSERT_EQ(run({"analyze", file.string(), "--json"}, options), 0);
      cached = nlohmann::json::parse(testing::internal::GetCapturedStdout());
    }
    nlohmann::json uncached = analyse(file, data).out;
    ASSERT_FALSE(uncached.is_null());
    // The timings differ from run to run; everything else must match.
    cached.erase("seconds");
    uncached.erase("seconds");
    EXPECT_GT(cached["beats"].size(), 10u);
    EXPECT_EQ(uncached, cached);

    const auto clip = analysis::AudioFileTrackLoader().Load(file.string());
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->channels, 2);
    analysis::test::AnalyzerScene game(platform::DataFolders::resolve(data.string()).persistentData);
    game.analyzer.NewSong(clip);
    game.frame();
    EXPECT_TRUE(game.analyzer.isReady());
    EXPECT_EQ(game.analyzer.lastAnalyzedFrame(), game.analyzer.totalFrames());  // no pass ran
    EXPECT_EQ(game.analyzer.beats().count(), cached["beats"].size());
  }
}

// Sets `bytes` bytes at `at` to the little-endian value, or ORs them in.
void patch(const std::filesystem::path& file, std::size_t at, std::uint32_t value, int bytes,
           bool orIn = false) {
  // The whole file is read, changed and written back; at + bytes has to lie within it, as the
  // index is not checked.
  std::vector<std::uint8_t> content = platform::AtomicFile::readBytes(file).value();
  for (int i = 0; i < bytes; ++i) {
    // Lowest byte first: 3,000,000 is 0x2dc6c0 and goes in as c0 c6 2d 00.
    const auto byte = static_cast<std::uint8_t>(value >> (8 * i));
    content[at + i] = orIn ? static_cast<std::uint8_t>(content[at + i] | byte) : byte;
  }
  ASSERT_TRUE(platform::AtomicFile::writeBytes(file, content));
}

// Hostile files through the command: each ends in JSON (exit 0) or one error line (exit 2),
// never an abort; what is decoded has two channels at most, at 44.1 kHz, whatever the header.
TEST(AnalyzeCommand, HostileFilesEndInJsonOrOneLineWithTheirExitCode) {
  platform::test::TempFolder folder;
  constexpr int kSeconds = 8;
  const auto write = [&](const std::string& name, int rate, int channels, platform::SoundFileType type) {
    const auto file = folder / name;
    platform::writeSoundFile(file, clickClip(120, kSeconds, rate, channels), type);
    return file;
  };
  using Type = platform::SoundFileType;
  // make runs in the loop below, so each file is written when its case comes up, and check gets
  // that path with the command's result.
  struct Case {
    const char* what;
    std::function<std::filesystem::path()> make;
    int exitCode;
    std::function<void(const std::filesystem::path&, const Analysed&)> check;
  };
  // Builds a check for a file that was decoded. The inner lambda copies channels, because it runs
  // after this call has returned; 8 s come to 240 analysis frames.
  const auto decodedAt44100 = [](int channels) {
    return [channels](const std::filesystem::path&, const Analysed& a) {
      EXPECT_EQ(a.out["sampleRate"], 44100);
      EXPECT_EQ(a.out["channels"], channels);
      EXPECT_EQ(a.out["totalFrames"], kSeconds * 30);
    };
  };
  const auto refused = [](const char* reason) {
    return [reason](const std::filesystem::path& file, const Analysed& a) {
      EXPECT_NE(a.err.find(file.string()), std::string::npos) << a.err;
      EXPECT_NE(a.err.find(reason), std::string::npos) << a.err;
      EXPECT_EQ(std::count(a.err.begin(), a.err.end(), '\n'), 1) << a.err;
    };
  };
  const Case cases[] = {
      {"a Latin-1 file name", [&] { return write("caf\xe9 \xbf.wav", 44100, 2, Type::Wav16); }, 0,
       [](const std::filesystem::path& file, const Analysed& a) {
         // JSON text has to be UTF-8, where a lone e9 or bf byte is not valid, so each is shown as
         // U+FFFD.
         EXPECT_EQ(a.out["file"], (file.parent_path() / "caf\uFFFD \uFFFD.wav").string());
         std::string hex;
         // The exact name survives as hex, two digits a byte. The loop reads unsigned char, since
         // a negative char would index in front of the digits.
         for (const unsigned char c : file.string()) {
           static constexpr char kDigits[] = "0123456789abcdef";
           hex += {kDigits[c >> 4], kDigits[c & 15]};
         }
         EXPECT_EQ(a.out["fileBytes"], hex);
         EXPECT_EQ(a.out["totalFrames"], kSeconds * 30);
       }},
      {"8 channels at 48 kHz", [&] { return write("surround.wav", 48000, 8, Type::Wav16); }, 0,
       [&](const std::filesystem::path& file, const Analysed& a) {
         // The analysis works on two channels at 44.1 kHz, while fileFormat still tells what the
         // file itself declares.
         decodedAt44100(2)(file, a);
         EXPECT_EQ(a.out["fileFormat"]["sampleRate"], 48000);
         EXPECT_EQ(a.out["fileFormat"]["channels"], 8);
       }},
      {"6 channels at 192 kHz", [&] { return write("hires.flac", 192000, 6, Type::Flac16); }, 0,
       decodedAt44100(2)},
      {"mono at 8 kHz", [&] { return write("phone.wav", 8000, 1, Type::Wav16); }, 0, decodedAt44100(1)},
      {"a header claiming 3 MHz",
       [&] {
         // In a plain 44-byte WAV header the sample rate is the four bytes from 24 on, low byte
         // first. The samples stay as they were written, so it is the header alone that gets the
         // file refused.
         const auto file = write("fast.wav", 44100, 2, Type::Wav16);
         patch(file, 24, 3'000'000, 4);
         return file;
       },
       2, refused("unsupported sample rate 3000000")},
      {"a header claiming 1 Hz",
       [&] {
         const auto file = write("slow.wav", 44100, 2, Type::Wav16);
         patch(file, 24, 1, 4);
         return file;
       },
       2, refused("unsupported sample rate 1 Hz")},
      {"a header claiming 65535 channels",
       [&] {
         const auto file = write("wide.wav", 44100, 2, Type::Wav16);
         patch(file, 22, 0xffff, 2);
         return file;
       },
       2, refused("wide.wav")},
      {"a data chunk claiming 2 GiB",
       [&] {
         // Byte 40 holds the data chunk's size and byte 4 that of the whole RIFF chunk, so the two
         // claims agree. The file really carries 1,411,200 bytes of samples, 8 s of 16-bit stereo,
         // and the analysis has to count those and not the claim.
         const auto file = write("long.wav", 44100, 2, Type::Wav16);
         patch(file, 40, 0x7ffffff0u, 4);
         patch(file, 4, 0x7ffffff0u, 4);
         return file;
       },
       0, decodedAt44100(2)},
      {"a FLAC header claiming billions of frames",
       [&] {
         // The low four bits of byte 21 and the four bytes after it make up the count, so all ones
         // claim 2^36 − 1 samples. The first byte is ORed in, because its high bits belong to the
         // sample size. The other four are all ff, so the byte order that patch uses does not
         // matter.
         const auto file = write("lying.flac", 96000, 2, Type::Flac16);
         patch(file, 21, 0x0f, 1, true);  // STREAMINFO's 36-bit sample count
         patch(file, 22, 0xffffffffu, 4);
         return file;
       },
       0, decodedAt44100(2)},
      {"random bytes named .flac",
       [&] {
         const auto file = folder / "noise.flac";
         std::vector<std::uint8_t> noise(50'000);
         // The same bytes on every run, each the low eight bits of the shifted product: 0 first,
         // then 7919 >> 3 = 989, which leaves 221.
         for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 7919 >> 3);
         // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
         // return the path.
         EXPECT_TRUE(platform::AtomicFile::writeBytes(file, noise));
         return file;
       },
       2, refused("noise.flac")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = c.make();
    const Analysed a = analyse(file, folder / "data");
    EXPECT_EQ(a.exitCode, c.exitCode) << a.err;
    EXPECT_EQ(a.out.is_null(), c.exitCode != 0);
    c.check(file, a);
  }
}

// The analysis frame is 1,470 samples at 44.1 kHz whatever the file's rate: a 120 BPM click
// reads 120 at every rate, over the same number of frames.
TEST(AnalyzeCommand, ClickTempoIsTheSameAtEveryRate) {
  platform::test::TempFolder folder;
  // 1470 samples at 44.1 kHz last 1/30 s, so 30 s give 900 frames at each rate.
  for (const int rate : {22050, 32000, 44100, 48000, 88200, 96000}) {
    SCOPED_TRACE(rate);
    const auto file = folder / ("click" + std::to_string(rate) + ".flac");
    platform::writeSoundFile(file, clickClip(120, 30, rate, 2), platform::SoundFileType::Flac16);
    const Analysed a = analyse(file, folder / "data");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_NEAR(a.out["bpm"].get<double>(), 120, 1);
    EXPECT_EQ(a.out["totalFrames"], 30 * 30);
  }
}

}  // namespace
}  // namespace dojo::app

namespace dojo::app {
namespace {

// Folders and files together: each music file once, in the order given (a folder's files by
// path, other files and symbolic links to folders left out), one JSON line each, the same
// analysis as a single file; a bad file is reported and the rest analysed, exit 1.
TEST(AnalyzeCommand, ABatchAnalysesEveryFileInOrderAndGoesOnPastBadOnes) {
  platform::test::TempFolder folder;
  const auto music = folder / "music";
  std::filesystem::create_directories(music / "b");
  // An extension in capitals must count as music too.
  writeClickWav(music / "b" / "two.WAV", 100, 30);
  writeClickWav(music / "one.wav", 120, 30);
  writeClickWav(folder / "loose.wav", 140, 30);
  ASSERT_TRUE(
      platform::AtomicFile::writeBytes(music / "b" / "broken.mp3", std::vector<std::uint8_t>(3000, 0x5a)));
  ASSERT_TRUE(platform::AtomicFile::writeText(music / "notes.txt", "not music"));
  // A link back to the folder above it: following it would find the same files again and again.
  std::filesystem::create_directory_symlink(music, music / "b" / "loop");

  LaunchOptions options;
  options.dataDir = (folder / "data").string();
  // With three jobs the files can finish in another order than with one, yet the lines must come
  // out in the order given.
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(jobs);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"analyze", (folder / "loose.wav").string(), music.string(), "--json", "--no-cache",
                   "--jobs", jobs},
                  options),
              1);
    std::istringstream lines(testing::internal::GetCapturedStdout());
    const std::string err = testing::internal::GetCapturedStderr();
    std::vector<nlohmann::json> results;
    for (std::string line; std::getline(lines, line);) results.push_back(nlohmann::json::parse(line));
    // Four music files but three lines: broken.mp3, whose place would be between loose.wav and
    // two.WAV, gets none. Folder b sorts before one.wav.
    ASSERT_EQ(results.size(), 3u);
    const std::filesystem::path expected[] = {folder / "loose.wav", music / "b" / "two.WAV",
                                              music / "one.wav"};
    const double bpms[] = {140, 100, 120};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(results[i]["file"], expected[i].string());
      EXPECT_NEAR(results[i]["bpm"].get<double>(), bpms[i], 4);  // the grid quantises the tempo
    }
    EXPECT_NE(err.find((music / "b" / "broken.mp3").string()), std::string::npos) << err;
    EXPECT_NE(err.find("1 of 4 files failed"), std::string::npos) << err;

    Analysed single = analyse(music / "one.wav", folder / "data");
    single.out.erase("seconds");
    results[2].erase("seconds");
    EXPECT_EQ(results[2], single.out);
  }
}

}  // namespace
}  // namespace dojo::app
