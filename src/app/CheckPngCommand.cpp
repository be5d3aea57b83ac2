/*
 * Registers a tool that passes its three arguments to the PNG check and reports the outcome as one
 * printed line and an exit code.
 */
#include "app/CheckPngCommand.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>

#include "platform/drawing/PngCheck.h"

namespace dojo::app {

namespace {

struct CheckPngArguments {
  std::string file;
  int width = 0;
  int height = 0;
};

}  // namespace

void addCheckPngCommand(CLI::App& cli) {
  // The options write into this struct and the callback reads it during parsing, after this
  // function has returned; the callback's copy of the pointer keeps it alive.
  auto arguments = std::make_shared<CheckPngArguments>();
  CLI::App* command = cli.add_subcommand(
      "check-png", "Check that a PNG is WIDTH x HEIGHT pixels and not one flat colour (exit 1 if not)");
  command->add_option("file", arguments->file, "The picture")->required();
  command->add_option("width", arguments->width, "Expected width in pixels")
      ->required()
      ->check(CLI::PositiveNumber);
  command->add_option("height", arguments->height, "Expected height in pixels")
      ->required()
      ->check(CLI::PositiveNumber);
  command->callback([arguments] {
    if (auto problem = platform::checkPng(arguments->file, arguments->width, arguments->height)) {
      std::cout << arguments->file << ": " << *problem << "\n";
      // The exception carries exit code 1 out of the parse to the command line's handler, which
      // returns it without printing more.
      throw CLI::RuntimeError(1);
    }
    std::cout << arguments->file << ": " << arguments->width << "x" << arguments->height
              << " picture, not one flat colour\n";
  });
}

}  // namespace dojo::app
