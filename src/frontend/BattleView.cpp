/*
 * Each frame, update() advances the timers, clocks and observers, and the const draw() turns their
 * state into draw commands from the stage forward to the distortion. Stage, strike range, fighter
 * and enemies all go through worldView(), so they move together as the camera does. The fighter,
 * director and strike range are looked up afresh at each use and may be absent, in which case
 * their part is skipped or falls back to zero. With active scenery the stage is the arena's
 * backdrop and floor, otherwise a plain stage built from the layout's colours.
 */
#include "frontend/BattleView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/Enemy.h"
#include "combat/FighterTarget.h"
#include "combat/FlyingDisc.h"
#include "combat/PatternMiniboss.h"
#include "combat/PlayerFighter.h"
#include "combat/Scenery.h"
#include "combat/StrikeRange.h"
#include "frontend/BattleCamera.h"
#include "frontend/EnemyFigure.h"
#include "frontend/FighterFigure.h"
#include "frontend/FighterHud.h"
#include "frontend/PatternPanel.h"
#include "frontend/SceneryDrawing.h"
#include "frontend/ScreenEffect.h"
#include "platform/drawing/DrawList.h"
#include "platform/input/Input.h"
#include "platform/objects/Object.h"
#include "platform/objects/Time.h"
#include "platform/ui/Image.h"
#include "session/LevelDirector.h"

namespace dojo::frontend {

namespace {

using platform::Color;
using platform::Vec2;

// Of the floor's speed: how fast the hills pass behind the stage.
constexpr float hillDepth = 0.3f;
// Pixels between the floor boards where they meet the floor line, and how much wider apart
// they are at the bottom of the picture.
constexpr float boardSpacing = 90;
// A board 90 pixels from the picture's centre at the floor line ends 190 pixels from it at the
// bottom edge.
constexpr float boardFan = 190.0f / 90.0f;

// The look of the longest key the name contains ("Grunt_fast" before "Grunt"), else the first.
const EnemyLook* lookFor(const BattleViewLayout& layout, std::string_view name) {
  // The pointer returned leads into layout.looks, so it holds only as long as that map keeps the
  // entry.
  const EnemyLook* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& [key, look] : layout.looks) {
    // The strict comparison lets the first key in map order win among equally long ones. For
    // "Grunt_fast_2", "Grunt" (5) is replaced by "Grunt_fast" (10).
    if (key.size() > bestLength && name.find(key) != std::string_view::npos) {
      best = &look;
      bestLength = key.size();
    }
  }
  // The fallback is the smallest key in map order, not the first one listed in the data. Null
  // comes back only when there are no looks at all.
  if (best == nullptr && !layout.looks.empty()) best = &layout.looks.begin()->second;
  return best;
}

// Without a director the pulse is 0: the floor line rests at its dimmest and the beat flash gets
// no opacity.
float beatPulse() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  return director != nullptr ? director->beatPulse : 0.0f;
}

float fighterX() {
  const combat::FighterTarget* fighter = combat::FighterTarget::instance();
  return fighter != nullptr ? fighter->currentX() : 0.0f;
}

}  // namespace

// layout_ is declared before the other members and so is initialised first; the canvas, still
// camera and badge read it rather than the moved-from parameter. Input is not owned and may be
// null.
BattleView::BattleView(BattleViewLayout layout, const platform::Input* input)
    : layout_(std::move(layout)),
      input_(input),
      canvas_({0, 0, layout_.screenWidth, layout_.screenHeight}),
      stillCamera_(stageCamera(layout_)),
      badge_(layout_.fighterHud.text,
             layout_.bonusColors[static_cast<std::size_t>(combat::EnemyBonus::ReachBonus)],
             layout_.bonusColors[static_cast<std::size_t>(combat::EnemyBonus::HealthBonus)],
             layout_.bonusColors[static_cast<std::size_t>(combat::EnemyBonus::ChargeBonus)]) {}

const platform::Camera& BattleView::worldView() const {
  return camera != nullptr ? camera->view() : stillCamera_;
}

