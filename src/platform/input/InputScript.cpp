/*
 * Turns script text into calls on a ScriptedInput in two passes. The first pass parses each line
 * into a Step, a closure that owns its frame number and arguments; the second runs the steps in
 * line order. Because no step runs until the whole text has parsed, an error leaves the target as
 * it was. Within a line, words are taken off the front of a view that shrinks with each read, so
 * the order of the reads in parseLine is the grammar.
 */
#include "platform/input/InputScript.h"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/ScriptedInput.h"

namespace dojo::platform {

namespace {

constexpr std::array<std::pair<std::string_view, ControllerButton>, 17> buttonNames{{
    {"South", ControllerButton::South},
    {"East", ControllerButton::East},
    {"West", ControllerButton::West},
    {"North", ControllerButton::North},
    {"Back", ControllerButton::Back},
    {"Guide", ControllerButton::Guide},
    {"Start", ControllerButton::Start},
    {"LeftStick", ControllerButton::LeftStick},
    {"RightStick", ControllerButton::RightStick},
    {"LeftShoulder", ControllerButton::LeftShoulder},
    {"RightShoulder", ControllerButton::RightShoulder},
    {"DPadUp", ControllerButton::DPadUp},
    {"DPadDown", ControllerButton::DPadDown},
    {"DPadLeft", ControllerButton::DPadLeft},
    {"DPadRight", ControllerButton::DPadRight},
    {"LeftTrigger", ControllerButton::LeftTrigger},
    {"RightTrigger", ControllerButton::RightTrigger},
}};

// The match is exact and case-sensitive: "South" is found, "south" is not.
std::optional<ControllerButton> buttonFromName(std::string_view name) {
  for (const auto& [text, button] : buttonNames)
    if (text == name) return button;
  return std::nullopt;
}

// Carriage returns count as blanks because the text is split at "\n" only; without that, a file
// with CRLF endings would leave "\r" on the last word of each line. A text of nothing but blanks
// gives an empty view.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The next word of `rest`, which moves past it.
std::string_view word(std::string_view& rest) {
  // At the end of the line this yields an empty word, not an error, so callers test for empty to
  // notice a missing argument.
  rest = trimmed(rest);
  const auto end = rest.find_first_of(" \t");
  const std::string_view found = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  return found;
}

// The whole text must be the number: for a frame, "12" is read, but "12a", "-1" and the empty text
// give none.
template <class T>
std::optional<T> number(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

using Step = std::function<void(ScriptedInput&)>;

Result<Step> parseLine(std::string_view line) {
  std::string_view rest = line;
  const auto frame = number<std::uint64_t>(word(rest));
  if (!frame) return Error{"the line must start with a frame number"};
  const std::string verb(word(rest));
  const std::uint64_t at = *frame;
  if (verb == "text") {
    const std::string_view quoted = trimmed(rest);
    // A lone quote is both the front and the back, hence the size check. Quotes in between need no
    // escape: "a"b" types a"b, since only the outer pair is cut off.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
      return Error{"text wants its characters in double quotes"};
    return Step{[at, typed = std::string(quoted.substr(1, quoted.size() - 2))](ScriptedInput& s) {
      s.typeText(at, typed);
    }};
  }
  if (verb == "pad-connect") {
    // Controller names have spaces: the name is the rest of the line.
    const std::string name(trimmed(rest));
    if (name.empty()) return Error{"pad-connect wants the controller's name"};
    return Step{[at, name](ScriptedInput& s) { s.connectController(at, name); }};
  }
  // The verbs from here on take at most two words. text and pad-connect had to return earlier,
  // because their argument may contain blanks and would be split here.
  const std::string arg(word(rest));
  const std::string second(word(rest));
  if (!trimmed(rest).empty()) return Error{"more words than \"" + verb + "\" takes"};
  // Checks the word count for verbs with one argument or none. Only click uses the second word, so
  // it does its own checks instead of calling this.
  auto single = [&](bool wanted) -> std::optional<Error> {
    if (wanted && arg.empty()) return Error{"\"" + verb + "\" wants an argument"};
    if (!wanted && !arg.empty()) return Error{"\"" + verb + "\" takes no argument"};
    if (!second.empty()) return Error{"more words than \"" + verb + "\" takes"};
    return std::nullopt;
  };
  if (verb == "key" || verb == "down" || verb == "up") {
    if (auto bad = single(true)) return *bad;
    const auto key = keyCodeFromName(arg);
    // KeyCode::None is refused even where the lookup knows a name for it, as it stands for no key.
    if (!key || *key == KeyCode::None) return Error{"\"" + arg + "\" is not a key's name"};
    if (verb == "key") return Step{[at, k = *key](ScriptedInput& s) { s.tapKey(at, k); }};
    if (verb == "down") return Step{[at, k = *key](ScriptedInput& s) { s.pressKey(at, k); }};
    return Step{[at, k = *key](ScriptedInput& s) { s.releaseKey(at, k); }};
  }
  if (verb == "pad" || verb == "pad-down" || verb == "pad-up") {
    if (auto bad = single(true)) return *bad;
    const auto button = buttonFromName(arg);
    if (!button) return Error{"\"" + arg + "\" is not a pad button (South, East, DPadLeft, Start, ...)"};
    if (verb == "pad") return Step{[at, b = *button](ScriptedInput& s) { s.tapButton(at, b); }};
    if (verb == "pad-down") return Step{[at, b = *button](ScriptedInput& s) { s.pressButton(at, b); }};
    return Step{[at, b = *button](ScriptedInput& s) { s.releaseButton(at, b); }};
  }
  if (verb == "pad-remove") {
    if (auto bad = single(false)) return *bad;
    return Step{[at](ScriptedInput& s) { s.removeController(at); }};
  }
  if (verb == "click") {
    // The name is a single word, so "click @New Game" is refused by the check on the second word.
    // A bare "@" skips this branch and fails below as a number.
    if (arg.size() > 1 && arg.front() == '@') {
      if (!second.empty()) return Error{"click @NAME takes one name"};
      return Step{[at, name = arg.substr(1)](ScriptedInput& s) { s.clickNamed(at, name); }};
    }
    const auto x = number<float>(arg);
    const auto y = number<float>(second);
    // The finite check is needed because from_chars also reads "inf" and "nan" as floats.
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return Error{"click wants X Y or @NAME"};
    return Step{[at, p = Point{*x, *y}](ScriptedInput& s) { s.click(at, p); }};
  }
  return Error{"\"" + verb +
               "\" is not a verb (key, down, up, pad, pad-down, pad-up, pad-connect, "
               "pad-remove, click, text)"};
}

}  // namespace

Status loadInputScript(std::string_view text, ScriptedInput& into) {
  std::vector<Step> steps;
  int number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    // After the last newline the remainder is empty and ends the loop; without a final newline the
    // last line is still read.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Blank and comment lines are counted too, so the number in an error matches the one an editor
    // shows.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    Result<Step> step = parseLine(line);
    if (!step) return Error{"line " + std::to_string(number) + ": " + step.error()};
    steps.push_back(std::move(*step));
  }
  // Line order matters: steps for the same frame are queued, and later played, in the order they
  // are added here.
  for (const Step& step : steps) step(into);
  return {};
}

}  // namespace dojo::platform
