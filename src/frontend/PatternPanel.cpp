/*
 * Draws the steps that the boss's preview() returns as a centred row of boxes, each with an icon
 * made of lines, rectangles and circles. previewStart() picks the index to ask from, and the
 * number of steps returned sets the width of the row and its plate. Commands are added from back
 * to front: plate and caption, then for each box its ground, outline, icon and marker.
 */
#include "frontend/PatternPanel.h"

#include <algorithm>

#include "combat/PatternMiniboss.h"
#include "frontend/BattleViewLayout.h"
#include "frontend/LocalizationManager.h"
#include "frontend/StepBadge.h"
#include "platform/drawing/DrawList.h"

namespace dojo::frontend {

namespace {

using platform::Color;
using platform::DrawList;

constexpr float slot = 52;
constexpr float gap = 10;

void arrow(DrawList& list, float x1, float y, float x2, Color color) {
  // The barbs start 9 behind the tip, so their side depends on which way the arrow points.
  const float head = x2 > x1 ? -9.0f : 9.0f;
  list.add(platform::LineCommand{x1, y, x2, y, color, 5});
  list.add(platform::LineCommand{x2 + head, y - 8, x2, y, color, 5});
  list.add(platform::LineCommand{x2 + head, y + 8, x2, y, color, 5});
}

void stepIcon(DrawList& list, combat::PatternStep step, float cx, float cy, const BattleViewLayout& layout) {
  const Color ink = layout.fighterHud.text;
  switch (step) {
    case combat::PatternStep::Knockback:  // pushed away from the fighter
      list.add(platform::FillRectCommand{{cx - 16, cy - 14, 5, 28}, ink});
      arrow(list, cx - 8, cy, cx + 16, ink);
      break;
    case combat::PatternStep::SwitchSide:  // over to the other side
      arrow(list, cx - 16, cy - 8, cx + 16, ink);
      arrow(list, cx + 16, cy + 8, cx - 16, ink);
      break;
    case combat::PatternStep::Guarded:  // a shield: only a charged strike gets through
      list.add(platform::FillRectCommand{{cx - 13, cy - 16, 26, 18}, layout.armor});
      // The radius is half the rectangle's width and the centre lies on its lower edge, which
      // rounds off the shield's bottom.
      list.add(platform::CircleCommand{cx, cy + 2, 13, layout.armor, true});
      list.add(platform::LineCommand{cx, cy - 12, cx, cy + 10, layout.fighter.charge, 4});
      break;
    case combat::PatternStep::Blank:
      break;
  }
}

}  // namespace

// A patternIndex of 4 gives 3, while 0, 1 and 2 all give 1.
int previewStart(const combat::PatternMiniboss& boss) {
  // Each hit shows the steps from the one it used and then moves the index on.
  return std::max(1, boss.patternIndex - 1);
}

void drawPatternPreview(DrawList& list, const BattleViewLayout& layout, const combat::PatternMiniboss& boss,
                        const StepBadge* badge) {
  const auto steps = boss.preview(previewStart(boss));
  // Four steps take 4 * 52 + 3 * 10 = 238, so the row starts 119 left of the centre. At least one
  // step is needed, as size() - 1 is unsigned.
  const float width = static_cast<float>(steps.size()) * slot + static_cast<float>(steps.size() - 1) * gap;
  const float left = layout.patternPanelCentre.x - width / 2;
  const float top = layout.patternPanelCentre.y - slot / 2;
  const FighterHudLayout& hud = layout.fighterHud;
  // The extra 42 in height is 30 above the boxes for the caption and 12 below, the same margin as
  // at the sides.
  list.add(platform::FillRectCommand{{left - 12, top - 30, width + 24, slot + 42}, hud.plate});
  list.add(platform::TextCommand{LocalizationManager::getText("hud_pattern"), layout.patternPanelCentre.x,
                                 top - 26, hud.font * 0.8f, hud.mutedText, platform::TextAlign::Center});
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const float x = left + static_cast<float>(i) * (slot + gap);
    const platform::Rect box{x, top, slot, slot};
    list.add(platform::FillRectCommand{box, hud.barBack});
    // The first slot is the step coming next.
    if (i == 0) list.add(platform::OutlineRectCommand{box, layout.fighter.charge, 3});
    stepIcon(list, steps[i], x + slot / 2, top + slot / 2, layout);
    if (i == 0 && badge != nullptr && badge->markerShown())
      list.add(platform::CircleCommand{x + slot - 8, top + 8, 6, badge->marker(), true});
  }
}

}  // namespace dojo::frontend
