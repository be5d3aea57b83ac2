/*
 * Registers the "icon" subcommand and carries it out from a callback that runs during command-line
 * parsing. The callback checks the requested paths, draws the icon once into a DrawList, and feeds
 * that same list to the SVG writer and to an offscreen renderer for the PNG. Failures print a line
 * to the error stream and leave parsing as a CLI::RuntimeError carrying the exit code.
 */
#include "app/IconCommand.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "frontend/AppIcon.h"
#include "platform/drawing/DrawList.h"
#include "platform/drawing/SdlRenderer.h"
#include "platform/drawing/SvgWriter.h"
#include "platform/storage/AtomicFile.h"

namespace dojo::app {

namespace {

struct IconArguments {
  std::string png;
  std::string svg;
  int size = 256;
};

// Why nothing can be written at path, or nullopt when it can.
std::optional<std::string> unwritable(const std::filesystem::path& path) {
  // The error_code overloads do not throw; a path that cannot be examined simply counts as no
  // folder.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return path.string() + " is a folder";
  // A bare name such as "icon.png" has no parent path, so the current folder is checked instead.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  if (!std::filesystem::is_directory(folder, error)) return "no folder " + folder.string() + " to write into";
  return std::nullopt;
}

std::optional<std::string> writePng(const platform::DrawList& list, int size, const std::string& path) {
  // The resolver finds no file for any name, so the picture has to come from shapes alone.
  auto renderer = platform::SdlRenderer::createOffscreen(
      size, size, [](std::string_view) -> std::optional<std::filesystem::path> { return std::nullopt; });
  if (!renderer) return std::string("no software renderer could be made");
  // Clears with alpha 0, so whatever the icon does not cover stays transparent in the PNG.
  renderer->beginFrame({0, 0, 0, 0});
  renderer->draw(list);
  renderer->endFrame();
  const std::optional<platform::PixelTexture> picture = renderer->readPixels();
  if (!picture) return std::string("the picture could not be read back");
  const std::vector<std::uint8_t> png = picture->encodePng();
  if (png.empty()) return std::string("the picture could not be encoded as PNG");
  if (auto written = platform::AtomicFile::writeBytes(path, png); !written) return written.error();
  return std::nullopt;
}

}  // namespace

void addIconCommand(CLI::App& cli) { addIconCommand(cli, std::cout, std::cerr); }

void addIconCommand(CLI::App& cli, std::ostream& out, std::ostream& err) {
  // Shared because the options write into these fields, and the callback reads them, after this
  // function has returned; the callback's copy keeps them alive. The two streams are held by
  // reference and must outlive the parse.
  auto arguments = std::make_shared<IconArguments>();
  CLI::App* command = cli.add_subcommand("icon", "Draw the game's desktop icon as PNG and/or SVG");
  command->add_option("--png", arguments->png, "Write the icon as a PNG file");
  command->add_option("--svg", arguments->svg, "Write the icon as an SVG file");
  command->add_option("--size", arguments->size, "Width and height in pixels (default 256)")
      ->check(CLI::Range(16, 1024));
  command->callback([arguments, &out, &err] {
    if (arguments->png.empty() && arguments->svg.empty()) {
      err << "downbeat icon: give --png FILE, --svg FILE or both\n";
      throw CLI::RuntimeError(2);
    }
    // Every path is checked before anything is written.
    for (const std::string& path : {arguments->png, arguments->svg}) {
      if (path.empty()) continue;
      if (auto problem = unwritable(path)) {
        err << "downbeat icon: " << *problem << "\n";
        throw CLI::RuntimeError(2);
      }
    }
    const auto size = static_cast<float>(arguments->size);
    platform::DrawList list;
    frontend::drawAppIcon(list, size);
    if (!arguments->svg.empty()) {
      const auto svg = platform::svgOf(list, size, size);
      // Both branches must have one type, so a failed conversion is wrapped as a Status and shares
      // the error path below with a failed write.
      platform::Status written = svg ? platform::AtomicFile::writeText(arguments->svg, *svg)
                                     : platform::Status(platform::Error{svg.error()});
      if (!written) {
        err << "downbeat icon: " << arguments->svg << ": " << written.error() << "\n";
        throw CLI::RuntimeError(1);
      }
    }
    if (!arguments->png.empty()) {
      if (auto problem = writePng(list, arguments->size, arguments->png)) {
        err << "downbeat icon: " << arguments->png << ": " << *problem << "\n";
        throw CLI::RuntimeError(1);
      }
    }
    // Reached only when every requested file was written, so a failed run reports no success for
    // either.
    for (const std::string& path : {arguments->png, arguments->svg}) {
      if (!path.empty()) out << "Icon written to " << path << "\n";
    }
  });
}

CommandOutcome runIconCommand(const std::vector<std::string>& args) {
  // The name stands for two overloads, so the cast states which one is passed on.
  return runSubcommand(static_cast<SubcommandRegistrationTo>(addIconCommand), args);
}

}  // namespace dojo::app
