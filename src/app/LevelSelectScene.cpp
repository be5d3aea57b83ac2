/*
 * Builds the level select's controls on a menu screen and wires them both ways to a
 * content::LevelSelectScreen. The designer values are loaded first, then the elements are made
 * from them and remembered in one LevelSelectControls. What the screen decides reaches the
 * controls through the hooks of its view; what the player clicks reaches the screen through the
 * callbacks of the buttons and the replay list. The hooks share the controls by shared_ptr, so
 * these live on after addLevelSelect returns, while the callbacks hold a plain reference to the
 * screen, which must still exist when a click arrives.
 */
#include "app/LevelSelectScene.h"

#include <array>
#include <memory>
#include <string>

#include "app/GameServices.h"
#include "app/LevelSelectSceneData.h"
#include "app/MenuScenes.h"
#include "content/LevelSelectScreen.h"
#include "frontend/DifficultySelector.h"
#include "frontend/DifficultyText.h"
#include "frontend/LevelButton.h"
#include "frontend/LocalLeaderboardPanel.h"
#include "frontend/LocalizationManager.h"
#include "frontend/MenuButton.h"
#include "frontend/MenuScreen.h"
#include "frontend/ReasonText.h"
#include "frontend/ReplayListPanel.h"
#include "frontend/TabButton.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCanvas.h"
#include "session/ExperienceStore.h"
#include "session/GameSession.h"

