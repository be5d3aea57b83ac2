/*
 * Draws an enemy from simple boxes and lines in two stages. First poseOf() turns the current
 * animation value and clip progress into a few pose numbers; then drawEnemyFigure() places legs,
 * torso, arm and head from them in world units. Variants step in along the way: a crate replaces
 * the whole figure, others change its alpha or pose, and their marks go on top using the finished
 * body measures. The bonus icon and health bar come last, in screen pixels. Later commands cover
 * earlier ones, so the order of the drawing steps matters.
 */
#include "frontend/EnemyFigure.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "combat/Enemy.h"
#include "frontend/BattleViewLayout.h"
#include "frontend/EnemyVariantFigure.h"
#include "platform/drawing/Camera.h"
#include "platform/drawing/DrawList.h"
#include "platform/objects/Object.h"

namespace dojo::frontend {

namespace {

using combat::EnemyAnimation;
using platform::Color;
using platform::Vec2;

// Two separate ranges of animation values count as deaths, 31 to 34 and 61 to 63. poseOf()
// subtracts 60 and 61 from the second range, so its arithmetic depends on these numbers.
bool isDeath(int value) { return (value >= 31 && value <= 34) || (value >= 61 && value <= 63); }

// Where the figure's parts are this frame, relative to its feet, in world units.
struct Pose {
  float crouch = 1;    // height factor
  float lean = 0;      // upper body shift towards the fighter
  float bob = 0;       // vertical lift of the whole figure
  float legSwing = 0;  // -1 … 1
  float armReach = 0;  // 0 … 1, arm stretched towards the fighter
  float armRaise = 0;  // 0 … 1, weapon arm lifted
  Vec2 upperShift;     // torso and head, away from the legs (deaths)
  Vec2 headShift;      // the head on its own
  float alpha = 1;
  float flash = 0;       // 0 … 1 towards white
  bool streaks = false;  // motion lines behind
  bool slash = false;    // a weapon cut across the body
};

// Checks in order of priority: death, then hurt, then the ordinary animations. The first two
// return early, so a dying enemy never takes the hurt pose and the Runner's extra lean applies to
// neither.
Pose poseOf(const combat::Enemy& enemy, const BattleViewLayout& layout, const EnemyLook& look) {
  Pose pose;
  // Without an animator the pose stays at the start of the clip, where cycle is 0.
  const float progress = enemy.animator ? enemy.animator->clipProgress() : 0.0f;
  const float cycle = std::sin(progress * 2 * std::numbers::pi_v<float>);
  const float w = look.width;
  const float h = look.height;
  const int animation = enemy.currentAnimation;
  // Back, away from the fighter, is negative: the drawing mirrors by the enemy's side.
  if (isDeath(animation)) {
    const float p = std::clamp(progress, 0.0f, 1.0f);
    // deathFade is the share of the clip over which the figure vanishes: with 0.5, a progress of
    // 0.25 gives alpha 0.5. Zero or less makes the figure invisible at once instead of dividing by
    // it.
    pose.alpha = layout.deathFade > 0 ? std::clamp(1 - p / layout.deathFade, 0.0f, 1.0f) : 0.0f;
    // The white flash is over after a quarter of the clip: progress 0.1 leaves 0.6, and 0.25
    // leaves none.
    pose.flash = 1 - std::min(1.0f, p * 4);
    switch (static_cast<EnemyAnimation>(animation)) {
      case EnemyAnimation::DeathBottom:  // legs swept: the figure folds into the floor
        pose.crouch = 1 - 0.75f * p;
        pose.upperShift = {-0.3f * w * p, 0};
        break;
      case EnemyAnimation::DeathHigh:  // struck high: the head flies off
        // p * (1 - p) makes an arc that starts and ends at 0 and peaks halfway, here at 1.4 * 0.25
        // = 0.35 of the height.
        pose.headShift = {-1.2f * w * p, 1.4f * h * p * (1 - p)};
        pose.upperShift = {-0.4f * w * p, -0.3f * h * p};
        break;
      case EnemyAnimation::DeathMiddle:  // cut through the middle
        pose.upperShift = {-1.1f * w * p, -0.2f * h * p};
        break;
      case EnemyAnimation::DeathUppercut:  // launched up and back
        pose.bob = 2.2f * h * p * (1 - p);
        pose.upperShift = {-1.6f * w * p, 0};
        pose.legSwing = 1;
        break;
      default:  // weapon deaths: sliced apart, the upper half sliding off
        pose.slash = true;
        // Values 61, 62 and 63 slide the upper half back by 0.6, 0.9 and 1.2 widths at the end of
        // the clip, and the head by a further 0.2, 0.4 and 0.6.
        pose.upperShift = {-(0.6f + 0.3f * static_cast<float>(animation - 61)) * w * p, 0.25f * h * p};
        pose.headShift = {-0.2f * w * p * static_cast<float>(animation - 60), 0};
        break;
    }
    return pose;
  }
  // The hurt pose ends with its clip. From progress 1 on, the animation value decides again even
  // if the animator is still in this state.
  if (enemy.animator && enemy.animator->currentState() == "damage" && progress < 1) {
    pose.flash = 1 - std::clamp(progress, 0.0f, 1.0f);
    pose.lean = -0.18f * w;
    pose.crouch = 0.95f;
    return pose;
  }
  switch (static_cast<EnemyAnimation>(animation)) {
    case EnemyAnimation::PrepareAttack:
      pose.crouch = 0.86f;
      pose.lean = 0.06f * w + 0.02f * w * cycle;
      pose.armRaise = 1;
      pose.legSwing = 0.35f;
      break;
    case EnemyAnimation::Attack:
      pose.lean = 0.3f * w;
      pose.armReach = 1;
      pose.legSwing = 0.8f;
      break;
    case EnemyAnimation::Dash:
      pose.lean = -0.22f * w;
      pose.crouch = 0.9f;
      pose.streaks = true;
      pose.legSwing = -0.6f;
      break;
    default:
      // The absolute value gives two lifts per pass of the clip, one for each step, while the legs
      // swing once to and fro.
      pose.bob = 0.035f * h * std::fabs(cycle);
      pose.legSwing = cycle;
      break;
  }
  // Added on top of whichever ordinary pose was chosen, so a Runner leans forward even more when
  // it attacks.
  if (look.shape == EnemyShape::Runner) {
    pose.lean += 0.12f * w;
    pose.streaks = pose.streaks || animation == static_cast<int>(EnemyAnimation::Walk);
  }
  return pose;
}

}  // namespace

// Nothing at all is drawn once the combined alpha reaches 0, and that includes the health bar and
// the bonus icon. A crate leaves even earlier, with its own drawing done.
void drawEnemyFigure(platform::DrawList& list, const platform::Camera& camera, const BattleViewLayout& layout,
                     const EnemyLook& look, const combat::Enemy& enemy) {
  const EnemyVariant variant(enemy);
  if (drawBonusCrate(list, camera, layout, enemy, variant)) return;
  Pose pose = poseOf(enemy, layout, look);
  // The two fades multiply: a death at 0.5 and a variant at 0.4 give 0.2.
  pose.alpha *= variantAlpha(enemy, variant);
  // Overrides lean, streaks and legs whatever the animation says; crouch, flash and shifts from
  // poseOf() stay.
  if (variantDashing(variant)) {
    pose.lean = -0.25f * look.width;
    pose.streaks = true;
    pose.legSwing = -0.8f;
  }
  if (pose.alpha <= 0) return;
  const float face = enemy.isLeft ? 1.0f : -1.0f;  // towards the fighter
  const float bodyX = enemy.body != nullptr ? enemy.body->transform().localPosition.x : 0.0f;
  // The body may be offset from its object, so both local positions count.
  const float x = enemy.object().transform().localPosition.x + bodyX;
  const float w = look.width;
  // Each part's height derives from this value, so a crouch lowers the whole figure with its feet
  // still on the floor.
  const float h = look.height * pose.crouch;
  const float base = pose.bob;

  const Color body =
      platform::withAlpha(platform::mixRgb(look.body, {255, 255, 255, 255}, pose.flash), pose.alpha);
  const Color trim = platform::withAlpha(look.trim, pose.alpha);
  // Takes a centre and a size. Only the centre is mirrored, so a positive cx points towards the
  // fighter on either side.
  auto box = [&](float cx, float cy, float bw, float bh, Color c) {
    camera.fillRect(list, {x + face * cx, cy}, {bw, bh}, c);
  };

  const bool brute = look.shape == EnemyShape::Brute;
  const bool boss = look.shape == EnemyShape::Miniboss;
  const float torsoW = brute ? 1.2f * w : w;
  const float legH = 0.4f * h;
  const float torsoH = 0.38f * h;
  // Legs, torso and head make up 0.4 + 0.38 + 0.22 = 1 of the height; the brute's smaller head
  // leaves it at 0.94.
  const float headH = (brute ? 0.16f : 0.22f) * h;
  // Already contains the bob. Parts placed with up.y must not add base again, while the legs,
  // which do not follow the upper shift, add base themselves.
  const Vec2 up = {pose.upperShift.x, pose.upperShift.y + base};
  const float torsoY = legH + torsoH / 2 + up.y;
  const float lean = pose.lean + up.x;
  const float headY = legH + torsoH + headH / 2 + up.y + pose.headShift.y;
  // The head goes a fifth further than the torso, so a lean of 10 puts it at 12 and the body looks
  // tilted.
  const float headX = lean * 1.2f + pose.headShift.x;

  if (pose.streaks) {
    for (int i = 0; i < 3; ++i) {
      const float sy = legH * 0.6f + static_cast<float>(i) * 0.22f * h;
      // The lines trail on the side away from the fighter, each 10 units longer than the one below
      // it.
      camera.line(list, {x - face * (0.7f * w), sy}, {x - face * (1.5f * w + 10.0f * i), sy},
                  platform::withAlpha(trim, 0.6f), 2);
    }
  }
  // Drawn before legs and torso so that they cover its front part.
  if (boss)
    box(lean - 0.35f * w, torsoY - 0.1f * h, 0.5f * w, torsoH + 0.3f * h, platform::withAlpha(trim, 0.85f));

  // Legs, swinging opposite ways.
  const float swing = 0.16f * w * pose.legSwing;
  // At legSwing 1 the legs close up to 0.04 widths either side of the middle; at -1 they spread to
  // 0.36.
  box(-0.2f * w + swing, base + legH / 2, 0.28f * w, legH, trim);
  box(0.2f * w - swing, base + legH / 2, 0.28f * w, legH, platform::mixRgb(trim, body, 0.35f));

  // Torso, with broader shoulders for the brute.
  box(lean, torsoY, torsoW, torsoH, body);
  if (brute) box(lean, torsoY + 0.4f * torsoH, 1.45f * w, 0.25f * torsoH, body);
  box(lean, legH + 0.05f * h + up.y, torsoW, 0.06f * h, trim);  // belt

  // The striking arm.
  const float armX = lean + 0.45f * torsoW + pose.armReach * 0.45f * w;
  const float armY = torsoY + pose.armRaise * 0.3f * torsoH;
  box(armX, armY, (0.25f + 0.5f * pose.armReach) * w, (brute ? 0.16f : 0.11f) * h, body);
  if (look.shape == EnemyShape::Raider) {  // a spear held forward, tipped up when ready
    // The tip is 0.2 heights above the arm at rest and 0.7 when the arm is fully raised; the butt
    // stays 0.2 below it.
    const float tipY = armY + (0.2f + 0.5f * pose.armRaise) * h;
    camera.line(list, {x + face * (armX - 0.4f * w), armY - 0.2f * h}, {x + face * (armX + 0.7f * w), tipY},
                trim, 3);
  }

  // Head with an eye looking at the fighter; hood, headband or crown by kind.
  box(headX, headY, 0.5f * w, headH, body);
  box(headX + 0.14f * w, headY + 0.1f * headH, 0.1f * w, 0.14f * headH, trim);
  switch (look.shape) {
    case EnemyShape::Raider:
      box(headX - 0.05f * w, headY + 0.35f * headH, 0.62f * w, 0.4f * headH, trim);
      break;
    case EnemyShape::Runner:
      box(headX, headY + 0.2f * headH, 0.52f * w, 0.16f * headH, trim);
      box(headX - 0.35f * w, headY + 0.2f * headH, 0.3f * w, 0.08f * headH, trim);  // band tails
      break;
    case EnemyShape::Miniboss:
      for (int i = -1; i <= 1; ++i)
        box(headX + static_cast<float>(i) * 0.16f * w, headY + 0.62f * headH, 0.1f * w, 0.3f * headH, trim);
      break;
    default:
      break;
  }

  if (pose.slash) {
    camera.line(list, {x - 0.7f * w, legH * 0.8f}, {x + 0.7f * w, legH + torsoH * 1.2f},
                platform::withAlpha({255, 255, 255, 255}, pose.alpha), 3);
  }

  // Toughness markers: a steel plate and helmet, or an orange aura.
  if (enemy.armorVisual != nullptr && enemy.armorVisual->activeInHierarchy()) {
    const Color steel = platform::withAlpha(layout.armor, pose.alpha);
    box(lean, torsoY + 0.05f * torsoH, 0.8f * torsoW, 0.55f * torsoH, steel);
    box(headX, headY + 0.35f * headH, 0.56f * w, 0.32f * headH, steel);
  }
  if (enemy.strongVisual != nullptr && enemy.strongVisual->activeInHierarchy()) {
    const Color aura = platform::withAlpha(layout.strong, pose.alpha);
    // The radii use the uncrouched height, so the aura keeps its size while the figure ducks.
    camera.circle(list, {x + face * lean, 0.55f * h + base}, 0.62f * look.height, aura, false);
    camera.circle(list, {x + face * lean, 0.55f * h + base}, 0.58f * look.height,
                  platform::withAlpha(aura, 0.5f), false);
  }

  // Hands the finished measures to the variant marks. Shifts, lean and bob are already in them,
  // but the horizontal offsets are not yet mirrored: users multiply them by face and add x.
  EnemyFrame frame;
  frame.x = x;
  frame.face = face;
  frame.width = w;
  frame.height = h;
  frame.lean = lean;
  frame.torsoY = torsoY;
  frame.torsoWidth = torsoW;
  frame.torsoHeight = torsoH;
  frame.head = {headX, headY};
  frame.headHeight = headH;
  // The front end of the arm, half its drawn width beyond its centre: 0.125 widths at rest and
  // 0.375 at full reach.
  frame.hand = {armX + (0.125f + 0.25f * pose.armReach) * w, armY};
  frame.alpha = pose.alpha;
  drawVariantMarks(list, camera, layout, look, enemy, variant, frame);

  // Bonus icon and health bar float above the head, in screen pixels.
  const Vec2 top = camera.worldToScreen({x + face * headX, headY + headH / 2});
  // Screen y grows downwards, so subtracting the gap moves the bar up. Gap and icon size are
  // pixels and do not change with the zoom.
  float barY = top.y - layout.healthBarGap;
  const auto bonus = static_cast<std::size_t>(enemy.bonusType);
  if (enemy.bonusIcon.shown && enemy.bonusType != session::EnemyBonus::NoBonus &&
      bonus < layout.bonusColors.size()) {
    // Indexed by the bonus value, as layout.bonusColors is, so the order of both must match the
    // enum.
    static constexpr const char* letters[] = {"", "R", "+", "C", "K", "D", "S"};
    const float radius = 13;
    const float cy = barY - radius - 8;
    list.add(platform::CircleCommand{top.x, cy, radius + 2, platform::withAlpha({0, 0, 0, 200}, pose.alpha),
                                     true});
    list.add(platform::CircleCommand{top.x, cy, radius,
                                     platform::withAlpha(layout.bonusColors[bonus], pose.alpha), true});
    list.add(platform::TextCommand{letters[bonus], top.x, cy - 11, 20,
                                   platform::withAlpha({20, 16, 34, 255}, pose.alpha),
                                   platform::TextAlign::Center});
  }
  if (enemy.healthBar.shown && enemy.healthBar.width > 0) {
    const float bw = enemy.healthBar.width * layout.healthBarScale.x;
    const float bh = enemy.healthBar.height * layout.healthBarScale.y;
    // The width at full health. With a unit of 10, 3 health and scale 1 it is 30; a current width
    // of 20 then fills from the left and leaves 10 of the background showing.
    const float full = enemy.healthBarUnit * static_cast<float>(enemy.maxHealth) * layout.healthBarScale.x;
    const platform::Rect back{top.x - full / 2 - 1, barY - bh - 1, full + 2, bh + 2};
    list.add(platform::FillRectCommand{back, layout.healthBarBack});
    list.add(platform::FillRectCommand{{back.x + 1, back.y + 1, bw, bh}, enemy.healthBar.color});
  }
}

}  // namespace dojo::frontend