// Without an enemy container the enemy counts keep their initial values, but the fighter and
// camera positions are still filled in.
StageMoment BattleView::stageMoment() const {
  const platform::Camera& camera = worldView();
  StageMoment moment;
  moment.fighterX = fighterX();
  moment.cameraX = camera.position.x;
  moment.fighterScreenX = camera.worldToScreen({moment.fighterX, 0}).x;
  if (enemyContainer == nullptr) return moment;
  for (std::size_t i = 0; i < enemyContainer->childCount(); ++i) {
    const platform::Object& object = enemyContainer->child(i);
    if (!object.activeInHierarchy()) continue;
    const auto* enemy = object.getComponent<combat::Enemy>();
    if (enemy == nullptr || enemy->killed) continue;
    // Living enemies count as in play even when they stand outside the picture.
    ++moment.enemiesInPlay;
    // An enemy without a look has no width, so it counts as on screen only when its centre point
    // is.
    const EnemyLook* look = lookFor(layout_, object.name());
    const float halfWidth = look != nullptr ? look->width / 2 : 0;
    // The body can be displaced from its enemy object, so its local offset is added to find where
    // the figure stands.
    const float bodyX = enemy->body != nullptr ? enemy->body->transform().localPosition.x : 0.0f;
    const float x = object.transform().localPosition.x + bodyX;
    const float left = camera.worldToScreen({x - halfWidth, 0}).x;
    const float right = camera.worldToScreen({x + halfWidth, 0}).x;
    // Any overlap with the picture is enough, edges included: a body from -80 to 20 pixels counts,
    // one from -80 to -1 does not.
    if (right >= 0 && left <= layout_.screenWidth) ++moment.enemiesOnScreen;
  }
  return moment;
}

// The entry stays for the view's lifetime and its timer restarts on each showing, so one call per
// element is enough. The element must outlive the view's updates.
void BattleView::hideAfter(platform::UiElement* element, float seconds) {
  if (element != nullptr) transients_.push_back({element, seconds, 0});
}

void BattleView::update() {
  // Unscaled time keeps the canvas and the self-hiding elements running when game time is slowed
  // or stopped.
  const float dt = static_cast<float>(time().unscaledDeltaTime());
  if (input_ != nullptr) canvas_.update(*input_, dt);
  for (Transient& t : transients_) {
    // Only time spent visible counts. Hiding the element by other means resets the timer, so the
    // next showing gets its full duration.
    t.shownFor = t.element->visible ? t.shownFor + dt : 0;
    if (t.shownFor > t.seconds) {
      t.element->visible = false;
      t.shownFor = 0;
    }
  }
  // This is the running time, not a step; the distortion's sway and the sky clock both read it.
  effects_.time = static_cast<float>(time().unscaledTime());
  // An empty preview leaves the badge on its last step, and the badge's animation advances only
  // while a boss is in play.
  if (const combat::PatternMiniboss* boss = bossInPlay()) {
    const auto steps = boss->preview(previewStart(*boss));
    if (!steps.empty()) badge_.show(steps.front(), boss->bonusType);
    badge_.advance(dt);
  }
  if (showsScenery()) skyClock_.advance(effects_.time);
  // The fighter's motion follows scaled time, so it slows down with the game.
  if (const combat::PlayerFighter* fighter = combat::PlayerFighter::instance())
    fighterMotion_.observe(*fighter, static_cast<float>(time().deltaTime()));
  if (const session::LevelDirector* director = session::LevelDirector::instance())
    timing_.observe(director->actionTimings, director->paused, static_cast<float>(time().deltaTime()),
                    layout_.timing);
}

void BattleView::draw(platform::DrawList& list) const {
  drawStage(list);
  drawStrikeRange(list);
  drawEnemies(list);
  drawFighter(list);
  drawFighterInterface(list);
  timing_.draw(list, worldView(), fighterX(), layout_.timing);
  drawPatternPanel(list);
  // The effect is added after the fighter's HUD, timing feedback and pattern panel, so it covers
  // them too; the canvas comes later and stays clear of it. The distortion goes last, over
  // everything.
  if (showsScenery()) {
    if (const ScreenEffect* effect = screenEffect(); effect != nullptr && effect->isActiveAndEnabled())
      effect->drawOver(list);
  }
  canvas_.draw(list);
  drawDistortion(list);
}

