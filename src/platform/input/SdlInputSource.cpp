/*
 * Empties the SDL event queue once a frame and applies each event it understands to Input. Small
 * mapping functions turn SDL's numbers into the engine's, while Impl keeps the open controllers
 * and the state that translation needs. Controllers are opened and closed as SDL reports them, and
 * their buttons are merged so that several act as one. Pointer visibility goes the other way, from
 * Input to SDL, after the queue is empty. The constructor starts the SDL subsystems, and the
 * destructor closes the controllers before stopping them.
 */
#include "platform/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <optional>
#include <string>
#include <vector>

#include "platform/helpers/Log.h"
#include "platform/input/Input.h"
#include "platform/input/SdlKeyMap.h"

namespace dojo::platform {
namespace {

constexpr Uint32 subsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// Buttons without a counterpart give none and are dropped by the caller. The triggers are absent
// because SDL reports them as axes, not buttons.
std::optional<ControllerButton> controllerButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return ControllerButton::South;
    case SDL_CONTROLLER_BUTTON_B:
      return ControllerButton::East;
    case SDL_CONTROLLER_BUTTON_X:
      return ControllerButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
      return ControllerButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
      return ControllerButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return ControllerButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
      return ControllerButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return ControllerButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return ControllerButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return ControllerButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return ControllerButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return ControllerButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return ControllerButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return ControllerButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return ControllerButton::DPadRight;
    default:
      return std::nullopt;
  }
}

std::optional<ControllerAxisEvent> controllerAxisFromSdl(Uint8 axis, Sint16 raw) {
  // Sint16 reaches one step further down than up: -32768 / 32767 is just below -1, so the result
  // is clamped, while 32767 gives exactly 1. A trigger, which SDL reports as 0 to 32767, becomes 0
  // to 1.
  const float value = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return ControllerAxisEvent{ControllerAxis::LeftX, value};
    case SDL_CONTROLLER_AXIS_LEFTY:
      // SDL's stick y grows downwards, while ControllerAxis has y positive up, so both stick y
      // axes are negated.
      return ControllerAxisEvent{ControllerAxis::LeftY, -value};
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return ControllerAxisEvent{ControllerAxis::RightX, value};
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return ControllerAxisEvent{ControllerAxis::RightY, -value};
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return ControllerAxisEvent{ControllerAxis::LeftTrigger, value};
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return ControllerAxisEvent{ControllerAxis::RightTrigger, value};
    default:
      return std::nullopt;
  }
}

// SDL numbers mouse buttons left 1, middle 2, right 3, X1 4, X2 5; ours are left 0, right 1, middle 2.
int pointerButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      // Extra buttons follow on from the three above: X1 goes from 4 to 3 and X2 from 5 to 4.
      return button - 1;
  }
}

}  // namespace

// Each entry in the controller list owns an open handle: it is added only after the open
// succeeded, and the handle is closed when the entry is removed or the source is destroyed.
struct SdlInputSource::Impl {
  struct Controller {
    SDL_JoystickID id = -1;
    SDL_GameController* handle = nullptr;
    std::string name;
    // Kept per controller so that releasing a button on one does not release it while another
    // still holds it.
    std::bitset<controllerButtonCount> held;
  };

