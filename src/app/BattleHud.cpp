#include "app/BattleHud.h"

#include <utility>

#include "app/BattleSceneData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace dojo::app {

namespace {

using platform::Image;
using platform::Text;
using platform::UiElement;

Text& text(UiElement& parent, const HudLayout& layout, std::string_view rect, std::string content, float size,
           platform::Color color, platform::TextAlign align = platform::TextAlign::Center) {
  Text& t = parent.add<Text>(layout.rect(rect), std::move(content));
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
  plate(parent, layout.rect(back), layout.barBack);
  Image& filled = plate(parent, layout.rect(fill), color);
  filled.fillMethod = platform::FillMethod::Horizontal;
  filled.fillAmount = 0;
  return filled;
}

// A hidden panel with a background plate filling it.
UiElement& panel(UiElement& root, const HudLayout& layout, std::string_view rect, platform::Color color) {
  UiElement& p = root.add<UiElement>(layout.rect(rect));
  p.name = std::string(rect);
  p.visible = false;
  plate(p, {0, 0, p.rect.w, p.rect.h}, color);
  return p;
}

void buildResults(UiElement& root, const HudLayout& layout, BattleHud& hud) {
  session::ResultsPanelView& view = hud.results;
  UiElement& results = panel(root, layout, "resultsPanel", layout.panel);
  view.panel = &results;
  view.outline = &plate(results, layout.rect("resultsOutline"), layout.accent);
  view.titleText = &text(results, layout, "resultsTitle", "", layout.font * 1.6f, layout.text);

  // Label and value rows, one below the other from the first row's rectangle.
  const platform::Rect first = layout.rect("resultsRows");
  struct Row {
    const char* label;
    Text** value;
  };
  const Row rows[] = {
      {"Level", &view.levelNameText}, {"Difficulty", &view.difficultyText}, {"Tempo", &view.tempoText},
      {"Score", &view.scoreText},     {"Kills", &view.killsText},           {"Misses", &view.missesText},
      {"Beats", &view.beatsText},     {"Damage taken", &view.damageText},   {"Max combo", &view.maxComboText},
      {"Timing", &view.timingText},   {"Final score", &view.finalScoreText}};
  float y = first.y;
  for (const Row& row : rows) {
    Text& label = results.add<Text>(platform::Rect{first.x, y, first.w / 2, first.h}, row.label);
    label.size = layout.font * 0.8f;
    label.color = layout.mutedText;
    Text& value = results.add<Text>(platform::Rect{first.x + first.w / 2, y, first.w / 2, first.h});
    value.size = layout.font * 0.8f;
    value.color = layout.text;
    value.align = platform::TextAlign::Right;
    *row.value = &value;
    y += first.h;
  }
  view.rankLabel =
      &text(results, layout, "rankLabel", "", layout.font * 0.8f, layout.text, platform::TextAlign::Left);
  view.rankFill = &bar(results, layout, "rankBack", "rankFill", layout.accentSecondary);
  view.rankProgress = &text(results, layout, "rankProgress", "", layout.font * 0.7f, layout.mutedText,
                            platform::TextAlign::Right);

  UiElement& entry = results.add<UiElement>(layout.rect("nameEntry"));
  entry.visible = false;
  Text& prompt = entry.add<Text>(platform::Rect{0, 0, entry.rect.w, 22}, "Your name for the leaderboard:");
  prompt.size = layout.font * 0.7f;
  prompt.color = layout.mutedText;
  view.nameEntryPanel = &entry;
  view.nameInput = &entry.add<platform::InputField>(layout.rect("nameInput"));
}

void buildFighterDisplays(UiElement& root, const HudLayout& layout, FighterHud& hud) {
  hud.scoreText =
      &text(root, layout, "scoreText", "0", layout.font * 1.6f, layout.text, platform::TextAlign::Right);
  UiElement& miss = root.add<UiElement>(layout.rect("missMarker"));
  miss.visible = false;
  Text& missText = miss.add<Text>(platform::Rect{0, 0, miss.rect.w, miss.rect.h}, layout.missText);
  missText.color = layout.accent;
  missText.align = platform::TextAlign::Center;
  hud.missMarker = &miss;
}

}  // namespace