// Once a camera is set, only its object is asked: a camera without an effect does not fall back to
// the scenery's.
const ScreenEffect* BattleView::screenEffect() const {
  if (camera != nullptr) return camera->object().getComponent<ScreenEffect>();
  return scenery != nullptr ? scenery->object().getComponent<ScreenEffect>() : nullptr;
}

bool BattleView::showsScenery() const { return scenery != nullptr && scenery->object().activeInHierarchy(); }

// The fighter's plane over the arena's ground: the boards and the floor line of the plain stage.
void BattleView::drawArenaFloor(platform::DrawList& list) const {
  // The backdrop's gradients hold still on screen: baked once per arena, copied each frame.
  if (backdropFor_ != scenery) {
    // The cache is keyed by the scenery pointer alone. Changing the depth or the config of the
    // same scenery does not bake the picture again.
    backdrop_ = bakeBackdrop(scenery->config(), static_cast<int>(layout_.screenWidth),
                             static_cast<int>(layout_.screenHeight), depth.horizonY, layout_.floorScreenY);
    backdropFor_ = scenery;
  }
  drawScenery(list, worldView(), depth, *scenery, skyClock_.seconds, backdrop_, drawBehindProps);
  const platform::Camera& camera = worldView();
  const float sw = layout_.screenWidth;
  const float floorY = layout_.floorScreenY;
  const Color ground = scenery->config().groundColor;
  const float centreX = sw / 2;
  // Converts the pixel spacing to world units: at zoom 45 the boards stand 2 units apart, and on
  // screen they remain 90 pixels apart at any zoom.
  const float boardWorld = boardSpacing / camera.zoom;
  // Half the picture in world units plus one board of margin. With 1280 pixels, zoom 45 and the
  // camera at 0, reach is about 16.2, giving boards -8 to 8.
  const float reach = centreX / camera.zoom + boardWorld;
  const auto firstBoard = static_cast<long>(std::ceil((camera.position.x - reach) / boardWorld));
  const auto lastBoard = static_cast<long>(std::floor((camera.position.x + reach) / boardWorld));
  const Color stripe = platform::withAlpha(platform::mixRgb(ground, {0, 0, 0, 255}, 0.45f), 0.8f);
  // The index fixes each board to a world position, so boards slide past as the camera moves
  // instead of travelling with it.
  for (long i = firstBoard; i <= lastBoard; ++i) {
    const float topX = camera.worldToScreen({static_cast<float>(i) * boardWorld, 0}).x;
    const float bottomX = centreX + (topX - centreX) * boardFan;
    // One pixel wide: a thicker slanted line is shaded over its whole bounding box.
    list.add(platform::LineCommand{topX, floorY, bottomX, layout_.screenHeight, stripe, 1});
  }
  const float pulse = beatPulse();
  list.add(platform::FillRectCommand{{0, floorY - 2, sw, 4},
                                     platform::withAlpha(layout_.floorLine, 0.5f + 0.5f * pulse)});
  // Turning flashes off drops only the full-screen flash; the floor line still pulses.
  if (flashes)
    list.add(platform::FillRectCommand{{0, 0, sw, layout_.screenHeight},
                                       platform::withAlpha(layout_.beatFlash, pulse)});
}

