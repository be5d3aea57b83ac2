#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dojo::app {
namespace {

int run(std::vector<std::string> args) {
  args.insert(args.begin(), "downbeat");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return runCommandLine(int(argv.size()), argv.data());
}

TEST(CommandLine, HelpListsTheOptions) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(run({"--help"}), 0);
  const std::string help = testing::internal::GetCapturedStdout();
  for (const char* option : {"--version", "--data-dir", "--seed", "--headless", "--frames"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

TEST(CommandLine, UnknownOptionsAndBadValuesExitWithTwo) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(run({"--no-such-option"}), 2);
  EXPECT_EQ(run({"--frames", "-3"}), 2);
  EXPECT_EQ(run({"--seed", "abc"}), 2);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("--no-such-option"), std::string::npos);
}

}  // namespace
}  // namespace dojo::app
