/*
 * Registers the "levelset" subcommand with its two tools and carries them out. Parsing fills a
 * request struct, and the callback of the chosen tool passes it to writeTemplate or check, which
 * do the work, print to the given streams and return the exit code. The session functions write
 * the templates and judge the sets; the code here handles paths, messages and codes.
 */
#include "app/LevelSetCommand.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/helpers/TerminalText.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileLimits.h"
#include "platform/storage/FileSystem.h"
#include "session/LevelSetCheck.h"
#include "session/LevelSets.h"

namespace dojo::app {

namespace {

// Filled by the command line parser. `kind` is limited to its two words there, so writeTemplate
// can take whatever is not "enemy" as a chunk set.
struct TemplateRequest {
  std::string kind;  // "enemy" or "chunk"
  std::string out;
  bool force = false;
};

struct CheckRequest {
  std::string file;
  std::string chunks;
};

int writeTemplate(const TemplateRequest& request, std::ostream& out, std::ostream& err) {
  // An existing file is left untouched unless --force is given, so a set that a designer has
  // already filled in is not lost by running the command again.
  if (!request.force && platform::FileSystem::exists(request.out)) {
    err << "downbeat levelset template: " << request.out << " exists; --force replaces it\n";
    return 2;
  }
  const bool enemy = request.kind == "enemy";
  const platform::Status written =
      enemy ? session::writeEnemySetTemplate(request.out) : session::writeChunkSetTemplate(request.out);
  if (!written) {
    err << "downbeat levelset template: cannot write " << request.out << ": " << written.error() << "\n";
    return 2;
  }
  out << "Wrote the " << (enemy ? "enemy set" : "chunk set") << " template to " << request.out << "\n";
  return 0;
}

int check(const CheckRequest& request, std::ostream& out, std::ostream& err) {
  // Names and messages quote the files: a report prints them escaped, whatever they hold.
  using platform::terminalSafe;
  // The escaped name is for printing only; the file is opened by the name as it was given.
  const std::string file = terminalSafe(request.file);
  const auto text = platform::AtomicFile::readText(request.file, platform::dataFileMaxBytes);
  if (!text) {
    err << "downbeat levelset check: cannot read " << file << ": " << terminalSafe(text.error()) << "\n";
    return 2;
  }
  // Three cases are kept apart: no --chunks given (empty), a file that failed to load (holds an
  // error) and one that was read. Only the first lets the check go on without chunks.
  std::optional<platform::Result<std::string>> chunkText;
  if (!request.chunks.empty()) {
    chunkText = platform::AtomicFile::readText(request.chunks, platform::dataFileMaxBytes);
    if (!*chunkText) {
      err << "downbeat levelset check: cannot read " << terminalSafe(request.chunks) << ": "
          << terminalSafe(chunkText->error()) << "\n";
      return 2;
    }
  }
  // The view points into chunkText, which has to stay alive during the call.
  const auto report = session::checkLevelSet(
      text.value(), chunkText ? std::optional<std::string_view>(chunkText->value()) : std::nullopt);
  if (!report) {
    err << "downbeat levelset check: " << file
        << (request.chunks.empty() ? "" : " with " + terminalSafe(request.chunks))
        << " is no readable level set: " << terminalSafe(report.error()) << "\n";
    return 2;
  }
  // A set with problems is still a successful run of the tool, so the problems go to `out` with
  // the summary; `err` is for files that cannot be read or understood.
  for (const auto& problem : report->problems) out << file << ": " << terminalSafe(problem.text()) << "\n";
  const std::size_t count = report->problems.size();
  out << file << " (" << report->setType << "): ";
  if (count == 0) {
    out << "no problems\n";
  } else {
    out << count << (count == 1 ? " problem\n" : " problems\n");
  }
  return count == 0 ? 0 : 1;
}

}  // namespace

void addLevelSetCommand(CLI::App& app) { addLevelSetCommand(app, std::cout, std::cerr); }

void addLevelSetCommand(CLI::App& app, std::ostream& out, std::ostream& err) {
  CLI::App* levelset = app.add_subcommand("levelset", "Tools for level designers: enemy sets and chunk sets");
  // Exactly one tool must be named: "levelset" alone is a parse error.
  levelset->require_subcommand(1);

  // The parser keeps references to these fields and fills them after this function has returned.
  // The callback's copy of the shared_ptr keeps them alive until then; the streams are captured by
  // reference and must outlive the parse.
  auto templateRequest = std::make_shared<TemplateRequest>();
  CLI::App* templ =
      levelset->add_subcommand("template", "Write an authoring template of an enemy set or chunk set");
  templ->add_option("kind", templateRequest->kind, "enemy or chunk")
      ->required()
      ->check(CLI::IsMember({"enemy", "chunk"}));
  templ->add_option("OUT", templateRequest->out, "File to write")->required();
  templ->add_flag("--force", templateRequest->force, "Replace OUT when it exists");
  templ->callback(
      [templateRequest, &out, &err] { throw CLI::RuntimeError(writeTemplate(*templateRequest, out, err)); });

  auto checkRequest = std::make_shared<CheckRequest>();
  CLI::App* checker = levelset->add_subcommand("check", "Report what a level designer should fix in a set");
  checker->add_option("FILE", checkRequest->file, "An enemy set or chunk set (XML)")->required();
  checker->add_option("--chunks", checkRequest->chunks,
                      "The chunk set of the enemy set FILE: its difficulty ids are checked against FILE");
  checker->callback([checkRequest, &out, &err] { throw CLI::RuntimeError(check(*checkRequest, out, err)); });
}

CommandOutcome runLevelSetCommand(const std::vector<std::string>& args) {
  // The name addLevelSetCommand is overloaded, so the cast tells the compiler which of the two
  // functions is meant.
  return runSubcommand(static_cast<SubcommandRegistrationTo>(addLevelSetCommand), args);
}

}  // namespace dojo::app