void BattleView::drawStage(platform::DrawList& list) const {
  // drawArenaFloor() reads scenery without a null check, so it may run only after this test.
  if (showsScenery()) {
    drawArenaFloor(list);
    return;
  }
  const float sw = layout_.screenWidth;
  const float floorY = layout_.floorScreenY;
  // Sky: bands blending through the gradient's stops down to the floor.
  const int bands = std::max(1, layout_.skyBands);
  for (int i = 0; i < bands && !layout_.sky.empty(); ++i) {
    // Runs from 0 in the top band to 1 in the last. A single band would divide by zero without the
    // max, and takes the top colour.
    const float t = static_cast<float>(i) / static_cast<float>(std::max(1, bands - 1));
    // With 3 colours and 5 bands, band 1 gives 0.5, halfway between the first two colours. Band 4
    // gives 2, where the clamp on the next index keeps it inside the list.
    const float at = t * static_cast<float>(layout_.sky.size() - 1);
    const auto from = static_cast<std::size_t>(std::floor(at));
    const std::size_t to = std::min(from + 1, layout_.sky.size() - 1);
    const float band = floorY / static_cast<float>(bands);
    // The extra pixel of height overlaps the next band, so rounding leaves no seam between them.
    list.add(platform::FillRectCommand{
        {0, band * static_cast<float>(i), sw, band + 1},
        platform::mix(layout_.sky[from], layout_.sky[to], at - static_cast<float>(from))});
  }
  list.add(platform::CircleCommand{layout_.moonPosition.x, layout_.moonPosition.y, layout_.moonRadius,
                                   layout_.moon, true});
  // An empty std::function throws when called, hence the test.
  if (drawBehindProps) drawBehindProps(list);
  // Rolling hills behind the stage, far away: they pass at a share of the floor's speed.
  const platform::Camera& camera = worldView();
  const float spacing = sw / 6.0f;
  // Moving the camera one unit right shifts the floor left by zoom pixels and the hills by 0.3 of
  // that.
  const float hillShift = -hillDepth * camera.position.x * camera.zoom;
  // The largest radius the loop below produces, 120 + 50 * 2; raise it with that formula or hills
  // will pop in at the edges.
  const float widest = 220;
  // Solves the centre formula below for the hills that can touch the picture. At 1280 pixels with
  // no shift this gives -2 to 7.
  const auto firstHill = static_cast<int>(std::floor((-hillShift + 60 - widest) / spacing - 0.5f));
  const auto lastHill = static_cast<int>(std::ceil((sw - hillShift + 60 + widest) / spacing - 0.5f));
  for (int i = firstHill; i <= lastHill; ++i) {
    const float cx = spacing * (static_cast<float>(i) + 0.5f) - 60 + hillShift;
    // Radii cycle through 120, 170 and 220. The remainder of a negative index is negative in C++,
    // so adding 3 maps -1 to 2 and keeps the cycle unbroken to the left.
    const float r = 120 + 50 * static_cast<float>((i % 3 + 3) % 3);
    // The centre lies below the floor line, so only a cap shows: a radius of 220 sinks 77 pixels
    // and rises 143.
    list.add(platform::CircleCommand{cx, floorY + r * 0.35f, r, layout_.hills, true});
  }

  const session::LevelDirector* director = session::LevelDirector::instance();
  const float pulse = director != nullptr ? director->beatPulse : 0.0f;
  // Must follow the hills, since it covers their lower parts.
  list.add(platform::FillRectCommand{{0, floorY, sw, layout_.screenHeight - floorY}, layout_.floor});
  // Floor boards fixed to the world, fanning out from the picture's centre so the stage reads
  // as depth; they pass under the fighter as the camera follows it.
  const float centreX = sw / 2;
  const float boardWorld = boardSpacing / camera.zoom;
  const float reach = centreX / camera.zoom + boardWorld;
  const auto firstBoard = static_cast<long>(std::ceil((camera.position.x - reach) / boardWorld));
  const auto lastBoard = static_cast<long>(std::floor((camera.position.x + reach) / boardWorld));
  for (long i = firstBoard; i <= lastBoard; ++i) {
    const float topX = camera.worldToScreen({static_cast<float>(i) * boardWorld, 0}).x;
    const float bottomX = centreX + (topX - centreX) * boardFan;
    list.add(platform::LineCommand{topX, floorY, bottomX, layout_.screenHeight, layout_.floorStripes, 2});
  }
  list.add(platform::FillRectCommand{{0, floorY - 2, sw, 4},
                                     platform::withAlpha(layout_.floorLine, 0.5f + 0.5f * pulse)});
  if (flashes)
    list.add(platform::FillRectCommand{{0, 0, sw, layout_.screenHeight},
                                       platform::withAlpha(layout_.beatFlash, pulse)});
}

