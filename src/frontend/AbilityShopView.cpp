/*
 * Shows an AbilityShop as widgets and turns clicks into calls on it. The widgets hold no state of
 * their own: after a shop call refresh copies points, button states, bar and dialog from the shop
 * again. Button handlers do not act at once but leave one action in pending_, which update runs
 * after the canvas has finished with its input. build has to run before the first refresh, since
 * the widget pointers are null until then.
 */
#include "frontend/AbilityShopView.h"

#include <algorithm>
#include <sstream>

#include "combat/AbilityManager.h"
#include "frontend/AbilityButton.h"
#include "frontend/AbilityIcon.h"
#include "frontend/MenuButton.h"
#include "frontend/ReasonText.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dojo::frontend {

using combat::AbilityState;
using platform::Rect;

namespace {

constexpr float margin = 40;
constexpr float rowHeight = 56;

// refresh matches grid_ with the shop's buttonStates by index, so the shop gets the names in the
// order in which build creates the buttons.
std::vector<std::string> namesOf(const AbilityShopLayout& layout) {
  std::vector<std::string> names;
  for (const AbilityShopEntry& entry : layout.entries) names.push_back(entry.name);
  return names;
}

// Replaces the first occurrence only; a text without the key comes back unchanged.
std::string filled(std::string text, std::string_view key, const std::string& value) {
  if (const auto at = text.find(key); at != std::string::npos) text.replace(at, key.size(), value);
  return text;
}

platform::Text& addText(platform::UiElement& parent, Rect rect, float size, platform::Color color,
                        platform::TextAlign align = platform::TextAlign::Left) {
  auto& text = parent.add<platform::Text>(rect);
  text.size = size;
  text.color = color;
  text.align = align;
  return text;
}

// The words on as many lines as `lines` holds, each as wide as its text may be; what does not
// fit on the last line is cut.
void wrapInto(const std::vector<platform::Text*>& lines, const std::string& text) {
  // Reading word by word treats line breaks and repeated spaces in the text as single gaps.
  std::istringstream words(text);
  std::string word;
  std::size_t line = 0;
  for (platform::Text* each : lines) each->text.clear();
  while (words >> word && line < lines.size()) {
    platform::Text& current = *lines[line];
    const std::string before = current.text;
    current.text += (before.empty() ? "" : " ") + word;
    // The first word of a line stays even when it is too wide; otherwise it would be pushed from
    // line to line without ever fitting.
    if (before.empty() || current.preferredWidth() <= current.rect.w) continue;
    current.text = before;
    if (line + 1 == lines.size()) {
      // The last line ends where the room does.
      current.text += "...";
      return;
    }
    // The word that did not fit opens the next line, so nothing is lost between lines.
    lines[++line]->text = word;
  }
}

}  // namespace

// Members are initialised in the order of their declaration, shop_ before layout_, so namesOf
// reads the layout before it is moved away. Swapping the two declarations would hand the shop an
// empty list. maxActive_ is a copy taken here, used only for the wording of the notice.
AbilityShopView::AbilityShopView(const platform::Input& input, Rect screen, combat::AbilityManager& manager,
                                 AbilityShopLayout layout, MenuTheme theme)
    : UiCanvasComponent(input, screen),
      shop_(manager, namesOf(layout)),
      layout_(std::move(layout)),
      theme_(theme),
      maxActive_(manager.maxActive) {}

// The shop starts before refresh, which reads its problem, points and button states.
void AbilityShopView::awake() {
  build();
  shop_.start();
  refresh();
  // A list that cannot be read leaves only one thing to do.
  if (!shop_.problem.empty()) canvas().setSelected(reset_);
}

