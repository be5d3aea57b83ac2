/*
 * Builds a title with a glow line, a subtitle and a column of buttons once on awake, then animates
 * the title in each update. Clicks and the back keys both end in onAction with an action name. The
 * pulse is worked out from the accumulated time alone, and update() relies on the title and glow
 * pointers that build() sets.
 */
#include "frontend/MenuScreen.h"

#include <cmath>

#include "frontend/LocalizedText.h"
#include "frontend/MenuButton.h"
#include "platform/input/Input.h"
#include "platform/objects/Object.h"
#include "platform/objects/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dojo::frontend {

using platform::Rect;

namespace {

// How fast the swell dies away after each beat, per beat.
constexpr float pulseDecay = 5.0f;

}  // namespace

MenuScreen::MenuScreen(const platform::Input& input, Rect screen, MenuScreenLayout layout)
    : UiCanvasComponent(input, screen), layout_(std::move(layout)) {}

void MenuScreen::awake() { build(); }

void MenuScreen::build() {
  platform::UiElement& root = canvas().root();
  const float width = root.rect.w;
  const MenuTheme& theme = layout_.theme;

  // Added first, with an empty rectangle; update() gives it its place and size once the title's
  // width is known.
  auto& glow = root.add<platform::Image>(Rect{});
  glow.color = theme.accent;
  titleGlow_ = &glow;

  auto& title = root.add<platform::Text>(Rect{0, layout_.titleY, width, layout_.titleSize * 1.3f});
  object().addComponent<LocalizedText>(title, layout_.title);
  title.name = "Title";
  title.size = layout_.titleSize;
  title.color = theme.text;
  title.align = platform::TextAlign::Center;
  title_ = &title;

  const float subtitleY = title.rect.y + title.rect.h + layout_.subtitleGap;
  auto& subtitle = root.add<platform::Text>(Rect{40, subtitleY, width - 80, layout_.subtitleSize * 1.3f});
  subtitle.wrap = true;
  object().addComponent<LocalizedText>(subtitle, layout_.subtitle);
  subtitle.name = "Subtitle";
  subtitle.size = layout_.subtitleSize;
  subtitle.color = theme.mutedText;
  subtitle.align = platform::TextAlign::Center;

  float y = layout_.buttonsY;
  MenuButton* first = nullptr;
  for (const MenuButtonEntry& entry : layout_.buttons) {
    // Centred across the root: a width of 1920 and buttons of 360 give x = 780. With a height of
    // 64 and a spacing of 20 the tops lie at 380, 464 and 548.
    Rect rect{(width - layout_.buttonWidth) / 2, y, layout_.buttonWidth, layout_.buttonHeight};
    auto& button = root.add<MenuButton>(rect, theme, entry.text, layout_.buttonLabelSize);
    button.name = entry.action;
    button.action = entry.action;
    // A button with a ready-made text gets no localizing component, which would replace that text
    // with a look-up.
    if (entry.text.empty()) object().addComponent<LocalizedText>(button.label(), entry.label);
    // The action is copied into the handler, as the loop's entry is just a reference. onAction is
    // read at the click, so it may be set after the screen is built.
    button.onClick = [this, action = entry.action] {
      if (onAction) onAction(action);
    };
    if (!first) first = &button;
    y += layout_.buttonHeight + layout_.buttonSpacing;
  }
  canvas().defaultSelected = first;
  canvas().setSelected(first);
}

// Returns the first match among the root's direct children. Name and action are equal after
// build(), so this and buttonForAction() differ just when one of them is changed later.
MenuButton* MenuScreen::button(const std::string& action) {
  for (const auto& child : canvas().root().children()) {
    auto* found = dynamic_cast<MenuButton*>(child.get());
    if (found && found->name == action) return found;
  }
  return nullptr;
}

MenuButton* MenuScreen::buttonForAction(const std::string& action) {
  for (const auto& child : canvas().root().children()) {
    auto* found = dynamic_cast<MenuButton*>(child.get());
    if (found && found->action == action) return found;
  }
  return nullptr;
}

// Falls from 1 on the beat towards 0 before the next. At 96 beats a minute a beat lasts 0.625 s;
// halfway through, the phase is 0.5 and the result exp(-2.5), about 0.08.
float MenuScreen::titlePulse() const {
  if (layout_.titlePulseBpm <= 0) return 0;
  const double beats = pulseTime_ * layout_.titlePulseBpm / 60.0;
  const float phase = static_cast<float>(beats - std::floor(beats));
  return std::exp(-pulseDecay * phase);
}

void MenuScreen::update() {
  // Escape in a text field ends the typing, not the screen.
  const bool wasEditing = canvas().isEditingText();
  UiCanvasComponent::update();
  // Unscaled time keeps the title pulsing while the game's time is slowed or stopped.
  pulseTime_ += time().unscaledDeltaTime();
  const float pulse = titlePulse();
  // Whole pixel sizes only: each size is one cached text picture.
  title_->size = std::round(layout_.titleSize * (1 + layout_.titlePulseScale * pulse));

  // Measured after the new size is set, so the glow follows the swelling title: 35 % of its width
  // at rest, 60 % on the beat.
  const float textWidth = title_->preferredWidth();
  const float glowWidth = textWidth * (0.35f + 0.25f * pulse);
  const float glowY = title_->rect.y + title_->rect.h + 2;
  titleGlow_->rect = {(canvas().root().rect.w - glowWidth) / 2, glowY, glowWidth, 4};
  // Runs from 120 at rest to 255 on the beat; a pulse above 1 would not fit the byte.
  titleGlow_->color.a = static_cast<std::uint8_t>(120 + 135 * pulse);

  const bool back =
      input().keyDown(platform::KeyCode::Escape) || input().buttonDown(platform::ControllerButton::East);
  if (back && takesInput && !wasEditing && !layout_.backAction.empty() && onAction)
    onAction(layout_.backAction);
}

}  // namespace dojo::frontend
