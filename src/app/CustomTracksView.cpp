/*
 * Shows the custom-track screen through elements added to the menu's canvas. They are made once in
 * awake, which keeps pointers to those that change and files the buttons by action name;
 * lateUpdate then copies the screen's state into them. Input runs the other way: the scene's
 * controls go through the menu's onAction, while the difficulty choice and the cancel button reach
 * the screen directly. The load panel stands apart, since it reports on a typed path without
 * touching the screen's state.
 */
#include "app/CustomTracksView.h"

#include <string_view>
#include <utility>

#include "content/CustomTracksScreen.h"
#include "content/TrackFileReport.h"
#include "frontend/DifficultySelector.h"
#include "frontend/MenuButton.h"
#include "frontend/MenuScreen.h"
#include "frontend/ReasonText.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace dojo::app {

namespace {

// The controls that act on the prepared track.
constexpr const char* trackActions[] = {"Listen", "ToggleTempo", "Half", "Normal", "Double", "Play"};

}  // namespace

// Only stores its arguments. The elements come in awake, so the accessors that dereference them
// must not be used earlier. The screen and the menu are held by reference and have to outlive the
// view.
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
  // Same rectangle as the back layer, and added after it so that it lies on top.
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
    // The handler keeps its own copy of the action and tests onAction when pressed, so a menu
    // without a handler ignores the press.
    button.onClick = [this, action = control.action] {
      if (menu_.onAction) menu_.onAction(action);
    };
    // control() returns the first entry with a name, so an action should appear once: a second
    // button with the same action would miss the updates of its label and enabled state.
    controls_.emplace_back(control.action, &button);
    if (first == nullptr) first = &button;
  }
  const ImportLayout& import = layout_.import;
  // The import's elements are made whether or not an import runs; lateUpdate shows and hides them.
  importText_ = addText(import.text, layout_.progressSize, theme.mutedText);
  importBack_ = &root.add<platform::Image>(import.bar);
  importBack_->color = theme.button;
  importBar_ = &root.add<platform::Image>(import.bar);
  importBar_->color = theme.accentSecondary;
  importBar_->fillMethod = platform::FillMethod::Horizontal;
  importBar_->fillOrigin = platform::FillOrigin::Left;
  auto& cancel = root.add<frontend::MenuButton>(import.cancel, theme, import.cancelLabel,
                                                menu_.layout().buttonLabelSize);
  cancel.onClick = [this] { tracks_.cancelImport(); };
  // lateUpdate uses this entry without a null check, so the name here and the one there have to
  // stay the same.
  controls_.emplace_back("CancelImport", &cancel);

  const DifficultyChoiceLayout& choice = layout_.difficulty;
  difficulty_ = &root.add<frontend::DifficultySelector>(
      choice.rect, frontend::DifficultySelectorLook{choice.names, choice.descriptions, choice.font, theme});
  difficulty_->setDifficulty(tracks_.difficulty);
  // Carries the player's choice to the screen; lateUpdate carries a change made by the screen back
  // to the selector.
  difficulty_->onChanged = [this](session::Difficulty d) { tracks_.difficulty = d; };
  const LoadPanelLayout& load = layout_.loadPanel;
  loadField_ = &root.add<platform::InputField>(load.field);
  loadField_->placeholder = load.placeholder;
  loadField_->textSize = layout_.progressSize;
  loadField_->onSubmit = [this](const std::string&) { loadTypedPath(); };
  auto& button =
      root.add<frontend::MenuButton>(load.button, theme, load.label, menu_.layout().buttonLabelSize);
  button.onClick = [this] { loadTypedPath(); };
  controls_.emplace_back("Load", &button);
  loadResult_ = addText(load.result, layout_.progressSize, theme.mutedText);
  // Only the scene's own controls compete for the first selection, not the cancel or load button.
  // With no controls listed, first is still null here.
  menu_.canvas().defaultSelected = first;
  menu_.canvas().setSelected(first);
  // Fills the new elements at once, so they do not wait for the next update to show the screen's
  // state. It must come last, because it uses the pointers set above.
  lateUpdate();
}

// Null is a normal answer: a scene need not list every tempo control.
frontend::MenuButton* CustomTracksView::control(const std::string& action) const {
  for (const auto& [name, button] : controls_)
    if (name == action) return button;
  return nullptr;
}

void CustomTracksView::loadTypedPath() {
  const content::TrackFileReport report = content::TrackFileReport::of(loadField_->text());
  std::string text = report.loaded ? layout_.loadPanel.summary : layout_.loadPanel.error;
  auto fill = [&text](std::string_view key, const std::string& value) {
    // Replaces the first occurrence only and does nothing when the mark is absent, so all four
    // fills can run on either text. With a rate of 44100, "{rate} Hz" becomes "44100 Hz".
    if (const auto at = text.find(key); at != std::string::npos) text.replace(at, key.size(), value);
  };
  fill("{length}", report.lengthText());
  fill("{rate}", std::to_string(report.sampleRate));
  fill("{channels}", std::to_string(report.channels));
  fill("{reason}", frontend::reasonText(report.reason));
  loadResult_->text = text;
}

void CustomTracksView::lateUpdate() {
  const frontend::MenuTheme& theme = menu_.layout().theme;
  title_->text = tracks_.shownTitle;
  // Blank unless the track can be acted on, so that no tempo stands there for a track that is not
  // ready.
  bpm_->text = tracks_.actionsEnabled ? tracks_.bpmText : std::string();
  progress_->text = tracks_.progressText;
  notice_->text = tracks_.notice;
  // Without a picture yet the layers are plain: the front one fills as the analysis runs.
  const bool picture = !tracks_.cover.empty();
  back_->sprite = tracks_.cover;
  front_->sprite = tracks_.cover;
  // An alpha of 128 out of 255 leaves the back picture about half opaque, so the filled part in
  // front stands out.
  back_->color = picture ? platform::Color{255, 255, 255, 128} : theme.button;
  front_->color = picture ? platform::Color{255, 255, 255, 255} : theme.accentSecondary;
  front_->fillAmount = tracks_.previewFill;
  // Without a picture the front layer is a plain bar, which has a meaning only while the analysis
  // runs; in other phases it is hidden.
  front_->visible = picture || tracks_.phase == content::CustomTracksScreen::Phase::Analysing;
  importText_->text = tracks_.importText;
  importBar_->fillAmount = tracks_.importProgress;
  // The casts give the braced list a single element type, without which the loop would not
  // compile.
  for (platform::UiElement* part :
       {static_cast<platform::UiElement*>(importText_), static_cast<platform::UiElement*>(importBack_),
        static_cast<platform::UiElement*>(importBar_),
        static_cast<platform::UiElement*>(control("CancelImport"))})
    part->visible = tracks_.importing;
  control("CancelImport")->interactable = tracks_.importing;
  // The screen takes the session's choice when it shows a prepared track again.
  if (difficulty_->difficulty() != tracks_.difficulty) difficulty_->setDifficulty(tracks_.difficulty);
  if (frontend::MenuButton* toggle = control("ToggleTempo")) toggle->label().text = tracks_.tempoLabel;
  for (const char* action : trackActions) {
    if (frontend::MenuButton* button = control(action)) button->interactable = tracks_.actionsEnabled;
  }
}

}  // namespace dojo::app