void AbilityShopView::build() {
  platform::UiElement& root = canvas().root();
  const Rect r = root.rect;
  // Opaque: nothing of the menu below shows through the shop.
  auto& plate = root.add<platform::Image>(Rect{0, 0, r.w, r.h});
  plate.color = theme_.backgroundBottom;

  main_ = &root.add<platform::CanvasGroup>(Rect{0, 0, r.w, r.h});
  addText(*main_, Rect{margin, margin, r.w / 2, layout_.headingSize * 1.2f}, layout_.headingSize,
          theme_.accent)
      .text = layout_.texts.title;
  points_ = &addText(*main_, Rect{r.w / 2, margin + 10, r.w / 2 - margin, 34}, layout_.textSize + 6,
                     theme_.text, platform::TextAlign::Right);

  // At least one column, because the count is a divisor below.
  const int columns = std::max(1, layout_.columns);
  // There is one gap fewer than there are columns: the defaults give 4 * 220 + 3 * 18 = 934.
  const float gridWidth = columns * layout_.buttonWidth + (columns - 1) * layout_.spacing;
  const float left = (r.w - gridWidth) / 2;
  for (std::size_t i = 0; i < layout_.entries.size(); ++i) {
    const AbilityShopEntry& entry = layout_.entries[i];
    // Fills row by row: with 4 columns, entry 5 lands in column 1 of row 1.
    const auto column = static_cast<float>(static_cast<int>(i) % columns);
    const auto row = static_cast<float>(static_cast<int>(i) / columns);
    auto& button =
        main_->add<AbilityButton>(Rect{left + column * (layout_.buttonWidth + layout_.spacing),
                                       layout_.gridY + row * (layout_.buttonHeight + layout_.spacing),
                                       layout_.buttonWidth, layout_.buttonHeight},
                                  theme_, entry.name, entry.title, entry.picture, layout_.titleSize);
    button.onClick = [this, name = entry.name] { later([this, name] { click(name); }); };
    grid_.push_back(&button);
  }
  // Rounds up so that a part-filled last row counts: 9 entries in 4 columns make 3 rows, which
  // puts barY at 130 + 3 * 168 + 8 = 642 with the default sizes.
  const float rows = static_cast<float>((layout_.entries.size() + columns - 1) / columns);
  const float barY = layout_.gridY + rows * (layout_.buttonHeight + layout_.spacing) + 8;
  addText(*main_, Rect{left, barY, gridWidth, 28}, layout_.textSize, theme_.mutedText).text =
      layout_.texts.activeBar;
  bar_ = &main_->add<platform::UiElement>(
      Rect{left, barY + 32, gridWidth, layout_.buttonHeight * layout_.barScale});
  // What went wrong, on up to two lines under the bar.
  for (int i = 0; i < 2; ++i) {
    const float y = bar_->rect.y + bar_->rect.h + 6 + static_cast<float>(i) * (layout_.textSize + 2);
    noticeLines_.push_back(
        &addText(*main_, Rect{left, y, gridWidth, layout_.textSize}, layout_.textSize - 4, theme_.accent));
  }

  const float buttonsY = r.h - margin / 2 - rowHeight;
  const float width = 240;
  reset_ = &main_->add<MenuButton>(Rect{left, buttonsY, width, rowHeight}, theme_, layout_.texts.reset,
                                   layout_.textSize);
  reset_->onClick = [this] {
    later([this] {
      shop_.resetAbilities();
      refresh();
    });
  };
  back_ = &main_->add<MenuButton>(Rect{left + gridWidth - width, buttonsY, width, rowHeight}, theme_,
                                  layout_.texts.back, layout_.textSize);
  back_->onClick = [this] {
    later([this] {
      // onClose is looked up when the action runs, so the owner may set it after the view is
      // built.
      if (onClose) onClose();
    });
  };
  buildDialog(root);
  // With no entries in the layout the focus starts on Back, so keyboard and pad still have a place
  // to begin.
  canvas().defaultSelected = grid_.empty() ? back_ : static_cast<platform::Selectable*>(grid_.front());
  canvas().setSelected(canvas().defaultSelected);
}

