/*
 * Registers `library list` and `library add` on a CLI11 app and carries them out against the data
 * folder. Options are bound to request structs shared with the callbacks, and each callback ends
 * by throwing its worker function's exit code. One file goes through `add`, which prepares it with
 * an engine and a headless audio device, then reads the record back from the library. Several
 * inputs or a folder go through `addMany`, which polls an import job and prints outcomes as they
 * arrive. Both print through `printStored`, so a stored track has the same format from either.
 */
#include "app/LibraryCommand.h"

#include <unistd.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/CustomTrackPreparation.h"
#include "app/CustomTracksSceneData.h"
#include "app/MusicFiles.h"
#include "app/ProgressBar.h"
#include "app/QuietLog.h"
#include "content/CustomTrackLibrary.h"
#include "content/LibraryImport.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/helpers/TerminalText.h"
#include "platform/objects/Engine.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"
#include "platform/xml/XmlValues.h"

namespace dojo::app {

namespace {

// CLI11 writes the parsed options straight into these fields, so the struct must live until the
// callback has run.
struct ListRequest {
  bool json = false;
  std::string dataDir;
};

// One file to add; AddBatch embeds it too, to carry the options that hold for the whole batch.
struct AddRequest {
  std::string file;
  bool json = false;
  std::string dataDir;
  bool progress = false;  // a progress bar on `err`
};

// The --jobs option accepts 1 to 1024, so a `jobs` of 0 can only mean that the option was left
// out.
struct AddBatch {
  std::vector<std::string> inputs;  // files and folders
  AddRequest each;                  // its `file` unused
  std::size_t jobs = 0;             // files analysed at once; 0: one per hardware thread
};

// The number as the record file holds it (0.4, not the double nearest the float, 0.4000000059604645).
double asStored(float value) { return std::strtod(platform::xml::formatFloat(value).c_str(), nullptr); }

// The keys come out in the order they are inserted here, because ordered_json does not sort them.
nlohmann::ordered_json trackJson(const content::CustomTrackEntry& entry) {
  const content::CustomTrackRecord& record = entry.record;
  nlohmann::ordered_json track = {
      {"fileName", record.fileName},
      {"avgMagnitude", asStored(record.avgMagnitude)},
      {"minMagnitude", asStored(record.minMagnitude)},
      {"maxMagnitude", asStored(record.maxMagnitude)},
      {"bpm", asStored(record.bpm)},
      {"length", asStored(record.length)},
      {"imagePath", record.imagePath},
  };
  // JSON null marks a record without a source path, which keeps it apart from one whose path is
  // empty; the text form in printTrack shows both as an empty value.
  track["sourcePath"] =
      record.sourcePath ? nlohmann::ordered_json(*record.sourcePath) : nlohmann::ordered_json();
  track["tempoScale"] = asStored(record.tempoScale);
  track["recordFile"] = entry.recordFile.string();
  track["missing"] = entry.missing;
  return track;
}

// The folder check comes first because the listing gives only tracks and a count of skipped
// records, with no error to report. A library folder that does not exist skips the check and goes
// on to the listing.
int list(const ListRequest& request, std::ostream& out, std::ostream& err) {
  const content::CustomTrackLibrary library(platform::DataFolders::resolve(request.dataDir).gameData);
  if (platform::FileSystem::isDirectory(library.folder())) {
    // Tell an unreadable folder apart from an empty library.
    if (auto files = platform::FileSystem::listFiles(library.folder(), "*.xml"); !files) {
      err << "downbeat library list: " << files.error() << "\n";
      return 2;
    }
  }
  const content::CustomTrackListing listing = library.loadAllCustomTracks();
  if (request.json) {
    nlohmann::ordered_json tracks = nlohmann::ordered_json::array();
    for (const content::CustomTrackEntry& entry : listing.tracks) tracks.push_back(trackJson(entry));
    const nlohmann::ordered_json result = {{"tracks", tracks}, {"skipped", listing.skipped}};
    // An indent of -1 keeps the whole object on one line. The `replace` handler puts U+FFFD in
    // place of bytes that are not valid UTF-8, which a file name may hold; the default handler
    // would throw on them.
    out << result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
  }
  out << library.folder().string() << ": " << listing.tracks.size() << " tracks, " << listing.skipped
      << " unreadable\n";
  for (const content::CustomTrackEntry& entry : listing.tracks) {
    // The tempo shown is the stored one times its scale, so 90 BPM with a scale of 2 is listed as
    // 180. The JSON form gives the two values separately.
    out << "  " << entry.record.fileName << "  " << entry.record.bpm * entry.record.tempoScale << " BPM  "
        << entry.record.length << " s" << (entry.missing ? "  (music file missing)" : "") << "\n";
  }
  return 0;
}

// The record's fields and whether its music file is missing, one per line.
void printTrack(std::ostream& out, const content::CustomTrackEntry& entry) {
  const content::CustomTrackRecord& record = entry.record;
  out << "fileName " << record.fileName << "\n"
      << "avgMagnitude " << platform::xml::formatFloat(record.avgMagnitude) << "\n"
      << "minMagnitude " << platform::xml::formatFloat(record.minMagnitude) << "\n"
      << "maxMagnitude " << platform::xml::formatFloat(record.maxMagnitude) << "\n"
      << "bpm " << platform::xml::formatFloat(record.bpm) << "\n"
      << "length " << platform::xml::formatFloat(record.length) << "\n"
      << "imagePath " << record.imagePath << "\n"
      << "sourcePath " << record.sourcePath.value_or("") << "\n"
      << "tempoScale " << platform::xml::formatFloat(record.tempoScale) << "\n"
      << "recordFile " << entry.recordFile.string() << "\n"
      << "missing " << (entry.missing ? "true" : "false") << "\n";
}

// JSON is one object per line, so the output of several added tracks can be read line by line.
void printStored(std::ostream& out, const content::CustomTrackEntry& entry, bool json) {
  if (json) {
    out << trackJson(entry).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  } else {
    printTrack(out, entry);
  }
}

// Returns the preparation's own exit code when that fails, and 1 when the folders cannot be made
// or the stored record cannot be found again.
int add(const AddRequest& request, std::ostream& out, std::ostream& err) {
  const platform::DataFolders folders = platform::DataFolders::resolve(request.dataDir);
  if (platform::Status made = folders.create(); !made) {
    err << "downbeat library add: the library cannot be written: " << made.error() << "\n";
    return 1;
  }
  // Declared outside the block so that the result outlives the engine and the audio device, which
  // are torn down before the library is read back.
  CustomTrackPreparation prepared;
  {
    const QuietLog quiet(folders.logFile());
    platform::HeadlessAudioDevice device;  // outlives the engine's audio sources
    platform::Engine engine;
    std::function<void(float)> progress;
    // Without a bar the function stays empty. It holds `err` by reference, which is fine because
    // it goes away with this block.
    if (request.progress) progress = [&err](float done) { drawProgressBar(err, done); };
    prepared = prepareCustomTrack(engine, device.mixer(), folders, request.file, 1.0 / 30.0, progress,
                                  /*analysisOnly=*/true);
    // The bar is cleared before the exit code is looked at, so an error message does not land on
    // the same line as the bar.
    if (request.progress) clearProgressBar(err);
    if (prepared.exitCode != 0) {
      err << "downbeat library add: " << platform::terminalSafe(prepared.error) << "\n";
      return prepared.exitCode;
    }
  }
  const content::CustomTrackLibrary library(folders.gameData);
  const std::string fileName = prepared.record ? prepared.record->fileName : "";
  // What is printed is the record read back from disk, not the one in memory, so a success also
  // shows that the library can load it. Binding the loop to a member of the temporary listing
  // keeps that listing alive until the loop ends.
  for (const content::CustomTrackEntry& entry : library.loadAllCustomTracks().tracks) {
    if (entry.record.fileName != fileName) continue;
    printStored(out, entry, request.json);
    return 0;
  }
  err << "downbeat library add: " << request.file << ": the stored record cannot be read back\n";
  return 1;
}

// Several files, or folders: every music file found is analysed on the pool, stored in the
// order given and printed as it is; bad ones are reported and passed over.
int addMany(const AddBatch& batch, std::ostream& out, std::ostream& err) {
  // Problems with single inputs are reported at once but do not stop the rest; they are remembered
  // for the exit code at the end.
  const MusicFileSearch found = findMusicFiles(batch.inputs);
  for (const std::string& problem : found.problems)
    err << "downbeat library add: " << platform::terminalSafe(problem) << "\n";
  if (found.files.empty()) {
    // Nothing that could be added was given, as with one file that is none.
    err << "downbeat library add: no music files found\n";
    return 2;
  }
  // The folders are created only once there is something to add, so a call that finds no music
  // leaves the disk as it was.
  const platform::DataFolders folders = platform::DataFolders::resolve(batch.each.dataDir);
  if (platform::Status made = folders.create(); !made) {
    err << "downbeat library add: the library cannot be written: " << made.error() << "\n";
    return 1;
  }
  // The import needs the waveform settings from this scene data, so nothing can be analysed
  // without it.
  auto data = loadCustomTracksSceneData();
  if (!data) {
    err << "downbeat library add: the custom-track screen's data cannot be read: " << data.error() << "\n";
    return 1;
  }
  const QuietLog quiet(folders.logFile());
  // Declared before the import and therefore destroyed after it.
  const content::CustomTrackLibrary library(folders.gameData);
  content::LibraryImport import(found.files, data->config.waveform, folders.persistentData, library,
                                batch.jobs);
  const bool progress = batch.each.progress;
  while (true) {
    // Each pass prints whatever has been collected so far. The bar is cleared before every outcome
    // so that results and errors start on a clean line.
    for (const content::ImportOutcome& outcome : import.collect()) {
      if (progress) clearProgressBar(err);
      if (outcome.stored) {
        // The entry is put together from the stored record instead of being read back as `add`
        // does: a record named "song" gives "song.xml" in the library folder, and its music file
        // counts as present.
        const std::filesystem::path recordFile = library.folder() / (outcome.stored->fileName + ".xml");
        printStored(out, content::CustomTrackEntry{*outcome.stored, recordFile, false}, batch.each.json);
        // Flushed per track so that a program reading from a pipe sees each result when it is
        // ready, not at the end of the batch.
        out << std::flush;
      } else {
        err << "downbeat library add: " << platform::terminalSafe(outcome.error) << "\n";
      }
    }
    // Tested after the outcomes are printed, so the last ones collected are not lost when the loop
    // ends.
    if (import.taken() == import.total()) break;
    if (progress)
      drawCountBar(err, static_cast<std::size_t>(import.progress() * import.total() + 0.5f), import.total());
    // The short sleep keeps this polling loop from taking up a core while the files are analysed.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (progress) clearProgressBar(err);
  if (import.failed() > 0)
    err << "downbeat library add: " << import.failed() << " of " << import.total() << " files failed\n";
  // An input that could not be searched counts as a failure too: with every file stored but one
  // bad path given, the result is still 1.
  return import.failed() > 0 || !found.problems.empty() ? 1 : 0;
}

}  // namespace

void addLibraryCommand(CLI::App& app) { addLibraryCommand(app, std::cout, std::cerr); }

// The callbacks keep references to `out` and `err`, so both streams must outlive the parsing of
// `app`.
void addLibraryCommand(CLI::App& app, std::ostream& out, std::ostream& err) {
  CLI::App* library = app.add_subcommand("library", "The custom-track library: the player's own music");
  // Exactly one of the subcommands has to be given; a bare `library` is a usage error.
  library->require_subcommand(1);

  // Shared ownership, because the options and the callback use the request after this function has
  // returned.
  auto request = std::make_shared<ListRequest>();
  CLI::App* lister = library->add_subcommand("list", "List the stored tracks, sorted by file name");
  lister->add_flag("--json", request->json, "Print one JSON object {\"tracks\":[...],\"skipped\":n}");
  CLI::Option* ownDataDir = lister->add_option("--data-dir", request->dataDir, "The game's data folder");
  lister->callback([request, ownDataDir, lister, &out, &err] {
    takeDataDir(*lister, *ownDataDir, request->dataDir);
    // CLI11 carries the exit code out of the parse in this exception, so it is thrown for 0 as
    // well.
    throw CLI::RuntimeError(list(*request, out, err));
  });

  auto adding = std::make_shared<AddBatch>();
  CLI::App* adder = library->add_subcommand(
      "add",
      "Add music files as the Your Music screen does: analyse each, store its record and waveform "
      "(folders are searched)");
  adder->add_option("FILE", adding->inputs, "Music files (MP3, WAV, FLAC or Ogg) or folders")->required();
  adder->add_flag("--json", adding->each.json, "Print each stored track as one JSON object, one a line");
  adder->add_option("--jobs", adding->jobs, "Files analysed at once (default: one per core)")
      ->check(CLI::Range(1, 1024));
  CLI::Option* addDataDir = adder->add_option("--data-dir", adding->each.dataDir, "The game's data folder");
  adder->callback([adding, addDataDir, adder, &out, &err] {
    takeDataDir(*adder, *addDataDir, adding->each.dataDir);
    // The bar is drawn only when errors go to the process's own standard error and that is a
    // terminal; a redirected or captured run gets plain lines.
    adding->each.progress = &err == &std::cerr && isatty(STDERR_FILENO) != 0;
    // The error_code overload does not throw. A path that does not exist is not a directory
    // either, so a single mistyped name goes to `add`, which reports it.
    std::error_code error;
    // One file: the screen's own pick, analysis and save.
    if (adding->inputs.size() == 1 && !std::filesystem::is_directory(adding->inputs.front(), error)) {
      AddRequest one = adding->each;
      one.file = adding->inputs.front();
      throw CLI::RuntimeError(add(one, out, err));
    }
    throw CLI::RuntimeError(addMany(*adding, out, err));
  });
}

// addLibraryCommand has two overloads, so the cast names the one to pass.
CommandOutcome runLibraryCommand(const std::vector<std::string>& args) {
  return runSubcommand(static_cast<SubcommandRegistrationTo>(addLibraryCommand), args);
}

}  // namespace dojo::app
