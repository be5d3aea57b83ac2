/*
 * Builds the battle's whole interface from a HudLayout as a tree of elements under one root, and
 * returns a BattleHud of pointers to the parts that are updated later. buildBattleHud makes the
 * plain displays itself and calls one builder for each larger panel; they share the small helpers
 * for texts, plates, bars, panels and button lines. Panels that appear only at times are built
 * here too, but hidden, so showing one later means setting its visibility. Button presses leave
 * through the single onAction callback, which gets the action name from the layout. Building order
 * matters, because later elements lie over earlier ones.
 */
#include "app/BattleHud.h"

#include <utility>

#include "app/BattleSceneData.h"
#include "frontend/BannerPicture.h"
#include "frontend/CountInDancer.h"
#include "frontend/LeaderboardList.h"
#include "frontend/LocalizationManager.h"
#include "frontend/MenuButton.h"
#include "frontend/MenuTheme.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace dojo::app {

namespace {

using platform::Image;
using platform::Text;
using platform::UiElement;

// The dancers' clip is one beat at this tempo; the count-in sets them to the level's.
constexpr float dancerReferenceBpm = 120;
// Space between neighbouring buttons in the horizontal lines of the results and the save dialog;
// the pause menu's column sets its own spacing.
constexpr float buttonGap = 14;

// The rectangle's key in the layout also becomes the element's name, so the key finds both. The
// rectangle is relative to the parent: a text inside a panel is measured from that panel's corner,
// not from the root's.
Text& text(UiElement& parent, const HudLayout& layout, std::string_view rect, std::string content, float size,
           platform::Color color, platform::TextAlign align = platform::TextAlign::Center) {
  Text& t = parent.add<Text>(layout.rect(rect), std::move(content));
  t.name = std::string(rect);
  t.size = size;
  t.color = color;
  t.align = align;
  return t;
}

Image& plate(UiElement& parent, const platform::Rect& rect, platform::Color color) {
  Image& image = parent.add<Image>(rect);
  image.color = color;
  return image;
}

// A bar: its back, then the part filled from the left.
Image& bar(UiElement& parent, const HudLayout& layout, std::string_view back, std::string_view fill,
           platform::Color color) {
  // The back has to be added before the fill, or it would cover it. Only the fill is returned,
  // since the back does not change afterwards.
  plate(parent, layout.rect(back), layout.barBack);
  Image& filled = plate(parent, layout.rect(fill), color);
  filled.fillMethod = platform::FillMethod::Horizontal;
  // Starts empty; whoever holds the returned image moves the bar by setting this fraction between
  // 0 and 1.
  filled.fillAmount = 0;
  return filled;
}

// A hidden panel with a background plate filling it.
UiElement& panel(UiElement& root, const HudLayout& layout, std::string_view rect, platform::Color color) {
  UiElement& p = root.add<UiElement>(layout.rect(rect));
  p.name = std::string(rect);
  p.visible = false;
  // The plate starts at 0, 0 because its rectangle is relative to the panel, and it is added first
  // so that what the caller adds next lies on top of it.
  plate(p, {0, 0, p.rect.w, p.rect.h}, color);
  return p;
}

// The HUD's colours on the menus' buttons, so focus looks the same everywhere.
frontend::MenuTheme buttonTheme(const HudLayout& layout) {
  frontend::MenuTheme theme;
  theme.accent = layout.accent;
  theme.accentSecondary = layout.accentSecondary;
  theme.text = layout.text;
  theme.mutedText = layout.mutedText;
  theme.button = platform::mix(layout.panel, layout.text, 0.08f);
  // Alpha is set outright after the mix, here and for the focused colour, so buttons stay opaque
  // even when the layout's panel colour is translucent.
  theme.button.a = 255;
  theme.buttonFocused = platform::mix(layout.panel, layout.accent, 0.35f);
  theme.buttonFocused.a = 255;
  return theme;
}

// A line of buttons from the first rectangle on, each `step` further; the first one built.
platform::Selectable* buttons(UiElement& parent, const HudLayout& layout, std::string_view rect,
                              const std::vector<HudButtonData>& entries, platform::Point step,
                              const std::function<void(const std::string&)>& onAction,
                              std::string_view named = {}, platform::Selectable** namedButton = nullptr) {
  // The rectangle read here serves the first button and is then moved by step after each one. With
  // buttons 200 wide and a step of 214, they start 0, 214 and 428 to the right of the first.
  platform::Rect r = layout.rect(rect);
  const frontend::MenuTheme theme = buttonTheme(layout);
  platform::Selectable* first = nullptr;
  for (const HudButtonData& data : entries) {
    auto& button = parent.add<frontend::MenuButton>(r, theme, data.label, layout.font);
    button.name = data.action;
    if (first == nullptr) first = &button;
    // The caller's pointer is written only on a match, so it must be initialised beforehand. If
    // two entries carry the same action, the later one is kept.
    if (namedButton != nullptr && data.action == named) *namedButton = &button;
    // The lambda holds its own copies of the callback and the action name, because it runs long
    // after this function's references to them may have ended.
    button.onClick = [onAction, action = data.action] { onAction(action); };
    r.x += step.x;
    r.y += step.y;
  }
  // Null when the layout lists no buttons, so users of the returned pointer have to allow for
  // that.
  return first;
}

// Shared by the name entry and the save dialog. Highlighted and selected get the same colour,
// mixed towards the accent as on the buttons, and alpha is forced to 255 in each state. The
// character limit is left to the caller.
platform::InputField& inputField(UiElement& parent, const HudLayout& layout, std::string_view rect) {
  auto& input = parent.add<platform::InputField>(layout.rect(rect));
  input.textSize = layout.font * 0.85f;
  input.textColor = layout.text;
  input.colors.normal = platform::mix(layout.panel, layout.text, 0.12f);
  input.colors.normal.a = 255;
  input.colors.highlighted = input.colors.selected = platform::mix(layout.panel, layout.accent, 0.35f);
  input.colors.selected.a = input.colors.highlighted.a = 255;
  return input;
}

// Creates the results panel and stores its changing parts in hud.results, the view through which
// they are filled later. Texts that depend on the run start empty; labels and prompts get their
// words now.
void buildResults(UiElement& root, const HudLayout& layout, BattleHud& hud,
                  const std::function<void(const std::string&)>& onAction) {
  session::ResultsPanelView& view = hud.results;
  // Opaque: nothing of the fight shows through the run's numbers.
  platform::Color opaque = layout.panel;
  opaque.a = 255;
  UiElement& results = panel(root, layout, "resultsPanel", opaque);
  view.panel = &results;
  view.outline = &plate(results, layout.rect("resultsOutline"), layout.accent);
  view.titleText = &text(results, layout, "resultsTitle", "", layout.font * 1.6f, layout.text);
  hud.resultsReason = &text(results, layout, "resultsReason", "", layout.font * 0.85f, layout.text);
  hud.resultsReason->wrap = true;

  // Label and value rows, one below the other from the first row's rectangle. The line under
  // the last row is kept free for the timing figures of the run.
  const platform::Rect first = layout.rect("resultsRows");
  // Pairs a label's key with the address of the view's pointer for that value, so one loop can
  // create each text and store it in the right member.
  struct Row {
    const char* labelKey;
    Text** value;
  };
  // The order here is the order on the panel, from top to bottom. A further row needs an entry
  // here and a member in the view, and makes the block one row taller.
  const Row rows[] = {
      {"results_level", &view.levelNameText},       {"results_difficulty", &view.difficultyText},
      {"results_tempo", &view.tempoText},           {"results_score", &view.scoreText},
      {"results_kills", &view.killsText},           {"results_misses", &view.missesText},
      {"results_beats", &view.beatsText},           {"results_damage", &view.damageText},
      {"results_max_combo", &view.maxComboText},    {"results_timing", &view.timingText},
      {"results_final_score", &view.finalScoreText}};
  float y = first.y;
  for (const Row& row : rows) {
    // Label and value split the row in halves, the value aligned to the right edge. The label is
    // translated once, at building, so a later change of language does not reach it.
    Text& label = results.add<Text>(platform::Rect{first.x, y, first.w / 2, first.h},
                                    frontend::LocalizationManager::getText(row.labelKey));
    label.size = layout.font * 0.8f;
    label.color = layout.mutedText;
    Text& value = results.add<Text>(platform::Rect{first.x + first.w / 2, y, first.w / 2, first.h});
    value.size = layout.font * 0.8f;
    value.color = layout.text;
    value.align = platform::TextAlign::Right;
    *row.value = &value;
    // Each row starts where the last one ends. With the first row at 100 and 30 high, the second
    // starts at 130 and the eleventh at 400.
    y += first.h;
  }
  view.rankLabel =
      &text(results, layout, "rankLabel", "", layout.font * 0.8f, layout.text, platform::TextAlign::Left);
  view.rankFill = &bar(results, layout, "rankBack", "rankFill", layout.accentSecondary);
  view.rankProgress = &text(results, layout, "rankProgress", "", layout.font * 0.7f, layout.mutedText,
                            platform::TextAlign::Right);

  // A hidden container for the prompt and the field, so both appear together when it is made
  // visible. Their rectangles are relative to it, not to the results panel.
  UiElement& entry = results.add<UiElement>(layout.rect("nameEntry"));
  entry.visible = false;
  text(entry, layout, "namePrompt", layout.texts.namePrompt, layout.font * 0.7f, layout.mutedText,
       platform::TextAlign::Left);
  view.nameEntryPanel = &entry;
  auto& input = inputField(entry, layout, "nameInput");
  input.characterLimit = 24;
  view.nameInput = &input;

  const frontend::LeaderboardListLook look{.heading = layout.texts.leaderboardHeading,
                                           .emptyText = layout.texts.leaderboardEmpty,
                                           .unnamed = layout.texts.unnamed,
                                           .font = layout.font * 0.75f,
                                           .lineHeight = layout.font * 1.1f,
                                           .text = layout.text,
                                           .mutedText = layout.mutedText,
                                           .newRow = layout.text,
                                           .newRowPlate = platform::withAlpha(layout.accent, 0.45f)};
  const platform::Rect board = layout.rect("leaderboard");
  // Whole lines that fit the board, less one because the list also has a heading. With a font of
  // 20 a line is 22 high; a board of 250 fits 11 whole lines, which leaves 10 for entries.
  const int lines = static_cast<int>(board.h / look.lineHeight) - 1;
  hud.leaderboard = &results.add<frontend::LeaderboardList>(board, look, lines);
  hud.leaderboard->name = "leaderboard";

  const platform::Rect button = layout.rect("resultsButtons");
  // Starts as null and stays so when the layout has no "SaveReplay" button; the view then receives
  // null.
  platform::Selectable* saveButton = nullptr;
  hud.firstResultsButton = buttons(results, layout, "resultsButtons", layout.resultsButtons,
                                   {button.w + buttonGap, 0}, onAction, "SaveReplay", &saveButton);
  view.saveReplayButton = saveButton;
}

// Uses the same onAction as the results, so its action names must differ from theirs wherever the
// effect should differ. Being built after the results panel, the dialog lies over it, and the
// opaque colour keeps the numbers beneath from showing through.
void buildSaveDialog(UiElement& root, const HudLayout& layout, BattleHud& hud,
                     const std::function<void(const std::string&)>& onAction) {
  platform::Color opaque = layout.panel;
  opaque.a = 255;
  UiElement& dialog = panel(root, layout, "saveDialog", opaque);
  plate(dialog, platform::Rect{0, 0, dialog.rect.w, 4}, layout.accentSecondary);
  text(dialog, layout, "saveDialogPrompt", layout.texts.saveDialogPrompt, layout.font * 0.8f, layout.text,
       platform::TextAlign::Left);
  SaveDialogView& view = hud.saveDialog;
  view.panel = &dialog;
  view.input = &inputField(dialog, layout, "saveDialogInput");
  view.input->characterLimit = 60;
  // Empty until there is something to tell the player, such as the outcome of a save.
  view.message = &text(dialog, layout, "saveDialogMessage", "", layout.font * 0.6f, layout.accent,
                       platform::TextAlign::Left);
  const platform::Rect button = layout.rect("saveDialogButtons");
  view.firstButton = buttons(dialog, layout, "saveDialogButtons", layout.saveDialogButtons,
                             {button.w + buttonGap, 0}, onAction);
}

// The label is kept in the hud beside its panel, so its words can be replaced after building;
// until then it shows the layout's text.
void buildReplayPanel(UiElement& root, const HudLayout& layout, BattleHud& hud) {
  UiElement& replay = panel(root, layout, "replayPanel", layout.panel);
  Text& label =
      replay.add<Text>(platform::Rect{0, 0, replay.rect.w, replay.rect.h}, layout.texts.replayPanel);
  label.size = layout.font * 0.7f;
  label.align = platform::TextAlign::Center;
  label.color = layout.accentSecondary;
  hud.replayPanel = &replay;
  hud.replayText = &label;
}

void buildCountIn(UiElement& root, const HudLayout& layout, BattleHud& hud) {
  // Built by hand instead of through panel() because it has to be a CanvasGroup; the name, the
  // hidden start and the background plate are repeated here for that reason.
  auto& group = root.add<platform::CanvasGroup>(layout.rect("countInPanel"));
  group.name = "countInPanel";
  group.visible = false;
  // The group covers part of the screen during the count-in but does not take pointer presses
  // meant for elements under it.
  group.blocksRaycasts = false;
  plate(group, {0, 0, group.rect.w, group.rect.h}, platform::withAlpha(layout.panel, 0.8f));
  hud.countInNumber = &text(group, layout, "countInNumber", "", layout.font * 5, layout.text);
  // The side's key picks both rectangle and looks: the left dancer has the accent colour, the
  // right one the secondary accent and a mirrored figure. The list therefore holds left first,
  // then right.
  for (std::string_view side : {"countInLeft", "countInRight"}) {
    auto& dancer = group.add<frontend::CountInDancer>(layout.rect(side), dancerReferenceBpm);
    dancer.body = layout.text;
    dancer.accent = side == "countInLeft" ? layout.accent : layout.accentSecondary;
    dancer.mirrored = side == "countInRight";
    hud.countInDancers.push_back(&dancer);
  }
  hud.countInPanel = &group;
}

// The three banner pictures are only placed here and the reason starts empty; their content is set
// through the hud's pointers.
void buildGameOver(UiElement& root, const HudLayout& layout, BattleHud& hud) {
  UiElement& gameOver = panel(root, layout, "gameOverPanel", layout.panel);
  hud.bannerTitle = &gameOver.add<frontend::BannerPicture>(layout.rect("gameOverTitle"));
  hud.bannerLeft = &gameOver.add<frontend::BannerPicture>(layout.rect("gameOverLeft"));
  hud.bannerRight = &gameOver.add<frontend::BannerPicture>(layout.rect("gameOverRight"));
  hud.gameOverReason = &text(gameOver, layout, "gameOverReason", "", layout.font * 0.85f, layout.text);
  hud.gameOverPanel = &gameOver;
}

// Fills the FighterHud part of the hud: the score and the miss marker. The score's label is not
// stored, as its text stays fixed.
void buildFighterDisplays(UiElement& root, const HudLayout& layout, FighterHud& hud) {
  hud.scoreText =
      &text(root, layout, "scoreText", "0", layout.font * 1.6f, layout.text, platform::TextAlign::Right);
  text(root, layout, "scoreLabel", layout.texts.scoreLabel, layout.font * 0.6f, layout.mutedText,
       platform::TextAlign::Right);
  // The marker is a bare container around its text, so one visibility flag on the container shows
  // or hides it.
  UiElement& miss = root.add<UiElement>(layout.rect("missMarker"));
  miss.visible = false;
  Text& missText = miss.add<Text>(platform::Rect{0, 0, miss.rect.w, miss.rect.h}, layout.missText);
  missText.color = layout.accent;
  missText.align = platform::TextAlign::Center;
  hud.missMarker = &miss;
}

}  // namespace

