// The autoplay's player: an input source that presses the session's fight keys as a bot
// decides from the running scene, so the bot plays through the same keys, touch controls and
// fighter as a person. Perfect strikes the front enemy in reach whenever the beat gate would
// take an action, and charges or stretches its reach on the beats with nothing to strike;
// random presses random keys at random frames from its own seeded generator; idle does nothing.
// Main thread (polled at the start of every frame).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/helpers/EnumNames.h"
#include "platform/helpers/Random.h"
#include "platform/input/InputSource.h"
#include "platform/input/KeyCode.h"

namespace dojo::session {
class GameSession;
}

namespace dojo::app {

enum class BotKind { Perfect, Random, Idle };

// The fight actions the bot chooses between.
enum class BotAction { Left, Right, Up, Down };

class AutoplayBot final : public platform::InputSource {
 public:
  // The random bot presses on about one frame in this many.
  static constexpr int randomPressEvery = 20;

  AutoplayBot(BotKind kind, std::uint32_t seed);

  void pollFrame(platform::Input& input) override;

  int actionsPressed() const { return pressed_; }

 private:
  std::optional<BotAction> perfectAction() const;
  std::optional<BotAction> randomAction();

  BotKind kind_;
  platform::Random random_;
  std::vector<platform::KeyCode> held_;  // released on the next frame
  int pressed_ = 0;
};

// What the perfect bot does now, read from the scene's fighter, directors and strike range;
// nothing while the beat gate would refuse an action or no fight runs.
std::optional<BotAction> perfectBotAction();

// The session's key for the action.
platform::KeyCode botKey(BotAction action, const session::GameSession& session);

}  // namespace dojo::app

namespace dojo::platform {

// The names the command line and the golden table use.
template <>
struct EnumNames<app::BotKind> {
  using B = app::BotKind;
  static constexpr std::array<std::pair<B, std::string_view>, 3> values{
      {{B::Perfect, "perfect"}, {B::Random, "random"}, {B::Idle, "idle"}}};
};

}  // namespace dojo::platform