namespace dojo::app {

namespace {

// The catalogue names its levels' titles and descriptions by keys of the Levels sheet.
std::string levelText(const std::string& key) {
  return frontend::LocalizationManager::getText(key, "Levels");
}

using platform::Rect;
using platform::Text;
using platform::UiElement;

// Replaces the first occurrence of `key` only, so a text should name its placeholder once: "Rank
// {rank}" with "3" gives "Rank 3". A text without the placeholder, an empty one included, comes
// back unchanged. The inserted value is not searched again, so braces in it do no harm.
std::string filled(std::string text, std::string_view key, const std::string& value) {
  if (const auto at = text.find(key); at != std::string::npos) text.replace(at, key.size(), value);
  return text;
}

// Sets the look but leaves the text to the caller, since most labels are filled later by a view
// hook. The element belongs to `parent`; the returned reference is there so that its address can
// be kept.
Text& label(UiElement& parent, Rect r, float size, platform::Color color,
            platform::TextAlign align = platform::TextAlign::Left) {
  Text& t = parent.add<Text>(r);
  t.size = size;
  t.color = color;
  t.align = align;
  return t;
}

// What the scene made, for the view hooks.
struct LevelSelectControls {
  // The pointers do not own what they point to: the elements were added to the menu's canvas. A
  // hook may therefore run only while that canvas still has them.
  Text* rank = nullptr;
  Text* rankProgress = nullptr;
  platform::Image* rankFill = nullptr;
  std::vector<frontend::LevelButton*> levels;
  platform::ScrollView* row = nullptr;
  std::array<frontend::TabButton*, 3> tabs{};
  std::array<UiElement*, 3> pages{};
  Text* levelName = nullptr;
  Text* description = nullptr;
  Text* tempo = nullptr;
  frontend::DifficultySelector* difficulty = nullptr;
  frontend::MenuButton* play = nullptr;
  frontend::LocalLeaderboardPanel* leaderboard = nullptr;
  frontend::ReplayListPanel* replays = nullptr;
  UiElement* loading = nullptr;
  platform::Image* loadingBar = nullptr;
  Text* problem = nullptr;
  platform::UiCanvas* canvas = nullptr;
  bool focused = false;  // Play takes the focus once the first level is chosen
};

}  // namespace

void addLevelSelect(platform::Scene& scene, GameServices& services, frontend::MenuScreen& menu,
                    const LevelStarts& starts) {
  // The texts in `data` are already looked up in the language of this moment. The hooks below that
  // need them capture a copy, because this local is gone when they run.
  const LevelSelectSceneData data = loadLevelSelectSceneData();
  const frontend::MenuTheme& theme = menu.layout().theme;
  platform::UiCanvas& canvas = menu.canvas();
  UiElement& root = canvas.root();
  // Session and experience store are found through a static instance(), so one that exists already
  // is used on and a new one is made only when there is none.
  if (session::GameSession::instance() == nullptr)
    scene.createObject("GameSession").addComponent<session::GameSession>();
  if (session::ExperienceStore::instance() == nullptr)
    scene.createObject("Experience").addComponent<session::ExperienceStore>(services.preferences);

  auto controls = std::make_shared<LevelSelectControls>();
  LevelSelectControls& c = *controls;
  const float font = data.font;

  // The rank header.
  UiElement& header = root.add<UiElement>(data.rankHeader);
  c.rank = &label(header, {0, 0, header.rect.w / 2, font * 1.4f}, font * 1.2f, theme.text);
  c.rankProgress = &label(header, {header.rect.w / 2, 0, header.rect.w / 2, font * 1.4f}, font * 0.8f,
                          theme.mutedText, platform::TextAlign::Right);
  auto& rankBack = header.add<platform::Image>(Rect{0, font * 1.7f, header.rect.w, 10});
  rankBack.color = theme.button;
  // The fill lies on a plate of the same rectangle, added after it, so the unfilled part of the
  // plate remains visible as the empty bar.
  c.rankFill = &header.add<platform::Image>(Rect{0, font * 1.7f, header.rect.w, 10});
  c.rankFill->color = theme.accentSecondary;
  c.rankFill->fillMethod = platform::FillMethod::Horizontal;

  // The row of levels, scrolling sideways when it is wider than the screen.
  c.row = &root.add<platform::ScrollView>(data.levelRow);
  c.row->vertical = false;
  const frontend::LevelButtonLook look{theme, data.selectedColor, data.unselectedColor, data.lockText, font};
  const float gap = 12;
  UiElement& rowContent = c.row->content();
  float x = 0;
  for (const session::CatalogLevel& level : starts.catalog) {
    auto& button =
        rowContent.add<frontend::LevelButton>(Rect{x, 0, data.levelWidth, data.levelRow.h}, look,
                                              level.number, levelText(level.title), level.requiredRank);
    c.levels.push_back(&button);
    x += data.levelWidth + gap;
  }
  // Each button moved x on by its width and a gap, so the last gap is taken off again. With the
  // default width of 190, six levels give 6 * 202 - 12 = 1200, which is raised to the row's own
  // 1212 and needs no scrolling; seven give 1402 and scroll. An empty catalogue would give -12 and
  // also ends at 1212.
  rowContent.rect.w = std::max(x - gap, data.levelRow.w);
  rowContent.rect.h = data.levelRow.h;

  // Tabs and their pages.
  for (std::size_t i = 0; i < c.tabs.size(); ++i) {
    const Rect r = data.tabsRect;
    // Three tabs share the width left by two gaps: by default (620 - 24) / 3 is about 198.7, which
    // puts the second tab at x = 40 + 210.7. All three pages take the same rectangle, so no more
    // than one may be visible at a time; showTab below sees to that.
    const float w = (r.w - gap * 2) / 3;
    c.tabs[i] = &root.add<frontend::TabButton>(Rect{r.x + (w + gap) * static_cast<float>(i), r.y, w, r.h},
                                               theme, data.tabs[i], font);
    c.pages[i] = &root.add<UiElement>(data.page);
    c.pages[i]->name = "Page" + std::to_string(i + 1);
  }
  const Rect page = data.page;
  UiElement& levelPage = *c.pages[0];
  c.levelName = &label(levelPage, {0, 0, page.w * 0.45f, font * 1.6f}, font * 1.4f, theme.text);
  c.description = &label(levelPage, {0, font * 2, page.w * 0.45f, font * 1.2f}, font * 0.8f, theme.mutedText);
  c.tempo =
      &label(levelPage, {0, font * 3.4f, page.w * 0.45f, font * 1.2f}, font * 0.8f, theme.accentSecondary);
  frontend::DifficultySelectorLook difficultyLook{data.difficultyNames, data.difficultyDescriptions, font,
                                                  theme};
  c.difficulty = &levelPage.add<frontend::DifficultySelector>(Rect{page.w * 0.5f, 0, page.w * 0.5f, font * 4},
                                                              difficultyLook);
  // Play is centred under the difficulty selector: it runs from 0.62 to 0.88 of the page's width,
  // and the middle, 0.75, is also the middle of the selector's right half.
  c.play = &levelPage.add<frontend::MenuButton>(Rect{page.w * 0.62f, font * 5, page.w * 0.26f, font * 2.6f},
                                                theme, data.playText, font * 1.2f);
  c.play->name = "PlayLevel";
  // A new row has the same text colour as the others; it is the half-transparent accent plate
  // behind it that sets it apart.
  const frontend::LeaderboardListLook boardLook{.heading = "",
                                                .emptyText = data.leaderboardEmpty,
                                                .unnamed = data.unnamed,
                                                .font = font * 0.85f,
                                                .lineHeight = font * 1.3f,
                                                .text = theme.text,
                                                .mutedText = theme.mutedText,
                                                .newRow = theme.text,
                                                .newRowPlate = platform::withAlpha(theme.accent, 0.45f)};
  c.leaderboard = &c.pages[1]->add<frontend::LocalLeaderboardPanel>(
      Rect{page.w * 0.25f, 0, page.w * 0.5f, page.h}, boardLook);
  const frontend::ReplayListLook replayLook{
      theme, theme.accent, data.noReplaysText, data.playReplayText, font * 0.9f, font * 1.8f, 3};
  c.replays =
      &c.pages[2]->add<frontend::ReplayListPanel>(Rect{page.w * 0.25f, 0, page.w * 0.5f, page.h}, replayLook);

  // Placed in canvas coordinates, not by the designer data: 340 + 600 + 340 fills a width of 1280.
  // The problem line below ends at 600 plus the font size, so with the default font of 20 it stays
  // clear of this block at 640.
  c.loading = &root.add<UiElement>(Rect{340, 640, 600, 40});
  c.loading->visible = false;
  label(*c.loading, {0, 0, 600, font}, font * 0.8f, theme.text, platform::TextAlign::Center).text =
      data.loadingText;
  auto& loadingBack = c.loading->add<platform::Image>(Rect{0, font * 1.3f, 600, 8});
  loadingBack.color = theme.button;
  c.loadingBar = &c.loading->add<platform::Image>(Rect{0, font * 1.3f, 600, 8});
  c.loadingBar->color = theme.accent;
  c.loadingBar->fillMethod = platform::FillMethod::Horizontal;
  c.loadingBar->fillAmount = 0;
  c.problem = &label(root, {40, 600, 1200, font}, font * 0.8f, theme.accent, platform::TextAlign::Center);

  // The screen's logic, bound to the controls.
  platform::Object& object = scene.createObject("LevelSelect");
  // The object is inactive while its component is added and bound, and is activated in the
  // function's last statement. Activated earlier, the screen could call a hook that is still empty
  // or reach controls->canvas while it is null.
  object.setActive(false);
  auto& screen = object.addComponent<content::LevelSelectScreen>(services.preferences,
                                                                 services.folders.gameData, starts.catalog);
  // The store is looked up at each call, not captured, so the hook holds no pointer that could go
  // stale; without a store the experience counts as 0.
  screen.experience = [] {
    const auto* store = session::ExperienceStore::instance();
    return store != nullptr ? store->getExp() : 0;
  };
  screen.songFor = starts.songFor;
  screen.levelText = levelText;
  screen.input = &services.input;
  screen.progressImage = c.loadingBar;
  content::LevelSelectView& view = screen.view;
  view.showRank = [controls, data](int rank, const session::RankProgress& progress) {
    controls->rank->text = filled(data.rankText, "{rank}", std::to_string(rank));
    // An expForRank of 0 marks the top rank, where nothing is left to earn: the numbers are blank
    // and the bar is full. The test also keeps the division below from dividing by zero. Otherwise
    // 30 of 120 shows "30/120" and fills 0.25 of the bar.
    const bool top = progress.expForRank == 0;
    controls->rankProgress->text =
        top ? "" : std::to_string(progress.expInRank) + "/" + std::to_string(progress.expForRank);
    controls->rankFill->fillAmount =
        top ? 1.0f : static_cast<float>(progress.expInRank) / static_cast<float>(progress.expForRank);
  };
  // `level` is an index into the catalogue, and the buttons were made in catalogue order, so it is
  // also the button's index. One beyond the row is ignored.
  view.showLocked = [controls](std::size_t level, bool locked) {
    if (level < controls->levels.size()) controls->levels[level]->setLocked(locked);
  };
  view.showSelected = [controls, data](std::size_t level, const session::CatalogLevel& chosen) {
    for (std::size_t i = 0; i < controls->levels.size(); ++i) controls->levels[i]->setChosen(i == level);
    // The focus moves to Play at the first selection only; later ones leave it where the player
    // has put it.
    if (!controls->focused) {
      controls->canvas->setSelected(controls->play);
      controls->focused = true;
    }
    controls->levelName->text = levelText(chosen.title);
    controls->description->text = levelText(chosen.description);
    // The cast drops the fraction, so a tempo of 127.9 is shown as 127.
    controls->tempo->text = filled(data.tempoText, "{bpm}", std::to_string(static_cast<int>(chosen.bpm)));
  };
  view.showLeaderboard = [controls,
                          &screen](const std::optional<std::vector<session::LeaderboardPlace>>& places) {
    // No value hides the panel, while an empty list still shows it with no places. The heading
    // needs a selected level, so without one the old content stays and `*screen.selected()` is not
    // reached.
    controls->leaderboard->visible = places.has_value();
    if (!places || !screen.selected()) return;
    controls->leaderboard->show(levelText(screen.levels()[*screen.selected()].title), *places);
  };
  // `chosen` is an index into `replays`, and the names keep that order, so it fits the panel's
  // rows and the index which onChoose hands back to chooseReplay.
  view.showReplays = [controls](const std::vector<content::ReplayEntry>& replays,
                                std::optional<std::size_t> chosen) {
    std::vector<std::string> names;
    for (const content::ReplayEntry& entry : replays)
      names.push_back(entry.name + "   " + frontend::difficultyText(entry.difficulty));
    controls->replays->show(names, chosen);
  };
  // Tabs count from 1 on the screen's side and from 0 in the arrays: showTab(2) shows pages[1],
  // lights tabs[1] and turns the other two off.
  view.showTab = [controls](int shown) {
    for (std::size_t i = 0; i < controls->pages.size(); ++i) {
      controls->pages[i]->visible = static_cast<int>(i) + 1 == shown;
      controls->tabs[i]->setActive(static_cast<int>(i) + 1 == shown);
    }
  };
  view.setDifficulty = [controls](session::Difficulty d) { controls->difficulty->setDifficulty(d); };
  // The selector itself holds the chosen difficulty. The screen writes and reads it through these
  // two hooks, so there is no second copy here to keep in step.
  view.difficulty = [controls] { return controls->difficulty->difficulty(); };
  // Loading and problem replace each other: starting to load clears the last problem, and a
  // problem hides the loading bar.
  view.showLoading = [controls] {
    controls->loading->visible = true;
    controls->problem->text.clear();
  };
  view.showProblem = [controls, data](const platform::Reason& reason) {
    controls->loading->visible = false;
    controls->problem->text = filled(data.problemText, "{reason}", frontend::reasonText(reason));
  };

  // The index is captured by value, as the loop variable is gone when the click comes; the screen
  // is captured by reference.
  for (std::size_t i = 0; i < c.levels.size(); ++i)
    c.levels[i]->onClick = [&screen, i] { screen.selectLevel(i); };
  for (std::size_t i = 0; i < c.tabs.size(); ++i)
    c.tabs[i]->onClick = [&screen, i] { screen.showTab(static_cast<int>(i) + 1); };
  c.play->onClick = [&screen] { (void)screen.playLevel(); };
  c.replays->onChoose = [&screen](std::size_t i) { screen.chooseReplay(i); };
  c.replays->onPlay = [&screen] { (void)screen.playChosenReplay(); };
  c.canvas = &canvas;
  canvas.defaultSelected = c.play;
  object.setActive(true);
}

}  // namespace dojo::app