// Creates the dialog's widgets once and leaves them hidden; refresh fills them in for the selected
// ability each time it finds the dialog open.
void AbilityShopView::buildDialog(platform::UiElement& root) {
  const Rect r = root.rect;
  const float w = layout_.dialogWidth;
  const float h = layout_.dialogHeight;
  dialog_ = &root.add<platform::CanvasGroup>(Rect{(r.w - w) / 2, (r.h - h) / 2, w, h});
  auto& shade = dialog_->add<platform::Image>(Rect{0, 0, w, h});
  shade.color = theme_.backgroundTop;
  auto& edge = dialog_->add<platform::Image>(Rect{0, 0, w, 6});
  edge.color = theme_.accent;
  const float side = 130;
  dialogIcon_ = &dialog_->add<AbilityIcon>(Rect{24, 30, side, side});
  dialogIcon_->color = theme_.accentSecondary;
  const float textX = side + 48;
  dialogTitle_ = &addText(*dialog_, Rect{textX, 34, w - textX - 24, 40}, layout_.textSize + 10, theme_.text);
  dialogCost_ = &addText(*dialog_, Rect{textX, 84, w - textX - 24, 30}, layout_.textSize, theme_.accent);
  std::vector<platform::Text*> lines;
  for (int i = 0; i < 3; ++i)
    lines.push_back(&addText(*dialog_, Rect{24, 180 + 30.0f * static_cast<float>(i), w - 48, 28},
                             layout_.textSize - 2, theme_.mutedText));
  dialogDescription_ = lines.front();
  dialogLine_ =
      &addText(*dialog_, Rect{24, h - rowHeight - 62, w - 48, 28}, layout_.textSize - 2, theme_.accent);
  // The 72 covers three gaps of 24, left, between and right: a dialog 620 wide gets two buttons of
  // 274, at x 24 and 322.
  const float half = (w - 72) / 2;
  unlock_ = &dialog_->add<MenuButton>(Rect{24, h - rowHeight - 24, half, rowHeight}, theme_,
                                      layout_.texts.unlock, layout_.textSize);
  unlock_->onClick = [this] {
    later([this] {
      // The name is copied first, as the selection may be gone once the unlock goes through, and
      // the focus then returns to that ability's button.
      const std::string name = shop_.selected ? shop_.selected->name : std::string{};
      if (shop_.confirmUnlock()) {
        refresh();
        canvas().setSelected(gridButton(name));
      } else {
        // A refused unlock skips refresh, so the dialog stays as it was with this line added.
        dialogLine_->text = layout_.texts.notEnough;
      }
    });
  };
  cancel_ = &dialog_->add<MenuButton>(Rect{48 + half, h - rowHeight - 24, half, rowHeight}, theme_,
                                      layout_.texts.cancel, layout_.textSize);
  cancel_->onClick = [this] {
    later([this] {
      const std::string name = shop_.selected ? shop_.selected->name : std::string{};
      shop_.cancelUnlock();
      refresh();
      canvas().setSelected(gridButton(name));
    });
  };
  dialog_->hide();
  wrapLines_ = std::move(lines);
}

// Searches the grid only, never the copies in the bar. A name without a grid button gives null,
// which callers either check or pass on as no selection.
AbilityButton* AbilityShopView::gridButton(const std::string& name) const {
  const auto it = std::ranges::find(grid_, name, &AbilityButton::abilityName);
  return it != grid_.end() ? *it : nullptr;
}

// The shop's refusal is worked out by comparing before and after. If 3 abilities may be on and 3
// are, clicking a fourth, unlocked one leaves it Unlocked and the count at 3, so the notice
// appears. A locked ability stays Locked and an ability that was on sets wasOn, so neither
// triggers it.
void AbilityShopView::click(const std::string& name) {
  const bool wasOn = shop_.stateOf(name) == AbilityState::Active;
  const std::size_t activeBefore = shop_.activeButtons.size();
  shop_.onAbilityClick(name);
  // Clears the previous click's notice; refresh, further down, puts the unreadable-list notice
  // back if that problem remains.
  setNotice({});
  if (!wasOn && shop_.stateOf(name) == AbilityState::Unlocked && shop_.activeButtons.size() == activeBefore)
    setNotice(filled(layout_.texts.tooMany, "{max}", std::to_string(maxActive_)));
  refresh();
  // The focus moves after refresh, which has by then shown the dialog and rebuilt the bar.
  if (shop_.dialogShown()) {
    dialogLine_->text.clear();
    canvas().setSelected(unlock_);
  } else if (wasOn) {
    // A copy in the bar may have gone with the focus on it.
    if (canvas().selected() == nullptr) canvas().setSelected(gridButton(name));
  }
}

