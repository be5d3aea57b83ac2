/*
 * Runs the icon command in-process and judges it by its exit code, its error text and the files it
 * leaves on disk. One test reads back a PNG and an SVG drawn by a single call; the other sends
 * requests that must be refused without leaving a file. Paths lie in a TempFolder that each test
 * makes for itself.
 */
#include "app/IconCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/drawing/PngCheck.h"
#include "platform/storage/AtomicFile.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

using platform::test::TempFolder;

TEST(IconCommand, DrawsTheIconAsPngAndSvg) {
  TempFolder folder;
  const std::string png = (folder / "icon.png").string();
  const std::string svg = (folder / "icon.svg").string();
  const CommandOutcome outcome = runIconCommand({"icon", "--png", png, "--svg", svg, "--size", "128"});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_EQ(platform::checkPng(png, 128, 128), std::nullopt);
  const auto text = platform::AtomicFile::readText(svg);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("viewBox=\"0 0 128 128\""), std::string::npos);
  EXPECT_NE(text->find("<circle"), std::string::npos);
  // The last seven characters are the six of "</svg>" and a newline, so a file cut short fails
  // here.
  EXPECT_EQ(text->substr(text->size() - 7), "</svg>\n");
}

TEST(IconCommand, BadRequestsWriteNothing) {
  TempFolder folder;
  // A folder that bears a PNG's name gives the third case a path that exists but cannot be written
  // as a file.
  std::filesystem::create_directories(folder / "taken.png");
  // Three of the four cases pass this usable path ahead of the faulty argument, so a command that
  // wrote files before checking all its arguments would leave it behind.
  const std::string good = (folder / "good.svg").string();
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    const char* said;
  };
  const Case cases[] = {
      {"nothing asked for", {"icon"}, 2, "give --png FILE, --svg FILE or both"},
      {"a missing folder",
       {"icon", "--svg", good, "--png", (folder / "no" / "i.png").string()},
       2,
       "no folder"},
      {"a folder in the way",
       {"icon", "--svg", good, "--png", (folder / "taken.png").string()},
       2,
       "is a folder"},
      {"a size too small", {"icon", "--svg", good, "--size", "4"}, 2, "size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandOutcome outcome = runIconCommand(c.args);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_NE(outcome.errors.find(c.said), std::string::npos) << outcome.errors;
    EXPECT_FALSE(std::filesystem::exists(good)) << "the good path was written all the same";
  }
}

}  // namespace
}  // namespace dojo::app
