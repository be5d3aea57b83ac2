#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/Subcommand.h"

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

// Whatever escapes a tool, a library's exception or anything thrown, ends as one line naming the
// tool and exit code 2, never an abort.
TEST(CommandLine, AnEscapedExceptionBecomesOneLineAndExitTwo) {
  struct Case {
    const char* what;
    SubcommandRegistrationTo add;
    const char* line;
  };
  const Case cases[] = {
      {"std::exception",
       [](CLI::App& cli, std::ostream&, std::ostream&) {
         cli.add_subcommand("tool", "")->callback([] { throw std::runtime_error("bad\nthing\x1b[2J"); });
       },
       "downbeat tool: bad thing [2J\n"},
      {"not an exception class",
       [](CLI::App& cli, std::ostream&, std::ostream&) {
         cli.add_subcommand("tool", "")->callback([] { throw 42; });
       },
       "downbeat tool: unknown error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandOutcome outcome = runSubcommand(c.add, {"tool"});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.errors, c.line);
  }
}

}  // namespace
}  // namespace dojo::app