void BattleView::drawStrikeRange(platform::DrawList& list) const {
  const combat::StrikeRange* range = combat::StrikeRange::instance();
  if (range == nullptr) return;
  const platform::Camera& camera = worldView();
  const float fx = fighterX();
  const float y = layout_.floorScreenY + 6;
  // Each side's zone sprites share its reach in equal strips, nearest the fighter first.
  auto side = [&](const std::vector<combat::StageSprite>& sprites, float reach, float dir) {
    if (sprites.empty() || reach <= 0) return;
    // A reach of 3 with three sprites gives strips one unit wide; on the left side, sprite 0 runs
    // from the fighter to one unit left.
    const float step = reach / static_cast<float>(sprites.size());
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      // A hidden sprite leaves its strip empty; the others keep their places.
      if (!sprites[i].shown) continue;
      const float a = camera.worldToScreen({fx + dir * step * static_cast<float>(i), 0}).x;
      const float b = camera.worldToScreen({fx + dir * step * static_cast<float>(i + 1), 0}).x;
      // On the left side the strip's far end has the smaller x, so the edges are sorted. Trimming
      // a pixel from each end leaves a two-pixel gap between strips.
      const float left = std::min(a, b);
      list.add(platform::FillRectCommand{{left + 1, y, std::fabs(b - a) - 2, layout_.zoneHeight},
                                         sprites[i].color});
    }
  };
  side(range->leftZoneSprites, range->leftReach, -1);
  side(range->rightZoneSprites, range->rightReach, 1);

  auto marker = [&](const platform::Object* object, float fallbackOffset) {
    // A hidden marker (the tutorial hides them while it explains) is not drawn.
    if (object != nullptr && !object->activeSelf()) return;
    // The marker's local x is taken as an offset from the fighter. Without an object, the marker
    // stands at the end of that side's reach.
    const float off = object != nullptr ? object->transform().localPosition.x : fallbackOffset;
    const Vec2 foot = camera.worldToScreen({fx + off, 0});
    const Vec2 head = camera.worldToScreen({fx + off, layout_.markerHeight});
    const Color c = range->highlightColor;
    // The line starts at the lower edge of the zone strips, which begin 6 pixels below the floor,
    // and rises to the marker's head.
    list.add(platform::LineCommand{foot.x, foot.y + layout_.zoneHeight + 6, head.x, head.y,
                                   platform::withAlpha(c, 0.8f), 2});
    list.add(platform::CircleCommand{head.x, head.y, 6, c, true});
  };
  marker(range->leftMarker, -range->leftReach);
  marker(range->rightMarker, range->rightReach);
}

void BattleView::drawFighter(platform::DrawList& list) const {
  const combat::PlayerFighter* fighter = combat::PlayerFighter::instance();
  if (fighter == nullptr) return;
  drawFighterFigure(list, worldView(), layout_.fighter, figureStateOf(*fighter, fighterMotion_, beatPulse()));
  const platform::Object* discs = fighter->discLauncher.container;
  if (discs == nullptr) return;
  for (std::size_t i = 0; i < discs->childCount(); ++i) {
    const platform::Object& disc = discs->child(i);
    const auto* flying = disc.getComponent<combat::FlyingDisc>();
    // Pooled or finished discs can still be children of the container, so inactive and ended ones
    // are passed over.
    if (flying == nullptr || !disc.activeInHierarchy() || flying->ended) continue;
    drawFlyingDisc(list, worldView(), layout_.fighter, disc.transform().localPosition.x,
                   fighterMotion_.clock());
  }
}

