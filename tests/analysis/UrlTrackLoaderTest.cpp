/*
 * Checks how URLs become local paths and how the loader reports songs it can't load. PathOfUrl
 * either returns a path or fills in a reason; LoadSong takes a plain path and LoadUrl a URL, with
 * onClipLoaded announcing a clip and onLoadFailed a failure message. No update loop is needed: the
 * results are checked as soon as the calls return.
 */
#include "analysis/UrlTrackLoader.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/helpers/Log.h"
#include "support/AudioFixtures.h"

namespace dojo::analysis {
namespace {

TEST(UrlTrackLoaderPaths, OnlyLocalFileUrlsResolve) {
  struct Case {
    const char* url;
    const char* path;  // nullptr: refused
  };
  // Escapes are decoded once: %2523 becomes %23 and not a number sign. Cut-short or non-hex
  // escapes and an encoded NUL are refused.
  const Case cases[] = {
      {"file:///music/a%20b.mp3", "/music/a b.mp3"},
      {"FILE://localhost/x.wav", "/x.wav"},
      {"file:///caf%C3%A9/song%2523.ogg", "/caf\xC3\xA9/song%23.ogg"},
      {"file:///a.mp3#fragment", "/a.mp3"},
      {"file:///a.mp3?q=1", "/a.mp3"},
      {"http://example.org/a.mp3", nullptr},
      {"https:///a.mp3", nullptr},
      {"/plain/path.mp3", nullptr},
      {"file://remote-host/a.mp3", nullptr},
      {"file://", nullptr},
      {"file:///a%2", nullptr},
      {"file:///a%zz.mp3", nullptr},
      {"file:///a%00b.mp3", nullptr},
  };
  for (const auto& c : cases) {
    std::string reason;
    const auto path = UrlTrackLoader::PathOfUrl(c.url, reason);
    if (c.path == nullptr) {
      EXPECT_FALSE(path.has_value()) << c.url;
      EXPECT_FALSE(reason.empty()) << c.url;
    } else {
      ASSERT_TRUE(path.has_value()) << c.url << ": " << reason;
      EXPECT_EQ(*path, c.path) << c.url;
    }
  }
}

using UrlTrackLoaderTest = test::AudioFolderTest;

TEST_F(UrlTrackLoaderTest, LoadsAFileWhoseNameNeedsEscapingAndRefusesOtherSchemes) {
  // The name mixes characters with a meaning in URLs and in shells, which must reach the file
  // system unchanged.
  const auto file = writeTone("it's #1 100% $(true).wav", 8000, 1, 8000, platform::SoundFileType::Wav16);
  UrlTrackLoader loader;
  ClipPtr loaded;
  std::vector<std::string> failures;
  loader.onClipLoaded.subscribe([&](const ClipPtr& clip) { loaded = clip; });
  loader.onLoadFailed.subscribe([&](const std::string& message) { failures.push_back(message); });
  loader.LoadSong(file.string());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->frames, 44100);  // one second, at 44.1 kHz
  EXPECT_EQ(loaded, loader.clip());

  platform::log::startCapture();
  // Cleared so that a later onClipLoaded call would show.
  loaded.reset();
  loader.LoadSong(path("missing.mp3").string());
  EXPECT_TRUE(platform::log::capturedContains("Unable to locate song."));
  loader.LoadUrl("https://example.org/song.mp3");
  loader.LoadUrl(UrlTrackLoader::FileUrl(path("missing.mp3").string()));
  platform::log::stopCapture();
  EXPECT_EQ(loaded, nullptr);
  // The two LoadUrl calls account for both messages; the missing path given to LoadSong is logged
  // and raises no onLoadFailed.
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("only file:// URLs"), std::string::npos) << failures[0];
  EXPECT_NE(failures[1].find("missing.mp3: no such file"), std::string::npos) << failures[1];
}

}  // namespace
}  // namespace dojo::analysis