void AbilityShopView::refresh() {
  // Points of a list that cannot be read are not known.
  points_->text = shop_.problem.empty()
                      ? filled(layout_.texts.points, "{points}", std::to_string(shop_.points))
                      : std::string{};
  // What the stored list holds wrong is English detail for the log; the player reads that it is damaged.
  if (!shop_.problem.empty())
    setNotice(filled(layout_.texts.unreadable, "{reason}", reasonText({"reason_ability_list_damaged", {}})));
  // Needs at least as many buttonStates as there are grid buttons.
  for (std::size_t i = 0; i < grid_.size(); ++i) grid_[i]->setState(shop_.buttonStates[i]);
  rebuildBar();
  const bool open = shop_.dialogShown();
  dialog_->visible = open;
  // While the dialog is open the main group takes no input and is dimmed, so the shop beneath it
  // cannot change.
  main_->interactable = !open;
  main_->alpha = open ? 0.35f : 1;
  if (open) {
    // Relies on the shop having a selected ability whenever dialogShown is true.
    const combat::AbilityDef& def = *shop_.selected;
    const AbilityButton* button = gridButton(def.name);
    // An ability without a grid button gets an empty picture name, for which the icon draws
    // nothing.
    dialogIcon_->picture = button != nullptr ? button->icon().picture : std::string{};
    const auto entry = std::ranges::find(layout_.entries, def.name, &AbilityShopEntry::name);
    dialogTitle_->text = entry != layout_.entries.end() ? entry->title : def.name;
    dialogCost_->text = filled(layout_.texts.cost, "{cost}", std::to_string(def.cost));
    wrapInto(wrapLines_, def.description);
  }
}

// Replaces every copy in the bar instead of updating them. Focus on a copy is remembered by
// ability name, because the pointer dies with the old copy, and is given to the new copy of that
// name; if the ability was switched off, nothing is selected and click chooses a grid button.
void AbilityShopView::rebuildBar() {
  platform::Selectable* selected = canvas().selected();
  std::string selectedCopy;
  for (AbilityButton* copy : barButtons()) {
    if (copy == selected) selectedCopy = copy->abilityName;
  }
  // The canvas is told before its selection goes with the old copies.
  if (!selectedCopy.empty()) canvas().setSelected(nullptr);
  bar_->clearChildren();
  const float w = layout_.buttonWidth * layout_.barScale;
  const float h = layout_.buttonHeight * layout_.barScale;
  float x = 0;
  for (const std::string& name : shop_.activeButtons) {
    const AbilityButton* original = gridButton(name);
    // Skipped names take up no room in the bar. Since each grid button was made from a layout
    // entry, passing this check also means the search below finds one to dereference.
    if (original == nullptr) continue;
    const auto entry = std::ranges::find(layout_.entries, name, &AbilityShopEntry::name);
    auto& copy = bar_->add<AbilityButton>(Rect{x, 0, w, h}, theme_, name, entry->title, entry->picture,
                                          layout_.titleSize * layout_.barScale);
    copy.setState(AbilityState::Active);
    // The name is captured by value, because this copy is destroyed when the action rebuilds the
    // bar.
    copy.onClick = [this, name] { later([this, name] { click(name); }); };
    if (name == selectedCopy) canvas().setSelected(&copy);
    // With the defaults a copy is 220 * 0.8 = 176 wide, so copies start at 0, 194, 388 and so on.
    x += w + layout_.spacing;
  }
}

std::vector<AbilityButton*> AbilityShopView::barButtons() const {
  std::vector<AbilityButton*> copies;
  for (const auto& child : bar_->children())
    if (auto* copy = dynamic_cast<AbilityButton*>(child.get())) copies.push_back(copy);
  return copies;
}

bool AbilityShopView::dialogVisible() const { return dialog_->visible; }
const std::string& AbilityShopView::pointsText() const { return points_->text; }
const std::string& AbilityShopView::noticeText() const { return notice_; }

// Keeps the whole text in notice_ for noticeText, as the wrapped lines may cut it short.
void AbilityShopView::setNotice(std::string text) {
  notice_ = std::move(text);
  wrapInto(noticeLines_, notice_);
}
const std::string& AbilityShopView::dialogLine() const { return dialogLine_->text; }

// The canvas update comes first because its clicks fill pending_. There is a single slot, so a
// second action queued before it runs replaces the first.
void AbilityShopView::update() {
  UiCanvasComponent::update();
  if (pending_) {
    // Moved out and cleared before the call, so an action may queue another one, which then waits
    // for the next update.
    auto action = std::move(pending_);
    pending_ = nullptr;
    action();
  }
  const bool back =
      input().keyDown(platform::KeyCode::Escape) || input().buttonDown(platform::ControllerButton::East);
  if (!back) return;
  if (shop_.dialogShown()) {
    // The cancel handler only queues its work, so the dialog closes in the next update. Testing
    // for the dialog first keeps one press from closing the whole shop.
    cancel_->click();
  } else if (onClose) {
    onClose();
  }
}

}  // namespace dojo::frontend