void BattleView::drawFighterInterface(platform::DrawList& list) const {
  const combat::PlayerFighter* fighter = combat::PlayerFighter::instance();
  if (fighter == nullptr) return;
  drawFighterHud(list, layout_.fighterHud, layout_.fighter, *fighter);
  if (!fighter->flashing || fighter->flashAlpha <= 0) return;
  // The red screen flash, strongest at the edges, as strong as the fighter's flash curve says.
  const float k = fighter->flashAlpha / 0.5f;
  const float w = layout_.screenWidth;
  const float h = layout_.screenHeight;
  for (int ring = 0; ring < 3; ++ring) {
    // The inset grows by exactly one band width, so the rings touch without overlapping. At a
    // flashAlpha of 0.5 their strengths are 0.55, 0.40 and 0.25; at 0.25 they are halved.
    const float inset = 26.0f * static_cast<float>(ring);
    const float band = 26;
    const Color c =
        platform::withAlpha(layout_.fighter.flash, k * (0.55f - 0.15f * static_cast<float>(ring)));
    list.add(platform::FillRectCommand{{inset, inset, w - 2 * inset, band}, c});
    list.add(platform::FillRectCommand{{inset, h - inset - band, w - 2 * inset, band}, c});
    // The side bars stop short of the top and bottom bars, because overlapping translucent corners
    // would look stronger.
    list.add(platform::FillRectCommand{{inset, inset + band, band, h - 2 * (inset + band)}, c});
    list.add(platform::FillRectCommand{{w - inset - band, inset + band, band, h - 2 * (inset + band)}, c});
  }
}

// The first match in child order wins. update() and drawPatternPanel() both ask here, so the badge
// and the panel follow the same boss.
const combat::PatternMiniboss* BattleView::bossInPlay() const {
  if (enemyContainer == nullptr) return nullptr;
  for (std::size_t i = 0; i < enemyContainer->childCount(); ++i) {
    const platform::Object& object = enemyContainer->child(i);
    // Most of the pool is inactive: the cheap flag first, the component search only for the few in play.
    if (!object.activeInHierarchy()) continue;
    const auto* boss = object.getComponent<combat::PatternMiniboss>();
    if (boss == nullptr || boss->killed || boss->pattern.empty()) continue;
    return boss;
  }
  return nullptr;
}

void BattleView::drawPatternPanel(platform::DrawList& list) const {
  if (const combat::PatternMiniboss* boss = bossInPlay()) drawPatternPreview(list, layout_, *boss, &badge_);
}

void BattleView::drawEnemies(platform::DrawList& list) const {
  if (enemyContainer == nullptr) return;
  for (std::size_t i = 0; i < enemyContainer->childCount(); ++i) {
    const platform::Object& object = enemyContainer->child(i);
    if (!object.activeInHierarchy()) continue;
    const auto* enemy = object.getComponent<combat::Enemy>();
    // Killed enemies are not skipped, unlike in stageMoment(), so a dying body is drawn for as
    // long as its object stays active.
    if (enemy == nullptr) continue;
    if (const EnemyLook* look = lookFor(layout_, object.name()))
      drawEnemyFigure(list, worldView(), layout_, *look, *enemy);
  }
}

void BattleView::drawDistortion(platform::DrawList& list) const {
  // The clamp also keeps the alphas below, at most 90 and 120, within a byte.
  const float strength = std::clamp(effects_.distortion, 0.0f, 1.0f);
  if (strength <= 0 || layout_.distortionBands <= 0) return;
  // Bands of the picture shifted sideways in red and cyan, swaying with time.
  const float band = layout_.screenHeight / static_cast<float>(layout_.distortionBands);
  for (int i = 0; i < layout_.distortionBands; ++i) {
    const float y = band * static_cast<float>(i);
    // Up to 40 pixels either way at full strength. Each band runs 0.7 radians ahead of the one
    // above, which makes the picture ripple; the cyan half moves opposite to the red.
    const float shift = 40 * strength * std::sin(effects_.time * 9 + static_cast<float>(i) * 0.7f);
    const auto alpha = static_cast<std::uint8_t>(90 * strength);
    list.add(platform::FillRectCommand{{shift, y, layout_.screenWidth, band * 0.5f}, {255, 40, 90, alpha}});
    list.add(platform::FillRectCommand{{-shift, y + band * 0.5f, layout_.screenWidth, band * 0.5f},
                                       {40, 220, 255, alpha}});
  }
  list.add(platform::FillRectCommand{{0, 0, layout_.screenWidth, layout_.screenHeight},
                                     {0, 0, 0, static_cast<std::uint8_t>(120 * strength)}});
}

}  // namespace dojo::frontend