  Uint32 initialised = 0;               // the subsystems this source started and must stop
  std::vector<Controller> controllers;  // in connection order
  // Zero until setLogicalSize is called; touches are then scaled by the window's size.
  int logicalWidth = 0, logicalHeight = 0;
  // The state last passed to SDL, which shows the cursor by default; pollFrame compares against
  // it.
  bool cursorShown = true;

  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const auto& c : controllers) result.push_back(c.name);
    return result;
  }

  // Takes a device index, which is valid only for opening. Everything later identifies the
  // controller by its instance id, so that is looked up first and also used to ignore a device
  // that is already open.
  void open(int deviceIndex, Input& input) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (std::any_of(controllers.begin(), controllers.end(), [&](const Controller& c) { return c.id == id; }))
      return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
      log::warning(std::string("Could not open controller: ") + SDL_GetError());
      return;
    }
    const char* name = SDL_GameControllerName(handle);
    // SDL may return null for the name, which std::string cannot be built from, so an unnamed
    // controller gets an empty one.
    controllers.push_back({id, handle, name ? name : "", {}});
    log::info("Controller connected: " + controllers.back().name);
    input.apply(ControllersChangedEvent{names()});
  }

  void close(SDL_JoystickID id, Input& input) {
    auto it =
        std::find_if(controllers.begin(), controllers.end(), [&](const Controller& c) { return c.id == id; });
    // SDL can report the removal of a device that was not opened here; there is nothing to undo
    // then.
    if (it == controllers.end()) return;
    log::info("Controller disconnected: " + it->name);
    // Copied because erasing the entry destroys the original, and the buttons are released only
    // afterwards.
    const auto held = it->held;
    SDL_GameControllerClose(it->handle);
    controllers.erase(it);
    for (int b = 0; b < controllerButtonCount; ++b) {
      // The entry is gone, so setButton asks only the remaining controllers. If two held South and
      // one is unplugged, South is reported as still down; if only the unplugged one held it,
      // South goes up.
      if (held[static_cast<std::size_t>(b)]) setButton(id, static_cast<ControllerButton>(b), false, input);
    }
    input.apply(ControllersChangedEvent{names()});
  }

  // A button counts as held while any controller holds it.
  void setButton(SDL_JoystickID id, ControllerButton button, bool down, Input& input) {
    const auto bit = static_cast<std::size_t>(button);
    // Starts from the new state and adds what the others hold. When pads A and B both hold South
    // and A lets go, A's bit is cleared, B's bit keeps this true, and the event still says down.
    bool anyHeld = down;
    for (auto& c : controllers) {
      if (c.id == id) c.held[bit] = down;
      anyHeld = anyHeld || c.held[bit];
    }
    input.apply(ControllerButtonEvent{button, anyHeld});
  }

  Point touchPosition(const SDL_TouchFingerEvent& finger) const {
    // SDL gives finger positions as fractions of the window, so they are multiplied by a size.
    // With a logical size of 1280 by 720, a finger at 0.5, 0.25 lands on 640, 180. Without a
    // logical size, the finger's window is used, or failing that the one under the mouse.
    int w = logicalWidth, h = logicalHeight;
    if (w <= 0 || h <= 0) {
      SDL_Window* window = SDL_GetWindowFromID(finger.windowID);
      if (!window) window = SDL_GetMouseFocus();
      if (window) SDL_GetWindowSize(window, &w, &h);
    }
    return {finger.x * static_cast<float>(w), finger.y * static_cast<float>(h)};
  }

  void translate(const SDL_Event& e, Input& input) {
    switch (e.type) {
      case SDL_QUIT:
        input.apply(QuitEvent{});
        break;
      case SDL_WINDOWEVENT:
        // SDL may also send SDL_QUIT when the last window closes, so one closing can apply
        // QuitEvent twice.
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) input.apply(QuitEvent{});
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.apply(FocusLostEvent{});
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // While a key is held, the system repeats its key-down; passing those on would look like
        // new presses. Repeated characters still arrive, through SDL_TEXTINPUT.
        if (e.key.repeat) break;
        input.apply(KeyEvent{keyCodeFromSdl(e.key.keysym.sym, e.key.keysym.scancode), e.type == SDL_KEYDOWN});
        break;
      case SDL_TEXTINPUT:
        input.apply(TextInputEvent{e.text.text});
        break;
      case SDL_MOUSEMOTION:
        input.apply(PointerMoveEvent{{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        input.apply(PointerButtonEvent{pointerButtonFromSdl(e.button.button),
                                       e.type == SDL_MOUSEBUTTONDOWN,
                                       {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}});
        break;
      case SDL_MOUSEWHEEL: {
        // With reversed ("natural") scrolling SDL marks the values as flipped; multiplying by -1
        // turns them back, so y stays positive away from the user. The precise fields keep the
        // fractions that smooth wheels and touchpads send.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.apply(WheelEvent{{e.wheel.preciseX * flip, e.wheel.preciseY * flip}});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                 : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                          : TouchPhase::Moved;
        input.apply(
            TouchEvent{static_cast<std::int64_t>(e.tfinger.fingerId), phase, touchPosition(e.tfinger)});
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index, but for removal and button events it is the instance id.
        // SDL also sends this event for controllers present at start-up, so no separate scan is
        // made.
        open(e.cdevice.which, input);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        close(e.cdevice.which, input);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (auto button = controllerButtonFromSdl(e.cbutton.button)) {
          setButton(e.cbutton.which, *button, e.type == SDL_CONTROLLERBUTTONDOWN, input);
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        // Unlike buttons, axis values are passed on without regard to which controller sent them.
        if (auto axis = controllerAxisFromSdl(e.caxis.axis, e.caxis.value)) input.apply(*axis);
        break;
      default:
        break;
    }
  }
};

SdlInputSource::SdlInputSource(const std::filesystem::path& mappingDatabase)
    : impl(std::make_unique<Impl>()) {
  if (SDL_InitSubSystem(subsystems) == 0) {
    impl->initialised = subsystems;
  } else {
    log::warning(std::string("Controllers unavailable: ") + SDL_GetError());
    // Without controller support, the event subsystem alone still brings keyboard, pointer and
    // touch. The mappings are skipped, as they serve controllers only.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) impl->initialised = SDL_INIT_EVENTS;
    return;
  }
  std::error_code error;
  // The overload with an error code does not throw when the path cannot be examined; a missing
  // file is passed over without a message.
  if (!mappingDatabase.empty() && std::filesystem::is_regular_file(mappingDatabase, error)) {
    const int added = SDL_GameControllerAddMappingsFromFile(mappingDatabase.string().c_str());
    if (added < 0) {
      log::warning("Could not read controller mappings from " + mappingDatabase.string() + ": " +
                   SDL_GetError());
    } else {
      log::info("Loaded " + std::to_string(added) + " controller mappings from " + mappingDatabase.string());
    }
  }
}

SdlInputSource::~SdlInputSource() {
  // The handles belong to the controller subsystem, so they must be closed before it is stopped.
  for (auto& c : impl->controllers) SDL_GameControllerClose(c.handle);
  // SDL counts the starts of each subsystem, so only what this source started is given back; other
  // users keep theirs.
  if (impl->initialised) SDL_QuitSubSystem(impl->initialised);
}

// Affects touches only; mouse positions are passed on as SDL gives them. A width or height of zero
// or less brings back the window's size.
void SdlInputSource::setLogicalSize(int width, int height) {
  impl->logicalWidth = width;
  impl->logicalHeight = height;
}

void SdlInputSource::pollFrame(Input& input) {
  // Comes before the check below, so that one-frame state is cleared even when SDL could not be
  // started.
  input.beginFrame();
  if (!impl->initialised) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) impl->translate(event, input);
  // Done after the events and only on a change, so SDL is not called every frame.
  if (input.pointerVisible() != impl->cursorShown) {
    impl->cursorShown = input.pointerVisible();
    SDL_ShowCursor(impl->cursorShown ? SDL_ENABLE : SDL_DISABLE);
  }
}

}  // namespace dojo::platform
