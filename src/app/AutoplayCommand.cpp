/*
 * Declares the autoplay command line, runs what it asks for and reports the outcome. Parsing fills
 * one shared AutoplayOptions; the callback then calls play, which hands the tutorial to
 * playTutorial or completes an AutoplayRequest and passes it to runAutoplay. Results go to out as
 * a summary or as JSON, errors and wall times to err, so out can be read by a program. The exit
 * code leaves as a CLI::RuntimeError thrown from the callback, on success too. In the JSON,
 * resultsObject gives the common fields and runJson adds the parts that only some runs have.
 */
#include "app/AutoplayCommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayRun.h"
#include "app/TutorialAutoplay.h"
#include "platform/helpers/EnumNames.h"
#include "session/Difficulty.h"

namespace dojo::app {

namespace {

// What the parser writes into. Names of enumerations and paths of pictures stay text here and are
// converted in play, once the parser has checked the names.
struct AutoplayOptions {
  AutoplayRequest request;
  std::vector<std::string> screenshots;
  std::string audio;
  std::string difficulty = "Normal";
  std::string bot = "perfect";
  bool json = false;
  bool timings = false;
  bool tutorial = false;
  // The level number alone cannot tell whether it was given, so the callback sets this from the
  // option counts; a track or an event counts too.
  bool levelGiven = false;
  // An event instead of a level.
  TournamentRequest event;
  bool eventGiven = false;
};

// Feeds the option checks with the names in the enumeration's table, so a name added there is
// accepted on the command line without a change here.
template <class E>
std::vector<std::string> namesOf() {
  std::vector<std::string> names;
  for (const auto& [value, name] : platform::EnumNames<E>::values) names.emplace_back(name);
  return names;
}

void printSummary(std::ostream& out, const AutoplayRequest& request, const std::string& bot,
                  const AutoplayResults& r) {
  // An event outranks a track and a track a level number, since request.level holds some value
  // even when it was not given.
  const std::string what = request.tournament      ? "Event " + request.tournament->event
                           : request.track.empty() ? "Level " + std::to_string(request.level)
                                                   : request.track;
  // An event plays at its own difficulty, not the request's.
  const std::string difficulty =
      request.tournament ? std::string() : std::string(platform::enumName(request.difficulty)) + ", ";
  out << what << " (" << difficulty << bot << " bot): " << (r.victory ? "victory" : "defeat") << " after "
      << static_cast<int>(std::lround(r.songTime)) << " s\n"
      << "  score " << r.score << ", final score " << r.finalScore << "\n"
      << "  kills " << r.kills << ", misses " << r.misses << ", beats " << r.beats << ", damage " << r.damage
      << ", max combo " << r.maxCombo << "\n"
      << "  experience " << r.expBefore << " -> " << r.expAfter << "\n";
  if (r.bpm && r.sync) {
    out << "  tempo " << *r.bpm << " BPM; detected beats " << r.sync->detectedBeats << ", agreeing "
        << r.sync->agreeing << ", resyncs " << r.sync->resyncs << "\n";
  }
  for (std::size_t i = 0; i < r.moments.size(); ++i) {
    const AutoplayMoment& m = r.moments[i];
    out << "  at " << m.at << " s: fighter at x " << std::lround(m.stage.fighterX) << ", "
        << std::lround(m.stage.fighterScreenX) << " px across the picture; " << m.stage.enemiesOnScreen
        << " of " << m.stage.enemiesInPlay << " enemies in it";
    // Pictures go with moments by position; there may be fewer pictures than moments, hence the
    // bound.
    if (i < request.screenshots.size()) out << "; picture " << request.screenshots[i].string();
    out << "\n";
  }
  if (r.event) {
    out << "  leaderboard " << r.event->leaderboardName << ": "
        << (r.event->submitted ? "entered" + (r.event->detail.empty() ? "" : " (" + r.event->detail + ")")
                               : std::string("nothing entered"))
        << "\n";
  }
  if (!request.audio.empty())
    out << "  sound " << request.audio.string() << ", " << r.actions.size() << " actions\n";
}

// To 1 / per: printed as the shortest decimals that read back the same.
double rounded(double value, double per) { return std::round(value * per) / per; }

// The tutorial instead of a level: perfect or idle only.
int playTutorial(const AutoplayOptions& options, std::ostream& out, std::ostream& err) {
  // The option's check let only listed names through, so value() finds one here; "random" is among
  // them and is refused next.
  const BotKind bot = platform::enumFromName<BotKind>(options.bot).value();
  if (bot == BotKind::Random) {
    err << "downbeat autoplay: the tutorial is played by the perfect or the idle bot\n";
    return 2;
  }
  // Of the request only the seed and the data folder are handed on, beside the bot.
  const TutorialAutoplayOutcome outcome =
      runTutorialAutoplay({.bot = bot, .seed = options.request.seed, .dataDir = options.request.dataDir});
  if (!outcome.results) {
    err << "downbeat autoplay: " << outcome.error << "\n";
    return outcome.exitCode;
  }
  const TutorialAutoplayResults& r = *outcome.results;
  if (options.json) {
    out << tutorialResultsJson(r) << "\n";
  } else {
    out << "Tutorial (" << options.bot << " bot): " << (r.completed ? "completed" : "not completed")
        << ", lessons";
    for (int lesson : r.lessons) out << " " << lesson;
    out << "; ended in " << r.scene << " after " << r.frames << " frames\n";
  }
  if (options.timings) err << "autoplay wall time: " << r.frames << " frames " << r.frameSeconds << " s\n";
  return 0;
}

// Gives the command's exit code: 2 for a request refused here, the run's own code when it has no
// results, and 0 once results were printed. A defeat is a result too, so it gives 0.
int play(const AutoplayOptions& options, std::ostream& out, std::ostream& err) {
  // Comes before the level test, since --tutorial excludes --level, --track and --event and
  // levelGiven is then false.
  if (options.tutorial) return playTutorial(options, out, err);
  if (!options.levelGiven) {
    err << "downbeat autoplay: --level is required (or --tutorial)\n";
    return 2;
  }
  AutoplayRequest request = options.request;
  if (options.eventGiven) {
    // The parser makes --song need --event; the reverse is asked for here, with a message of its
    // own.
    if (options.event.song.empty()) {
      err << "downbeat autoplay: --event needs --song, the player's copy of the event's song\n";
      return 2;
    }
    // Set only for events: printSummary goes by it for the title and leaves out the difficulty.
    request.tournament = options.event;
  }
  // The options' checks took only names of the enumerations.
  request.difficulty = platform::enumFromName<session::Difficulty>(options.difficulty).value();
  request.bot = platform::enumFromName<BotKind>(options.bot).value();
  // The texts become paths here, in the order given, which is what ties each picture to its --at
  // moment.
  request.screenshots.assign(options.screenshots.begin(), options.screenshots.end());
  request.audio = options.audio;
  const AutoplayOutcome outcome = runAutoplay(request);
  if (!outcome.results) {
    err << "downbeat autoplay: " << outcome.error << "\n";
    return outcome.exitCode;
  }
  const AutoplayResults& r = *outcome.results;
  if (options.json) {
    out << runJson(request, r) << "\n";
  } else {
    printSummary(out, request, options.bot, r);
  }
  // Wall times differ from run to run: never part of the results.
  if (options.timings)
    err << "autoplay wall time: level start " << r.startSeconds << " s, " << r.frames << " frames "
        << r.frameSeconds << " s\n";
  return 0;
}

}  // namespace

namespace {

// The arena's side of a moment: each band and the ready oscillators.
void addArenaKeys(nlohmann::ordered_json& moment, const AutoplayMoment& m) {
  nlohmann::ordered_json bands = nlohmann::ordered_json::array();
  for (const AutoplayBand& b : m.bands) {
    // For a period of 12.3456, 1234.56 rounds to 1235 and 12.35 is written.
    bands.push_back({{"period", rounded(b.period, 100)},
                     {"props", b.props},
                     {"shifts", b.shifts},
                     {"minX", rounded(b.minX, 100)},
                     {"maxX", rounded(b.maxX, 100)}});
  }
  moment["bands"] = std::move(bands);
  moment["oscillators"] = {{"beat", m.beatOscillators}, {"time", m.timeOscillators}};
}

// The fields resultsJson and runJson share. An ordered_json keeps its keys in the order they are
// first assigned, so moving a line here changes the printed text.
nlohmann::ordered_json resultsObject(const AutoplayResults& r) {
  nlohmann::ordered_json j;
  j["victory"] = r.victory;
  j["score"] = r.score;
  j["finalScore"] = r.finalScore;
  j["kills"] = r.kills;
  j["misses"] = r.misses;
  j["beats"] = r.beats;
  j["damage"] = r.damage;
  j["maxCombo"] = r.maxCombo;
  j["songTime"] = rounded(r.songTime, 1000);
  j["expBefore"] = r.expBefore;
  j["expAfter"] = r.expAfter;
  // A custom track's only: the catalogue's results keep their fields.
  if (r.bpm) j["bpm"] = *r.bpm;
  if (r.sync) {
    j["sync"] = {{"detectedBeats", r.sync->detectedBeats},
                 {"agreeing", r.sync->agreeing},
                 {"resyncs", r.sync->resyncs}};
  }
  return j;
}

}  // namespace

// Leaves out event, stage, actions and abilities even when the results hold them; runJson adds
// those.
std::string resultsJson(const AutoplayResults& r) { return resultsObject(r).dump(); }

std::string runJson(const AutoplayRequest& request, const AutoplayResults& r) {
  nlohmann::ordered_json j = resultsObject(r);
  // An event's run only: the other runs keep their fields.
  if (r.event) {
    j["event"] = r.event->event;
    j["leaderboardName"] = r.event->leaderboardName;
    j["submitted"] = r.event->submitted;
    j["detail"] = r.event->detail;
  }
  // The request decides, not the results: with --at given, "stage" is there even if no moment was
  // reached.
  if (!request.at.empty()) {
    nlohmann::ordered_json moments = nlohmann::ordered_json::array();
    for (const AutoplayMoment& m : r.moments) {
      nlohmann::ordered_json moment;
      moment["at"] = m.at;
      moment["songTime"] = rounded(m.songTime, 1000);
      moment["fighterX"] = rounded(m.stage.fighterX, 100);
      moment["cameraX"] = rounded(m.stage.cameraX, 100);
      moment["fighterScreenX"] = rounded(m.stage.fighterScreenX, 100);
      moment["enemiesOnScreen"] = m.stage.enemiesOnScreen;
      moment["enemiesInPlay"] = m.stage.enemiesInPlay;
      addMusicKeys(moment, m.music);
      addArenaKeys(moment, m);
      moments.push_back(std::move(moment));
    }
    j["stage"]["arena"] = r.arena;
    j["stage"]["moments"] = std::move(moments);
  }
  // Goes by --audio, so actions noted in a run without it are not printed.
  if (!request.audio.empty()) {
    nlohmann::ordered_json actions = nlohmann::ordered_json::array();
    for (const session::ActionTiming& a : r.actions) {
      nlohmann::ordered_json action;
      action["time"] = rounded(a.songTime, 1000);
      action["kind"] = platform::enumName(a.kind);
      action["accepted"] = a.accepted;
      // Turned to milliseconds before the rounding: 0.01234567 s is 12.34567 ms and is written as
      // 12.35.
      action["offsetMs"] = rounded(static_cast<double>(a.offsetSeconds) * 1000, 100);
      actions.push_back(std::move(action));
    }
    j["actions"] = std::move(actions);
  }
  // Only runs with abilities (or asked to) carry these: the golden table's runs have none.
  if (!r.abilities.empty() || request.reportLevelStart) {
    // With --level-start but no abilities this key is written too, empty, beside the level's start
    // values.
    j["abilities"] = r.abilities;
    const AutoplayLevelStart& s = r.levelStart;
    j["levelStart"] = {{"health", s.health},
                       {"maxHealth", s.maxHealth},
                       {"charges", s.charges},
                       {"leftReach", rounded(s.leftReach, 100)},
                       {"rightReach", rounded(s.rightReach, 100)},
                       {"stageWidth", rounded(s.stageWidth, 100)},
                       {"score", s.score}};
  }
  return j.dump();
}

// Writes to the program's own streams; the overload below lets a caller collect the output.
void addAutoplayCommand(CLI::App& app) { addAutoplayCommand(app, std::cout, std::cerr); }

void addAutoplayCommand(CLI::App& app, std::ostream& out, std::ostream& err) {
  // The parser keeps references to these fields and fills them after this function has returned.
  // The callback's copy of the pointer keeps them alive for as long as the subcommand holds the
  // callback. out and err are held by reference, so they must outlive the parsing as well.
  auto options = std::make_shared<AutoplayOptions>();
  CLI::App* autoplay = app.add_subcommand(
      "autoplay",
      "A bot plays a catalogue level, a music file or an event headless; prints the results the panel shows");
  CLI::Option* level = autoplay->add_option("--level", options->request.level, "Catalogue level number");
  CLI::Option* track = autoplay->add_option(
      "--track", options->request.track,
      "A music file to fight instead of a level: added to the run's library as the Your Music screen does "
      "(exit 2: not a readable music file; 1: refused, no beat); the JSON adds \"bpm\" and \"sync\"");
  // Level, track and event exclude one another here and the tutorial excludes all three below, so
  // play never has two of them to choose between.
  level->excludes(track);
  track->excludes(level);
  CLI::Option* event = autoplay->add_option(
      "--event", options->event.event,
      "An event of the event server instead of a level, played at its own difficulty through the "
      "tournament screen with --song (exit 2: no server, feed, event or readable song; 1: refused by the "
      "rank, the song's length or the event's end); the JSON adds \"event\", \"leaderboardName\", "
      "\"submitted\" and \"detail\"");
  event->excludes(level)->excludes(track);
  // needs makes --song without --event a parse error, as for --url and --now, so an event's
  // settings cannot be given to a level run and pass unnoticed.
  autoplay->add_option("--song", options->event.song, "With --event: the player's copy of its song")
      ->needs(event);
  autoplay
      ->add_option("--url", options->event.url, "With --event: store this event server address and use it")
      ->needs(event);
  autoplay->add_option("--now", options->event.now, "With --event: the server time, Unix seconds")
      ->needs(event);
  autoplay
      ->add_flag(
          "--tutorial", options->tutorial,
          "Play the tutorial instead (perfect or idle bot): prints completed, lessons, scene, songTime "
          "and frames; ends at the main menu or after 10 simulated minutes")
      ->excludes(level)
      ->excludes(track)
      ->excludes(event);
  // The check rejects other words while parsing, other letter case included, which is what lets
  // play call value() on the conversion. An event brings its own difficulty, hence the exclusion.
  autoplay->add_option("--difficulty", options->difficulty, "Practice, Normal (default), Hard or Expert")
      ->check(CLI::IsMember(namesOf<session::Difficulty>()))
      ->excludes(event);
  autoplay->add_option("--bot", options->bot, "perfect (default), random or idle")
      ->check(CLI::IsMember(namesOf<BotKind>()));
  autoplay->add_option("--seed", options->request.seed,
                       "Seed of the game's and the random bot's draws (default 1)");
  autoplay->add_option("--data-dir", options->request.dataDir,
                       "Keep preferences, log and analysis cache here (default: a temporary folder, removed "
                       "afterwards; the player's own data are never touched)");
  autoplay->add_flag("--json", options->json, "Print the results as one JSON object");
  autoplay->add_flag("--draw", options->request.drawFrames,
                     "Draw every frame into memory as the game on screen would (for measurements; the "
                     "results are the same)");
  autoplay->add_option("--at", options->request.at,
                       "Note the stage at the first frame whose song time reaches these seconds (rising; "
                       "repeat the option); with --json as \"stage\": {\"moments\": [...]}");
  autoplay->add_option("--screenshot", options->screenshots,
                       "Save the picture of each --at moment as this PNG, 1280x720 (one per --at, in order)");
  autoplay->add_option(
      "--audio", options->audio,
      "Write what the mixer played as a 48 kHz stereo WAV; with --json also \"actions\": "
      "every action the fighter took, its song time, kind, acceptance and offset from the beat");
  autoplay->add_flag("--level-start", options->request.reportLevelStart,
                     "With --json, also \"abilities\" and \"levelStart\" when no ability was applied (runs "
                     "with abilities always carry them): the fighter's health, maxHealth, charges, both "
                     "reaches, the stage width and the score as the start pause ends");
  autoplay->add_option("--save-replay", options->request.saveReplay,
                       "Save the run's replay under this name in the data folder's replays, as the "
                       "results' save dialog would");
  autoplay->add_option("--arena", options->request.arena,
                       "Stage the level in this arena: a resource (Arenas/<Name>), an arena file, or random "
                       "(default: the level's own); the results are the same");
  autoplay->add_flag("--timings", options->timings,
                     "Also print the wall time of the level's start and frames to stderr");
  // Runs when the parser has read the subcommand, so the counts are final. eventGiven is set first
  // because levelGiven includes it.
  autoplay->callback([options, level, track, event, &out, &err] {
    options->eventGiven = event->count() > 0;
    options->levelGiven = level->count() > 0 || track->count() > 0 || options->eventGiven;
    // Thrown for 0 as well: the exception carries play's exit code out of the parsing, so whoever
    // parses has to catch it even after a good run.
    throw CLI::RuntimeError(play(*options, out, err));
  });
}

CommandOutcome runAutoplayCommand(const std::vector<std::string>& args) {
  // addAutoplayCommand is overloaded, so passing it by name needs the cast to say which one is
  // meant.
  return runSubcommand(static_cast<SubcommandRegistrationTo>(addAutoplayCommand), args);
}

}  // namespace dojo::app
