/*
 * Turns the tutorial's current state into key presses, one decision per frame. The bot asks its
 * callback for the running tutorial, tutorialBotAction picks the action that state calls for, and
 * the action's key goes into the input as an event, like a player's.
 */
#include "app/TutorialBot.h"

#include "frontend/TutorialDirector.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "session/BeatGate.h"
#include "session/GameSession.h"
#include "session/LevelDirector.h"

namespace dojo::app {

namespace {

using frontend::TutorialWait;

// A strike the gate would take now; the bot makes one action a beat.
bool gateOpen() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  return director != nullptr && director->timerRunning && !director->introRunning && !director->paused &&
         director->actionsThisBeat == 0 && session::acceptsAction(director->beatGateInput());
}

}  // namespace

// During a cooldown the hints are skipped, not the whole decision: the combo and the perfect bot's
// choice still apply. A wait without a case here ends there too.
std::optional<BotAction> tutorialBotAction(const frontend::TutorialDirector& tutorial) {
  if (!tutorial.inputCooldown) {
    switch (tutorial.wait) {
      case TutorialWait::IntroStrike:
      case TutorialWait::Lesson2Strike:
      case TutorialWait::Lesson4Strike:
      case TutorialWait::Lesson42Strike:
      case TutorialWait::Lesson5Strike:
      case TutorialWait::CompletionStrike:
        return BotAction::Right;
      case TutorialWait::Lesson2Left:
        return BotAction::Left;
      case TutorialWait::Lesson3Down:
        return BotAction::Down;
      default:
        break;
    }
  }
  // Free strikes have no target: any strike on the beat counts for the combo.
  if (tutorial.wait == TutorialWait::Combo)
    return gateOpen() ? std::optional(BotAction::Right) : std::nullopt;
  return perfectBotAction();
}

// A key is down for one frame. The releases come before every early return, so a key is let go
// even when the tutorial has just ended, and they precede the new press, so the same action on two
// frames running gives two separate presses.
void TutorialBot::pollFrame(platform::Input& input) {
  input.beginFrame();
  for (platform::KeyCode key : held_) input.apply(platform::KeyEvent{key, false});
  held_.clear();
  if (kind_ != BotKind::Perfect || !tutorial) return;
  const frontend::TutorialDirector* running = tutorial();
  const session::GameSession* session = session::GameSession::instance();
  if (running == nullptr || session == nullptr) return;
  const std::optional<BotAction> action = tutorialBotAction(*running);
  if (!action) return;
  const platform::KeyCode key = botKey(*action, *session);
  input.apply(platform::KeyEvent{key, true});
  held_.push_back(key);
}

}  // namespace dojo::app
