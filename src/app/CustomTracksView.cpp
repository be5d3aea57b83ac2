#include "app/CustomTracksView.h"

#include <utility>

#include "content/CustomTracksScreen.h"
#include "frontend/MenuButton.h"
#include "frontend/MenuScreen.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dojo::app {

namespace {

// The controls that act on the prepared track.
constexpr const char* trackActions[] = {"Listen", "ToggleTempo", "Half", "Normal", "Double", "Play"};

}  // namespace

CustomTracksView::CustomTracksView(content::CustomTracksScreen& tracks, frontend::MenuScreen& menu,
                                   CustomTracksLayout layout)
    : tracks_(tracks), menu_(menu), layout_(std::move(layout)) {}

void CustomTracksView::awake() {
  platform::UiElement& root = menu_.canvas().root();
  const frontend::MenuTheme& theme = menu_.layout().theme;
  auto addText = [&root](platform::Rect rect, float size, platform::Color color) {
    auto& text = root.add<platform::Text>(rect);
    text.size = size;
    text.color = color;
    text.align = platform::TextAlign::Center;
    return &text;
  };
  title_ = addText(layout_.trackTitle, layout_.trackTitleSize, theme.text);
  back_ = &root.add<platform::Image>(layout_.preview);
  front_ = &root.add<platform::Image>(layout_.preview);
  front_->fillMethod = platform::FillMethod::Horizontal;
  front_->fillOrigin = platform::FillOrigin::Left;
  bpm_ = addText(layout_.bpm, layout_.bpmSize, theme.accentSecondary);
  progress_ = addText(layout_.progress, layout_.progressSize, theme.mutedText);
  notice_ = addText(layout_.notice, layout_.noticeSize, theme.accent);

  frontend::MenuButton* first = nullptr;
  for (const SceneControl& control : layout_.controls) {
    auto& button =
        root.add<frontend::MenuButton>(control.rect, theme, control.label, menu_.layout().buttonLabelSize);
    button.onClick = [this, action = control.action] {
      if (menu_.onAction) menu_.onAction(action);
    };
    controls_.emplace_back(control.action, &button);
    if (first == nullptr) first = &button;
  }
  menu_.canvas().defaultSelected = first;
  menu_.canvas().setSelected(first);
  lateUpdate();
}

frontend::MenuButton* CustomTracksView::control(const std::string& action) const {
  for (const auto& [name, button] : controls_)
    if (name == action) return button;
  return nullptr;
}

void CustomTracksView::lateUpdate() {
  const frontend::MenuTheme& theme = menu_.layout().theme;
  title_->text = tracks_.shownTitle;
  bpm_->text = tracks_.actionsEnabled ? tracks_.bpmText : std::string();
  progress_->text = tracks_.progressText;
  notice_->text = tracks_.notice;
  // Without a picture yet the layers are plain: the front one fills as the analysis runs.
  const bool picture = !tracks_.cover.empty();
  back_->sprite = tracks_.cover;
  front_->sprite = tracks_.cover;
  back_->color = picture ? platform::Color{255, 255, 255, 128} : theme.button;
  front_->color = picture ? platform::Color{255, 255, 255, 255} : theme.accentSecondary;
  front_->fillAmount = tracks_.previewFill;
  front_->visible = picture || tracks_.phase == content::CustomTracksScreen::Phase::Analysing;
  if (frontend::MenuButton* toggle = control("ToggleTempo")) toggle->label().text = tracks_.tempoLabel;
  for (const char* action : trackActions) {
    if (frontend::MenuButton* button = control(action)) button->interactable = tracks_.actionsEnabled;
  }
}

}  // namespace dojo::app