BattleHud buildBattleHud(UiElement& root, const HudLayout& layout,
                         std::function<void(const std::string&)> onAction) {
  BattleHud hud;
  buildFighterDisplays(root, layout, hud.fighter);
  hud.songProgressBar = &bar(root, layout, "songProgressBack", "songProgressBar", layout.accentSecondary);
  hud.levelTitle = &text(root, layout, "levelTitle", "", layout.font * 0.8f, layout.mutedText);
  hud.beatCounterText =
      &text(root, layout, "beatCounter", "0", layout.font * 1.4f, layout.text, platform::TextAlign::Right);
  text(root, layout, "beatCounterLabel", "beats", layout.font * 0.6f, layout.mutedText,
       platform::TextAlign::Right);
  hud.multiplierText =
      &text(root, layout, "multiplier", "x1", layout.font * 1.8f, layout.accent, platform::TextAlign::Left);
  hud.comboBar = &bar(root, layout, "comboBack", "comboBar", layout.accent);
  hud.difficultyText =
      &text(root, layout, "difficulty", "", layout.font * 0.6f, layout.mutedText, platform::TextAlign::Left);

  UiElement& warmUp = panel(root, layout, "warmUpPanel", layout.panel);
  text(warmUp, layout, "warmUpLabel", layout.warmUpText, layout.font * 0.8f, layout.text);
  hud.warmUpBar = &bar(warmUp, layout, "warmUpBack", "warmUpBar", layout.accentSecondary);
  hud.warmUpPanel = &warmUp;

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

  UiElement& gameOver = panel(root, layout, "gameOverPanel", layout.panel);
  hud.bannerTitle = &gameOver.add<Image>(layout.rect("gameOverTitle"));
  hud.bannerLeft = &gameOver.add<Image>(layout.rect("gameOverLeft"));
  hud.bannerRight = &gameOver.add<Image>(layout.rect("gameOverRight"));
  hud.gameOverPanel = &gameOver;

  hud.holdButton = &plate(root, layout.rect("holdButton"), layout.barBack);
  hud.holdButton->name = "holdButton";
  hud.holdLabel = &hud.holdButton->add<Text>(
      platform::Rect{0, 0, hud.holdButton->rect.w, hud.holdButton->rect.h}, layout.holdText);
  hud.holdLabel->size = layout.font;
  hud.holdLabel->color = layout.text;
  hud.holdLabel->align = platform::TextAlign::Center;
  UiElement& hold = panel(root, layout, "holdOverlay", layout.panel);
  text(hold, layout, "holdOverlayText", layout.holdOverlayText, layout.font * 0.8f, layout.text);
  hud.holdOverlay = &hold;

  UiElement& pause = panel(root, layout, "pauseMenu", layout.panel);
  text(pause, layout, "pauseTitle", layout.pauseText, layout.font * 1.6f, layout.text);
  platform::Rect buttonRect = layout.rect("pauseButtons");
  for (const HudButtonData& data : layout.pauseButtons) {
    auto& button = pause.add<platform::Button>(buttonRect);
    if (hud.firstPauseButton == nullptr) hud.firstPauseButton = &button;
    button.colors.normal = layout.barBack;
    button.colors.highlighted = button.colors.selected = layout.accent;
    button.onClick = [onAction, action = data.action] { onAction(action); };
    Text& label = button.add<Text>(platform::Rect{0, 0, buttonRect.w, buttonRect.h}, data.label);
    label.size = layout.font;
    label.color = layout.text;
    label.align = platform::TextAlign::Center;
    buttonRect.y += buttonRect.h + 12;
  }
  hud.pauseMenu = &pause;

  buildResults(root, layout, hud);
  return hud;
}

}  // namespace dojo::app