// The returned hud owns nothing: its pointers refer to elements held by the root's tree and are
// valid only as long as those elements exist. Call it once for a root, since a second call would
// add a second set beside the first.
BattleHud buildBattleHud(UiElement& root, const HudLayout& layout,
                         std::function<void(const std::string&)> onAction) {
  BattleHud hud;
  buildFighterDisplays(root, layout, hud.fighter);
  hud.songProgressBar = &bar(root, layout, "songProgressBack", "songProgressBar", layout.accentSecondary);
  hud.levelTitle = &text(root, layout, "levelTitle", "", layout.font * 0.8f, layout.mutedText);
  hud.beatCounterText =
      &text(root, layout, "beatCounter", "0", layout.font * 1.4f, layout.text, platform::TextAlign::Right);
  text(root, layout, "beatCounterLabel", layout.texts.beatsLabel, layout.font * 0.6f, layout.mutedText,
       platform::TextAlign::Right);
  hud.multiplierText =
      &text(root, layout, "multiplier", "x1", layout.font * 1.8f, layout.accent, platform::TextAlign::Left);
  hud.comboBar = &bar(root, layout, "comboBack", "comboBar", layout.accent);
  text(root, layout, "difficultyLabel", layout.texts.difficultyLabel, layout.font * 0.6f, layout.mutedText,
       platform::TextAlign::Left);
  hud.difficultyText =
      &text(root, layout, "difficulty", "", layout.font * 0.7f, layout.text, platform::TextAlign::Left);
  hud.intensityText =
      &text(root, layout, "intensity", "", layout.font * 0.55f, layout.mutedText, platform::TextAlign::Left);

  // Text and bar are children of the panel and so appear with it; the hud still keeps pointers to
  // both for updating them.
  UiElement& warmUp = panel(root, layout, "warmUpPanel", layout.panel);
  hud.warmUpText = &text(warmUp, layout, "warmUpLabel", "", layout.font * 0.8f, layout.text);
  hud.warmUpBar = &bar(warmUp, layout, "warmUpBack", "warmUpBar", layout.accentSecondary);
  hud.warmUpPanel = &warmUp;

  buildCountIn(root, layout, hud);

  UiElement& comboLost = root.add<UiElement>(layout.rect("comboLostPopup"));
  comboLost.visible = false;
  comboLost.add<Text>(platform::Rect{0, 0, comboLost.rect.w, comboLost.rect.h}, layout.comboLostText).color =
      layout.accent;
  hud.comboLostPopup = &comboLost;

  UiElement& blastbeat = panel(root, layout, "blastbeatBanner", layout.accent);
  Text& blast =
      blastbeat.add<Text>(platform::Rect{0, 0, blastbeat.rect.w, blastbeat.rect.h}, layout.blastbeatText);
  blast.size = layout.font * 1.3f;
  blast.align = platform::TextAlign::Center;
  blast.color = layout.text;
  hud.blastbeatBanner = &blastbeat;

  buildGameOver(root, layout, hud);

  // A plain image rather than a MenuButton, and without an onClick: holdPressed in BattleControls
  // tests the pointer against an element's screen rectangle by itself.
  hud.holdButton = &plate(root, layout.rect("holdButton"), layout.barBack);
  hud.holdButton->name = "holdButton";
  hud.holdLabel = &hud.holdButton->add<Text>(
      platform::Rect{0, 0, hud.holdButton->rect.w, hud.holdButton->rect.h}, layout.holdText);
  hud.holdLabel->size = layout.font;
  hud.holdLabel->color = layout.text;
  hud.holdLabel->align = platform::TextAlign::Center;
  UiElement& hold = panel(root, layout, "holdOverlay", layout.panel);
  // Some languages need two lines for it.
  text(hold, layout, "holdOverlayText", layout.holdOverlayText, layout.font * 0.8f, layout.text).wrap = true;
  hud.holdOverlay = &hold;

  UiElement& pause = panel(root, layout, "pauseMenu", layout.panel);
  text(pause, layout, "pauseTitle", layout.pauseText, layout.font * 1.6f, layout.text);
  // The same rectangle gives the first button's place and, through its height, the step of the
  // column. A button 48 high puts the next one 60 further down.
  const platform::Rect button = layout.rect("pauseButtons");
  hud.firstPauseButton =
      buttons(pause, layout, "pauseButtons", layout.pauseButtons, {0, button.h + 12}, onAction);
  hud.pauseMenu = &pause;

  // These panels come last so that they lie over the displays built above, with the save dialog
  // over the results.
  buildResults(root, layout, hud, onAction);
  buildSaveDialog(root, layout, hud, onAction);
  buildReplayPanel(root, layout, hud);
  return hud;
}

}  // namespace dojo::app
